#pragma once
// A sticker on the puzzle's suitcase: dragged by the pointer, counted once when it reaches the area.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace game {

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
    // Puts the sticker on the area already counted (it came off by itself); the puzzle does not
    // hear of it, it leaves the sticker out of its count.
    void PlaceOnBoard(engine::Vec3 at);

  private:
    // The sticker counts when its centre lies on the target area.
    void CheckArea();
    bool collected_ = false;
};

}  // namespace game
