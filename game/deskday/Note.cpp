#include "game/deskday/Note.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/presentation/TextOut.h"
#include "game/tools/NameTag.h"

namespace game {

CLAIMDESK_COMPONENT(Note);
CLAIMDESK_COMPONENT(DayAnnouncer);

void Note::Describe(engine::Fields<Note>& f) {
    f.Field("Text", &Note::Text)
        .Field("QrSprite", &Note::QrSprite)
        .Field("NameHeight", &Note::NameHeight)
        .Method("Print", &Note::Print);
}

// The number on the first child; the wanted item's name, when the note is labelled, under it.
void Note::Print() {
    SetText(transform().GetChild(0), Text);
    const auto* tag = GetComponent<NameTag>();
    if (!tag) return;
    engine::GameObject* label = transform().GetChild(1);
    SetText(label, tag->Name);
    // Long names (German ones wrap to three or four lines) shrink until they fit under the number.
    auto* t = label ? label->GetComponent<engine::TextRenderer>() : nullptr;
    if (!t || t->maxWidth <= 0) return;
    if (nameFontSize_ <= 0) nameFontSize_ = t->fontSize;
    constexpr float kPpu = 100;  // measuring scale: the fit is the same at any screen size
    t->fontSize = nameFontSize_;
    while (t->fontSize > 4 &&
           engine::draw::MeasureText(t->text, t->fontSize * engine::TextRenderer::kUnitsPerPoint * kPpu,
                                     t->maxWidth * kPpu)
                   .y > NameHeight * kPpu)
        t->fontSize -= 0.5f;
}

}  // namespace game
