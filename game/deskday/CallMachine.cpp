#include "game/deskday/CallMachine.h"

#include <algorithm>

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/deskday/DeskMovement.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Note.h"

namespace game {

CLAIMDESK_COMPONENT(CallMachine);

void CallMachine::Describe(engine::Fields<CallMachine>& f) {
    f.Field("Cooldown", &CallMachine::Cooldown).Method("SetAvailable", &CallMachine::SetAvailable);
}

void CallMachine::OnTriggerStay2D(engine::Collider2D* other) {
    if (!other || !available) return;
    engine::GameObject& go = other->gameObject();
    Note* note = go.GetComponent<Note>();
    DeskMovement* move = go.GetComponent<DeskMovement>();
    // The money bundle carries a note look too; it is never dialled.
    if (!note || !move || move->willDelete || go.name == "Money") return;
    // Only a note let go onto the slot dials: one picked up beside it, carried across it or dropped
    // with just its edge over it is left alone.
    if (!move->Handed || move->mouseDrag) return;
    if (const auto* slot = GetComponent<engine::Collider2D>();
        slot && !slot->OverlapPoint(go.transform().position().xy()))
        return;
    if (GameManager::Instance) GameManager::Instance->CallHuman(note->Text);
    available = false;
    Invoke(&CallMachine::SetAvailable, Cooldown);
    Tint(true);
    move->willDelete = true;
    StartRoutine(DrawIn(&go));
}

void CallMachine::SetAvailable() {
    available = true;
    Tint(false);
}

void CallMachine::Tint(bool busy) {
    engine::Transform* p = transform().parent();
    engine::SpriteRenderer* r = p ? p->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    if (r) r->color = busy ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
}

// The note is pulled into the slot, shrinking, and is gone.
engine::Routine CallMachine::DrawIn(engine::Ref<engine::GameObject> note) {
    const engine::Vec3 to = transform().position();
    for (float t = 0; t < 0.4f && note; t += engine::Time::deltaTime) {
        engine::Transform& n = note->transform();
        engine::Vec3 at = n.position();
        const float k = std::min(1.0f, engine::Time::deltaTime * 10);
        n.SetPosition({at.x + (to.x - at.x) * k, at.y + (to.y - at.y) * k, at.z});
        n.localScale = n.localScale * (1 - k * 0.5f);
        co_await engine::NextFrame();
    }
    if (note) engine::GameObject::Destroy(note.get());
}

}  // namespace game
