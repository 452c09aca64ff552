#pragma once
// The homeless man: asks for any item; given one he leaves a special note on the desk in thanks.
#include "engine/Prefab.h"
#include "game/visitors/WaitingVisitor.h"

namespace game {

class HomelessMan : public WaitingVisitor {
  public:
    engine::Prefab* SpecialNoteObj = nullptr;  // template of the note he leaves
    int itemCount = 0;
    static constexpr int kNoteCount = 19;  // note texts 0..18

    static void Describe(engine::Fields<HomelessMan>& f);
    void GetItem(Item* item) override;
    void Leave() override;
};

}  // namespace game
