#pragma once
// The desk's heads-up interface: keyboard shortcuts (cancel to the menu, hide the interface while H is
// held, game speed), the journal, the hand-over to the in-game menu, and the tip pop-up every 45 s of play.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/presentation/PlayerControls.h"

namespace engine {
class Text;
}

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

  private:
    engine::Routine OpenMenuPanel(int panel);
    engine::GameObject* Tip() const;
};

// The tip pop-up's text: the next of its tips each time it is asked.
class UiTangChuang : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> meshPro;
    std::vector<std::string> vs;
    int Values = 0;
    static void Describe(engine::Fields<UiTangChuang>& f);
    void Start() override;
    void NextTxt();
};

}  // namespace game
