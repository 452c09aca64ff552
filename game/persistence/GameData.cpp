/*
 * Turns the campaign save record into JSON text and back, and measures how much of a record can be
 * indexed. One table pairs each key with a pointer to its member: ToJson walks it in order, and
 * the parser's event handler looks incoming keys up in it, so both directions share the same
 * names. FromJson fills a fresh record during the parse, then resets counters outside their range,
 * and reports both kinds of damage in one list. Lists that belong together may still differ in
 * length after that, so loop bounds have to come from Check.
 */
#include "game/persistence/GameData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace game {
namespace {

// The key is the member's identifier turned into text. Renaming a member therefore changes the
// stored format: a record with the old key would load with that field fresh.
#define GD_FIELD(name)         \
    GameData::Field {          \
#name, &GameData::name \
    }

// A member missing from this table is neither written nor read, and the compiler does not notice.
// Entry order is the order of members in the text; reading works by name and accepts them in any
// order.
const std::vector<GameData::Field> kFields = {
    GD_FIELD(Day),
    GD_FIELD(TableMode),
    GD_FIELD(Money),
    GD_FIELD(NextDayMoney),
    GD_FIELD(Satisfaction),
    GD_FIELD(SecurityScore),
    GD_FIELD(BlackMarketScore),
    GD_FIELD(ItemIds),
    GD_FIELD(ItemVariations),
    GD_FIELD(MinigameSituations),
    GD_FIELD(ItemPositionsX),
    GD_FIELD(ItemPositionsY),
    GD_FIELD(ItemRotationsZ),
    GD_FIELD(ObjectPositionsX),
    GD_FIELD(ObjectPositionsY),
    GD_FIELD(ObjectRotationsZ),
    GD_FIELD(NoteTexts),
    GD_FIELD(NoteNames),
    GD_FIELD(NotePositionsX),
    GD_FIELD(NotePositionsY),
    GD_FIELD(NoteRotationsZ),
    GD_FIELD(PhoneNumbers),
    GD_FIELD(ItemTurn),
    GD_FIELD(HumanTurn),
    GD_FIELD(HumanOrders),
    GD_FIELD(HumanMessageIndex),
    GD_FIELD(HumanItemIndex),
    GD_FIELD(HumanSpriteIndex),
    GD_FIELD(HumanSoundIndex),
    GD_FIELD(HumanItemInTableChoices),
    GD_FIELD(PurchasedTools),
    GD_FIELD(PurchasedToolDays),
    GD_FIELD(ToolPositionsX),
    GD_FIELD(ToolPositionsY),
    GD_FIELD(ToolRotationsZ),
    GD_FIELD(CollectedItemIds),
    GD_FIELD(CollectedItemPositionsX),
    GD_FIELD(CollectedItemPositionsY),
    GD_FIELD(CollectedItemRotationsZ),
    GD_FIELD(AuctionItemIds),
    GD_FIELD(AuctionAmounts),
    GD_FIELD(AuctionSalePrices),
    GD_FIELD(NoMoneyLeftDay),
    GD_FIELD(Score),
    GD_FIELD(CustomerCount),
    GD_FIELD(TotalGivedItem),
    GD_FIELD(TrueItem),
    GD_FIELD(FasleItem),
    GD_FIELD(TrashItem),
    GD_FIELD(CollectedStickers),
    GD_FIELD(MinigamesComplated),
    GD_FIELD(PurchasedItemCount),
    GD_FIELD(GivedBoardingPass),
    GD_FIELD(GivedAccesories),
    GD_FIELD(GivedClothing),
    GD_FIELD(GivedElectronic),
    GD_FIELD(GivedPharmacy),
    GD_FIELD(GivedPersonal),
    GD_FIELD(GivedOtherItem),
};

#undef GD_FIELD

// ---- writing ----

void Append(std::string& out, int v) {
    // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no test.
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void Append(std::string& out, float v) {
    if (!std::isfinite(v)) v = 0;  // JSON has no number for these
    if (v == 0 && std::signbit(v)) {
        out += "-0.0";  // "-0" would read back as the integer 0
        return;
    }
    // Without a precision, to_chars gives the shortest text that reads back as the same float:
    // 0.1f becomes 0.1, and 5.0f becomes 5 with no decimal point.
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void Append(std::string& out, bool v) {
    out += v ? "true" : "false";
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is broken.
size_t Utf8Length(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. Values below
    // 0xC2 are continuation bytes or could only start an overlong form; the caller has already
    // handled ASCII.
    size_t n = c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    // Reading the second byte is within bounds, because n is at least 2 here and the whole
    // sequence was found to fit.
    auto c1 = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
        (c == 0xF4 && c1 > 0x8F))
        return 0;  // overlong, surrogate or beyond U+10FFFF
    return n;
}

void Append(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            out += static_cast<char>(c);
            ++i;
        } else if (c >= 0x80) {
            // A broken sequence costs one byte and yields one U+FFFD, then scanning resumes at the
            // next byte, so valid text right after the damage survives.
            size_t n = Utf8Length(s, i);
            if (n)
                out.append(s.substr(i, n)), i += n;
            else
                out += "\xEF\xBF\xBD", ++i;  // U+FFFD keeps the text readable
        } else {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default: {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                }
            }
            ++i;
        }
    }
    out += '"';
}

void Append(std::string& out, const std::string& s) {
    Append(out, std::string_view(s));
}

// The scalar and string overloads must stay above this template, since its calls for the elements
// find only overloads declared before it. vector<bool> may hand out a proxy instead of a bool,
// hence the cast that selects the bool overload.
template <class T>
void Append(std::string& out, const std::vector<T>& a) {
    out += '[';
    bool first = true;
    for (const auto& e : a) {
        if (!first) out += ',';
        first = false;
        if constexpr (std::is_same_v<T, bool>)
            Append(out, static_cast<bool>(e));
        else
            Append(out, e);
    }
    out += ']';
}

// ---- reading ----

// Doubles, so a float field beyond float range is one damaged field rather than a text that fails.
using ReadJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, double>;

// One scalar of the text, as the reader hands it to a field.
struct Token {
    enum Kind { Null, Bool, Int, Float, String, Container } kind = Null;
    bool b = false;
    std::int64_t i = 0;
    bool intOverflow = false;  // an integer beyond int64
    double f = 0;
    // Set for Float and String only. It borrows the string passed to the parser callback, so a
    // Token must not be kept after that callback returns.
    const std::string* text = nullptr;  // raw number text or string value
};

// Accepts a whole number however it is spelled: 12, 12.0 and 1.2e1 all give 12, while 12.5 is
// refused. On failure the output stays untouched.
bool ToInt(const Token& t, int& out) {
    std::int64_t v = 0;
    if (t.kind == Token::Int && !t.intOverflow) {
        v = t.i;
    } else if (t.kind == Token::Float) {
        double d = 0;
        auto r = std::from_chars(t.text->data(), t.text->data() + t.text->size(), d);
        // The 3e9 bound keeps the cast to int64 well defined; the exact int limits are tested
        // below, where 2.5e9 passes this line but is still refused.
        if (r.ec != std::errc() || d != std::trunc(d) || std::fabs(d) > 3e9) return false;
        v = static_cast<std::int64_t>(d);
    } else {
        return false;
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

// The Convert overloads share one contract: they return false and leave the output alone when the
// token does not fit. Assign and Append build on that.
bool Convert(const Token& t, int& out) {
    return ToInt(t, out);
}
bool Convert(const Token& t, float& out) {
    // The range test comes before the cast: 1e39 fits a double but not a float, so it is refused.
    if (t.kind == Token::Float && std::fabs(t.f) <= std::numeric_limits<float>::max())
        return out = static_cast<float>(t.f), true;
    // Integer tokens must be accepted for float fields, because ToJson writes whole floats such as
    // 5.0f without a decimal point.
    if (t.kind == Token::Int && !t.intOverflow) return out = static_cast<float>(t.i), true;
    return false;
}
bool Convert(const Token& t, std::string& out) {
    if (t.kind != Token::String) return false;
    out = *t.text;
    return true;
}
bool Convert(const Token& t, bool& out) {
    if (t.kind != Token::Bool) return false;
    out = t.b;
    return true;
}

// Built once, on first use. The keys are views of the literal names in kFields, so nothing is
// copied and they stay valid for the whole run.
const std::unordered_map<std::string_view, size_t>& FieldIndex() {
    static const auto index = [] {
        std::unordered_map<std::string_view, size_t> m;
        for (size_t i = 0; i < kFields.size(); ++i) m.emplace(kFields[i].name, i);
        return m;
    }();
    return index;
}

// Fills the record straight from the parser's events, so no document tree is built.
class Reader : public nlohmann::json_sax<ReadJson> {
  public:
    explicit Reader(GameData& d) : d_(d) {}
    bool isObject = false;
    std::vector<GameDataDamage> damage;

    // Null reaches the field like any other scalar; no Convert overload accepts it, so it counts
    // as damage.
    bool null() override { return Scalar(Token{}); }
    bool boolean(bool v) override {
        Token t;
        t.kind = Token::Bool;
        t.b = v;
        return Scalar(t);
    }
    bool number_integer(number_integer_t v) override {
        Token t;
        t.kind = Token::Int;
        t.i = v;
        return Scalar(t);
    }
    // The parser sends non-negative integers here and negative ones to number_integer. A value
    // such as 9223372036854775808 does not fit int64, so it is flagged and its i set to 0 instead
    // of wrapping to a negative number.
    bool number_unsigned(number_unsigned_t v) override {
        Token t;
        t.kind = Token::Int;
        t.intOverflow = v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        t.i = t.intOverflow ? 0 : static_cast<std::int64_t>(v);
        return Scalar(t);
    }
    bool number_float(number_float_t v, const string_t& raw) override {
        Token t;
        t.kind = Token::Float;
        t.f = v;
        t.text = &raw;
        return Scalar(t);
    }
    bool string(string_t& v) override {
        Token t;
        t.kind = Token::String;
        t.text = &v;
        return Scalar(t);
    }
    // JSON text has no binary values, but the handler interface requires this method.
    bool binary(binary_t&) override { return Scalar(Token{}); }
    bool start_object(std::size_t) override {
        // Depth is judged before it is raised. The outermost brace marks the text as an object, an
        // object given directly to a known field is damage, and one inside a list takes up an
        // element's place through Container.
        if (depth_ == 0)
            isObject = true;
        else if (depth_ == 1 && field_)
            Damaged("an object");
        else
            Container();
        ++depth_;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return false;  // not an object: no record
        if (depth_ == 1 && field_) {
            // Clear empties a list member and returns true, and returns false for a single-value
            // member. Emptying first means a repeated key replaces the earlier list instead of
            // extending it.
            inArray_ = std::visit([this](auto m) { return Clear(m); }, field_->member);
            if (!inArray_) Damaged("a list where one value belongs");
        } else {
            Container();
        }
        ++depth_;
        return true;
    }
    bool end_array() override {
        // Only closing the field's own list ends it. With [1,[2],3] the inner bracket returns to
        // depth 2 and inArray_ stays true, so the field receives 1, 0, 3.
        if (--depth_ == 1) inArray_ = false;
        return true;
    }
    bool key(string_t& k) override {
        // Keys of nested objects are ignored; otherwise a "Day" inside a list element would
        // redirect the elements that follow. An unknown top-level key sets field_ to null, which
        // makes its value pass unused.
        if (depth_ == 1) {
            auto it = FieldIndex().find(k);
            field_ = it == FieldIndex().end() ? nullptr : &kFields[it->second];
        }
        return true;
    }
    // Returning false makes sax_parse report failure, which FromJson turns into an empty result.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    template <class T>
    bool Clear(T GameData::*) {
        return false;
    }
    template <class T>
    bool Clear(std::vector<T> GameData::*m) {
        (d_.*m).clear();
        return true;
    }

    static const char* Kind(const Token& t) {
        switch (t.kind) {
            case Token::Null:
                return "null";
            case Token::Bool:
                return "true or false";
            case Token::Int:
            case Token::Float:
                return "a number of the wrong kind or out of range";
            case Token::String:
                return "a text";
            default:
                return "a nested list or object";
        }
    }

    // Needs a non-null field_. The first reason found for a field is the one kept.
    void Damaged(const std::string& what) {
        for (const auto& d : damage)
            if (d.Field == field_->name) return;  // one line per field
        damage.push_back({field_->name, what});
    }

    // A nested object or array as an array element: its place is kept with a fresh value.
    void Container() {
        if (depth_ == 2 && inArray_) Push(Token{Token::Container});
    }

    template <class T>
    void Assign(T GameData::*m, const Token& t) {
        if (!Convert(t, d_.*m)) Damaged(Kind(t));
    }
    // The list keeps its contents; a lone value is not taken as a list of one.
    template <class T>
    void Assign(std::vector<T> GameData::*, const Token&) {
        Damaged("one value where a list belongs");
    }

    // The push happens even when Convert fails, so later entries keep their index: [7,"x",9] in
    // ItemIds becomes 7, 0, 9 and still lines up with the other item lists.
    template <class T>
    void Append(std::vector<T> GameData::*m, const Token& t) {
        T v{};
        if (!Convert(t, v)) Damaged(std::string("an entry that is ") + Kind(t));
        (d_.*m).push_back(v);
    }
    void Append(std::vector<bool> GameData::*m, const Token& t) {
        bool v = false;
        if (!Convert(t, v)) Damaged(std::string("an entry that is ") + Kind(t));
        (d_.*m).push_back(v);
    }
    // Lets std::visit compile for the single-value members. It is not reached at run time, because
    // Push needs inArray_, which is true only while a list field is open.
    template <class T>
    void Append(T GameData::*, const Token&) {}

    void Push(const Token& t) {
        std::visit([&](auto m) { Append(m, t); }, field_->member);
    }

    bool Scalar(const Token& t) {
        // Returning false stops the parse, so a text that is just 42 gives no record.
        if (depth_ == 0) return false;  // not an object: no record
        if (depth_ == 1 && field_)
            std::visit([&](auto m) { Assign(m, t); }, field_->member);
        else if (depth_ == 2 && inArray_)
            Push(t);
        return true;
    }

    GameData& d_;
    // Depth 0 is outside the object, 1 is among its members, 2 is inside a member's list or nested
    // object. Anything deeper is skipped, though the depth is still counted.
    int depth_ = 0;
    // The field named by the latest top-level key, or null when that key is unknown.
    const GameData::Field* field_ = nullptr;
    bool inArray_ = false;
};

// Days and running counts a campaign can reach; anything else is damage, and the field starts fresh.
void KeepWithinReach(GameData& d, std::vector<GameDataDamage>& damage) {
    struct Range {
        int GameData::*member;
        const char* name;
        int max;
    };
    // Only members listed here are range-checked. Score is not among them, so it keeps whatever
    // int was stored.
    static const Range kRanges[] = {
        {&GameData::Day, "Day", GameData::kMaxDay},
        {&GameData::ItemTurn, "ItemTurn", GameData::kMaxCount},
        {&GameData::HumanTurn, "HumanTurn", GameData::kMaxCount},
        {&GameData::NoMoneyLeftDay, "NoMoneyLeftDay", GameData::kMaxDay},
        {&GameData::CustomerCount, "CustomerCount", GameData::kMaxCount},
        {&GameData::TotalGivedItem, "TotalGivedItem", GameData::kMaxCount},
        {&GameData::TrueItem, "TrueItem", GameData::kMaxCount},
        {&GameData::FasleItem, "FasleItem", GameData::kMaxCount},
        {&GameData::TrashItem, "TrashItem", GameData::kMaxCount},
        {&GameData::CollectedStickers, "CollectedStickers", GameData::kMaxCount},
        {&GameData::MinigamesComplated, "MinigamesComplated", GameData::kMaxCount},
        {&GameData::PurchasedItemCount, "PurchasedItemCount", GameData::kMaxCount},
        {&GameData::GivedBoardingPass, "GivedBoardingPass", GameData::kMaxCount},
        {&GameData::GivedAccesories, "GivedAccesories", GameData::kMaxCount},
        {&GameData::GivedClothing, "GivedClothing", GameData::kMaxCount},
        {&GameData::GivedElectronic, "GivedElectronic", GameData::kMaxCount},
        {&GameData::GivedPharmacy, "GivedPharmacy", GameData::kMaxCount},
        {&GameData::GivedPersonal, "GivedPersonal", GameData::kMaxCount},
        {&GameData::GivedOtherItem, "GivedOtherItem", GameData::kMaxCount},
    };
    for (const Range& r : kRanges) {
        int& v = d.*r.member;
        // Both ends are allowed. A Day of -3 is reported as "-3 is outside 0 to 1000000" and
        // becomes 0.
        if (v >= 0 && v <= r.max) continue;
        damage.push_back({r.name, std::to_string(v) + " is outside 0 to " + std::to_string(r.max)});
        v = 0;
    }
}

// Counts the leading entries that all the given lists have: with 5 ids, 5 x values and 3 angles
// the result is 3.
template <class... V>
size_t Shortest(size_t driver, const V&... arrays) {
    return std::min({driver, arrays.size()...});
}

}  // namespace

const std::vector<GameData::Field>& GameData::Fields() {
    return kFields;
}

std::string GameData::ToJson() const {
    std::string out;
    // Only an estimate to limit regrowth, at 12 bytes per entry for six item, seven customer and
    // five tool lists. Ten items alone give 4096 + 720 = 4816, and longer text still fits because
    // the string grows.
    out.reserve(4096 + 12 * (ItemIds.size() * 6 + HumanSpriteIndex.size() * 7 + PurchasedTools.size() * 5));
    out += '{';
    bool first = true;
    for (const auto& f : kFields) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += f.name;
        out += "\":";
        // The visit yields the member's real type, which picks the matching Append overload at
        // compile time.
        std::visit([&](auto m) { Append(out, this->*m); }, f.member);
    }
    out += '}';
    return out;
}

int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Overflow needs both operands to have the same sign, so the sign of b alone tells which limit
    // was passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

std::optional<GameData> GameData::FromJson(std::string_view text, std::vector<GameDataDamage>* damage) {
    GameData d;
    Reader reader(d);
    // The record is filled while parsing, so a failure halfway leaves it partly filled; it is then
    // dropped, not returned. Text after the closing brace also counts as failure.
    bool ok = ReadJson::sax_parse(text.begin(), text.end(), &reader);
    if (!ok || !reader.isObject) return std::nullopt;
    KeepWithinReach(d, reader.damage);
    // Replaces the caller's list rather than adding to it, and happens only on success. It must
    // follow KeepWithinReach, which still adds entries.
    if (damage) *damage = std::move(reader.damage);
    return d;
}

bool GameDataCheck::HumanUsable(std::size_t id) const {
    return id < Humans && std::find(BadHumans.begin(), BadHumans.end(), id) == BadHumans.end();
}

std::string GameDataCheck::Describe() const {
    std::string out;
    for (const auto& p : Problems) out += (out.empty() ? "" : "; ") + p;
    return out;
}

GameDataCheck GameData::Check(const GameDataLimits& limits) const {
    GameDataCheck c;
    // Compares a list group with its driver, the list whose length says how many entries there
    // should be. Ten ItemIds with eight complete entries report "items: 2 of 10 ItemIds entries
    // lack data". Lists longer than the driver are not reported.
    auto group = [&](const char* what, const char* driverName, size_t driver, size_t safe) {
        if (safe < driver)
            c.Problems.push_back(std::string(what) + ": " + std::to_string(driver - safe) + " of " +
                                 std::to_string(driver) + " " + driverName + " entries lack data");
        return safe;
    };
    c.Items = group("items", "ItemIds", ItemIds.size(),
                    Shortest(ItemIds.size(), ItemVariations, MinigameSituations, ItemPositionsX,
                             ItemPositionsY, ItemRotationsZ));
    c.Fixtures = Shortest(6, ObjectPositionsX, ObjectPositionsY, ObjectRotationsZ);
    // A record without any fixture places, such as a fresh one, is not a problem; a partial set
    // is.
    if (c.Fixtures < 6 && !(ObjectPositionsX.empty() && ObjectPositionsY.empty() && ObjectRotationsZ.empty()))
        c.Problems.push_back("fixtures: only " + std::to_string(c.Fixtures) + " of 6 have a place");
    c.Notes = group("notes", "NoteNames", NoteNames.size(),
                    Shortest(NoteNames.size(), NoteTexts, NotePositionsX, NotePositionsY, NoteRotationsZ));
    // HumanItemInTableChoices is not part of this count, so c.Humans says nothing about its
    // length.
    c.Humans = group("customers", "HumanSpriteIndex", HumanSpriteIndex.size(),
                     Shortest(HumanSpriteIndex.size(), HumanOrders, HumanMessageIndex, HumanItemIndex,
                              HumanSoundIndex, PhoneNumbers));
    c.Tools = group(
        "tools", "PurchasedTools", PurchasedTools.size(),
        Shortest(PurchasedTools.size(), PurchasedToolDays, ToolPositionsX, ToolPositionsY, ToolRotationsZ));
    c.Collected = group("collected items", "CollectedItemIds", CollectedItemIds.size(),
                        Shortest(CollectedItemIds.size(), CollectedItemPositionsX, CollectedItemPositionsY,
                                 CollectedItemRotationsZ));
    c.Auction = group("auction", "AuctionItemIds", AuctionItemIds.size(),
                      Shortest(AuctionItemIds.size(), AuctionAmounts, AuctionSalePrices));

    // An unset size accepts every index. With a size of 3, index 2 is inside while 3 and -1 are
    // outside.
    auto outside = [](int index, const std::optional<size_t>& size) {
        return size && (index < 0 || static_cast<size_t>(index) >= *size);
    };
    // Stopping at c.Humans keeps all five trait lookups inside their lists. A customer with
    // several bad traits is still recorded once.
    for (size_t k = 0; k < c.Humans; ++k) {
        if (outside(HumanOrders[k], limits.Slots) || outside(HumanMessageIndex[k], limits.Messages) ||
            outside(HumanItemIndex[k], limits.Catalogue) || outside(HumanSpriteIndex[k], limits.Sprites) ||
            outside(HumanSoundIndex[k], limits.Sounds))
            c.BadHumans.push_back(k);
    }
    // Ids were added in ascending order, so the first entry is the lowest one. One line covers all
    // of them, which keeps the report short when many are bad.
    if (!c.BadHumans.empty())
        c.Problems.push_back("customers: " + std::to_string(c.BadHumans.size()) +
                             " have a trait outside its list (first Id " + std::to_string(c.BadHumans[0]) +
                             ")");
    return c;
}

}  // namespace game
