/*
 * Turns a press into a digit flip and hands the check to the puzzle found among its parents. The
 * digit is changed and redrawn before the check, which reads Number from the buttons.
 */
#include "game/tools/BombMinigameButton.h"

#include <string>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/tools/BombMinigame.h"

namespace game {

CLAIMDESK_COMPONENT(BombMinigameButton);

void BombMinigameButton::Describe(engine::Fields<BombMinigameButton>& f) {
    f.Field("Number", &BombMinigameButton::Number).Method("Press", &BombMinigameButton::Press);
}

void BombMinigameButton::Start() {
    ShowNumber();
}

void BombMinigameButton::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button == 0) Press();
}

void BombMinigameButton::Press() {
    if (auto* src = GetComponent<engine::AudioSource>()) src->Play();
    BombMinigame* bomb = Owner();
    // The click sound has already played, but once the lock is open the digit stays as it is and
    // no second check can start the outcome again.
    if (bomb && bomb->Phase1) return;
    Number = Number == 0 ? 1 : 0;
    ShowNumber();
    if (bomb) bomb->PassControl();
}

void BombMinigameButton::ShowNumber() const {
    engine::GameObject* label = transform().GetChild(0);
    if (!label) return;
    // A set digit glows amber, so the player can read the whole code at a glance.
    static constexpr engine::Color kUnset{0.18f, 0.14f, 0.2f, 1}, kSet{0.79f, 0.5f, 0.12f, 1};
    if (auto* t = label->GetComponent<engine::TextRenderer>()) {
        t->text = std::to_string(Number);
        t->color = Number == 1 ? kSet : kUnset;
    }
}

// Null when no parent holds the puzzle; the button then still flips but checks nothing.
BombMinigame* BombMinigameButton::Owner() const {
    return gameObject().GetComponentInParent<BombMinigame>();
}

}  // namespace game
