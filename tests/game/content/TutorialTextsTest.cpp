// The tutorial's texts teach the controls: every language must name the keys the bubble pictures at a
// step, and only keys the desk answers to; and every text must fit the bubble that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "game/content/Language.h"
#include "game/content/ShippedContent.h"
#include "game/content/TextIds.h"
#include "game/deskday/TutorialBubble.h"
#include "game/deskday/TutorialManager.h"
#include "support/ShippedScene.h"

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

const TranslateConfig* OkLabel() {
    const auto& texts = ShippedContent().Translates.Translates;
    const auto ok =
        std::find_if(texts.begin(), texts.end(), [](const TranslateConfig& t) { return t.Id == kOkLabel; });
    return ok == texts.end() ? nullptr : &*ok;
}

// The keys pictured in the bubble at a step: "ui/hints/key_tab" shows Tab.
std::set<std::string> PicturedKeys(const TutorialBubble& bubble, int step) {
    std::set<std::string> keys;
    const std::string prefix = "ui/hints/key_";
    if (const TutorialBubbleStep* entry = bubble.StepEntry(step))
        for (const TutorialHint& hint : entry->Hints)
            if (hint.Keyboard && hint.Keyboard->Name().rfind(prefix, 0) == 0) {
                std::string key = hint.Keyboard->Name().substr(prefix.size());
                key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
                keys.insert(key);
            }
    return keys;
}

class TutorialBubbleTexts : public game::testing::ShippedScene {
  protected:
    void SetUp() override {
        ShippedScene::SetUp();
        Open("Tutorial");
        ASSERT_TRUE(TutorialManager::Instance && TutorialManager::Instance->Bubble);
        bubble = TutorialManager::Instance->Bubble.get();
    }
    engine::GameObject* bubble = nullptr;
};

}  // namespace

// The keys named at a step are the keys the bubble pictures there, in every language.
TEST_F(TutorialBubbleTexts, EveryLanguageNamesTheKeysPicturedAndOnlyKeysTheDeskBinds) {
    const auto* pictures = bubble->GetComponent<TutorialBubble>();
    ASSERT_NE(pictures, nullptr);
    const ContentLists& c = ShippedContent();
    const TranslateConfig* ok = OkLabel();
    ASSERT_NE(ok, nullptr);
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
        EXPECT_EQ(keys, PicturedKeys(*pictures, step)) << "step " << step << ": the text and its pictures";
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

// A text that sends the player to the OK button calls it what the button reads in that language.
TEST(TutorialTexts, OkIsCalledByItsLabelInEveryLanguage) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    const TranslateConfig* ok = OkLabel();
    ASSERT_NE(ok, nullptr);
    const auto& steps = ShippedContent().Tutorials.Tutorials;
    for (int step = 0; step < TutorialStep::Shown; ++step) {
        if (!NamesWord(TutorialDescription(steps[step], 0).value_or(""), "OK")) continue;
        for (const LanguageInfo& l : Languages()) {
            const std::string label = Translation(*ok, l.index).value_or("");
            EXPECT_NE(TutorialDescription(steps[step], l.index).value_or("").find(label), std::string::npos)
                << "step " << step << " in " << l.name << " does not call the button " << label;
        }
    }
}

// Each title must fit its line and each description its box, in every language. CLAIMDESK_SHOTS also
// saves every step as shown in English and both Chinese scripts (/tmp/tutorial-step-<n>-<suffix>.png).
TEST_F(TutorialBubbleTexts, EveryStepFitsTheBubbleInEveryLanguage) {
    auto* title = bubble->FindChild("Title")->GetComponent<engine::Text>();
    auto* text = bubble->FindChild("Description")->GetComponent<engine::Text>();
    ASSERT_TRUE(title && text);
    const engine::Vec2 titleBox =
        bubble->FindChild("Title")->GetComponent<engine::RectTransform>()->sizeDelta;
    const engine::Vec2 textBox =
        bubble->FindChild("Description")->GetComponent<engine::RectTransform>()->sizeDelta;
    if (Shots()) {
        bubble->SetActive(true);
        h->StepSeconds(2);  // the opening curtain has risen
    }
    const auto& steps = ShippedContent().Tutorials.Tutorials;
    for (int step = 0; step < TutorialStep::Shown; ++step)
        for (const LanguageInfo& l : Languages()) {
            if (Shots()) {
                TutorialManager::Instance->Step = step;  // the bubble takes the step's place
                h->Step();
            }
            title->text = DisplayCleanup(TutorialTitle(steps[step], l.index).value_or(""));
            text->text = DisplayCleanup(TutorialDescription(steps[step], l.index).value_or(""));
            const std::string where = "step " + std::to_string(step) + " in " + l.name;
            EXPECT_LE(title->PreferredSizeAt(0).x, titleBox.x) << where << ": " << title->text;
            EXPECT_LE(text->PreferredSizeAt(textBox.x).y, textBox.y) << where << ": " << text->text;
            if (Shots() && (l.index == 0 || l.index == 4 || l.index == 5)) {
                h->Step();
                engine::Engine::SaveScreenshot("/tmp/tutorial-step-" + std::to_string(step) + "-" + l.suffix +
                                               ".png");
            }
        }
}
