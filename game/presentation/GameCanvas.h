#pragma once
// The desk's heads-up interface: keyboard shortcuts (cancel to the menu, hide the interface while H is
// held, game speed), the journal, the hand-over to the in-game menu, and the tip pop-up every 45 s of play.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/presentation/PlayerControls.h"

namespace game {

class GameCanvas : public engine::Behaviour {
  public:
    static GameCanvas* instance;
    engine::Ref<engine::GameObject> MenuCanvas;
    engine::Ref<engine::GameObject> Controller;  // the desk's interface, shown with this
    std::unique_ptr<PlayerControls> playerInputs;
    static constexpr float kTipInterval = 45;

    static void Describe(engine::Fields<GameCanvas>& f);
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OpenJournalPanel();
    void OnHideUI(int status);
    void OnCancelKey();
    void OnSpeedUp();
    void OnSpeedDown();
    void OnSpeedZero();
    void ShowTip();
    void CloseTip();  // the pop-up's button
    // The pause menu's resume button: the menu canvas goes, the desk comes back and runs.
    void Resume();
    void OpenLeaderboardOnGameOverPanel();
    void OpenCreditsOnGameWinPanel();
    void OnDismissKey() {}
    void OnTestKey() {}
    void OpenGaveUpPanel() {}
    bool TipShown() const;

  private:
    engine::Routine OpenMenuPanel(int panel);
    engine::GameObject* Tip() const;
};

}  // namespace game
