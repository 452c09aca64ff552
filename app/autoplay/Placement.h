#pragma once
// Where the bot puts things down and what it lets go when the desk is full: plain geometry and
// bookkeeping on what perception read, so it can be checked without a scene.
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace app::placement {

// True when the two rectangles share more than an edge.
bool Overlaps(const engine::Rect& a, const engine::Rect& b);
// The rectangle of this size centred on c.
engine::Rect Around(engine::Vec2 c, engine::Vec2 size);

// The centre of a spot inside `area` where an object of `size` clears every blocked rectangle by
// `margin`, scanning a grid of `step`. Rows nearest the top come first (that is where customers take
// things from, and the drags from below then cross empty rows), and within a row the spot nearest
// `near`. Nothing when the area is full.
std::optional<engine::Vec2> FindSpot(const engine::Rect& area, const std::vector<engine::Rect>& blocked,
                                     engine::Vec2 size, float margin = 0.08f, float step = 0.2f,
                                     std::optional<float> near = std::nullopt);

// One loose item as the choice of what to give up sees it.
struct Candidate {
    int index = 0;      // the caller's own index
    float value = 0;    // what losing it costs
    bool kept = false;  // wanted by someone waiting or by a number left on a note
};
// The desk items that may give up their room to a belt item worth `incoming`, cheapest first: those
// not kept and worth less than it. Empty when keeping the desk as it is and letting the belt item go
// costs less.
std::vector<int> GiveUpOrder(float incoming, const std::vector<Candidate>& desk);

}  // namespace app::placement
