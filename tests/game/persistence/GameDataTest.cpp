/*
 * Checks the saved game record: its exact JSON text, the way it is read back, and the checks made
 * on a record before its arrays are used. FullRecord supplies a consistent record that tests send
 * through ToJson and FromJson or damage on purpose. FromJson refuses text that is not one whole
 * JSON object, but keeps a record with bad fields, starting those fresh and listing them when
 * given a damage vector. Check then finds how many entries of each group of parallel arrays can be
 * read, and which customers point outside the given limits.
 */
#include "game/persistence/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace game {
namespace {

// Compared character by character, so names, their spelling, their order and the number format are
// all fixed here. Renaming a member would change the text that is written and fail the test.
const char* const kFreshRecord =
    "{\"Day\":0,\"TableMode\":0,\"Money\":0,\"NextDayMoney\":0,\"Satisfaction\":0,\"SecurityScore\":0,"
    "\"BlackMarketScore\":0,\"ItemIds\":[],\"ItemVariations\":[],\"MinigameSituations\":[],"
    "\"ItemPositionsX\":[],\"ItemPositionsY\":[],\"ItemRotationsZ\":[],\"ObjectPositionsX\":[],"
    "\"ObjectPositionsY\":[],\"ObjectRotationsZ\":[],\"NoteTexts\":[],\"NoteNames\":[],\"NotePositionsX\":[],"
    "\"NotePositionsY\":[],\"NoteRotationsZ\":[],\"PhoneNumbers\":[],\"ItemTurn\":0,\"HumanTurn\":0,"
    "\"HumanOrders\":[],\"HumanMessageIndex\":[],\"HumanItemIndex\":[],\"HumanSpriteIndex\":[],"
    "\"HumanSoundIndex\":[],\"HumanItemInTableChoices\":[],\"PurchasedTools\":[],\"PurchasedToolDays\":[],"
    "\"ToolPositionsX\":[],\"ToolPositionsY\":[],\"ToolRotationsZ\":[],\"CollectedItemIds\":[],"
    "\"CollectedItemPositionsX\":[],\"CollectedItemPositionsY\":[],\"CollectedItemRotationsZ\":[],"
    "\"AuctionItemIds\":[],\"AuctionAmounts\":[],\"AuctionSalePrices\":[],\"NoMoneyLeftDay\":0,\"Score\":0,"
    "\"CustomerCount\":0,\"TotalGivedItem\":0,\"TrueItem\":0,\"FasleItem\":0,\"TrashItem\":0,"
    "\"CollectedStickers\":0,\"MinigamesComplated\":0,\"PurchasedItemCount\":0,\"GivedBoardingPass\":0,"
    "\"GivedAccesories\":0,\"GivedClothing\":0,\"GivedElectronic\":0,\"GivedPharmacy\":0,\"GivedPersonal\":0,"
    "\"GivedOtherItem\":0}";

// A record with every field set to something distinct.
GameData FullRecord() {
    // Arrays that belong together have equal lengths, so Check accepts the record as it stands: 3
    // items, 6 fixtures, 2 notes, 3 customers, 2 tools, 1 collected item and 3 auction entries.
    // Tests that shorten arrays or lower limits count from these numbers.
    GameData d;
    d.Day = 12;
    d.TableMode = 2;
    d.Money = 1234.56f;
    d.NextDayMoney = 65;
    d.Satisfaction = 0.1f;
    d.SecurityScore = -3.75f;
    // Needs seven significant digits; writing only six would give 5 and lose the difference.
    d.BlackMarketScore = 5.000001f;
    d.ItemIds = {3, 17, 40};
    d.ItemVariations = {-1, 0, 2};
    d.MinigameSituations = {1, 0, -1};
    d.ItemPositionsX = {-1.5f, 0.333333343f, 7};
    // Holds a negative zero and a very small value, which a careless number writer would turn into
    // plain 0.
    d.ItemPositionsY = {2.25f, -0.0f, 1e-7f};
    d.ItemRotationsZ = {0, 359.99f, 90};
    d.ObjectPositionsX = {1, 2, 3, 4, 5, 6};
    d.ObjectPositionsY = {-1, -2, -3, -4, -5, -6};
    d.ObjectRotationsZ = {0, 15, 30, 45, 60, 75};
    // The quote, line break, backslash and tab must be escaped in JSON, and the second text also
    // carries multi-byte UTF-8 that has to come through unchanged.
    d.NoteTexts = {"Call \"Ann\" back\nat 5", "\xE4\xBD\xA0\xE5\xA5\xBD \\ tab\t"};
    d.NoteNames = {301, 302};
    d.NotePositionsX = {0.5f, 1.5f};
    d.NotePositionsY = {-0.5f, -1.5f};
    d.NoteRotationsZ = {10, 20};
    d.PhoneNumbers = {"-", "555-0142", "-"};
    d.ItemTurn = 44;
    d.HumanTurn = 3;
    d.HumanOrders = {0, 2, 1};
    d.HumanMessageIndex = {4, 5, 6};
    d.HumanItemIndex = {7, 0, 9};
    d.HumanSpriteIndex = {3, 18, 21};
    d.HumanSoundIndex = {1, 0, 2};
    d.HumanItemInTableChoices = {true, false};
    d.PurchasedTools = {8, 9};
    d.PurchasedToolDays = {3, 7};
    d.ToolPositionsX = {-2000, 3.5f};
    d.ToolPositionsY = {0, -1.25f};
    d.ToolRotationsZ = {0, 180};
    d.CollectedItemIds = {11};
    d.CollectedItemPositionsX = {0.1f};
    d.CollectedItemPositionsY = {0.2f};
    d.CollectedItemRotationsZ = {0.3f};
    d.AuctionItemIds = {5, -1, 6};
    d.AuctionAmounts = {100, 0, 250.5f};
    d.AuctionSalePrices = {150, 0, 300.25f};
    d.NoMoneyLeftDay = 2;
    d.Score = 987654;
    d.CustomerCount = 31;
    d.TotalGivedItem = 25;
    d.TrueItem = 20;
    d.FasleItem = 5;
    d.TrashItem = 4;
    d.CollectedStickers = 9;
    d.MinigamesComplated = 6;
    d.PurchasedItemCount = 3;
    d.GivedBoardingPass = 1;
    d.GivedAccesories = 2;
    d.GivedClothing = 3;
    d.GivedElectronic = 4;
    d.GivedPharmacy = 5;
    d.GivedPersonal = 6;
    d.GivedOtherItem = 7;
    return d;
}

TEST(GameData, FreshRecordHasEveryMemberInOrder) {
    EXPECT_EQ(GameData().ToJson(), kFreshRecord);
    // A new member has to be added to the expected text and to this count.
    EXPECT_EQ(GameData::Fields().size(), 59u);
}

TEST(GameData, FullRecordRoundTripsExactly) {
    const GameData d = FullRecord();
    auto back = GameData::FromJson(d.ToJson());
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == d);
    // Equality treats -0 and 0 alike; the bits must survive too.
    EXPECT_TRUE(std::signbit(back->ItemPositionsY[1]));
    EXPECT_EQ(back->ToJson(), d.ToJson());
    // The search includes the opening quote and the colon, so "Day" is not found by accident
    // inside "NoMoneyLeftDay".
    for (const auto& f : GameData::Fields()) {
        EXPECT_NE(std::string(d.ToJson()).find(std::string("\"") + f.name + "\":"), std::string::npos)
            << f.name;
    }
}

TEST(GameData, EveryFloatReadsBackToTheSameValue) {
    GameData d;
    // Walks the bit patterns of positive floats from the smallest subnormal to just below
    // infinity, which is 0x7F800000. The stride of 524275 is a little under 2 to the 19th, giving
    // about 16 samples per exponent with changing low bits, 4081 values in all.
    for (uint32_t bits = 1; bits < 0x7F800000u; bits += 0x0007FFF3u) {
        float f;
        // memcpy turns the bits into a float without breaking the aliasing rules.
        std::memcpy(&f, &bits, sizeof f);
        d.ItemPositionsX.push_back(f);
        d.ItemPositionsY.push_back(-f);
    }
    auto back = GameData::FromJson(d.ToJson());
    ASSERT_TRUE(back);
    // The memcmp below reads as many bytes as the original holds, so a shorter result must stop
    // the test here.
    ASSERT_EQ(back->ItemPositionsX.size(), d.ItemPositionsX.size());
    // Compares bits instead of values, so a changed last digit or a lost sign shows up. The 4 is
    // the size of a float.
    EXPECT_EQ(std::memcmp(back->ItemPositionsX.data(), d.ItemPositionsX.data(), d.ItemPositionsX.size() * 4),
              0);
    EXPECT_EQ(std::memcmp(back->ItemPositionsY.data(), d.ItemPositionsY.data(), d.ItemPositionsY.size() * 4),
              0);
}

TEST(GameData, ReadingFillsWhatIsPresentAndLeavesTheRestFresh) {
    // One text mixes good members, an unknown nested one, and values of the wrong kind, so it also
    // shows that a bad member does not disturb those after it.
    auto d = GameData::FromJson(
        " {\"Money\": 250.5, \"Day\": 3, \"Unknown\": {\"deep\": [1, [2]]}, \"ItemIds\": [4, 5],"
        " \"PhoneNumbers\": [\"-\", null, 7, \"555\"], \"ItemPositionsX\": [1, \"x\", [3], 4.5],"
        " \"Score\": \"high\", \"TrueItem\": 2.0, \"FasleItem\": 2.5, \"TrashItem\": 99999999999,"
        " \"HumanOrders\": 5, \"CustomerCount\": [1], \"HumanItemInTableChoices\": [true, 1, false]} ");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Day, 3);
    EXPECT_EQ(d->Money, 250.5f);
    EXPECT_EQ(d->ItemIds, (std::vector<int>{4, 5}));
    // Wrong kinds inside an array keep their place with a fresh value, so parallel arrays stay aligned.
    EXPECT_EQ(d->PhoneNumbers, (std::vector<std::string>{"-", "", "", "555"}));
    // "x" and [3] each become 0, which leaves 4.5 at index 3 where it was written.
    EXPECT_EQ(d->ItemPositionsX, (std::vector<float>{1, 0, 0, 4.5f}));
    // The number 1 is not taken as true; it counts as the wrong kind and becomes false.
    EXPECT_EQ(d->HumanItemInTableChoices, (std::vector<bool>{true, false, false}));
    // Scalars of the wrong kind or out of range are skipped.
    EXPECT_EQ(d->Score, 0);
    // 2.0 is a whole number and is accepted for an int, while 2.5 is not and 99999999999 does not
    // fit, so both of those leave 0.
    EXPECT_EQ(d->TrueItem, 2);
    EXPECT_EQ(d->FasleItem, 0);
    EXPECT_EQ(d->TrashItem, 0);
    // A single number where an array belongs leaves the array empty; it is not read as a list of
    // one.
    EXPECT_TRUE(d->HumanOrders.empty());
    EXPECT_EQ(d->CustomerCount, 0);
    EXPECT_TRUE(d->ItemVariations.empty());
    EXPECT_EQ(d->HumanTurn, 0);
}

TEST(GameData, TextThatIsNotAnObjectIsNoRecord) {
    // Covers empty text, an object cut short, text after its end, other JSON kinds, a trailing
    // comma and a key without quotes.
    for (const char* text : {"", "   ", "{\"Day\":1", "{\"Day\":1}}", "[1,2]", "42", "\"GAMEDATA\"", "null",
                             "{\"Day\":1,}", "{Day:1}"}) {
        EXPECT_FALSE(GameData::FromJson(text)) << text;
    }
    // An object with no members is still a record, with every field fresh.
    EXPECT_TRUE(GameData::FromJson("{}"));
}

TEST(GameData, BrokenTextInStringsStillWritesReadableJson) {
    GameData d;
    // FF and FE can never occur in UTF-8, and C3 opens a two-byte character that the text ends
    // without finishing. The second string is given its length of 8 because it holds a zero byte,
    // where the constructor would otherwise stop.
    d.NoteTexts = {std::string("ok \xFF\xFE bad \xC3"), std::string("nul\0ctl\x01", 8)};
    auto back = GameData::FromJson(d.ToJson());
    ASSERT_TRUE(back);
    // Each bad byte becomes its own replacement character, EF BF BD, so the two neighbours give
    // two of them.
    EXPECT_EQ(back->NoteTexts[0], "ok \xEF\xBF\xBD\xEF\xBF\xBD bad \xEF\xBF\xBD");
    EXPECT_EQ(back->NoteTexts[1], std::string("nul\0ctl\x01", 8));
}

TEST(GameData, CheckReportsWhatEachLoopMayRead) {
    GameData fresh;
    EXPECT_TRUE(fresh.Check().Ok());
    EXPECT_TRUE(FullRecord().Check().Ok());

    GameData d = FullRecord();
    d.ItemRotationsZ.pop_back();   // 3 items, 2 angles
    d.ObjectPositionsY.resize(4);  // fixtures 4 and 5 have no place
    d.NoteTexts.clear();           // 2 notes without text
    d.HumanSoundIndex.resize(2);   // 3 customers, 2 voices
    d.PhoneNumbers.resize(1);      // ... and 1 phone entry
    d.ToolRotationsZ.clear();
    d.AuctionSalePrices.resize(2);
    auto c = d.Check();
    EXPECT_FALSE(c.Ok());
    // A group is only as long as its shortest array: with 3 ids but 2 angles, 2 items can be read.
    // Customers have 2 voices and 1 phone entry, so 1 remains.
    EXPECT_EQ(c.Items, 2u);
    EXPECT_EQ(c.Fixtures, 4u);
    EXPECT_EQ(c.Notes, 0u);
    EXPECT_EQ(c.Humans, 1u);
    EXPECT_EQ(c.Tools, 0u);
    EXPECT_EQ(c.Collected, 1u);
    EXPECT_EQ(c.Auction, 2u);
    // Seven arrays were shortened, but the voices and phone entries both belong to the customers,
    // so six groups are reported.
    EXPECT_EQ(c.Problems.size(), 6u);
    // The description names this array although it was not itself shortened.
    EXPECT_NE(c.Describe().find("HumanSpriteIndex"), std::string::npos);
}

TEST(GameData, CheckFindsCustomerTraitsOutsideTheirLists) {
    GameData d =
        FullRecord();  // orders {0,2,1}, messages {4,5,6}, items {7,0,9}, faces {3,18,21}, voices {1,0,2}
    // Each limit is one above the largest index in use, for example 22 for face 21, so the record
    // only just passes and lowering a limit exposes a customer.
    GameDataLimits limits;
    limits.Slots = 3;
    limits.Messages = 7;
    limits.Catalogue = 10;
    limits.Sprites = 22;
    limits.Sounds = 3;
    EXPECT_TRUE(d.Check(limits).Ok());

    // Each case spoils a copy of the record or of the limits, and bad lists the customers expected
    // to fail. With 2 slots, orders {0,2,1} fail at id 1, because 2 is not below 2; with 1 voice,
    // {1,0,2} fail at ids 0 and 2. The last case resets the limits to their defaults, under which
    // even order 1000 is accepted.
    struct Case {
        const char* what;
        void (*spoil)(GameData&, GameDataLimits&);
        std::vector<size_t> bad;
    } cases[] = {
        {"slot beyond the anchors", [](GameData&, GameDataLimits& l) { l.Slots = 2; }, {1}},
        {"negative message", [](GameData& g, GameDataLimits&) { g.HumanMessageIndex[0] = -1; }, {0}},
        {"item beyond the catalogue", [](GameData&, GameDataLimits& l) { l.Catalogue = 8; }, {2}},
        {"face beyond the faces", [](GameData&, GameDataLimits& l) { l.Sprites = 19; }, {2}},
        {"voice beyond the voices", [](GameData&, GameDataLimits& l) { l.Sounds = 1; }, {0, 2}},
        {"no lists known", [](GameData& g, GameDataLimits& l) { l = {}, g.HumanOrders[0] = 1000; }, {}},
    };
    for (const auto& c : cases) {
        // Fresh copies keep one case's damage out of the next.
        GameData g = d;
        GameDataLimits l = limits;
        c.spoil(g, l);
        auto check = g.Check(l);
        EXPECT_EQ(check.BadHumans, c.bad) << c.what;
        EXPECT_EQ(check.Ok(), c.bad.empty()) << c.what;
        // Runs to id 3, one past the last customer, which must be unusable in every case.
        for (size_t id = 0; id < 4; ++id) {
            bool bad = std::find(c.bad.begin(), c.bad.end(), id) != c.bad.end();
            EXPECT_EQ(check.HumanUsable(id), id < 3 && !bad) << c.what << " id " << id;
        }
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Each field that cannot be taken as it stands is named once, and only that field starts fresh; the
// rest of the record is kept.
TEST(GameData, DamagedFieldsAreNamedAndStartFreshOneByOne) {
    // The texts cover wrong kinds, numbers too large for a float such as 1e39, negative counters,
    // and counters at the top of the int range. 2147483647 fits an int but is still refused for
    // these fields, while a Day of 1000000 is kept. An array with two bad elements is named once.
    struct Case {
        const char* text;
        std::vector<std::string> damaged;
    } cases[] = {
        {R"({"Day": 5, "Money": 12.5})", {}},
        {R"({"Day": "5", "Money": 12.5})", {"Day"}},
        {R"({"Day": 5, "Money": 1e39})", {"Money"}},
        {R"({"Day": 5, "Money": -1e39, "Satisfaction": true})", {"Money", "Satisfaction"}},
        {R"({"Day": 5, "ItemIds": [1, "2", null, 3], "Score": [1]})", {"ItemIds", "Score"}},
        {R"({"Day": 5, "ItemPositionsX": 4, "Money": {"a": 1}})", {"ItemPositionsX", "Money"}},
        {R"({"Day": 2147483647})", {"Day"}},
        {R"({"Day": 5, "CustomerCount": 2147483647, "TrueItem": -1, "GivedClothing": 2147483647})",
         {"CustomerCount", "TrueItem", "GivedClothing"}},
        {R"({"Day": 5, "ItemTurn": 2147483647, "HumanTurn": -3})", {"ItemTurn", "HumanTurn"}},
        {R"({"Day": 1000000, "TotalGivedItem": 1000000000})", {}},
    };
    for (const Case& c : cases) {
        std::vector<GameDataDamage> damage;
        auto d = GameData::FromJson(c.text, &damage);
        ASSERT_TRUE(d) << c.text;
        std::vector<std::string> names;
        for (const auto& x : damage) names.push_back(x.Field);
        // Both lists are sorted, so the order in which damage is reported does not matter.
        std::sort(names.begin(), names.end());
        auto want = c.damaged;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(names, want) << c.text;
        for (const auto& x : damage) EXPECT_FALSE(x.Why.empty()) << c.text;
        if (std::find(want.begin(), want.end(), "Day") != want.end()) {
            EXPECT_EQ(d->Day, 0) << c.text;
        }
    }
    std::vector<GameDataDamage> damage;
    // Damaged and good fields alternate here, which shows that the good ones keep their values on
    // both sides of a bad one.
    auto d = GameData::FromJson(R"({"Day": 5, "CustomerCount": -7, "Money": 1e39, "TrashItem": 4})", &damage);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Day, 5);
    EXPECT_EQ(d->CustomerCount, 0);
    EXPECT_EQ(d->Money, 0);
    EXPECT_EQ(d->TrashItem, 4);
}

TEST(GameData, SaturatingAddStopsAtTheEnds) {
    // Plain int addition past either end is undefined behaviour in C++, so the sum has to be held
    // at the limit: top - 1 plus 5 gives top, while 40 plus 2 is untouched.
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    EXPECT_EQ(SaturatingAdd(top, 1), top);
    EXPECT_EQ(SaturatingAdd(top - 1, 5), top);
    EXPECT_EQ(SaturatingAdd(bottom, -1), bottom);
    EXPECT_EQ(SaturatingAdd(40, 2), 42);
}

}  // namespace
}  // namespace game
