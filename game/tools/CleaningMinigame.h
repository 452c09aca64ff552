#pragma once
// The cleaning puzzle: the item's own picture, enlarged, with dirt spots to scrub off with a sponge.
// It is done when the last spot is gone.
#include "engine/Fields.h"
#include "engine/Object.h"
#include "game/tools/Minigame.h"

namespace game {

class CleaningMinigame : public Minigame {
  public:
    engine::Ref<engine::GameObject> Items;  // one child per item picture; their children are dirt spots
    engine::Ref<engine::GameObject> Sponge;
    engine::Ref<engine::GameObject> Shine;  // the sparkle of a clean item, hidden at first

    static void Describe(engine::Fields<CleaningMinigame>& f);
    void Start() override;
    // The item is clean: sparkle and win.
    void FinishControl();
    // After a spot is scrubbed: finishes when none is left.
    void DirtCleaned();
    // The picture in use (null before Start or when Items has none).
    engine::GameObject* Picture() const { return picture_.get(); }
    int SpotsLeft() const;

  private:
    engine::Ref<engine::GameObject> picture_;
    bool finished_ = false;
};

}  // namespace game
