#pragma once
// The town map between days: send the house money home, visit the shops, pay the debt, go to work.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/persistence/GameData.h"

namespace engine {
class Text;
class Selectable;
class AudioClip;
}  // namespace engine

namespace game {

class MapButton;

class MapManager : public engine::Behaviour {
  public:
    // Set in Awake and cleared in OnDestroy, so users have to expect null.
    static MapManager* Instance;

    float HouseMoney = 40;
    float HouseMoneyIncrease = 8;
    float MaxHouseMoney = 200;
    float DebtMoney = 6000;
    engine::Ref<engine::GameObject> MapPanel, SurePanel, OnceInfoPanel, DebtPanel, FinalPanel;
    engine::Ref<MapButton> HouseButton;
    engine::Ref<engine::GameObject> MoneyText, SurePanelMoneyText, FinalPanelScoreText;
    engine::Ref<engine::Selectable> DebtWithFamilyBtn;
    engine::Ref<engine::GameObject> DebtWithFamilyNote;  // says why the family ending is not offered
    std::vector<engine::Ref<engine::GameObject>> DifficultyIndicators;
    std::vector<engine::Ref<engine::GameObject>> NoMoneyIndicators;
    std::vector<engine::Ref<MapButton>> MarketButtons;
    engine::AudioClip* ErrorSound = nullptr;
    // Working copy of the save; YesButton and OpenGame change it before it is written back.
    GameData loadedData;
    // Worked out once in Start from the loaded day, and 0 until then.
    float TotalHouseMoney = 0;
    // True only after YesButton has paid; OpenGame reads it to decide whether the day counts as
    // one without money.
    bool MoneyLeftHome = false;
    // While true, map buttons ignore the pointer entering, leaving and clicking.
    bool PanelOpen = false;
    // Null hides the tooltip; otherwise ShowItemName shows this object's name.
    engine::Ref<engine::GameObject> SelectedNameTag;
    engine::Ref<engine::GameObject> tooltipDisplay;

    static void Describe(engine::Fields<MapManager>& f);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadGame();
    void SaveGame();
    void UpdateUI();
    void ShowItemName();
    void CloseTooltip();
    void OpenSurePanel();
    void OnceInfoOkButton();
    void YesButton();
    void NoButton();
    void OpenGame();
    void PayDebt();
    // As PayDebt, with the refusal shown where the player clicked.
    void PayDebt(engine::Vec3 refusalAt);
    static constexpr engine::Vec3 kDebtRefusalAt{-17, 3, -7};
    void DebtWithFamily() { FinalScreen(); }
    void DebtWithAlone() { FinalScreen(); }
    void FinalScreen();
    void BackToMenu();
    void ChangeScene(int scene);
    void AchievementControl(int) {}
    void UpdateLeaderBoard() {}

    // Prints a red refusal (an interface text) with the error sound.
    void Refuse(int textId, int fontSize, engine::Vec3 at);

  private:
    // A routine, because the load has to wait a second for the curtain.
    engine::Routine ChangeSceneRoutine(int scene);
};

}  // namespace game
