/*
 * Moves the sponge with a left drag and scrubs dirt when its trigger meets a spot. Pressing and
 * releasing only change the pose; mouseDrag decides whether a drag event moves the sponge.
 */
#include "game/tools/CleaningMinigameSponge.h"

#include "engine/AudioSource.h"
#include "engine/FrameSequence.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/tools/CleaningMinigameDirt.h"

namespace game {

CLAIMDESK_COMPONENT(CleaningMinigameSponge);

void CleaningMinigameSponge::Describe(engine::Fields<CleaningMinigameSponge>& f) {
    f.Field("mouseDrag", &CleaningMinigameSponge::mouseDrag);
}

void CleaningMinigameSponge::SetPose(const char* animation) {
    engine::GameObject* look = transform().GetChild(0);
    if (!look) return;
    // Plays once on track 0 without looping.
    if (auto* s = look->GetComponent<engine::SkeletonAnimation>()) s->SetAnimation(0, animation, false);
}

void CleaningMinigameSponge::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button == 0) SetPose("Sponge-Hold");
}

void CleaningMinigameSponge::OnPointerUp(const engine::PointerEventData& e) {
    if (e.button == 0) SetPose("Sponge");
}

void CleaningMinigameSponge::OnDrag(const engine::PointerEventData& e) {
    if (e.button != 0) return;
    // The frame the pointer comes back onto the sponge it stays put, so it never jumps on a grab.
    if (mouseDrag) {
        engine::Vec3 p = transform().position();
        // Only x and y follow the pointer; z is kept so the sponge holds its depth.
        transform().SetPosition({e.worldPosition.x, e.worldPosition.y, p.z});
    }
    // Set after the move, so the first drag event after an exit only arms dragging and the next
    // one moves the sponge.
    mouseDrag = true;
}

void CleaningMinigameSponge::OnPointerExit(const engine::PointerEventData&) {
    mouseDrag = false;
}

void CleaningMinigameSponge::OnTriggerEnter2D(engine::Collider2D* other) {
    TryScrub(other);
}

void CleaningMinigameSponge::TryScrub(engine::Collider2D* other) {
    if (!other) return;
    auto* dirt = other->gameObject().GetComponent<CleaningMinigameDirt>();
    // Checked before the sound, so a spot already hidden makes no noise.
    if (!dirt || !dirt->gameObject().activeInHierarchy()) return;
    if (auto* src = GetComponent<engine::AudioSource>()) src->Play();
    dirt->Scrub();
}

}  // namespace game
