#pragma once
// The SDL objects behind the engine: window + accelerated renderer, or a surface + software renderer.
#include <SDL.h>

namespace engine::internal {

struct Device {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    bool drewFrame = false;
};

Device& GetDevice();

}  // namespace engine::internal
