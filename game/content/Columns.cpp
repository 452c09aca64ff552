/*
 * Converts sheet cell text into numbers, booleans, vectors, colours, list pieces and enumeration
 * members, and gives the names used for types and enumeration values in the other direction. The
 * parsers keep no state between calls and return a value only when the text fits; otherwise they
 * throw ConversionError through one helper. The enumeration functions share a table filled by
 * RegisterEnumNames and fall back on the engine's own names, so registration has to come before
 * the first lookup that relies on it.
 */
#include "game/content/Columns.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

namespace game::cells {

namespace {

// The range '\t' to '\r' also covers newline, vertical tab and form feed. A fixed test keeps the
// result independent of the locale.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Being noreturn lets callers end on this call without returning a value. Callers pass the cell
// text before trimming, so the message quotes it as it stood.
[[noreturn]] void Fail(std::string_view what, std::string_view text) {
    throw ConversionError("\"" + std::string(text) + "\" is not " + std::string(what));
}

struct EnumInfo {
    std::string typeName;
    std::vector<std::string> names;
};

// A function-local static is built on first use, so registrations made during static
// initialisation of other files find a constructed table.
std::unordered_map<std::type_index, EnumInfo>& Enums() {
    static std::unordered_map<std::type_index, EnumInfo> table;
    return table;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int64_t ParseInteger(std::string_view text, int64_t min, int64_t max) {
    std::string_view t = Trim(text);
    std::string_view digits = t;
    // from_chars takes a leading '-' but no '+', so the plus is dropped by hand. The second check
    // is needed because "+-5" would otherwise read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') Fail("a whole number", text);
    }
    int64_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // from_chars stops at the first character it cannot use, so "12.0" leaves end at the dot and
    // fails here. On overflow it still moves past all the digits, which lets an overlong number
    // get to the range check below.
    if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size())
        Fail("a whole number", text);
    if (ec == std::errc::result_out_of_range || v < min || v > max) Fail("a whole number in range", text);
    return v;
}

double ParseDecimal(std::string_view text) {
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') Fail("a number", text);
    }
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars accepts "inf" and "nan", hence the isfinite test. Exponents such as "1e3" pass,
    // while "1,5" fails because parsing stops at the comma whatever the locale.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        Fail("a number", text);
    return v;
}

bool ParseBoolean(std::string_view text) {
    std::string t(Trim(text));
    // The cast to unsigned char is required: tolower is undefined for negative char values other
    // than EOF.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true") return true;
    if (t == "false") return false;
    Fail("true or false", text);
}

// Brackets are optional, as they are removed before splitting. "(1, 2, 3)" becomes "1", " 2" and "
// 3", and ParseDecimal trims each piece. An error in one component quotes that piece, not the
// whole cell.
engine::Vec3 ParseVector3(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != '(' && c != ')') s += c;
    std::vector<std::string> parts;
    size_t start = 0;
    // Running to i == s.size() stores the last piece, which has no comma after it.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == ',') {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() < 3) Fail("a vector of three numbers", text);
    return {static_cast<float>(ParseDecimal(parts[0])), static_cast<float>(ParseDecimal(parts[1])),
            static_cast<float>(ParseDecimal(parts[2]))};
}

engine::Color ParseHtmlColor(std::string_view text) {
    // Keys must be lower case, because the text is lowered before the lookup. "green" is the
    // half-bright shade; full green is "lime".
    static const std::map<std::string, engine::Color> named = {{"red", {1, 0, 0, 1}},
                                                               {"cyan", {0, 1, 1, 1}},
                                                               {"blue", {0, 0, 1, 1}},
                                                               {"darkblue", {0, 0, 0.627f, 1}},
                                                               {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
                                                               {"purple", {0.502f, 0, 0.502f, 1}},
                                                               {"yellow", {1, 1, 0, 1}},
                                                               {"lime", {0, 1, 0, 1}},
                                                               {"fuchsia", {1, 0, 1, 1}},
                                                               {"white", {1, 1, 1, 1}},
                                                               {"silver", {0.753f, 0.753f, 0.753f, 1}},
                                                               {"grey", {0.502f, 0.502f, 0.502f, 1}},
                                                               {"gray", {0.502f, 0.502f, 0.502f, 1}},
                                                               {"black", {0, 0, 0, 1}},
                                                               {"orange", {1, 0.647f, 0, 1}},
                                                               {"brown", {0.647f, 0.165f, 0.165f, 1}},
                                                               {"maroon", {0.502f, 0, 0, 1}},
                                                               {"green", {0, 0.502f, 0, 1}},
                                                               {"olive", {0.502f, 0.502f, 0, 1}},
                                                               {"navy", {0, 0, 0.502f, 1}},
                                                               {"teal", {0, 0.502f, 0.502f, 1}},
                                                               {"aqua", {0, 1, 1, 1}},
                                                               {"magenta", {1, 0, 1, 1}}};
    std::string t(Trim(text));
    if (t.empty()) Fail("a colour", text);
    if (t[0] != '#') {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto it = named.find(t);
        if (it == named.end()) Fail("a colour", text);
        return it->second;
    }
    std::string_view hex = std::string_view(t).substr(1);
    // Checking each digit first means the arithmetic below never sees HexDigit's -1.
    for (char c : hex)
        if (HexDigit(c) < 0) Fail("a colour", text);
    // Alpha starts at 1, so the forms without an alpha part come out opaque.
    float ch[4] = {0, 0, 0, 1};
    if (hex.size() == 3 || hex.size() == 4) {
        // Multiplying by 17 doubles the digit: '8' gives 136, the same as "88", and 'f' gives 255.
        for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f;
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            ch[i] = static_cast<float>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1])) / 255.0f;
    } else {
        Fail("a colour", text);
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

// Pieces are not trimmed. "a;;b;" gives "a", "", "b", "" with keepEmpty and "a", "b" without it.
// Empty text with keepEmpty still yields one empty piece, which a number list then rejects.
std::vector<std::string> SplitList(std::string_view text, bool keepEmpty) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ';') {
            std::string_view piece = text.substr(start, i - start);
            if (keepEmpty || !piece.empty()) out.emplace_back(piece);
            start = i + 1;
        }
    }
    return out;
}

// A name's position is its value, so the list must follow an enumeration counting up from 0
// without gaps. Registering a type again replaces its earlier entry.
void RegisterEnumNames(const std::type_info& type, std::string typeName, std::vector<std::string> names) {
    Enums()[std::type_index(type)] = {std::move(typeName), std::move(names)};
}

// Matching is exact and case-sensitive after trimming the cell. A type registered here is looked
// up only in this table: a miss throws before the engine's names are tried.
int EnumValue(const std::type_info& type, std::string_view text) {
    auto it = Enums().find(std::type_index(type));
    std::string_view t = Trim(text);
    if (it != Enums().end()) {
        const auto& names = it->second.names;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == t) return static_cast<int>(i);
        Fail("a member of " + it->second.typeName, text);
    }
    if (const auto* names = engine::EnumNames::Of(std::type_index(type))) {
        for (size_t i = 0; i < names->size(); ++i)
            if ((*names)[i] == t) return static_cast<int>(i);
        Fail("a member of " + TypeName(type), text);
    }
    Fail("a member of an enumeration without registered names", text);
}

// Unlike EnumValue this does not throw for an unknown member: a value outside the first table is
// tried against the engine's names, and then written as a plain number.
nlohmann::ordered_json EnumJson(const std::type_info& type, int value) {
    auto it = Enums().find(std::type_index(type));
    if (it != Enums().end() && value >= 0 && value < static_cast<int>(it->second.names.size()))
        return it->second.names[value];
    if (const auto* names = engine::EnumNames::Of(std::type_index(type)))
        if (value >= 0 && value < static_cast<int>(names->size())) return (*names)[value];
    return value;
}

// Types in neither table, such as lists or enumerations known only to the engine, get type.name(),
// whose text depends on the compiler. Columns stores this result when a record's column list is
// first built, so an enumeration registered later keeps the fallback name there.
std::string TypeName(const std::type_info& type) {
    static const std::unordered_map<std::type_index, std::string> known = {
        {typeid(int32_t), "Int32"},
        {typeid(int64_t), "Int64"},
        {typeid(bool), "Boolean"},
        {typeid(float), "Single"},
        {typeid(double), "Double"},
        {typeid(std::string), "String"},
        {typeid(std::optional<std::string>), "String"},
        {typeid(engine::Vec3), "Vector3"},
        {typeid(engine::Color), "Color"}};
    if (auto it = known.find(std::type_index(type)); it != known.end()) return it->second;
    if (auto it = Enums().find(std::type_index(type)); it != Enums().end()) return it->second.typeName;
    return type.name();
}

}  // namespace game::cells
