#include "game/tools/NameTag.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/campaign/MapManager.h"
#include "game/content/Configurator.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Note.h"

namespace game {

CLAIMDESK_COMPONENT(NameTag);

namespace {
// The text applier names the tag; a note also shows the name under its number.
const bool kWriter = [] {
    Writers().NameTag = [](engine::GameObject& go, const std::string& name) {
        auto* tag = go.GetComponent<NameTag>();
        if (!tag) return;
        tag->Name = name;
        if (auto* note = go.GetComponent<Note>()) note->Print();
    };
    return true;
}();

engine::Ref<engine::GameObject>* Selection(bool inMap) {
    if (inMap) return MapManager::Instance ? &MapManager::Instance->SelectedNameTag : nullptr;
    return GameManager::Instance ? &GameManager::Instance->SelectedNameTag : nullptr;
}
}  // namespace

void NameTag::Describe(engine::Fields<NameTag>& f) {
    f.Field("InMap", &NameTag::InMap).Field("Name", &NameTag::Name);
}

void NameTag::OnPointerEnter(const engine::PointerEventData&) {
    if (auto* s = Selection(InMap)) *s = &gameObject();
}

void NameTag::OnPointerExit(const engine::PointerEventData&) {
    if (auto* s = Selection(InMap); s && s->get() == &gameObject()) *s = nullptr;
}

// Hidden or gone, the tag no longer names what is under the pointer.
void NameTag::OnDisable() {
    OnPointerExit({});
}

}  // namespace game
