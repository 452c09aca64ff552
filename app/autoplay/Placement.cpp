/*
 * Finds free room on a desk grid by brute force and ranks the items that could be given up to make
 * some. Everything works on plain values passed in, and no state survives a call. FindSpot grows
 * the object by its margin once, so the plain overlap test then covers both size and clearance.
 */
#include "app/autoplay/Placement.h"

#include <algorithm>
#include <cmath>

namespace app::placement {

using engine::Rect;
using engine::Vec2;

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Around(Vec2 c, Vec2 size) {
    return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

std::optional<Vec2> FindSpot(const Rect& area, const std::vector<Rect>& blocked, Vec2 size, float margin,
                             float step, std::optional<float> near) {
    const Vec2 need{size.x + 2 * margin, size.y + 2 * margin};
    if (step <= 0 || need.x > area.w || need.y > area.h) return std::nullopt;
    // With 1.5 units of slack and a step of 0.2, floor(7.5) + 1 gives 8 columns; the last box
    // still ends inside the area.
    const int cols = static_cast<int>(std::floor((area.w - need.x) / step)) + 1;
    const int rows = static_cast<int>(std::floor((area.h - need.y) / step)) + 1;
    const float mid = near.value_or(area.x + area.w / 2);
    for (int r = 0; r < rows; ++r) {
        const float y = area.y + area.h - need.y / 2 - r * step;
        std::optional<Vec2> best;
        for (int c = 0; c < cols; ++c) {
            const Vec2 at{area.x + need.x / 2 + c * step, y};
            const Rect mine = Around(at, need);
            bool clear = true;
            for (const Rect& b : blocked)
                if (Overlaps(mine, b)) {
                    clear = false;
                    break;
                }
            // The strict comparison keeps the left spot when two are equally far from mid.
            if (clear && (!best || std::abs(at.x - mid) < std::abs(best->x - mid))) best = at;
        }
        if (best) return best;
    }
    return std::nullopt;
}

std::vector<int> GiveUpOrder(float incoming, const std::vector<Candidate>& desk) {
    std::vector<Candidate> cheaper;
    for (const Candidate& c : desk)
        if (!c.kept && c.value < incoming) cheaper.push_back(c);
    // Stable, so items of equal value keep the caller's order.
    std::stable_sort(cheaper.begin(), cheaper.end(),
                     [](const auto& a, const auto& b) { return a.value < b.value; });
    std::vector<int> out;
    for (const Candidate& c : cheaper) out.push_back(c.index);
    return out;
}

}  // namespace app::placement
