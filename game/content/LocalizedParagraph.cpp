/*
 * Start stores the authored text and launches ParagraphRoutine; later enables and RepeatStart
 * launch it again. The captured_ flag holds both back until Start has found a text. The routine
 * writes the translated paragraph, then waits for another end of frame before rebuilding the
 * layout.
 */
#include "game/content/LocalizedParagraph.h"

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/content/Language.h"
#include "game/content/LocalizationManager.h"
#include "game/content/SceneText.h"

namespace game {

void LocalizedParagraph::Start() {
    engine::Text* t = GetComponent<engine::Text>();
    if (!t) return;
    defaultText = t->text;
    captured_ = true;
    StartRoutine(ParagraphRoutine());
}

void LocalizedParagraph::OnEnable() {
    if (captured_ && GetComponent<engine::Text>()) StartRoutine(ParagraphRoutine());
}

void LocalizedParagraph::RepeatStart() {
    if (captured_ && GetComponent<engine::Text>()) StartRoutine(ParagraphRoutine());
}

engine::Routine LocalizedParagraph::ParagraphRoutine() {
    co_await engine::EndOfFrame();
    // Looked up again because the text may be gone after the wait.
    engine::Text* t = GetComponent<engine::Text>();
    if (!t) co_return;
    // What is shown comes from paragraph; defaultText only records what the scene held.
    t->text = UnescapeAuthored(
        TranslateParagraph(paragraph.description, paragraph.descriptionLocale, CurrentLanguage()));
    co_await engine::EndOfFrame();
    RebuildLayoutNow(gameObject());
}

void LocalizedParagraph::Describe(engine::Fields<LocalizedParagraph>& f) {
    f.Field("defaultText", &LocalizedParagraph::defaultText)
        .Field("localize", &LocalizedParagraph::localize)
        .Field("paragraph", &LocalizedParagraph::paragraph)
        .Method("RepeatStart", &LocalizedParagraph::RepeatStart);
}

CLAIMDESK_COMPONENT(LocalizedParagraph);

}  // namespace game
