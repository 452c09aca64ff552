/*
 * Ties a place's scene settings to its pointer reactions. Id picks the behaviour, Used and Lock
 * turn clicks into refusals, and the private helpers find the child objects and run one scale
 * animation at a time.
 */
#pragma once
// A clickable place on the town map: a shop, home, the debt office, or decoration.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioClip;
}

namespace game {

class MapButton : public engine::Behaviour {
  public:
    bool Used = false;
    // Set by Unlocks and not cleared by this class.
    bool Lock = false;
    int Id = 0;
    int UnlockMsg = 0;
    engine::AudioClip* ErrorSound = nullptr;
    engine::Ref<engine::GameObject> Indicator;
    // Resting scale of the first child, not of the button itself.
    engine::Vec3 startVec{1, 1, 1};

    static constexpr int kAlwaysUsed = 1, kMall = 2, kSecurity = 3, kBlackMarket = 4, kHome = 5, kDebt = 6,
                         kSwapLooks = 10;

    static void Describe(engine::Fields<MapButton>& f);
    void Start() override;
    void Unlocks();
    void BubbleOn();
    void BubbleOf();
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;
    void OnPointerDown(const engine::PointerEventData&) override;

  private:
    engine::GameObject* Look(int i) const;
    engine::GameObject* Label() const;
    engine::Transform* chld() const;
    void StopBubbles();
    engine::Routine Grow();
    engine::Routine Shrink();
    // 0 means there is no routine to stop.
    engine::RoutineId bubbleOn_ = 0, bubbleOf_ = 0;
};

}  // namespace game
