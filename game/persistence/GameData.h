#pragma once
// The campaign save record: the desk as it was left, the customers met so far, the tools bought, the
// black-market state and the running statistics. Stored as one JSON object, one member per field in
// declaration order, every member always present, no indentation.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

// Sizes of the lists the record's customer traits index into; a size left unset is not checked.
struct GameDataLimits {
    std::optional<std::size_t> Slots;      // HumanOrders -> counter-slot anchors
    std::optional<std::size_t> Messages;   // HumanMessageIndex -> request messages
    std::optional<std::size_t> Catalogue;  // HumanItemIndex -> item catalogue
    std::optional<std::size_t> Sprites;    // HumanSpriteIndex -> faces
    std::optional<std::size_t> Sounds;     // HumanSoundIndex -> the shorter of the two voice lists
};

// How much of a record every loader loop may read without leaving an array.
struct GameDataCheck {
    std::size_t Items = 0;               // entries with id, variation, puzzle state, x, y and angle
    std::size_t Fixtures = 0;            // desk fixtures (at most 6) with x, y and angle
    std::size_t Notes = 0;               // notes with name, text, x, y and angle
    std::size_t Humans = 0;              // customers with all five traits and a phone-number entry
    std::size_t Tools = 0;               // bought tools with a day, x, y and angle
    std::size_t Collected = 0;           // bag items with x, y and angle
    std::size_t Auction = 0;             // auction slots with an amount and a price
    std::vector<std::size_t> BadHumans;  // customer Ids below Humans with a trait outside its list
    std::vector<std::string> Problems;   // one short text per finding

    bool Ok() const { return Problems.empty(); }
    bool HumanUsable(std::size_t id) const;  // id < Humans and not among BadHumans
    std::string Describe() const;            // the findings joined for one log line
};

// A field of a stored record that could not be taken as it stood; the record keeps its fresh value.
struct GameDataDamage {
    std::string Field;
    std::string Why;
    bool operator==(const GameDataDamage&) const = default;
};

// Adds without wrapping: a running total stops at the largest int.
int SaturatingAdd(int a, int b);

struct GameData {
    int Day = 0;
    float TableMode = 0;
    float Money = 0;
    float NextDayMoney = 0;
    float Satisfaction = 0;
    float SecurityScore = 0;
    float BlackMarketScore = 0;
    std::vector<int> ItemIds;
    std::vector<int> ItemVariations;
    std::vector<int> MinigameSituations;
    std::vector<float> ItemPositionsX;
    std::vector<float> ItemPositionsY;
    std::vector<float> ItemRotationsZ;
    std::vector<float> ObjectPositionsX;
    std::vector<float> ObjectPositionsY;
    std::vector<float> ObjectRotationsZ;
    std::vector<std::string> NoteTexts;
    std::vector<int> NoteNames;
    std::vector<float> NotePositionsX;
    std::vector<float> NotePositionsY;
    std::vector<float> NoteRotationsZ;
    std::vector<std::string> PhoneNumbers;
    int ItemTurn = 0;
    int HumanTurn = 0;
    std::vector<int> HumanOrders;
    std::vector<int> HumanMessageIndex;
    std::vector<int> HumanItemIndex;
    std::vector<int> HumanSpriteIndex;
    std::vector<int> HumanSoundIndex;
    std::vector<bool> HumanItemInTableChoices;
    std::vector<int> PurchasedTools;
    std::vector<int> PurchasedToolDays;
    std::vector<float> ToolPositionsX;
    std::vector<float> ToolPositionsY;
    std::vector<float> ToolRotationsZ;
    std::vector<int> CollectedItemIds;
    std::vector<float> CollectedItemPositionsX;
    std::vector<float> CollectedItemPositionsY;
    std::vector<float> CollectedItemRotationsZ;
    std::vector<int> AuctionItemIds;
    std::vector<float> AuctionAmounts;
    std::vector<float> AuctionSalePrices;
    int NoMoneyLeftDay = 0;
    int Score = 0;
    int CustomerCount = 0;
    int TotalGivedItem = 0;
    int TrueItem = 0;
    int FasleItem = 0;
    int TrashItem = 0;
    int CollectedStickers = 0;
    int MinigamesComplated = 0;
    int PurchasedItemCount = 0;
    int GivedBoardingPass = 0;
    int GivedAccesories = 0;
    int GivedClothing = 0;
    int GivedElectronic = 0;
    int GivedPharmacy = 0;
    int GivedPersonal = 0;
    int GivedOtherItem = 0;

    // The record's text: floats in their shortest exact form (non-finite ones as 0), strings escaped,
    // broken UTF-8 replaced.
    std::string ToJson() const;
    // Nothing when the text is not JSON or not an object. Members present fill the record (a value of
    // the wrong type is skipped, or inside an array left fresh so positions stay aligned); the rest
    // stay fresh.
    // Counts and days beyond what any campaign reaches (or below 0) count as damaged too. Each damaged
    // field, once, goes to `damage` when given.
    static std::optional<GameData> FromJson(std::string_view text,
                                            std::vector<GameDataDamage>* damage = nullptr);

    // The highest day and running count a record may hold; far beyond any real campaign, far below
    // where adding a day's counts could wrap.
    static constexpr int kMaxDay = 1'000'000;
    static constexpr int kMaxCount = 1'000'000'000;

    // Array lengths and customer indices, for loaders to stay inside the record and its lists.
    GameDataCheck Check(const GameDataLimits& limits = {}) const;

    bool operator==(const GameData&) const = default;

    // Every field in declaration order: the member list of the text.
    using Member = std::variant<int GameData::*, float GameData::*, std::vector<int> GameData::*,
                                std::vector<float> GameData::*, std::vector<std::string> GameData::*,
                                std::vector<bool> GameData::*>;
    struct Field {
        const char* name;
        Member member;
    };
    static const std::vector<Field>& Fields();
};

}  // namespace game
