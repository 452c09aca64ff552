#pragma once
// The bomb puzzle: a case with a code lock of 0/1 buttons. Three times in four the opened lock is the
// whole puzzle; otherwise a bomb comes out whose cables must be cut in the order of Colors (the
// order is printed on the bomb's display), and a wrong cut sets it off.
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/tools/Minigame.h"

namespace game {

class BombMinigameButton;

class BombMinigame : public Minigame {
  public:
    engine::Ref<engine::GameObject> Case;                   // the locked case (animator)
    engine::Ref<engine::GameObject> Bomb;                   // the bomb (animator), hidden at first
    std::vector<engine::Ref<engine::GameObject>> Combines;  // cable layouts; children are the cables
    std::vector<engine::Color> Colors;                      // the cutting order, first entry first
    std::vector<engine::Ref<BombMinigameButton>> Buttons;
    std::vector<int> Passwords;  // the code, one 0/1 per button
    int CablePhase = 0;          // cables still to cut
    bool Phase1 = false;         // the lock is open; the buttons stop reacting
    int cuttingCable = 0;        // index into Colors of the cable expected next
    engine::Ref<engine::GameObject> selectedCombine;
    // Display chips that show the cutting order (tinted with Colors), optional.
    std::vector<engine::Ref<engine::GameObject>> OrderChips;

    static constexpr int kLockOnlyAbove = 24;  // r in 0..99 above this: the lock alone was the puzzle

    static void Describe(engine::Fields<BombMinigame>& f);
    void Start() override;

    // Prints the order of the layout's cables on the display chips.
    void ShowOrder();
    // The code check, after a button press: right when every button shows its entry of Passwords.
    void PassControl();
    // A cut cable of that colour: right when it is the next in Colors.
    void CableControl(engine::Color color);

  private:
    bool decided_ = false;  // the last cut is checked or a wrong one made; later cuts change nothing
    void HideCase();
    void ShowBomb();
};

}  // namespace game
