#pragma once
// Number texts as the game writes and reads them everywhere: "en-US" conventions ('.' decimal point,
// ',' group separator) whatever the machine's locale.
#include <string>
#include <string_view>

namespace game {

// Money and counts as shown to the player ("N0"): rounded half away from zero, no decimals, a comma
// every three digits: 1234.5 -> "1,235", -0.4 -> "0".
std::string FormatN0(double value);

// The default text of a float: up to 7 significant digits, no trailing zeros, exponent form outside
// 1e-5..1e7 (0.5 -> "0.5", 1 -> "1", 12345678 -> "1.234568E+07").
std::string FormatFloat(float value);

// The default text of an int: plain decimal ("-12").
std::string FormatInt(int value);

// The shortest text that reads back to exactly the same value (0.1f -> "0.1", 1e10f -> "1e+10").
std::string FormatRoundTrip(float value);
std::string FormatRoundTrip(double value);

// A decimal integer with optional sign and surrounding white space; false (value untouched) otherwise,
// including on overflow.
bool ParseInt(std::string_view text, int& value);

// A number in any common style: sign (leading, trailing or parentheses), '$', group separators in the
// whole part, decimal point, exponent, surrounding white space, and "NaN"/"Infinity". False (value
// untouched) when the text is not a number or lies outside the float range.
bool ParseFloat(std::string_view text, float& value);

}  // namespace game
