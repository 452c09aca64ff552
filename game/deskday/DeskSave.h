#pragma once
// Pieces of the desk's save and load that other desk work plugs into or tests read: the puzzle state
// of an item (the puzzle framework installs the two hooks) and the six movable fixtures.
#include <array>
#include <functional>

namespace engine {
class GameObject;
}

namespace game {

class Item;

namespace DeskSave {

// The puzzle hooks, installed once by the puzzle work (from a static initialiser in its .cpp) so the
// save needs no knowledge of puzzle triggers.
// An item's puzzle state for the end-of-day save: 1 present and playable, 0 present and closed, -1
// none. Unset: -1 for every item.
inline std::function<int(const Item&)> PuzzleState;
// Called on a saved item right after it is created, before its first frame, with 1 (open its puzzle)
// or 0 (close it); never for -1 or other values, so the creation roll is skipped only for items that
// had a puzzle. Unset: nothing happens.
inline std::function<void(Item&, int)> SetPuzzleState;

// Calendar, clock, banknote display, anger gauge, pepper-spray holder, journal; null where the scene
// has none.
std::array<engine::GameObject*, 6> Fixtures();

// Degrees folded into [0, 360).
float Degrees0To360(float angle);

// How far the camera's right edge moves out for each desk size step 0 to 3.
float CameraLimitRaise(float tableMode);

}  // namespace DeskSave
}  // namespace game
