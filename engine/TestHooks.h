#pragma once
// What test harnesses do to the platform and the game never does. Call between frames only.
#include <vector>

#include "Input.h"

namespace engine::test {

// A headless window "resize": a new off-screen target of w x h pixels. Textures belong to the old
// renderer, so they go first; sprites and text make theirs again on the next draw.
void ResizeHeadless(int w, int h);

// The events that bring a pad to rest (held buttons up, axes to 0), as when the window loses focus.
std::vector<InputEvent> PadRestEvents(const InputState::Pad& pad);

}  // namespace engine::test
