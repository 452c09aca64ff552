/*
 * Switches the numbered panels of the main or pause menu and takes the player into and out of a
 * campaign. Awake builds the menu's own action set, and OnEnable and OnDisable trade input between
 * that set and the desk's Player actions. OpenPanel records the shown panel in activePanel, which
 * decides what the submit, start and tab actions do. Starting or continuing a campaign leaves
 * instructions for the next scene in PlayerPrefs, so those writes come before LoadScene, which
 * waits briefly and then loads.
 */
#include "game/campaign/Menu.h"

#include <algorithm>
#include <cmath>

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/campaign/LevelManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/Save.h"
#include "game/persistence/SaveManager.h"
#include "game/presentation/GameCanvas.h"
#include "game/presentation/PauseManager.h"
#include "game/publisher/Publisher.h"

namespace game {

Menu* Menu::instance = nullptr;
CLAIMDESK_COMPONENT(Menu);

using engine::PlayerPrefs;

// activePanel, the two tab indices and playerInputs are not registered here, so they begin with
// the class's own initial values; OnBoot counts on activePanel starting at 99.
void Menu::Describe(engine::Fields<Menu>& f) {
    using M = Menu;
    f.Field("FixTimeScale", &M::FixTimeScale)
        .Field("GameCanvas", &M::GameCanvas)
        .Field("Background", &M::Background)
        .Field("Screens", &M::Screens)
        .Field("DefaultSettingsTab", &M::DefaultSettingsTab)
        .Field("versionTexts", &M::versionTexts)
        .Field("PlayButton", &M::PlayButton)
        .Field("ContinueButton", &M::ContinueButton)
        .Field("isPauseMenu", &M::isPauseMenu)
        .Field("returnToMainMenu", &M::returnToMainMenu)
        .Field("MainPanelActiveObject", &M::MainPanelActiveObject)
        .Field("PlanetPanelActiveObject", &M::PlanetPanelActiveObject)
        .Field("CreditsPanelActiveObject", &M::CreditsPanelActiveObject)
        .Field("SettingsPanelActiveObject", &M::SettingsPanelActiveObject)
        .Field("PausePanelActiveObject", &M::PausePanelActiveObject)
        .Field("SettlersPanelActiveObject", &M::SettlersPanelActiveObject)
        .Field("LeaderboardPanelActiveObject", &M::LeaderboardPanelActiveObject)
        .Field("SettingsTabs", &M::SettingsTabs)
        .Field("GlossaryTabs", &M::GlossaryTabs)
        .Method("Continue", &M::Continue)
        .Method("NewGame", &M::NewGame)
        .Method("SelectDifficulty", &M::SelectDifficulty)
        .Method("PlayChosenPlanet", &M::PlayChosenPlanet)
        .Method("Restart", &M::Restart)
        .Method("ResetSave", &M::ResetSave)
        .Method("GiveUp", &M::GiveUp)
        .Method("SuccessReturnToMainMenu", &M::SuccessReturnToMainMenu)
        .Method("GaveUpReturnToMainMenu", &M::GaveUpReturnToMainMenu)
        .Method("MainMenu", &M::MainMenu)
        .Method("OpenPanel", &M::OpenPanel)
        .Method("ShowBaoxiangNew", &M::ShowBaoxiangNew)
        .Method("ShowBaoxiangCon", &M::ShowBaoxiangCon)
        .Method("ChoosePlanet", &M::ChoosePlanet)
        .Method("QuitGame", &M::QuitGame)
        .Method("OnTabChange", &M::OnTabChange);
}

void Menu::Awake() {
    instance = this;
    BindInterfaceActions();
}

namespace {
// Keyboard and mouse input already reaches the focused widget through the engine; pads come through the
// action set only.
bool FromPad(const engine::InputAction::CallbackContext& c) {
    // rfind with position 0 can match only at the very start, so this is a prefix test. An input
    // without a control path does not count as a pad.
    return !c.control.empty() && c.control.rfind("<Keyboard>", 0) != 0 && c.control.rfind("<Mouse>", 0) != 0;
}

// Null when there is no desk canvas, as well as when the canvas has no controls, so callers test
// the result before use.
PlayerControls* DeskControls() {
    return game::GameCanvas::instance ? game::GameCanvas::instance->playerInputs.get() : nullptr;
}
}  // namespace

void Menu::BindInterfaceActions() {
    playerInputs = PlayerControls::Create();
    // Without an action set nothing is bound, and OnEnable and OnDisable skip their UI half.
    if (!playerInputs) return;
    auto& ui = playerInputs->UI;
    ui.Submit->started.Add(
        [this](const auto& c) {
            // Submit on the selection panel moves on to the difficulty choice from whatever device
            // it came. The return keeps the same press from also reaching the focused widget.
            if (activePanel == kSelectionPanel) {
                OpenPanel(kDifficultyPanel);
                return;
            }
            // Forwarding a keyboard or mouse submit as well would press the focused widget twice.
            if (FromPad(c)) engine::EventSystem::Submit();
        },
        this);
    ui.Cancel->started.Add([this](auto&) { OnCancel(); }, this);
    ui.Start->started.Add(
        [this](auto&) {
            if (activePanel == kDifficultyPanel) Continue();
        },
        this);
    ui.TabLeft->started.Add([this](auto&) { OnTabChange("left"); }, this);
    ui.TabRight->started.Add([this](auto&) { OnTabChange("right"); }, this);
    ui.Test->started.Add(
        [](auto&) {
            if (LevelManager::instance) LevelManager::instance->AddExp(5000);
        },
        this);
    ui.Navigate->performed.Add(
        [this](const auto& c) {
            // Only the reading is stored here; NavigateWithPad turns it into focus moves once per
            // frame, which is what makes holding repeat.
            if (FromPad(c)) padNav_ = c.template ReadValue<engine::Vec2>();
        },
        this);
}

void Menu::OnEnable() {
    // The frame number lets OnCancel recognise the key press that opened this menu. Clearing the
    // pad state keeps a direction held at the last closing from moving the focus now.
    enabledFrame_ = engine::Time::frameCount;
    padNav_ = {};
    navHeld_ = -1;
    if (playerInputs) playerInputs->UI.Enable();
    if (PlayerControls* desk = DeskControls()) desk->Player.Disable();
}

void Menu::OnDisable() {
    // The desk gets its Player actions back only if its own UI actions are enabled; otherwise they
    // stay as they are.
    if (PlayerControls* desk = DeskControls(); desk && desk->UI.enabled()) desk->Player.Enable();
    if (playerInputs) playerInputs->UI.Disable();
}

void Menu::OnDestroy() {
    // Another Menu may have put itself here in its Awake already, and that pointer must survive
    // this one's end.
    if (instance == this) instance = nullptr;
}

void Menu::Start() {
    OnBoot();
    for (auto& t : versionTexts)
        if (t) t->text = std::string("v") + CLAIMDESK_VERSION;
    if (DefaultSettingsTab) DefaultSettingsTab->Press();
    if (PlayButton) PlayButton->SetActive(true);
    if (FixTimeScale) engine::Time::timeScale = 1;
    // The marker says a campaign was started and not reset; the record must also be there to read, or
    // Continue would quietly begin a new campaign.
    if (ContinueButton)
        ContinueButton->SetActive(
            !PlayerPrefs::GetString(EngineKeys::DATA.name, EngineKeys::DATA.fallback).empty() &&
            SaveManager::HasCampaign());
}

// Chooses the panel to start on. A pending returnToMainMenu goes first and is used up at once,
// then the pause menu, then the main panel. Since activePanel starts at 99, the first call in the
// main menu opens panel 0, while a later call with panel 0 showing does nothing.
void Menu::OnBoot() {
    if (returnToMainMenu) {
        OpenPanel(kLoadingPanel);
        returnToMainMenu = false;
    } else if (isPauseMenu) {
        OpenPanel(kPausePanel);
    } else if (activePanel != kMainPanel) {
        OpenPanel(kMainPanel);
    }
}

void Menu::Focus(engine::GameObject* obj) {
    // A missing target leaves the current selection as it was.
    if (obj) engine::EventSystem::SetSelected(obj);
}

void Menu::OpenPanel(int n) {
    // Recorded even when no screen has this number, so the input handlers follow the request. A
    // number outside Screens hides every screen and shows none.
    activePanel = n;
    for (auto& s : Screens)
        if (s) s->SetActive(false);
    if (n >= 0 && n < static_cast<int>(Screens.size()) && Screens[n]) Screens[n]->SetActive(true);
    switch (n) {
        case kMainPanel:
            // The second entry stands in when the first is missing or hidden. activeInHierarchy
            // also depends on the parents, so this check has to come after the screen was switched
            // on above.
            if (!MainPanelActiveObject.empty())
                Focus(MainPanelActiveObject[0] && MainPanelActiveObject[0]->activeInHierarchy()
                          ? MainPanelActiveObject[0].get()
                          : (MainPanelActiveObject.size() > 1 ? MainPanelActiveObject[1].get() : nullptr));
            break;
        case kSelectionPanel:
            Focus(PlanetPanelActiveObject);
            break;
        case kCreditsPanel:
            Focus(CreditsPanelActiveObject);
            break;
        case kSettingsPanel:
            Focus(SettingsPanelActiveObject);
            break;
        case kPausePanel:
            Focus(PausePanelActiveObject);
            break;
        case kDifficultyPanel:
            Focus(SettlersPanelActiveObject);
            break;
        case kLeaderboardPanel:
            // The board opens on mode 2, so the tab keys step on from there.
            if (!GlossaryTabs.empty())
                activeGlossaryTab = std::min(2, static_cast<int>(GlossaryTabs.size()) - 1);
            Focus(LeaderboardPanelActiveObject);
            break;
        // The loading panel lands here: it gives the focus to nothing.
        default:
            break;
    }
}

void Menu::OnTabChange(const std::string& direction) {
    std::vector<engine::Ref<engine::Button>>* tabs = nullptr;
    int* active = nullptr;
    if (activePanel == kSettingsPanel)
        tabs = &SettingsTabs, active = &activeSettingsTab;
    else if (activePanel == kLeaderboardPanel)
        tabs = &GlossaryTabs, active = &activeGlossaryTab;
    // Tab keys do nothing on panels other than settings and leaderboard.
    if (!tabs || tabs->empty()) return;
    // Steps wrap at both ends. With three tabs, left from 0 gives (0 - 1 + 3) % 3 = 2 and right
    // from 2 gives 3 % 3 = 0; adding n matters because % of a negative number stays negative. Any
    // direction other than "left" steps right.
    int n = static_cast<int>(tabs->size());
    *active = direction == "left" ? (*active - 1 + n) % n : (*active + 1) % n;
    // An empty entry is not pressed, but the index has moved onto it, so the next key press goes
    // on past it.
    if (auto& b = (*tabs)[*active]) {
        b->Press();
        Focus(&b->gameObject());
    }
}

void Menu::OnCancel() {
    // The key that opened the pause menu this frame must not close it again.
    if (!isPauseMenu || enabledFrame_ == engine::Time::frameCount) return;
    gameObject().SetActive(false);
    if (GameCanvas) GameCanvas->SetActive(true);
    // Back to the desk: running again, unless it is the game-over screen (the board opened from it).
    PauseManager::ResumeClock();
    // Start does not run again when the menu is reopened, so the pause panel is restored now.
    // Otherwise leaving from the settings would show the settings at the next pause.
    OnBoot();
}

void Menu::Update() {
    NavigateWithPad();
}

void Menu::NavigateWithPad() {
    using engine::MoveDirection;
    engine::Vec2 v = padNav_;
    // Half deflection on either axis is the threshold. Falling below it ends the hold, so the next
    // push moves at once again.
    if (std::max(std::abs(v.x), std::abs(v.y)) < 0.5f) {
        navHeld_ = -1;
        return;
    }
    // The first move at once; holding repeats after a delay, on real time (the pause menu stops the clock).
    if (navHeld_ < 0) {
        navHeld_ = kNavDelay;
    } else {
        navHeld_ -= engine::Time::unscaledDeltaTime;
        if (navHeld_ > 0) return;
        // Added rather than assigned, so a late frame does not stretch the rhythm: a timer at
        // -0.01 continues at 0.14.
        navHeld_ += kNavRepeat;
    }
    // The stronger axis wins, and an exact diagonal goes up or down.
    MoveDirection dir = std::abs(v.x) > std::abs(v.y) ? (v.x < 0 ? MoveDirection::Left : MoveDirection::Right)
                                                      : (v.y > 0 ? MoveDirection::Up : MoveDirection::Down);
    engine::EventSystem::Navigate(dir);
}

// The offset is an eightieth of the distance from the screen centre, limited to a tenth of the
// height on each axis. On 1920 x 1080, a pointer at (1920, 1080) gives (960 / 80, 540 / 80) = (12,
// 6.75), well inside the limit of 108.
engine::Vec2 Menu::ParallaxOffset(engine::Vec2 pointer, int w, int h) {
    float limit = 0.1f * static_cast<float>(h);
    float x = (pointer.x - static_cast<float>(w / 2)) / 80.0f;
    float y = (pointer.y - static_cast<float>(h / 2)) / 80.0f;
    return {std::clamp(x, -limit, limit), std::clamp(y, -limit, limit)};
}

void Menu::LateUpdate() {
    if (!Background) return;
    engine::Vec2 off = ParallaxOffset(engine::Input::mousePosition(), engine::RenderSystem::Width(),
                                      engine::RenderSystem::Height());
    // Screen y grows downwards; the canvas's grows upwards.
    Background->anchoredPosition = {off.x, -off.y};
}

// Only opens the choice; save.dat is left alone until SelectDifficulty, so the old campaign's file
// outlasts a mere look at this panel.
void Menu::NewGame() {
    OpenPanel(kDifficultyPanel);
    PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 0);
}

// The point of no return for the old campaign: its file goes, then the difficulty and a LoadGame
// of 0 are stored for the scene about to load.
void Menu::SelectDifficulty(int d) {
    if (engine::DataFolder::Exists("save.dat")) engine::DataFolder::Delete("save.dat");
    PlayerPrefs::SetInt(EngineKeys::Difficulty.name, d);
    OpenPanel(kLoadingPanel);
    PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 0);
    LoadScene(NewCampaignScene());
}

// The toggle is read from the Save object's own PlayerPrefs, not the engine's store used elsewhere
// here. Without a Save object the campaign starts at the desk.
const char* Menu::NewCampaignScene() {
    const bool tutorial =
        Save::instance && Save::instance->PlayerPrefs.GetInt(FileKeys::TutorialToggle.name,
                                                             FileKeys::TutorialToggle.fallback) == 1;
    return tutorial ? "Tutorial" : "Game";
}

void Menu::Continue() {
    OpenPanel(kLoadingPanel);
    // A 2 is left by ShopManager::ExitBtn after a purchase and has to reach the desk, so only
    // other values are replaced by 1.
    if (PlayerPrefs::GetInt(EngineKeys::LoadGame.name, 0) != 2)
        PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 1);
    LoadScene("Game");
}

// Writes no preference, so the desk scene finds the LoadGame value and difficulty that were stored
// last.
void Menu::PlayChosenPlanet() {
    OpenPanel(kLoadingPanel);
    LoadScene("Game");
}

void Menu::Restart() {
    PlayChosenPlanet();
}

void Menu::ResetSave() {
    if (Save::instance) Save::instance->CurrentGameReset();
}

// The campaign is reset first, then the desk canvas is switched on before it is sent the message,
// and this menu hides itself last.
void Menu::GiveUp() {
    ResetSave();
    if (GameCanvas) {
        GameCanvas->SetActive(true);
        GameCanvas->SendMessage("OpenGaveUpPanel");
    }
    engine::Time::timeScale = 1;
    gameObject().SetActive(false);
}

void Menu::SuccessReturnToMainMenu() {
    ResetSave();
    engine::Time::timeScale = 1;
    OpenPanel(kLoadingPanel);
    LoadScene("MainMenu");
}

// Does no reset, unlike SuccessReturnToMainMenu; GiveUp has its own before it asks for the gave-up
// panel.
void Menu::GaveUpReturnToMainMenu() {
    engine::Log::Info("gave up return to main menu");
    engine::Time::timeScale = 1;
    OpenPanel(kLoadingPanel);
    LoadScene("MainMenu");
}

// Leaves without saving or resetting anything itself.
void Menu::MainMenu() {
    Publisher::ShowCustomAd();
    engine::Time::timeScale = 1;
    OpenPanel(kLoadingPanel);
    LoadScene("MainMenu");
}

void Menu::ShowBaoxiangNew() {
    // The reset and the difficulty panel wait until the publisher calls back. The callback holds
    // this menu's pointer, so the menu must still exist by then.
    Publisher::BaoXiangFunAPK([this] {
        ResetSave();
        NewGame();
        Publisher::StartGame();
    });
}

void Menu::ShowBaoxiangCon() {
    Publisher::ShowCustomAd();
    Continue();
}

void Menu::LoadScene(const std::string& name) {
    StartRoutine(LoadSceneRoutine(name));
}

// The name is taken by value because the routine outlives the call: a reference to the caller's
// temporary string would dangle after the wait.
engine::Routine Menu::LoadSceneRoutine(std::string name) {
    engine::Log::Info("Waiting Load scene");
    co_await engine::Seconds(0.2f);
    engine::Log::Info("Load scene");
    engine::SceneManager::Load(name);
}

}  // namespace game
