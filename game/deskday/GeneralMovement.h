#pragma once
// Movable desk paper: notes, phone-number cards.
#include "engine/Fields.h"
#include "game/deskday/DeskMovement.h"

namespace game {

class GeneralMovement : public DeskMovement {
  public:
    bool IsNote = false;     // uses the note layers and the barriers' Note switch
    bool Trashable = false;  // the trash accepts it

    static void Describe(engine::Fields<GeneralMovement>& f);

  protected:
    const char* DragLayer() const override { return IsNote ? "SelectedNote" : "SelectedItem"; }
    const char* RestLayer() const override { return IsNote ? "Note" : "Default"; }
};

}  // namespace game
