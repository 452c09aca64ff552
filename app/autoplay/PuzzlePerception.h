#pragma once
// What the bot can see of the item puzzles: the markers over desk items, and the pieces of the puzzle
// open over the desk. The open puzzle is read from its pieces' transforms and plain fields only, as the
// tutorial's view is: asking a shape for its box moves the physics world on early, and a replay
// (without the bot's looks) must meet the same contacts in the same order.
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace game {
class MinigameTrigger;
}  // namespace game

namespace app::perception {

struct DeskView;
struct ItemView;

struct PuzzleView {
    bool open = false;    // a puzzle is on screen and still being played
    bool ending = false;  // solved or lost: its last animation shows before the panel closes
    int kind = -1;        // the puzzle's number (game::MinigameKind)
    engine::Vec3 centre{};

    // Cleaning: the sponge and the dirt left.
    std::optional<engine::Vec3> sponge;
    std::vector<engine::Vec3> dirt;
    // Suitcase: the stickers still on it and the board they go to.
    std::vector<engine::Vec3> stickers;
    std::optional<engine::Vec3> board;

    // Bomb: the lock's code buttons with the digit each shows, while the lock is shut; then the cables
    // still whole and the cutting order printed on the display.
    struct CodeButton {
        engine::Vec3 at{};
        int digit = 0;
    };
    std::vector<CodeButton> codeButtons;
    bool lockOpen = false;
    bool bombShown = false;
    struct Cable {
        engine::Vec3 at{};
        engine::Color color{};
    };
    std::vector<Cable> cables;  // not yet cut
    int cablesCut = 0;
    std::vector<engine::Color> order;  // the display's chips, first to cut first

    // Phone: the bird, the gaps it must pass (nearest first, those shown on the phone's screen) and
    // the goal.
    struct Flight {
        bool started = false;
        bool over = false;
        engine::Vec3 bird{};
        float birdRadius = 0;
        float climb = 0;  // the bird's vertical speed
        float hop = 0;    // how far one press lifts it, from rest to the top of its rise
        struct Gap {
            float x = 0, halfWidth = 0;  // the pipe's middle and half its width
            float low = 0, high = 0;     // the open span between its two halves
        };
        std::vector<Gap> gaps;
        float low = 0, high = 0;  // the screen's floor and ceiling
    };
    std::optional<Flight> flight;

    // Wallet: where to press it.
    std::optional<engine::Vec3> wallet;
    // Signature: the marks along the signature not yet drawn over, in order.
    std::vector<engine::Vec3> marks;
};
PuzzleView ReadPuzzle();

// A desk item that shows a puzzle marker: its puzzle can be opened now.
struct PuzzleItem {
    const ItemView* view = nullptr;
    game::MinigameTrigger* trigger = nullptr;
    int kind = -1;
    bool dirty = false;  // a cleaning puzzle: its owner pays nothing until it is done
    int stickers = 0;    // a suitcase: the stickers to peel
};
std::vector<PuzzleItem> PuzzlesOnDesk(const DeskView& d);

// What cannot wait while a puzzle is open, read without the desk's shapes: a thief or a troublemaker
// at the counter, or a waiting customer whose item lies on the desk and whose patience runs low.
bool CounterNeedsTheDesk(float patienceBelow);
// Seconds of the day's clock until the next wave of items, and how many lie on the belt now.
float SecondsToNextWave();
int ItemsOnBelt();
// A wave was sent in the last few seconds: its items may not all be on their way yet (a pick that
// the desk already holds is drawn again a frame later).
bool WaveUnderWay();

}  // namespace app::perception
