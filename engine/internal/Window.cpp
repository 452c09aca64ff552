#include "internal/Window.h"

#include <SDL_syswm.h>

#include <algorithm>

namespace engine::window {

Vec2 ToOutput(Vec2 point, int windowW, int windowH, int outputW, int outputH) {
    return {point.x * static_cast<float>(std::max(1, outputW)) / std::max(1, windowW),
            point.y * static_cast<float>(std::max(1, outputH)) / std::max(1, windowH)};
}

Placement Fit(int w, int h, const SDL_Rect& usable) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (usable.w <= 0 || usable.h <= 0) return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
    if (w > usable.w || h > usable.h) {
        // A window larger than the screen leaves part of the game where the pointer cannot reach.
        double s = std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
        w = std::max(1, static_cast<int>(w * s));
        h = std::max(1, static_cast<int>(h * s));
    }
    return {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
}

int DisplayOf(SDL_Window* window) {
    return std::max(0, SDL_GetWindowDisplayIndex(window));
}

SDL_Rect DisplayBounds(int display) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(display, &r) != 0) r = {0, 0, 0, 0};
    return r;
}

SDL_Rect UsableBounds(int display) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) r = DisplayBounds(display);
    return r;
}

void EnterFullscreen(SDL_Window* window) {
    if (!window) return;
    // Full screen is only a request to the window manager; where there is none (a bare X server) the
    // window keeps its old size while SDL reports the display's, and the picture and the pointer
    // drift apart. Covering the display first makes both true either way.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
        SDL_Rect d = DisplayBounds(DisplayOf(window));
        if (d.w > 0 && d.h > 0) {
            SDL_SetWindowPosition(window, d.x, d.y);
            SDL_SetWindowSize(window, d.w, d.h);
        }
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void EnterWindowed(SDL_Window* window, int w, int h) {
    if (!window) return;
    SDL_SetWindowFullscreen(window, 0);
    Placement p = Fit(w, h, UsableBounds(DisplayOf(window)));
    SDL_SetWindowSize(window, p.w, p.h);
    SDL_SetWindowPosition(window, p.x, p.y);
}

bool HasDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return true;
    // SDL already has libX11 loaded for its X11 driver; asking it for the symbol adds no link dependency.
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    void* lib = SDL_LoadObject("libX11.so.6");
    auto query = lib ? reinterpret_cast<QueryExtension>(SDL_LoadFunction(lib, "XQueryExtension")) : nullptr;
    bool direct = true;
    if (query) {
        // Mesa renders on a device through DRI2 or DRI3; NVIDIA's own driver through NV-GLX.
        int op = 0, ev = 0, err = 0;
        direct = false;
        for (const char* ext : {"DRI3", "DRI2", "NV-GLX"})
            if (query(info.info.x11.display, ext, &op, &ev, &err)) direct = true;
    }
    if (lib) SDL_UnloadObject(lib);
    return direct;
#else
    (void)window;
    return true;
#endif
}

}  // namespace engine::window
