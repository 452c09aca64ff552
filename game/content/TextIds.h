#pragma once
// Record numbers the code names. Interface texts (TranslateConfigList) unless said otherwise; the
// content check test fails when one of them has no record.
#include <cstdint>

namespace game::TextId {

// Game-over reasons 0 to 4.
constexpr int32_t GameOverCash = 9;
constexpr int32_t GameOverAnger = 10;
constexpr int32_t GameOverCaught = 11;
constexpr int32_t GameOverBomb = 112;
constexpr int32_t GameOverHouseMoney = 1113;

constexpr int32_t NotEnoughMoney = 15;
constexpr int32_t AlreadyVisited = 34;
constexpr int32_t OneToolPerVisit = 134;

// The journal's tooltip and its end-of-day mark, both naming how the journal opens.
constexpr int32_t JournalHowToOpen = 170;
constexpr int32_t DayOverOpenJournal = 111;

// Sticker album page titles: AlbumPageFirst + page.
constexpr int32_t AlbumPageFirst = 45;
constexpr int32_t AlbumPages = 5;

// Difficulty choice: the hint while no button is hovered, then one description per difficulty 0..3.
constexpr int32_t DifficultyHint = 71;
constexpr int32_t DifficultyDescriptionFirst = 72;
constexpr int32_t DifficultyNameFirst = 76;
constexpr int32_t Difficulties = 4;

// Map: the messages of the locked security and black-market locations (MapButton.UnlockMsg).
constexpr int32_t LockedSecurity = 81;
constexpr int32_t LockedBlackMarket = 82;

// Map: each place's name, the home's note that going home ends the evening, the house question's
// note, and why the family ending is not offered.
constexpr int32_t CafeName = 240;
constexpr int32_t HomeEndsEvening = 241;
constexpr int32_t AnswerEndsEvening = 242;
constexpr int32_t FamilyEndingNeedsMoneyHome = 243;
// The phone's display while a call goes out.
constexpr int32_t Calling = 244;
// The leaderboard before there is any score; the player's own row.
constexpr int32_t LeaderboardEmpty = 245;
constexpr int32_t LeaderboardYou = 249;
// The credits' lines and the button that lets the bot play.
constexpr int32_t CreditsTeam = 246;
constexpr int32_t CreditsMade = 247;
constexpr int32_t WatchTheBot = 248;
// The menu's subtitle, the calendar's word after a save, and the desk's tip pop-up lines.
constexpr int32_t GameSubtitle = 340;
constexpr int32_t Saved = 341;
constexpr int32_t TipFirst = 342;
constexpr int32_t Tips = 8;

// Customer request texts, each with one "#" where the item name goes (HumanGenerator.Messages).
// Ordinary customers first, then the security guard's and the black-market dealer's requests.
constexpr int32_t RequestFirst = 200;
constexpr int32_t RequestLast = 223;
constexpr int32_t SecurityRequestFirst = 216;
constexpr int32_t DealerRequestFirst = 220;

}  // namespace game::TextId

namespace game::DialogueId {
// SpeakerHuman.Dialogues of the three introduction speakers (DialogueConfigList).
constexpr int32_t SecurityFirst = 0;
constexpr int32_t SecurityLast = 3;
constexpr int32_t HomelessFirst = 10;
constexpr int32_t HomelessLast = 13;
constexpr int32_t MarketeerFirst = 20;
constexpr int32_t MarketeerLast = 23;
}  // namespace game::DialogueId

namespace game::NoteId {
// The homeless man leaves one of these (NoteConfigList).
constexpr int32_t First = 0;
constexpr int32_t Last = 18;
}  // namespace game::NoteId

namespace game::ToolId {
// Catalogues by shop: the mall 0..9, the security shop 10..19, the black market 20..29; the last of
// each is the shop's desk extension.
constexpr int32_t MallFirst = 0;
constexpr int32_t SecurityFirst = 10;
constexpr int32_t BlackMarketFirst = 20;
constexpr int32_t PerShop = 10;
constexpr int32_t DeskExtensionMall = 9;
constexpr int32_t DeskExtensionSecurity = 19;
constexpr int32_t DeskExtensionBlackMarket = 29;
}  // namespace game::ToolId

namespace game::TutorialStep {
// The tutorial shows positions 0 to 21; a few closing records follow.
constexpr int32_t Shown = 22;
}  // namespace game::TutorialStep
