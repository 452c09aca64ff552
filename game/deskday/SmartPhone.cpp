/*
 * Runs the desk phone: Write collects the keys in shown, and Call reports the number to a running
 * tutorial, hands it to GameManager and shows the calling text for a second. Show must follow each
 * change of shown, since the display holds its own text.
 */
#include "game/deskday/SmartPhone.h"

#include "engine/Animator.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/TutorialManager.h"

namespace game {

SmartPhone* SmartPhone::Instance = nullptr;
CLAIMDESK_COMPONENT(SmartPhone);

void SmartPhone::Describe(engine::Fields<SmartPhone>& f) {
    f.Field("Tutorial", &SmartPhone::Tutorial)
        .Field("Text", &SmartPhone::Text)
        .Field("animator", &SmartPhone::animator)
        .Method("Write", &SmartPhone::Write)
        .Method("Call", &SmartPhone::Call)
        .Method("DeleteText", &SmartPhone::DeleteText);
}

void SmartPhone::Awake() {
    Instance = this;
}
void SmartPhone::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SmartPhone::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
    InvokeRepeating(&SmartPhone::UpdateState, 0, 0.1f);
    Show();
}

void SmartPhone::UpdateState() {
    state = MouseOnPhone || MouseOnButton ? 1 : 0;
    // Polled ten times a second from Start, so a pointer change reaches the animator within about
    // 0.1 s.
    if (animator) animator->SetInteger("State", state);
}

void SmartPhone::Show() {
    if (Text) Text->text = shown;
}

void SmartPhone::Write(const std::string& key) {
    if (key == "call") return Call();
    if (key == "cancel") return DeleteText();
    const size_t n = shown.size();
    if (n > 5) return;  // a full number, or "Calling"
    // The dash makes the fifth digit arrive at length 5: "12-34" plus 5 becomes "12-345" and is
    // dialled.
    if (n == 2) shown += "-";
    shown += key;
    Show();
    if (n == 5) Call();
}

void SmartPhone::Call() {
    // Reported before the call; the tutorial scene's phone carries Tutorial, but the scene decides.
    if (TutorialManager* t = TutorialManager::Running()) t->Called(shown);
    if (GameManager::Instance) GameManager::Instance->CallHuman(shown);
    // Replaced only after the tutorial and GameManager have received the number.
    shown = kCalling;
    Show();
    // Restarts the second, so an earlier call's clear cannot cut this text short.
    CancelInvoke(&SmartPhone::DeleteText);
    Invoke(&SmartPhone::DeleteText, 1);
}

void SmartPhone::DeleteText() {
    shown.clear();
    Show();
}

}  // namespace game
