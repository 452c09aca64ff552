#pragma once
// The steal bag: click it open, drop a desk item in and it is sold on the spot for cash, unless a
// customer stands at the counter and sees it (the game ends). After a sale the bag closes and goes.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class StealBag : public engine::Behaviour {
  public:
    int stealAmount = 0;  // items taken since the last animation tick
    int state = 0;        // 1 open, 0 closed
    bool mouseOnBag = false;
    bool clicked = false;
    bool forceClose = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> audioSource;

    static constexpr int kCaughtReason = 2;

    static void Describe(engine::Fields<StealBag>& f);
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;

    void Animate();
    void Close();

  private:
    void TryTake(engine::Collider2D* other);
};

}  // namespace game
