// The tutorial's texts teach the controls: every language must name the same keys at a step, and only
// keys the desk answers to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "game/content/Language.h"
#include "game/content/ShippedContent.h"
#include "game/content/TextIds.h"

using namespace game;

namespace {

// The keys a carried item answers to: Q turns it one way, E or R the other, Tab straightens it. The
// mouse does everything else, and the texts name mouse buttons in words.
const std::set<std::string> kDeskKeys = {"Q", "E", "R", "Tab"};
// Keys a text might name by habit that nothing on the desk binds.
const std::vector<std::string> kUnboundKeys = {"Space", "Enter", "Esc", "Shift", "Ctrl", "Alt", "Delete"};
constexpr int32_t kOkLabel = 230;  // the bubble's OK button, which Japanese texts name in Latin letters

bool IsWordByte(unsigned char c) {
    // Any byte of a multi-byte character counts as a letter, so "É" or "Ж" next to "E" is no boundary.
    return std::isalnum(c) || c >= 0x80;
}

// Is word in text with no letter straight before or after it (an apostrophe or a space is a boundary)?
bool NamesWord(const std::string& text, const std::string& word) {
    for (size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1)) {
        const bool before = p > 0 && IsWordByte(static_cast<unsigned char>(text[p - 1]));
        const size_t end = p + word.size();
        const bool after = end < text.size() && IsWordByte(static_cast<unsigned char>(text[end]));
        if (!before && !after) return true;
    }
    return false;
}

// Chinese, Japanese and Korean texts write a key in Latin letters and nothing else that way.
std::set<std::string> LatinWords(const std::string& text) {
    std::set<std::string> words;
    std::string run;
    for (char c : text + ' ') {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            run += c;
        } else if (!run.empty()) {
            words.insert(run);
            run.clear();
        }
    }
    return words;
}

}  // namespace

TEST(TutorialTexts, EveryLanguageNamesTheSameKeysAndOnlyKeysTheDeskBinds) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    const ContentLists& c = ShippedContent();
    const auto ok = std::find_if(c.Translates.Translates.begin(), c.Translates.Translates.end(),
                                 [](const TranslateConfig& t) { return t.Id == kOkLabel; });
    ASSERT_NE(ok, c.Translates.Translates.end());
    const std::vector<int> cjk = {4, 5, 6, 7};  // Simplified, Traditional, Japanese, Korean
    ASSERT_GE(c.Tutorials.Tutorials.size(), static_cast<size_t>(TutorialStep::Shown));
    for (int step = 0; step < TutorialStep::Shown; ++step) {
        const TutorialConfig& t = c.Tutorials.Tutorials[step];
        const auto keysOf = [&](int language) {
            std::set<std::string> keys = LatinWords(TutorialDescription(t, language).value_or(""));
            keys.erase(Translation(*ok, language).value_or(""));
            return keys;
        };
        const std::set<std::string> keys = keysOf(4);
        for (const std::string& k : keys)
            EXPECT_TRUE(kDeskKeys.count(k))
                << "step " << step << " names " << k << ", which the desk does not bind";
        for (int language : cjk)
            EXPECT_EQ(keysOf(language), keys) << "step " << step << " in " << Languages()[language].name;
        for (const LanguageInfo& l : Languages()) {
            if (std::count(cjk.begin(), cjk.end(), l.index)) continue;
            const std::string text = TutorialDescription(t, l.index).value_or("");
            for (const std::string& k : keys)
                EXPECT_TRUE(NamesWord(text, k))
                    << "step " << step << " in " << l.name << " does not name " << k;
            for (const std::string& k : kUnboundKeys)
                EXPECT_FALSE(NamesWord(text, k)) << "step " << step << " in " << l.name << " names " << k;
        }
    }
}
