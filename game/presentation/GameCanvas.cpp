#include "game/presentation/GameCanvas.h"

#include <string>

#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/campaign/Menu.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Journal.h"
#include "game/presentation/PauseManager.h"
#include "game/presentation/Prefs.h"
#include "game/publisher/ADSS.h"

namespace game {

GameCanvas* GameCanvas::instance = nullptr;
CLAIMDESK_COMPONENT(GameCanvas);

void GameCanvas::Describe(engine::Fields<GameCanvas>& f) {
    using G = GameCanvas;
    f.Field("MenuCanvas", &G::MenuCanvas)
        .Field("Controller", &G::Controller)
        .Method("OpenJournalPanel", &G::OpenJournalPanel)
        .Method("OnHideUI", &G::OnHideUI)
        .Method("OnCancelKey", &G::OnCancelKey)
        .Method("OnSpeedUp", &G::OnSpeedUp)
        .Method("OnSpeedDown", &G::OnSpeedDown)
        .Method("OnSpeedZero", &G::OnSpeedZero)
        .Method("ShowTip", &G::ShowTip)
        .Method("CloseTip", &G::CloseTip)
        .Method("Resume", &G::Resume)
        .Method("OpenLeaderboardOnGameOverPanel", &G::OpenLeaderboardOnGameOverPanel)
        .Method("OpenCreditsOnGameWinPanel", &G::OpenCreditsOnGameWinPanel)
        .Method("OnDismissKey", &G::OnDismissKey)
        .Method("OnTestKey", &G::OnTestKey)
        .Method("OpenGaveUpPanel", &G::OpenGaveUpPanel);
}

void GameCanvas::Awake() {
    instance = this;
    // The bindings are made once here; OnEnable and OnDisable then switch the action maps, so the
    // keys work only while the desk is shown.
    playerInputs = PlayerControls::Create();
    if (!playerInputs) return;
    auto& ui = playerInputs->UI;
    ui.Cancel->started.Add([this](auto&) { OnCancelKey(); }, this);
    ui.Test->started.Add([this](auto&) { OnTestKey(); }, this);
    // The press and release of one key form a pair, which makes the interface vanish just for as
    // long as the key is held.
    ui.HideUI->started.Add([this](auto&) { OnHideUI(1); }, this);
    ui.HideUI->canceled.Add([this](auto&) { OnHideUI(0); }, this);
    ui.SpeedUp->started.Add([this](auto&) { OnSpeedUp(); }, this);
    ui.SpeedDown->started.Add([this](auto&) { OnSpeedDown(); }, this);
    ui.SpeedZero->started.Add([this](auto&) { OnSpeedZero(); }, this);
    // Enter or the pad's south button answers the pop-up as its button does.
    ui.Submit->started.Add(
        [this](auto&) {
            // Submit may be pressed at any time, so it counts only while the tip is visible;
            // otherwise it would reset the game speed and the tip's timer.
            if (engine::GameObject* tip = Tip(); tip && tip->activeInHierarchy()) CloseTip();
        },
        this);
    // The button is found by its path below this object, so renaming either part in the scene
    // unhooks it.
    if (engine::GameObject* b = gameObject().FindChild("UItang/Button (Legacy)"))
        if (auto* button = b->GetComponent<engine::Button>())
            button->onClick.AddListener([this] { CloseTip(); });
}

void GameCanvas::OnDestroy() {
    // A canvas that has already been replaced must not clear its successor's pointer.
    if (instance == this) instance = nullptr;
}

void GameCanvas::OnEnable() {
    if (Controller) Controller->SetActive(true);
    // Whoever brought the desk back (the menu's cancel key sets only the clock), it is no longer paused.
    if (PauseManager::instance && PauseManager::instance->Paused) PauseManager::instance->ContinueGame();
    // playerInputs is empty when Create gave nothing; the desk then runs without these keys.
    if (playerInputs) {
        playerInputs->UI.Enable();
        playerInputs->Player.Enable();
    }
    Invoke(&GameCanvas::ShowTip, kTipInterval);
}

void GameCanvas::OnDisable() {
    if (Controller) Controller->SetActive(false);
    if (playerInputs) {
        playerInputs->UI.Disable();
        playerInputs->Player.Disable();
    }
    // The tip waits for the desk to come back; enabling schedules it afresh.
    CancelInvoke(&GameCanvas::ShowTip);
}

// The window went to the background: the desk pauses into the menu, as with Escape.
void GameCanvas::Update() {
    if (engine::Input::FocusLostThisFrame()) OnCancelKey();
}

engine::GameObject* GameCanvas::Tip() const {
    // Looked up by name on each call, so callers have to allow for a null result.
    return gameObject().FindChild("UItang");
}

bool GameCanvas::TipShown() const {
    const engine::GameObject* tip = Tip();
    return tip && tip->activeSelf();
}

void GameCanvas::OpenJournalPanel() {
    if (Journal::Instance) Journal::Instance->OpenJournal();
}

void GameCanvas::OnHideUI(int status) {
    // The desk's interface fades out while the key is held.
    auto* group = Controller ? Controller->GetComponent<engine::CanvasGroup>() : nullptr;
    // Only the opacity changes; the Controller object stays active, and a scene without the group
    // is left as it is.
    if (group) group->alpha = status != 0 ? 0.0f : 1.0f;
}

void GameCanvas::OnCancelKey() {
    // The game-over screen owns the desk: no pause over it.
    if (PauseManager::DayLost()) return;
    gameObject().SetActive(false);
    if (MenuCanvas) MenuCanvas->SetActive(true);
    if (PauseManager::instance)
        PauseManager::instance->PauseGame();
    else
        engine::Time::timeScale = 0;
}

void GameCanvas::Resume() {
    if (MenuCanvas) MenuCanvas->SetActive(false);
    gameObject().SetActive(true);
    if (PauseManager::instance)
        PauseManager::instance->ContinueGame();
    else
        PauseManager::ResumeClock();
}

void GameCanvas::OnSpeedUp() {
    engine::Time::timeScale *= 2;
}
void GameCanvas::OnSpeedDown() {
    engine::Time::timeScale /= 2;
}
void GameCanvas::OnSpeedZero() {
    PauseManager::ResumeClock();
}

void GameCanvas::ShowTip() {
    // The tutorial's bubble already talks to the player; a pop-up over it would stop its script.
    // Nor when the player switched tips off; asked again each time, so switching on brings them back.
    if ((GameManager::Instance && GameManager::Instance->Tutorial) || PrefInt(FileKeys::Tips) != 1)
        return Invoke(&GameCanvas::ShowTip, kTipInterval);
    // Once the day is leaving, a stopped clock would hold the closing curtain, with the pop-up's
    // button hidden behind it, for ever.
    if (GameManager::Instance && GameManager::Instance->Leaving()) return;
    engine::Time::timeScale = 0;
    ADSS::Ins()->ShowCustomAd();
    if (engine::GameObject* tip = Tip()) tip->SetActive(true);
}

void GameCanvas::CloseTip() {
    CancelInvoke();
    if (engine::GameObject* tip = Tip()) {
        tip->SetActive(false);
        tip->SendMessage("NextTxt");
    }
    PauseManager::ResumeClock();
    Invoke(&GameCanvas::ShowTip, kTipInterval);
}

void GameCanvas::OpenLeaderboardOnGameOverPanel() {
    // Opening the panel takes more than one frame, so it runs as a routine and this call returns
    // before the panel is open.
    StartRoutine(OpenMenuPanel(Menu::kLeaderboardPanel));
}
void GameCanvas::OpenCreditsOnGameWinPanel() {
    StartRoutine(OpenMenuPanel(Menu::kCreditsPanel));
}

engine::Routine GameCanvas::OpenMenuPanel(int panel) {
    if (MenuCanvas) MenuCanvas->SetActive(true);
    // The menu may have been activated just now, so it gets a frame before it is told which panel
    // to open. MenuCanvas is tested again afterwards, since it may be gone by then.
    co_await engine::NextFrame();
    if (MenuCanvas) MenuCanvas->SendMessage("OpenPanel", std::to_string(panel));
}

}  // namespace game
