#pragma once
// SDL game controllers in a window: opens pads as they are plugged in, closes them as they go, and turns
// their SDL events into input events through Input::Inject, so recordings and replays carry them.
// Registers itself as the engine module "controllers"; nothing to call from outside but the helpers below.
#include "Input.h"

union SDL_Event;

namespace engine::internal {

// The input events one SDL event stands for (none for events that are not about controllers).
// Opening and closing devices is left to the caller; this is the pure translation.
std::vector<InputEvent> TranslateControllerEvent(const SDL_Event& ev);

// The events that bring a pad to rest: its held buttons up, its axes to 0. Sent when the window loses focus,
// because pads stay silent while it is away and a release there would be lost.
std::vector<InputEvent> RestEvents(const InputState::Pad& pad);

// Stick and trigger readings from SDL's signed 16-bit range to -1..1 (sticks, y up) and 0..1 (triggers).
float NormalizeControllerAxis(int sdlAxis, int raw);

}  // namespace engine::internal
