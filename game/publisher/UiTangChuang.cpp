#include "game/publisher/UiTangChuang.h"

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/content/LocalizeManager.h"

namespace game {

CLAIMDESK_COMPONENT(UiTangChuang);

void UiTangChuang::Describe(engine::Fields<UiTangChuang>& f) {
    f.Field("meshPro", &UiTangChuang::meshPro)
        .Field("vs", &UiTangChuang::vs)
        .Field("Values", &UiTangChuang::Values)
        .Field("TextIds", &UiTangChuang::TextIds)
        .Method("NextTxt", &UiTangChuang::NextTxt);
}

void UiTangChuang::Start() {
    if (!meshPro) meshPro = GetComponent<engine::Text>();
    ShowCurrent();
}

void UiTangChuang::ShowCurrent() {
    if (!meshPro || Values < 0 || Values >= static_cast<int>(vs.size())) return;
    // Looked up when shown, so the tip follows the language chosen since the last one.
    const size_t i = static_cast<size_t>(Values);
    meshPro->text = i < TextIds.size() ? InterfaceText(TextIds[i], vs[i]) : vs[i];
}

void UiTangChuang::NextTxt() {
    // The pop-up may be asked before it ever showed.
    if (!meshPro) meshPro = GetComponent<engine::Text>();
    int last = static_cast<int>(vs.size()) - 1;
    Values = Values < last ? Values + 1 : 0;
    ShowCurrent();
}

}  // namespace game
