/*
 * Moves a sticker with the left button and tests its centre against the area's colliders on each
 * moved drag and on release. The first hit sets collected_, plays the animation and sound, and
 * reports to the puzzle found among its parents. Nothing here clears collected_, so a sticker
 * reports at most once, though it can still be dragged afterwards.
 */
#include "game/tools/SuitcaseMinigameSticker.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/tools/SuitcaseMinigame.h"
#include "game/tools/SuitcaseMinigameArea.h"

namespace game {

CLAIMDESK_COMPONENT(SuitcaseMinigameSticker);

void SuitcaseMinigameSticker::Describe(engine::Fields<SuitcaseMinigameSticker>& f) {
    f.Field("Id", &SuitcaseMinigameSticker::Id)
        .Field("mouseDrag", &SuitcaseMinigameSticker::mouseDrag)
        .Field("CollectSound", &SuitcaseMinigameSticker::CollectSound);
}

void SuitcaseMinigameSticker::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button != 0) return;
    if (auto* s = GetComponent<engine::AudioSource>()) s->Play();
    // The sticker in hand is drawn over its neighbours.
    if (engine::Transform* parent = transform().parent()) {
        // Smaller z is nearer. With siblings at -1 and -1.02, pressing the one at -1 moves it to
        // -1.03; one already in front stays put.
        float front = transform().localPosition.z;
        for (engine::GameObject* o : parent->children())
            front = std::min(front, o->transform().localPosition.z);
        if (front < transform().localPosition.z) transform().localPosition.z = front - 0.01f;
    }
}

void SuitcaseMinigameSticker::OnDrag(const engine::PointerEventData& e) {
    // A paused desk holds the sticker where it is.
    if (e.button != 0 || engine::Time::timeScale == 0) return;
    // The first frame of a drag keeps the sticker still, so it does not jump under the pointer.
    if (mouseDrag) {
        // Keeps its own z, so the depth chosen on press survives the drag.
        transform().SetPosition({e.worldPosition.x, e.worldPosition.y, transform().position().z});
        CheckArea();
    }
    // Set after the test above, so the first drag event only arms the flag and the next one moves
    // the sticker.
    mouseDrag = true;
}

void SuitcaseMinigameSticker::OnPointerUp(const engine::PointerEventData& e) {
    if (e.button == 0) CheckArea();
}

void SuitcaseMinigameSticker::OnPointerExit(const engine::PointerEventData&) {
    mouseDrag = false;
}

// Setting collected_ first makes every later CheckArea return early, so dragging this sticker
// cannot lower the puzzle's count.
void SuitcaseMinigameSticker::PlaceOnBoard(engine::Vec3 at) {
    collected_ = true;
    transform().SetPosition(at);
    if (auto* a = GetComponent<engine::Animator>()) a->Play("Collect");
}

void SuitcaseMinigameSticker::CheckArea() {
    if (collected_) return;
    bool onArea = false;
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(transform().position().xy()))
        if (c->gameObject().GetComponent<SuitcaseMinigameArea>()) onArea = true;
    if (!onArea) return;
    // Latched before the puzzle is told, so a release right after the counting drag does not
    // report again.
    collected_ = true;
    if (auto* a = GetComponent<engine::Animator>()) a->Play("Collect");
    if (auto* s = GetComponent<engine::AudioSource>()) s->PlayOneShot(CollectSound);
    if (auto* puzzle = gameObject().GetComponentInParent<SuitcaseMinigame>()) puzzle->FinishControl();
}

}  // namespace game
