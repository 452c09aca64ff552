/*
 * Checks a selection of the engine's key constants against SDL's keycodes, row by row in one
 * table, so a key without a row is not covered here.
 */
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/Keys.h"

namespace {

// Recordings store key numbers, so each name must be the platform's code, not merely some number.
TEST(KeysTest, NamesAreThePlatformKeycodes) {
    struct Case {
        const char* name;
        engine::KeyCode ours;
        SDL_Keycode platform;
    };
    // Letters use the lowercase character, so A must be 97 and not 65. Keys without a character,
    // such as the arrows, carry SDL's scancode with bit 30 set: Right is 0x4000004F.
    const Case cases[] = {
        {"Backspace", engine::Key::Backspace, SDLK_BACKSPACE},
        {"Tab", engine::Key::Tab, SDLK_TAB},
        {"Return", engine::Key::Return, SDLK_RETURN},
        {"Escape", engine::Key::Escape, SDLK_ESCAPE},
        {"Space", engine::Key::Space, SDLK_SPACE},
        {"Delete", engine::Key::Delete, SDLK_DELETE},
        {"A", engine::Key::A, SDLK_a},
        {"E", engine::Key::E, SDLK_e},
        {"Q", engine::Key::Q, SDLK_q},
        {"R", engine::Key::R, SDLK_r},
        {"Z", engine::Key::Z, SDLK_z},
        {"Digit0", engine::Key::Digit0, SDLK_0},
        {"Digit9", engine::Key::Digit9, SDLK_9},
        {"Right", engine::Key::Right, SDLK_RIGHT},
        {"Left", engine::Key::Left, SDLK_LEFT},
        {"Down", engine::Key::Down, SDLK_DOWN},
        {"Up", engine::Key::Up, SDLK_UP},
        {"KeypadEnter", engine::Key::KeypadEnter, SDLK_KP_ENTER},
        {"LeftControl", engine::Key::LeftControl, SDLK_LCTRL},
        {"LeftShift", engine::Key::LeftShift, SDLK_LSHIFT},
        {"LeftAlt", engine::Key::LeftAlt, SDLK_LALT},
        {"RightControl", engine::Key::RightControl, SDLK_RCTRL},
        {"RightShift", engine::Key::RightShift, SDLK_RSHIFT},
        {"RightAlt", engine::Key::RightAlt, SDLK_RALT},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row; the name is
    // printed because the codes alone are bare numbers.
    for (const Case& c : cases) EXPECT_EQ(c.ours, c.platform) << c.name;
}

}  // namespace
