#pragma once
// The main menu's controller (and, with isPauseMenu, the desk's pause menu): panels by number, new
// game on a chosen difficulty, continue, give up, back to the main menu.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/presentation/PlayerControls.h"

namespace engine {
class Text;
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class Menu : public engine::Behaviour {
  public:
    static Menu* instance;

    bool FixTimeScale = true;
    engine::Ref<engine::GameObject> GameCanvas;
    engine::Ref<engine::RectTransform> Background;
    std::vector<engine::Ref<engine::GameObject>> Screens;
    engine::Ref<engine::Button> DefaultSettingsTab;
    std::vector<engine::Ref<engine::Text>> versionTexts;
    engine::Ref<engine::GameObject> PlayButton, ContinueButton;
    bool isPauseMenu = false;
    bool returnToMainMenu = false;
    int activePanel = 99;
    std::vector<engine::Ref<engine::GameObject>> MainPanelActiveObject;
    engine::Ref<engine::GameObject> PlanetPanelActiveObject, CreditsPanelActiveObject,
        SettingsPanelActiveObject, PausePanelActiveObject, SettlersPanelActiveObject,
        LeaderboardPanelActiveObject;
    int activeSettingsTab = 0;
    std::vector<engine::Ref<engine::Button>> SettingsTabs;
    int activeGlossaryTab = 0;
    std::vector<engine::Ref<engine::Button>> GlossaryTabs;
    std::unique_ptr<PlayerControls> playerInputs;

    static constexpr int kMainPanel = 0, kSelectionPanel = 1, kCreditsPanel = 2, kSettingsPanel = 3,
                         kPausePanel = 4, kLoadingPanel = 5, kDifficultyPanel = 6, kLeaderboardPanel = 7;

    static void Describe(engine::Fields<Menu>& f);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void OnBoot();
    void OpenPanel(int n);
    void OnTabChange(const std::string& direction);

    void Continue();
    void NewGame();
    void SelectDifficulty(int d);
    // The scene a new campaign starts in: the tutorial while "TutorialToggle" is 1, else the desk.
    static const char* NewCampaignScene();
    void PlayChosenPlanet();
    void Restart();
    void ResetSave();
    void GiveUp();
    void SuccessReturnToMainMenu();
    void GaveUpReturnToMainMenu();
    void MainMenu();
    void ShowBaoxiangNew();
    void ShowBaoxiangCon();
    void ChoosePlanet(int) {}
    void QuitGame() {}

    // The background's parallax offset for a pointer position on a w x h screen.
    static engine::Vec2 ParallaxOffset(engine::Vec2 pointer, int w, int h);

    // Pad focus moves: the first at once, then every kNavRepeat real seconds after kNavDelay of holding.
    static constexpr float kNavDelay = 0.4f, kNavRepeat = 0.15f;

  private:
    int64_t enabledFrame_ = -1;  // the Escape that opened the pause menu must not also close it
    engine::Vec2 padNav_{};      // the pad's latest navigation reading
    float navHeld_ = -1;         // real seconds to the next repeated move; -1 while not held
    void BindInterfaceActions();
    void OnCancel();
    void NavigateWithPad();
    void LoadScene(const std::string& name);
    engine::Routine LoadSceneRoutine(std::string name);
    void Focus(engine::GameObject* obj);
};

}  // namespace game
