#pragma once
// The sponge of the cleaning puzzle: dragged by the pointer, it scrubs every dirt spot it touches.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class CleaningMinigameSponge : public engine::Behaviour {
  public:
    bool mouseDrag = false;
    static void Describe(engine::Fields<CleaningMinigameSponge>& f);
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

  private:
    void SetPose(const char* animation);
    void TryScrub(engine::Collider2D* other);
};

}  // namespace game
