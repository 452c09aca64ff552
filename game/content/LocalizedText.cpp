/*
 * Start copies the authored text into textToTranslate and launches TranslateRoutine, which later
 * enables and RepeatStart launch again once captured_ is set. The routine writes the translated
 * text at the end of the frame. Title case and the layout rebuild are optional steps, each after a
 * further end-of-frame wait.
 */
#include "game/content/LocalizedText.h"

#include <cctype>

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/content/LocalizationManager.h"
#include "game/content/SceneText.h"

namespace game {

void LocalizedText::Start() {
    engine::Text* t = GetComponent<engine::Text>();
    if (!t) return;
    textToTranslate = t->text;
    originalTextToTranslate = t->text;
    captured_ = true;
    StartRoutine(TranslateRoutine());
}

void LocalizedText::OnEnable() {
    // The first enable comes before Start; Start runs the routine then.
    if (captured_ && GetComponent<engine::Text>()) StartRoutine(TranslateRoutine());
}

// Picks up a textToTranslate changed since Start; before Start has captured a text it does
// nothing.
void LocalizedText::RepeatStart() {
    if (captured_ && GetComponent<engine::Text>()) StartRoutine(TranslateRoutine());
}

engine::Routine LocalizedText::TranslateRoutine() {
    co_await engine::EndOfFrame();
    engine::Text* t = GetComponent<engine::Text>();
    if (!t) co_return;
    // Reads textToTranslate rather than t->text, so a repeated run does not unescape or re-case
    // its own output. Without a service the source text is used as it is.
    const std::string translated = LocalizationManager::instance
                                       ? LocalizationManager::instance->Translate(textToTranslate)
                                       : textToTranslate;
    t->text = UnescapeAuthored(translated);
    if (isTitleCase) StartRoutine(TitleCaseRoutine());
    if (updateLayoutOnChange) {
        co_await engine::EndOfFrame();
        RebuildLayoutNow(gameObject());
    }
}

engine::Routine LocalizedText::TitleCaseRoutine() {
    co_await engine::EndOfFrame();
    if (engine::Text* t = GetComponent<engine::Text>()) t->text = TitleCase(t->text);
}

std::string LocalizedText::TitleCase(const std::string& s) {
    std::string out = s;
    // Bytes from 0x80 up are parts of UTF-8 characters and must stay intact, so only ASCII is
    // lowered.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool wordStart = true;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            wordStart = false;  // other scripts have no case; they still belong to the word
        } else if (std::isalpha(u)) {
            if (wordStart) c = static_cast<char>(std::toupper(u));
            wordStart = false;
        } else if (std::isdigit(u) || c == '\'') {
            // Digits and apostrophes count as inside a word, so "DON'T 3RD" becomes "Don't 3rd".
            wordStart = false;
        } else {
            // Any other ASCII character ends the word, so "well-known" becomes "Well-Known".
            wordStart = true;
        }
    }
    return out;
}

void LocalizedText::Describe(engine::Fields<LocalizedText>& f) {
    f.Field("textToTranslate", &LocalizedText::textToTranslate)
        .Field("originalTextToTranslate", &LocalizedText::originalTextToTranslate)
        .Field("localize", &LocalizedText::localize)
        .Field("isTitleCase", &LocalizedText::isTitleCase)
        .Field("updateLayoutOnChange", &LocalizedText::updateLayoutOnChange)
        .Method("RepeatStart", &LocalizedText::RepeatStart);
}

CLAIMDESK_COMPONENT(LocalizedText);

}  // namespace game
