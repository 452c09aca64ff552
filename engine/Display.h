#pragma once
// The display the game runs on, and how the renderer scales pictures for it.
#include <optional>

namespace engine::Display {

struct Resolution {
    int width = 0, height = 0;  // pixels
};

// The first display's current mode; empty without video (headless) or when it cannot be told.
std::optional<Resolution> Current();
// Filtering of scaled pictures, 0 nearest, 1 linear, 2 best (others clamped); textures made later use it.
void SetScaleQuality(int level);

}  // namespace engine::Display
