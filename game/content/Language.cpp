/*
 * Decides which language a run uses and fetches the matching text from content records.
 * CurrentLanguage gives an index, and the accessors at the end pass an index to Pick, which
 * chooses the field and falls back to English. Languages(), the native names and
 * CLAIMDESK_BY_LANGUAGE share one index order, so a change to one must be made in all three. The
 * pin set by PinRunLanguage is shared state that outranks the saved preference.
 */
#include "game/content/Language.h"

#include <cctype>

#include "game/persistence/PrefKeys.h"
#include "game/persistence/Save.h"

namespace game {

// Builds a new string rather than replacing in place (GCC 12 warns falsely on in-place replace).
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // Text without a match returns here, before any allocation.
    if (s.find(from) == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    // The search resumes after the match in the source, so inserted text is never scanned again;
    // from must be non-empty for i to move forward.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, i)) {
        out.append(s, i, p - i);
        out.append(to);
        i = p + from.size();
    }
    out.append(s, i, std::string::npos);
    s = std::move(out);
}

namespace {

// Member pointers in language-index order.
template <class R>
using ByLanguage = std::array<CellText R::*, kLanguageCount>;

// Returns a reference into r, so r must outlive the result. The result can still be absent or
// empty when English is unfilled too.
template <class R>
const CellText& Pick(const R& r, const ByLanguage<R>& fields, int language) {
    const CellText& t = r.*fields[NormalizeLanguage(language)];
    if (t && !t->empty()) return t;
    return r.*fields[0];
}

// The order must follow Languages(): index 1 is G, 4 is Sc, 8 is Tr. A missing last entry would
// still compile and leave a null member pointer.
#define CLAIMDESK_BY_LANGUAGE(TYPE, PREFIX)                                                             \
    ByLanguage<TYPE> {                                                                                  \
        &TYPE::PREFIX##En, &TYPE::PREFIX##G, &TYPE::PREFIX##S, &TYPE::PREFIX##F, &TYPE::PREFIX##Sc,     \
            &TYPE::PREFIX##Tc, &TYPE::PREFIX##J, &TYPE::PREFIX##K, &TYPE::PREFIX##Tr, &TYPE::PREFIX##P, \
            &TYPE::PREFIX##R, &TYPE::PREFIX##Pl                                                         \
    }

}  // namespace

const std::array<LanguageInfo, kLanguageCount>& Languages() {
    // Each index must equal its row's position, because FindLanguage returns it and Pick uses it
    // as an array index.
    static const std::array<LanguageInfo, kLanguageCount> table = {{{0, "English", "En"},
                                                                    {1, "German", "G"},
                                                                    {2, "Spanish", "S"},
                                                                    {3, "French", "F"},
                                                                    {4, "Simplified Chinese", "Sc"},
                                                                    {5, "Traditional Chinese", "Tc"},
                                                                    {6, "Japanese", "J"},
                                                                    {7, "Korean", "K"},
                                                                    {8, "Turkish", "Tr"},
                                                                    {9, "Portuguese", "P"},
                                                                    {10, "Russian", "R"},
                                                                    {11, "Polish", "Pl"}}};
    return table;
}

int NormalizeLanguage(int index) {
    return index >= 0 && index < kLanguageCount ? index : 0;
}

// Matches the whole suffix, ignoring ASCII case: "SC" gives 4, while "s" gives 2. An unknown or
// empty suffix gives -1, distinct from English.
int FindLanguage(std::string_view suffix) {
    for (const LanguageInfo& l : Languages()) {
        const std::string_view own = l.suffix;
        if (own.size() != suffix.size()) continue;
        bool same = true;
        // The unsigned char casts matter because tolower is undefined for negative char values
        // other than EOF.
        for (size_t i = 0; i < own.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(own[i])) ==
                   std::tolower(static_cast<unsigned char>(suffix[i]));
        if (same) return l.index;
    }
    return -1;
}

const char* NativeLanguageName(int index) {
    static const char* const names[kLanguageCount] = {"English",  "Deutsch",   "Español", "Français",
                                                      "简体中文", "繁體中文",  "日本語",  "한국어",
                                                      "Türkçe",   "Português", "Русский", "Polski"};
    return names[NormalizeLanguage(index)];
}

namespace {
// Lasts for the process only; empty means no pin.
std::optional<int> runLanguage;
}

// Ignores the saved preference: the answer is the pin or the built-in edition constant.
int EditionLanguage() {
    return runLanguage.value_or(FileKeys::EditionLanguage);
}

// Normalises before storing, so CurrentLanguage can return the pin unchecked. Pinning 42 pins
// English; nullopt removes the pin.
void PinRunLanguage(std::optional<int> index) {
    runLanguage = index ? std::optional<int>(NormalizeLanguage(*index)) : std::nullopt;
}

bool RunLanguagePinned() {
    return runLanguage.has_value();
}

int CurrentLanguage() {
    // A file written by an earlier run in another language must not win over this run's choice.
    if (runLanguage) return *runLanguage;
    // Before a Save exists there is no preference to read, so English applies.
    if (!Save::instance) return 0;
    return NormalizeLanguage(
        Save::instance->PlayerPrefs.GetInt(FileKeys::Language.name, FileKeys::Language.fallback));
}

// Turns both semicolon forms into commas: "A；B;C" becomes "A,B,C".
std::string DisplayCleanup(std::string text) {
    ReplaceAll(text, "：", ":");
    ReplaceAll(text, "！", "!");
    ReplaceAll(text, "？", "?");
    ReplaceAll(text, "（", "(");
    ReplaceAll(text, "）", ")");
    ReplaceAll(text, "；", ",");
    ReplaceAll(text, ";", ",");
    return text;
}

// Keeps semicolons, unlike DisplayCleanup: "A；B" becomes "A;B".
std::string ParagraphCleanup(std::string text) {
    ReplaceAll(text, "：", ":");
    ReplaceAll(text, "！", "!");
    ReplaceAll(text, "？", "?");
    ReplaceAll(text, "（", "(");
    ReplaceAll(text, "）", ")");
    ReplaceAll(text, "；", ";");
    return text;
}

// The field table is built on the first call and reused; the other accessors work the same way.
const CellText& ItemName(const ItemConfig& r, int l) {
    static const auto f = CLAIMDESK_BY_LANGUAGE(ItemConfig, Name);
    return Pick(r, f, l);
}
const CellText& ToolName(const ToolConfig& r, int l) {
    static const auto f = CLAIMDESK_BY_LANGUAGE(ToolConfig, Name);
    return Pick(r, f, l);
}
const CellText& ToolFunction(const ToolConfig& r, int l) {
    static const auto f = CLAIMDESK_BY_LANGUAGE(ToolConfig, Function);
    return Pick(r, f, l);
}
const CellText& Translation(const TranslateConfig& r, int l) {
    static const auto f = CLAIMDESK_BY_LANGUAGE(TranslateConfig, Translation);
    return Pick(r, f, l);
}
const CellText& TutorialTitle(const TutorialConfig& r, int l) {
    static const auto f = CLAIMDESK_BY_LANGUAGE(TutorialConfig, Title);
    return Pick(r, f, l);
}
const CellText& TutorialDescription(const TutorialConfig& r, int l) {
    static const auto f = CLAIMDESK_BY_LANGUAGE(TutorialConfig, Description);
    return Pick(r, f, l);
}
const CellText& DialogueLine(const DialogueConfig& r, int l) {
    static const auto f = CLAIMDESK_BY_LANGUAGE(DialogueConfig, Dialogue);
    return Pick(r, f, l);
}
// Callers must check the result before dereferencing it.
const CellText& NoteText(const NoteConfig& r, int l) {
    static const auto f = CLAIMDESK_BY_LANGUAGE(NoteConfig, Note);
    return Pick(r, f, l);
}

}  // namespace game
