/*
 * Detaches the switch from its parent, then copies the position of that parent's first child every
 * frame and toggles the track on a press.
 */
#include "game/presentation/MusicPlayer.h"

#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(MusicPlayer);

void MusicPlayer::Describe(engine::Fields<MusicPlayer>& f) {
    f.Field("index", &MusicPlayer::index).Field("obj", &MusicPlayer::obj);
}

void MusicPlayer::Start() {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    // Read before detaching, because leaving the parent can shift the numbering of its children.
    obj = parent->GetChild(0);
    transform().SetParent(nullptr, true);
}

void MusicPlayer::Update() {
    if (obj) transform().SetPosition(obj->transform().position());
}

void MusicPlayer::OnPointerDown(const engine::PointerEventData&) {
    // Advanced before the call: starting at 0, the first press passes 1, the next 0.
    index = index == 1 ? 0 : index + 1;
    if (GameManager::Instance) GameManager::Instance->ChangeSound(index);
}

}  // namespace game
