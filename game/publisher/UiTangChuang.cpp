#include "game/publisher/UiTangChuang.h"

#include "engine/Registry.h"
#include "engine/UI.h"

namespace game {

CLAIMDESK_COMPONENT(UiTangChuang);

void UiTangChuang::Describe(engine::Fields<UiTangChuang>& f) {
    f.Field("meshPro", &UiTangChuang::meshPro)
        .Field("vs", &UiTangChuang::vs)
        .Field("Values", &UiTangChuang::Values)
        .Method("NextTxt", &UiTangChuang::NextTxt);
}

void UiTangChuang::Start() {
    if (!meshPro) meshPro = GetComponent<engine::Text>();
    if (meshPro && Values >= 0 && Values < static_cast<int>(vs.size())) meshPro->text = vs[Values];
}

void UiTangChuang::NextTxt() {
    // The pop-up may be asked before it ever showed.
    if (!meshPro) meshPro = GetComponent<engine::Text>();
    int last = static_cast<int>(vs.size()) - 1;
    Values = Values < last ? Values + 1 : 0;
    if (meshPro && Values < static_cast<int>(vs.size())) meshPro->text = vs[Values];
}

}  // namespace game
