/*
 * These tests fix the number texts used for display and storage, and the parsing that reads them
 * back. There are three ways of writing: whole numbers with grouped thousands, a short form of up
 * to seven digits that may lose precision, and a form that restores the exact bits. Parsing is
 * strict for ints and generous for floats, and a failed parse must leave the caller's variable
 * alone. Most tests are tables of input and expected text, and none of the results may depend on
 * the machine's locale.
 */
#include "game/persistence/NumberFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace game {
namespace {

// Rounding comes before grouping and before the sign is chosen: 999.5 becomes 1000 and only then
// "1,000", while -0.4 becomes "0" with no minus. The value 2147483648 shows that the path must not
// go through a 32-bit int.
TEST(NumberFormat, N0RoundsHalfAwayFromZeroAndGroupsThousands) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.4, "0"},
        {-0.4, "0"},
        {0.5, "1"},
        {1.5, "2"},
        {2.5, "3"},
        {-2.5, "-3"},
        {999.49, "999"},
        {999.5, "1,000"},
        {1234.5, "1,235"},
        {-1234.5, "-1,235"},
        {100000, "100,000"},
        {1234567.0, "1,234,567"},
        {-999999.5, "-1,000,000"},
        {2147483648.0, "2,147,483,648"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatN0(c.value), c.text) << c.value;
    // Money is a float; its exact value decides, not the nearest short decimal.
    EXPECT_EQ(FormatN0(0.49999997f), "0");
    // 12345.5 is exact as a float, so this is a true half and rounds up.
    EXPECT_EQ(FormatN0(12345.5f), "12,346");
}

// A value that needs more than seven digits before the point switches to an exponent: 9999999
// stays plain, but 12345678 becomes 1.234568E+07. Small values switch between 0.0001 and 0.00001.
// The exponent has a sign and at least two digits, and negative zero loses its minus, so this form
// does not preserve every value.
TEST(NumberFormat, FloatDefaultTextHasUpToSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.5"},
        {1.0f, "1"},
        {-1.0f, "-1"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.3333333"},
        {2.0f / 3, "0.6666667"},
        {100.0f, "100"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {9999999.0f, "9999999"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {3.4028235e38f, "3.402823E+38"},
        {16777216.0f, "1.677722E+07"},
        {123.456f, "123.456"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.value;
    EXPECT_EQ(FormatFloat(std::nanf("")), "NaN");
}

TEST(NumberFormat, RoundTripTextReadsBackToTheSameBits) {
    EXPECT_EQ(FormatRoundTrip(0.1f), "0.1");
    EXPECT_EQ(FormatRoundTrip(1.0f), "1");
    // This is a double. Narrowing it to float, or widening a float before formatting, would change
    // which digits are needed.
    EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
    // A spread of bit patterns over the whole float range, denormals included.
    for (uint32_t bits = 1; bits < 0x7F800000u; bits += 0x000FFFF1u) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        for (float v : {f, -f}) {
            std::string text = FormatRoundTrip(v);
            float back = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), back);
            ASSERT_EQ(r.ec, std::errc()) << text;
            // Comparing bytes is stricter than comparing values, since it would also notice a lost
            // sign on zero.
            EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
            // Nine significant digits are enough for any float, so the longest text is a sign,
            // nine digits, a point, and an exponent such as E-38: 1 + 9 + 1 + 4 = 15.
            EXPECT_LE(text.size(), 15u) << text;
        }
    }
}

// Surrounding blanks are trimmed, and then everything left must be an optional sign and digits.
// Numbers outside the int range fail and are not clamped.
TEST(NumberFormat, ParseIntTakesPlainDecimalsOnly) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-7", true, -7},
        {"+7", true, 7},
        {"  12 \t", true, 12},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"-", false, 0},
        {"0.5", false, 0},
        {"1,000", false, 0},
        {"1e3", false, 0},
        {"1 2", false, 0},
        {"--1", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        // The value -99 appears nowhere in the table, so finding it afterwards proves that a
        // failed parse wrote nothing.
        int v = -99;
        EXPECT_EQ(ParseInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
}

// Commas are skipped only between the first digit and the decimal point, so "0,5" reads as 05,
// while ",5" and "1,234.5,6" fail. Parentheses or a trailing minus negate, but two signs as in
// "-5-" are refused. A value too small becomes 0 and succeeds; one too large fails.
TEST(NumberFormat, ParseFloatAcceptsEveryNumberStyle) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"0.5", true, 0.5f},
        {"1", true, 1.0f},
        {"1,234.5", true, 1234.5f},
        {"1,234,567", true, 1234567.0f},
        {" -2.25 ", true, -2.25f},
        {"+3", true, 3.0f},
        {"1e3", true, 1000.0f},
        {"1.5E-2", true, 0.015f},
        {"-1.5e+2", true, -150.0f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"(5)", true, -5.0f},
        {"5-", true, -5.0f},
        {"$12.5", true, 12.5f},
        {"1.234568E+07", true, 12345680.0f},
        {"1e-60", true, 0.0f},
        {"abc", false, 0},
        {"", false, 0},
        {",5", false, 0},
        {"1.2.3", false, 0},
        {"1e", false, 0},
        {"1,234.5,6", false, 0},
        {"-5-", false, 0},
        {"1e60", false, 0},
        {"0,5", true, 5.0f},  // a comma is a group separator in these conventions, never a decimal point
    };
    for (const auto& c : cases) {
        float v = -99;
        EXPECT_EQ(ParseFloat(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99.0f) << c.text;
    }
    float v = 0;
    EXPECT_TRUE(ParseFloat("-Infinity", v));
    EXPECT_EQ(v, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(ParseFloat("NaN", v));
    EXPECT_TRUE(std::isnan(v));
}

TEST(NumberFormat, MachineLocaleDoesNotChangeTheTexts) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The name is copied because a later setlocale call may overwrite the string the earlier one
    // returned.
    std::string saved = old ? old : "C";
    // German and French both write a decimal comma, which would change the output of locale-aware
    // C functions. If neither is installed, the checks still run, and the test is then marked as
    // skipped.
    bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    float v = 0;
    EXPECT_EQ(FormatFloat(0.5f), "0.5");
    EXPECT_EQ(FormatN0(1234.0), "1,234");
    EXPECT_TRUE(ParseFloat("1,234.5", v));
    EXPECT_EQ(v, 1234.5f);
    // The locale belongs to the whole process, so it is put back before the skip can leave the
    // test.
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched) GTEST_SKIP() << "no other locale installed";
}

}  // namespace
}  // namespace game
