#include "game/tools/SignatureMinigamePencil.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace game {

CLAIMDESK_COMPONENT(SignatureMinigamePencil);

void SignatureMinigamePencil::Describe(engine::Fields<SignatureMinigamePencil>& f) {
    f.Field("moveble", &SignatureMinigamePencil::moveble);
}

void SignatureMinigamePencil::Update() {
    // Not held counts as released: a release during a pause must not leave the stroke following.
    if (engine::Input::GetMouseButtonUp(0) || !engine::Input::GetMouseButton(0)) {
        moveble = false;
    } else if (moveble && engine::Time::timeScale > 0) {
        engine::Vec2 at = engine::Input::mouseWorldPosition();
        transform().SetPosition({at.x, at.y, transform().position().z});
    }
}

}  // namespace game
