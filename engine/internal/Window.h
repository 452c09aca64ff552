#pragma once
// The desktop window: its size and place on the display, and how pointer positions in window
// coordinates become the game's pixels (the renderer's output, larger on high-DPI screens).
#include <SDL.h>

#include "Math.h"

namespace engine::window {

// A window's place and size on the desktop, in window coordinates.
struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Placement&) const = default;
};

// A point in window coordinates as output pixels; sizes below 1 count as 1.
Vec2 ToOutput(Vec2 point, int windowW, int windowH, int outputW, int outputH);
// A w x h window centred in `usable`, scaled down keeping its shape when it does not fit; an empty
// `usable` leaves the size as asked and the place to SDL (SDL_WINDOWPOS_CENTERED).
Placement Fit(int w, int h, const SDL_Rect& usable);
// Covers the window's display and then asks for full screen at the display's resolution.
void EnterFullscreen(SDL_Window* window);
// Leaves full screen for a w x h window (fitted to the display) centred on its display.
void EnterWindowed(SDL_Window* window, int w, int h);
// The display the window is on (0 when unknown).
int DisplayOf(SDL_Window* window);
// A display's whole area, and the part of it left free by panels and docks (empty when unknown).
SDL_Rect DisplayBounds(int display);
SDL_Rect UsableBounds(int display);
// False when the window's display can only run OpenGL in a software rasteriser (an X server without
// direct rendering: a virtual or remote one); true otherwise, and wherever that cannot be told.
bool HasDirectRendering(SDL_Window* window);

}  // namespace engine::window
