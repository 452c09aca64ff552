#include "game/deskday/Note.h"

#include "engine/Registry.h"
#include "game/presentation/TextOut.h"

namespace game {

CLAIMDESK_COMPONENT(Note);
CLAIMDESK_COMPONENT(DayAnnouncer);

void Note::Describe(engine::Fields<Note>& f) {
    f.Field("Text", &Note::Text).Field("QrSprite", &Note::QrSprite).Method("Print", &Note::Print);
}

void Note::Print() { SetText(transform().GetChild(0), Text); }

}  // namespace game
