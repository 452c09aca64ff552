#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Engine.h"
#include "support/Harness.h"

namespace {

// A kill or Ctrl+C reaches a headless run as SDL's quit event; nothing else is read from the queue.
TEST(HeadlessQuit, AQuitEventStopsTheRunAndOtherEventsAreLeftAlone) {
    testing_support::Harness h;
    h.Step();
    EXPECT_FALSE(engine::Engine::QuitRequested());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&key);
    h.Step();
    EXPECT_FALSE(engine::Engine::QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    h.Step();
    EXPECT_TRUE(engine::Engine::QuitRequested());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
