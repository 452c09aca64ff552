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

// An item's puzzle state: 1 present and open, 0 present and closed, -1 none. Unset: -1 for every item.
inline std::function<int(const Item&)> PuzzleState;
// Opens (1) or closes (0) an item's puzzle after loading. Unset: nothing happens.
inline std::function<void(Item&, int)> SetPuzzleState;

// Calendar, clock, banknote display, anger gauge, pepper-spray holder, journal; null where the scene
// has none.
std::array<engine::GameObject*, 6> Fixtures();

// Degrees folded into [0, 360).
float Degrees0To360(float angle);

}  // namespace DeskSave
}  // namespace game
