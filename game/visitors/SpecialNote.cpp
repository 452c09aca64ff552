#include "game/visitors/SpecialNote.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/GeneralMovement.h"
#include "game/deskday/Journal.h"

namespace game {

CLAIMDESK_COMPONENT(SpecialNote);

void SpecialNote::Describe(engine::Fields<SpecialNote>& f) {
    using S = SpecialNote;
    f.Field("Id", &S::Id)
        .Field("clickCount", &S::clickCount)
        .Field("firstClickTime", &S::firstClickTime)
        .Field("doubleClickThreshold", &S::doubleClickThreshold)
        .Method("OpenNote", &S::OpenNote);
}

engine::Routine SpecialNote::ShrinkAway() {
    // The desk items' delete effect on the spot: a short swell, then shrinking to nothing.
    const engine::Vec3 s0 = transform().localScale;
    for (int i = 1; i <= 5; ++i) {
        transform().localScale = {s0.x * (1 + 0.05f * i), s0.y * (1 + 0.05f * i), s0.z};
        co_await engine::Seconds(0.02f);
    }
    for (int i = 1; i < 20; ++i) {
        const float k = 1.25f * (1 - i / 20.0f);
        transform().localScale = {s0.x * k, s0.y * k, s0.z};
        co_await engine::Seconds(0.02f);
    }
    engine::GameObject::Destroy(&gameObject());
}

void SpecialNote::OnPointerDown(const engine::PointerEventData& e) {
    if (DoubleClickOpens(e, clickCount, firstClickTime, doubleClickThreshold)) OpenNote();
}

void SpecialNote::OpenNote() {
    // Opening consumes the note: a second open while it shrinks would show the panel again.
    if (opened_) return;
    opened_ = true;
    if (GameManager* gm = GameManager::Instance) gm->OpenSpecialNote(Id);
    if (auto* m = GetComponent<DeskMovement>()) m->mouseDrag = false;
    StartRoutine(ShrinkAway());
}

}  // namespace game
