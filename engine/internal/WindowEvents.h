#pragma once
// Raw window events for the engine's own bridges (controllers, focus changes); window mode only.
#include <SDL.h>

#include <functional>

namespace engine::internal {

// fn sees every event polled from the window, before the engine acts on it.
void AddEventObserver(std::function<void(const SDL_Event&)> fn);

}  // namespace engine::internal
