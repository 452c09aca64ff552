#include "game/deskday/Note.h"

#include "engine/Registry.h"
#include "game/presentation/TextOut.h"
#include "game/tools/NameTag.h"

namespace game {

CLAIMDESK_COMPONENT(Note);
CLAIMDESK_COMPONENT(DayAnnouncer);

void Note::Describe(engine::Fields<Note>& f) {
    f.Field("Text", &Note::Text).Field("QrSprite", &Note::QrSprite).Method("Print", &Note::Print);
}

// The number on the first child; the wanted item's name, when the note is labelled, under it.
void Note::Print() {
    SetText(transform().GetChild(0), Text);
    if (const auto* tag = GetComponent<NameTag>()) SetText(transform().GetChild(1), tag->Name);
}

}  // namespace game
