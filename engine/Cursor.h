#pragma once
// The system pointer over the window. Both calls do nothing headless, where there is no pointer.
#include "Math.h"

namespace engine::Cursor {

// Shows or hides the system pointer while it is over the window.
void SetVisible(bool visible);
// Moves the system pointer to a point in window coordinates of the window that has it; nothing when none has.
void WarpTo(Vec2 windowPoint);

}  // namespace engine::Cursor
