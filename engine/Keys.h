#pragma once
// Named keys. The numbers are the platform's keycodes exactly (printable keys are their lower-case
// character, the rest carry bit 30), because recordings and replays store them as numbers.
#include <cstdint>

namespace engine {

using KeyCode = int32_t;

namespace Key {
inline constexpr KeyCode Backspace = 8;
inline constexpr KeyCode Tab = 9;
inline constexpr KeyCode Return = 13;
inline constexpr KeyCode Escape = 27;
inline constexpr KeyCode Space = ' ';
inline constexpr KeyCode Delete = 127;

// Letters and digits are their characters: 'a'..'z', '0'..'9'.
inline constexpr KeyCode A = 'a', B = 'b', C = 'c', D = 'd', E = 'e', F = 'f', G = 'g', H = 'h', I = 'i',
                         J = 'j', K = 'k', L = 'l', M = 'm', N = 'n', O = 'o', P = 'p', Q = 'q', R = 'r',
                         S = 's', T = 't', U = 'u', V = 'v', W = 'w', X = 'x', Y = 'y', Z = 'z';
inline constexpr KeyCode Digit0 = '0', Digit1 = '1', Digit2 = '2', Digit3 = '3', Digit4 = '4', Digit5 = '5',
                         Digit6 = '6', Digit7 = '7', Digit8 = '8', Digit9 = '9';

// Keys without a character: their scancode with bit 30 set.
inline constexpr KeyCode FromScancode(int scancode) {
    return scancode | (1 << 30);
}
inline constexpr KeyCode Right = FromScancode(79);
inline constexpr KeyCode Left = FromScancode(80);
inline constexpr KeyCode Down = FromScancode(81);
inline constexpr KeyCode Up = FromScancode(82);
inline constexpr KeyCode KeypadEnter = FromScancode(88);
inline constexpr KeyCode LeftControl = FromScancode(224);
inline constexpr KeyCode LeftShift = FromScancode(225);
inline constexpr KeyCode LeftAlt = FromScancode(226);
inline constexpr KeyCode RightControl = FromScancode(228);
inline constexpr KeyCode RightShift = FromScancode(229);
inline constexpr KeyCode RightAlt = FromScancode(230);
}  // namespace Key

}  // namespace engine
