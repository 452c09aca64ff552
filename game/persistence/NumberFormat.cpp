/*
 * Converts numbers to and from text with hand-written rules, so the machine's locale cannot change
 * the result. The formatters work on digit strings and place signs, commas, points and exponents
 * themselves. The parsers trim white space, peel off signs and other decoration, and assign the
 * output only once the whole text has been accepted. LeadingExponent supports ParseFloat alone,
 * where it settles what an out-of-range result means.
 */
#include "game/persistence/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace game {
namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && IsWhite(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsWhite(t.back())) t.remove_suffix(1);
    return t;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// Decimal exponent of the first significant digit of a plain "123.45e6" text; only used to tell an
// overflow from an underflow.
long long LeadingExponent(const std::string& clean) {
    long long exp = 0;
    size_t e = clean.find('e');
    if (e != std::string::npos) {
        long long x = 0;
        bool neg = false;
        // The cap on x stops adding digits once it reaches a billion, so a very long exponent
        // cannot overflow the accumulator.
        for (size_t i = e + 1; i < clean.size(); ++i) {
            if (clean[i] == '-')
                neg = true;
            else if (IsDigit(clean[i]) && x < 1000000000)
                x = x * 10 + (clean[i] - '0');
        }
        exp = neg ? -x : x;
    }
    std::string_view m(clean.data(), e == std::string::npos ? clean.size() : e);
    size_t dot = m.find('.');
    if (dot == std::string::npos) dot = m.size();
    for (size_t i = 0; i < m.size(); ++i) {
        if (!IsDigit(m[i]) || m[i] == '0') continue;
        // Measures the digit's distance from the point: in "123.45" the 1 gives 3 - 0 - 1 = 2, and
        // in "0.05" the 5 gives -(3 - 1) = -2.
        return exp + (i < dot ? static_cast<long long>(dot - i - 1) : -static_cast<long long>(i - dot));
    }
    return std::numeric_limits<long long>::min();  // all zeros
}

}  // namespace

std::string FormatN0(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    double r = std::round(value);  // half away from zero
    // This also catches negative zero, so -0.4 does not come out as "-0".
    if (r == 0) return "0";
    // The largest double has 309 digits before the point, so the buffer holds any finite value.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(r));
    std::string digits(buf);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (r < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come are a multiple of three: for "1235" that
        // is at i = 1, with three left, giving "1,235".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return "0";
    // Every float has an exact decimal expansion of at most 112 significant digits, so this prints it
    // unrounded and the 8th digit decides the rounding on its own.
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.120e", std::fabs(static_cast<double>(value)));
    std::string all;
    // Collects digits only, so whatever decimal point the C locale printed is dropped; p stops at
    // the 'e' and the exponent is read from there.
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (IsDigit(*p)) all += *p;
    int exp = std::atoi(p + 1);
    std::string d = all.substr(0, 7);
    // A 9 that rounds up becomes 0 and carries left. The nearest float to 0.01 prints as 9999999
    // then 7 with exponent -3; the carry passes the first digit, so d becomes "1000000" and the
    // exponent -2, giving "0.01".
    if (all[7] >= '5') {
        int i = 6;
        while (i >= 0 && d[i] == '9') d[i--] = '0';
        if (i < 0) {
            d = "1000000";
            ++exp;
        } else {
            ++d[i];
        }
    }
    while (d.size() > 1 && d.back() == '0') d.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exp > -5 && exp < 7) {
        if (exp >= 0) {
            std::string whole = d.substr(0, std::min<size_t>(d.size(), exp + 1));
            // Trailing zeros were stripped from d, so those before the point must be put back:
            // 1500 has d = "15" and exponent 3, and gets two zeros.
            whole.append(exp + 1 - whole.size(), '0');
            out += whole;
            if (d.size() > static_cast<size_t>(exp + 1)) out += "." + d.substr(exp + 1);
        } else {
            out += "0." + std::string(-exp - 1, '0') + d;
        }
    } else {
        out += d[0];
        if (d.size() > 1) out += "." + d.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        out += e;
    }
    return out;
}

std::string FormatInt(int value) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string FormatRoundTrip(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string FormatRoundTrip(double value) {
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

bool ParseInt(std::string_view text, int& value) {
    std::string_view t = Trim(text);
    bool neg = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        neg = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return false;
    int64_t x = 0;
    for (char c : t) {
        if (!IsDigit(c)) return false;
        x = x * 10 + (c - '0');
        // Allows one more than the largest int so that "-2147483648" gets through; the check after
        // negation rejects the same digits without a minus. Testing at each digit also keeps x far
        // from overflowing.
        if (x > static_cast<int64_t>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (neg) x = -x;
    if (x > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(x);
    return true;
}

bool ParseFloat(std::string_view text, float& value) {
    std::string_view t = Trim(text);
    bool neg = false, sign = false, currency = false, parens = false;
    if (!t.empty() && t.front() == '(') {
        if (t.size() < 2 || t.back() != ')') return false;
        parens = neg = true;
        // The inside is not trimmed again, so "(5)" reads as -5 but "( 5 )" is refused.
        t = t.substr(1, t.size() - 2);
    }
    auto takeSign = [&](char c) {
        // One sign at most is accepted across both ends, and none inside parentheses. A second one
        // stays in the text and makes the parse fail later, as in "5-" left over from "-5-".
        if (sign || parens || (c != '+' && c != '-')) return false;
        sign = true;
        neg = c == '-';
        return true;
    };
    // Two passes let the sign and '$' come in either order, so "-$5" and "$-5" both read as -5.
    for (int k = 0; k < 2 && !t.empty(); ++k) {
        if (!currency && t.front() == '$')
            currency = true, t.remove_prefix(1);
        else if (takeSign(t.front()))
            t.remove_prefix(1);
    }
    for (int k = 0; k < 2 && !t.empty(); ++k) {
        if (!currency && t.back() == '$')
            currency = true, t.remove_suffix(1);
        else if (takeSign(t.back()))
            t.remove_suffix(1);
    }
    if (EqualsNoCase(t, "NaN")) {
        value = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (EqualsNoCase(t, "Infinity")) {
        value = neg ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }

    std::string clean;
    clean.reserve(t.size());
    size_t i = 0;
    bool digits = false;
    for (; i < t.size(); ++i) {
        // Commas are skipped without checking group sizes, so "1,234" and "12,34" both give 1234.
        if (IsDigit(t[i]))
            clean += t[i], digits = true;
        else if (t[i] == ',' && digits)
            continue;  // group separators only after the first digit
        else
            break;
    }
    if (i < t.size() && t[i] == '.') {
        clean += '.';
        for (++i; i < t.size() && IsDigit(t[i]); ++i) clean += t[i], digits = true;
    }
    if (!digits) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        std::string e = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) e += t[j++];
        // The exponent is consumed only if a digit follows; otherwise i stays on the 'e' and the
        // length check below rejects a text like "5e".
        if (j < t.size() && IsDigit(t[j])) {
            for (; j < t.size() && IsDigit(t[j]); ++j) e += t[j];
            clean += e;
            i = j;
        }
    }
    if (i != t.size()) return false;

    float f = 0;
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), f);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is not a float at all.
        if (LeadingExponent(clean) >= 0) return false;
        f = 0;
    } else if (r.ec != std::errc() || r.ptr != clean.data() + clean.size()) {
        return false;
    }
    value = neg ? -f : f;
    return true;
}

}  // namespace game
