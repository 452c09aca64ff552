#pragma once
// The suitcase puzzle: the stickers seen on the desk suitcase reappear on a big suitcase, and the
// player drags each of them onto the sticker board beside it. The last one finishes the puzzle and
// the stickers go into the album.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/tools/Minigame.h"

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace game {

class Sticker;

class SuitcaseMinigame : public Minigame {
  public:
    static constexpr float kPrintDepth = -7;                      // floating texts' depth
    int Id = 0;                                                   // the suitcase variant
    engine::Ref<engine::GameObject> Objects;                      // carries the finishing animator
    std::vector<engine::Ref<engine::GameObject>> Suitcases;       // one picture per variant, hidden at first
    std::vector<engine::Ref<engine::GameObject>> StickerParents;  // per variant: one child per sticker slot
    int count = 0;                                                // stickers still on the suitcase
    // The variant that looks like each variation of the desk suitcase's picture; the item's own
    // picture, or a variation without an entry, opens the item's Id.
    std::vector<int> VariationVariants;
    engine::AudioClip* FinishSound = nullptr;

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
    std::vector<int> shown_;
    bool finished_ = false;
};

// A sticker on the puzzle's suitcase: dragged by the pointer, counted once when it reaches the area.
class SuitcaseMinigameSticker : public engine::Behaviour {
  public:
    int Id = 0;  // the sticker's picture index
    bool mouseDrag = false;
    engine::AudioClip* CollectSound = nullptr;  // reaching the area

    static void Describe(engine::Fields<SuitcaseMinigameSticker>& f);
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    bool collected() const { return collected_; }

  private:
    // The sticker counts when its centre lies on the target area.
    void CheckArea();
    bool collected_ = false;
};

// On the desk suitcase: one brought back closed (its stickers were peeled on an earlier day) shows
// none, as it looked when it was put away.
class PeeledStickers : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<PeeledStickers>&) {}
    void Start() override;
};

// Marks the target area of the suitcase puzzle.
class SuitcaseMinigameArea : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<SuitcaseMinigameArea>&) {}
};

}  // namespace game
