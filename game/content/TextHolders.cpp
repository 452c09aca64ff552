/*
 * Fills on-screen Text components with translated or cleaned text and has their layout rebuilt.
 * Start records that the component is ready and launches a routine; later enables and RepeatStart
 * launch it again. The routines wait for the end of the frame before they touch the text or
 * layout, and look the Text up again after the wait. Layout work goes through one process-wide
 * callback set by SetLayoutRebuilder.
 */
#include "game/content/TextHolders.h"

#include <cctype>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/content/Language.h"
#include "game/content/LocalizationManager.h"

namespace game {

namespace {

std::function<void(engine::RectTransform&)>& Rebuilder() {
    static std::function<void(engine::RectTransform&)> rebuild;
    return rebuild;
}

engine::Text* TextOf(const engine::Behaviour& b) {
    return b.GetComponent<engine::Text>();
}

// The pointer is used after the wait, so the object must still exist at the end of the frame.
engine::Routine RebuildAtEndOfFrame(engine::GameObject* object) {
    co_await engine::EndOfFrame();
    RebuildLayoutNow(*object);
}

}  // namespace

void SetLayoutRebuilder(std::function<void(engine::RectTransform&)> rebuild) {
    Rebuilder() = std::move(rebuild);
}

void RebuildLayoutNow(engine::GameObject& object) {
    // Until a rebuilder is set, layout requests do nothing and the text changes still apply.
    if (!Rebuilder()) return;
    // The object goes first, so the parent is rebuilt after its child.
    if (auto* rect = object.GetComponent<engine::RectTransform>()) Rebuilder()(*rect);
    if (auto* parent = object.transform().parent())
        if (auto* rect = parent->gameObject().GetComponent<engine::RectTransform>()) Rebuilder()(*rect);
}

// For example, Don&#39;t say \"no\" becomes Don't say "no".
std::string UnescapeAuthored(std::string text) {
    ReplaceAll(text, "\\\"", "\"");
    ReplaceAll(text, "&#39;", "'");
    return text;
}

// --- LocalizedText ---

void LocalizedText::Start() {
    engine::Text* t = TextOf(*this);
    if (!t) return;
    // The source is captured before the routine overwrites the Text, so repeated runs start from
    // the authored text and not from their own output. Without a Text, captured_ stays as it was
    // and the later triggers do nothing.
    textToTranslate = t->text;
    originalTextToTranslate = t->text;
    captured_ = true;
    StartRoutine(TranslateRoutine());
}

void LocalizedText::OnEnable() {
    // The first enable comes before Start; Start runs the routine then.
    if (captured_ && TextOf(*this)) StartRoutine(TranslateRoutine());
}

void LocalizedText::RepeatStart() {
    if (captured_ && TextOf(*this)) StartRoutine(TranslateRoutine());
}

engine::Routine LocalizedText::TranslateRoutine() {
    co_await engine::EndOfFrame();
    engine::Text* t = TextOf(*this);
    if (!t) co_return;
    // With no service alive the captured text itself is shown.
    const std::string translated = LocalizationManager::instance
                                       ? LocalizationManager::instance->Translate(textToTranslate)
                                       : textToTranslate;
    t->text = UnescapeAuthored(translated);
    // Title casing runs as a separate routine with its own wait, started before the layout wait
    // below.
    if (isTitleCase) StartRoutine(TitleCaseRoutine());
    if (updateLayoutOnChange) {
        co_await engine::EndOfFrame();
        RebuildLayoutNow(gameObject());
    }
}

engine::Routine LocalizedText::TitleCaseRoutine() {
    co_await engine::EndOfFrame();
    // Works on what the Text holds after the wait, not on the captured source.
    if (engine::Text* t = TextOf(*this)) t->text = TitleCase(t->text);
}

// Lowers all ASCII letters, then raises the first letter of each word. Digits and apostrophes
// continue a word while spaces and other ASCII punctuation end it, so "DON'T stop 2ND-hand"
// becomes "Don't Stop 2nd-Hand".
std::string LocalizedText::TitleCase(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool wordStart = true;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Tested before isalpha so that the bytes of a multi-byte UTF-8 character are never
        // altered.
        if (u >= 0x80) {
            wordStart = false;  // other scripts have no case; they still belong to the word
        } else if (std::isalpha(u)) {
            if (wordStart) c = static_cast<char>(std::toupper(u));
            wordStart = false;
        } else if (std::isdigit(u) || c == '\'') {
            wordStart = false;
        } else {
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

// --- LocalizedParagraph ---

void LocalizedParagraph::Start() {
    engine::Text* t = TextOf(*this);
    if (!t) return;
    // Keeps the scene's text, but ParagraphRoutine takes what it shows from paragraph.
    defaultText = t->text;
    captured_ = true;
    StartRoutine(ParagraphRoutine());
}

void LocalizedParagraph::OnEnable() {
    if (captured_ && TextOf(*this)) StartRoutine(ParagraphRoutine());
}

void LocalizedParagraph::RepeatStart() {
    if (captured_ && TextOf(*this)) StartRoutine(ParagraphRoutine());
}

engine::Routine LocalizedParagraph::ParagraphRoutine() {
    co_await engine::EndOfFrame();
    engine::Text* t = TextOf(*this);
    if (!t) co_return;
    // The language is read on each run, so RepeatStart after a language change shows the new one.
    // No LocalizationManager has to be alive.
    t->text = UnescapeAuthored(
        TranslateParagraph(paragraph.description, paragraph.descriptionLocale, CurrentLanguage()));
    co_await engine::EndOfFrame();
    // Unlike LocalizedText, the paragraph rebuilds its layout on every run, without a flag.
    RebuildLayoutNow(gameObject());
}

void LocalizedParagraph::Describe(engine::Fields<LocalizedParagraph>& f) {
    f.Field("defaultText", &LocalizedParagraph::defaultText)
        .Field("localize", &LocalizedParagraph::localize)
        .Field("paragraph", &LocalizedParagraph::paragraph)
        .Method("RepeatStart", &LocalizedParagraph::RepeatStart);
}

// --- LayoutText, RefreshNeededText ---

void LayoutText::OnEnable() {
    // There is no Start here, so the first enable already schedules a rebuild.
    if (TextOf(*this)) StartRoutine(RebuildAtEndOfFrame(&gameObject()));
}

void RefreshNeededText::Start() {
    // Set even without a Text; it stops the first enable and Start from both scheduling a rebuild.
    started_ = true;
    RepeatStart();
}

void RefreshNeededText::OnEnable() {
    if (started_) RepeatStart();  // the first enable is followed by Start
}

// Does not test started_, so a direct call before Start also schedules a rebuild.
void RefreshNeededText::RepeatStart() {
    if (TextOf(*this)) StartRoutine(RebuildAtEndOfFrame(&gameObject()));
}

void RefreshNeededText::Describe(engine::Fields<RefreshNeededText>& f) {
    f.Method("RepeatStart", &RefreshNeededText::RepeatStart);
}

CLAIMDESK_COMPONENT(LocalizedText);
CLAIMDESK_COMPONENT(LocalizedParagraph);
CLAIMDESK_COMPONENT(LayoutText);
CLAIMDESK_COMPONENT(RefreshNeededText);

}  // namespace game
