#pragma once
// The suitcase puzzle: the stickers seen on the desk suitcase reappear on a big suitcase, and the
// player drags each of them onto the sticker board beside it. The last one finishes the puzzle and
// the stickers go into the album.
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "game/tools/Minigame.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace game {

class Sticker;

class SuitcaseMinigame : public Minigame {
  public:
    static constexpr float kPrintDepth = -7;                      // floating texts' depth
    static constexpr float kRise = 0.8f, kRiseSeconds = 1.2f;     // how far and how long a "+1" rises
    int Id = 0;                                                   // the suitcase variant
    engine::Ref<engine::GameObject> Objects;                      // carries the finishing animator
    std::vector<engine::Ref<engine::GameObject>> Suitcases;       // one picture per variant, hidden at first
    std::vector<engine::Ref<engine::GameObject>> StickerParents;  // per variant: one child per sticker slot
    int count = 0;                                                // stickers still on the suitcase
    // The variant that looks like each variation of the desk suitcase's picture; the item's own
    // picture, or a variation without an entry, opens the item's Id.
    std::vector<int> VariationVariants;
    engine::AudioClip* FinishSound = nullptr;
    // Where stickers that came off by themselves lie, from the board's centre, in order; without
    // them they spread along the board's lower half.
    std::vector<engine::Vec2> LooseSpots;

    static void Describe(engine::Fields<SuitcaseMinigame>& f);
    // Shows the suitcase item that opened the puzzle, in the variant that looks like it.
    void Start() override;
    // Shows variant `id` with the given stickers in its slots, in order.
    void Setup(int id, const std::vector<Sticker*>& stickers);
    // One sticker was dealt with.
    void FinishControl();
    void Win();
    bool finished() const { return finished_; }
    // The picture indices of the stickers shown, in slot order.
    const std::vector<int>& shownStickers() const { return shown_; }

  private:
    void Finish();
    int LoosenStickers();
    std::vector<int> shown_;
    bool finished_ = false;
};

}  // namespace game
