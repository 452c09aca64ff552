#include "game/visitors/SpecialNote.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/deskday/DeskMovement.h"
#include "game/deskday/GameManager.h"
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
    // The desk items' delete effect on the spot: a short swell, then shrinking to nothing, timed by
    // the frame clock so it lasts the same at any frame rate.
    const engine::Vec3 s0 = transform().localScale;
    constexpr float kSwell = 0.1f, kShrink = 0.4f;
    for (float t = 0; t < kSwell + kShrink; t += engine::Time::deltaTime) {
        const float k = t < kSwell ? 1 + 0.25f * t / kSwell : 1.25f * (1 - (t - kSwell) / kShrink);
        transform().localScale = {s0.x * std::max(k, 0.01f), s0.y * std::max(k, 0.01f), s0.z};
        co_await engine::NextFrame();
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
