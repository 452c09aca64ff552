#pragma once
// The language index and the text clean-ups.
//   index: 0 En, 1 G, 2 S, 3 F, 4 Sc, 5 Tc, 6 J, 7 K, 8 Tr, 9 P, 10 R, 11 Pl; any other value is English.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/content/ContentRecords.h"

namespace game {

constexpr int kLanguageCount = 12;

struct LanguageInfo {
    int index;
    const char* name;
    const char* suffix;  // of the record fields
};
const std::array<LanguageInfo, kLanguageCount>& Languages();

// Out-of-range indices (12, -1, ...) become 0.
int NormalizeLanguage(int index);
// The index of a record-field suffix ("En", "sc", "TC", ...), any letter case; -1 when none has it.
int FindLanguage(std::string_view suffix);
// The language's name written in itself ("English", "简体中文", ...), for the settings' list.
const char* NativeLanguageName(int index);

// The language the game writes and shows: Simplified Chinese, the edition's, unless this run was
// started for another (the command line's --language). A pin holds for every scene of the run.
int EditionLanguage();
void PinRunLanguage(std::optional<int> index);  // nullopt: back to the edition's
bool RunLanguagePinned();

// The pinned language, else "Language" of the JSON preference file (0 when there is no preference
// file yet), normalised.
int CurrentLanguage();

// Every occurrence of from in s becomes to.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to);

// Applied to every text the applier writes: "：" ":" "！" "!" "？" "?" "（" "(" "）" ")" "；" "," ";" ",".
std::string DisplayCleanup(std::string text);
// Chinese, Japanese and Korean paragraphs: the first five of the above, then "；" ";".
std::string ParagraphCleanup(std::string text);

// Record texts by language. A text the sheet left empty for that language falls back to English, so a
// half-translated record never shows a blank; absent only when English is missing too.
const CellText& ItemName(const ItemConfig& r, int language);
const CellText& ToolName(const ToolConfig& r, int language);
const CellText& ToolFunction(const ToolConfig& r, int language);
const CellText& Translation(const TranslateConfig& r, int language);
const CellText& TutorialTitle(const TutorialConfig& r, int language);
const CellText& TutorialDescription(const TutorialConfig& r, int language);
const CellText& DialogueLine(const DialogueConfig& r, int language);
const CellText& NoteText(const NoteConfig& r, int language);

}  // namespace game
