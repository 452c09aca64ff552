#include "game/deskday/Note.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/presentation/TextOut.h"
#include "game/tools/NameTag.h"

namespace game {

CLAIMDESK_COMPONENT(Note);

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
    // Glyph sizes and line breaks round differently at each screen size, so the name must fit at a
    // small, a middle and a large one.
    const auto fits = [t, this] {
        for (float ppu : {72.0f, 108.0f, 144.0f}) {
            const float px = t->fontSize * engine::TextRenderer::kUnitsPerPoint * ppu;
            if (engine::draw::MeasureText(t->text, px, t->maxWidth * ppu).y > NameHeight * ppu) return false;
        }
        return true;
    };
    t->fontSize = nameFontSize_;
    while (t->fontSize > 4 && !fits()) t->fontSize -= 0.5f;
}

}  // namespace game
