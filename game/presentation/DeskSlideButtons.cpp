/*
 * Compares the camera's x with its start and with the desk's right edge on each frame, and
 * switches the two arrows and the alert mark to match. The arrows follow the camera at once, while
 * the alert rests on someone_, a result kept between scans of the scene's visitors. SetActive is
 * called only on a change.
 */
#include "game/presentation/DeskSlideButtons.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Journal.h"
#include "game/presentation/CameraController.h"
#include "game/visitors/Thief.h"
#include "game/visitors/WaitingVisitor.h"

namespace game {

CLAIMDESK_COMPONENT(DeskSlideButtons);

void DeskSlideButtons::Describe(engine::Fields<DeskSlideButtons>& f) {
    f.Field("Back", &DeskSlideButtons::Back)
        .Field("More", &DeskSlideButtons::More)
        .Field("Alert", &DeskSlideButtons::Alert);
}

bool DeskSlideButtons::SomeoneAtTheCounter() {
    if (const GameManager* gm = GameManager::Instance)
        for (bool b : gm->IsHumans)
            if (b) return true;
    for (const WaitingVisitor* v : engine::GameObject::FindObjectsOfType<WaitingVisitor>())
        if (v->IsWaiting()) return true;
    for (const Thief* t : engine::GameObject::FindObjectsOfType<Thief>())
        if (t->gameObject().activeInHierarchy() && t->health > 0) return true;
    return false;
}

void DeskSlideButtons::Update() {
    const CameraController* cam = CameraController::Instance;
    bool away = false, more = false;
    if (cam) {
        const float x = cam->transform().localPosition.x, home = cam->startPose.x;
        // With home at 0 and a right edge of 10, x = 5 shows both arrows, x = 0.5 only More, and x
        // = 9.96 only Back, because the 0.05 margin counts a camera just short of the edge as
        // arrived.
        away = x > home + 1;
        // Only a desk that reaches past the first view has more to show.
        more = cam->RightEdge() > home + 1 && x < cam->RightEdge() - 0.05f;
    }
    // Nothing to slide to while the journal is open or the game is over.
    const GameManager* gm = GameManager::Instance;
    if ((gm && gm->IsGameOver) || (Journal::Instance && Journal::Instance->IsJournalOpen))
        away = more = false;
    if (Back && Back->activeSelf() != away) Back->SetActive(away);
    if (More && More->activeSelf() != more) More->SetActive(more);
    if (!Alert) return;
    const float now = static_cast<float>(engine::Time::unscaledTime);
    if (now >= lookAgain_) {
        someone_ = away && SomeoneAtTheCounter();
        lookAgain_ = now + 0.25f;
    }
    // Lit for 0.5 s of every 0.8 s: at now = 2.0 the remainder is 0.4 and the mark shows, at 2.2
    // it is 0.6 and the mark is off.
    const bool lit = someone_ && std::fmod(now, 0.8f) < 0.5f;
    if (Alert->activeSelf() != lit) Alert->SetActive(lit);
}

}  // namespace game
