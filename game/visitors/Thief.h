#pragma once
// The thief: walks up to the till and, at his animation's StealMoney moment, takes a share of the
// balance (at most 100) unless the cash register is guarded. The pepper spray drains his health bar;
// at zero he runs off at once. In the tutorial he stands frozen before the till until sprayed away.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class TextRenderer;
}  // namespace engine

namespace game {

class Thief : public engine::Behaviour {
  public:
    float StealingMoneyPercent = 10;                // share of the balance taken, in percent
    float SprayDamage = 0.5f;                       // health lost per second while sprayed
    float HandDamage = 0;                           // kept on the template; unused
    bool IsSpray = false;                           // set by the spray nozzle while it touches him
    engine::Ref<engine::Image> Slider;              // health bar fill
    engine::Ref<engine::GameObject> MessageBox;     // speech bubble
    engine::Ref<engine::TextRenderer> MessageText;  // the bubble's text
    std::vector<int32_t> Dialogues;                 // dialogue lines he may open with, one per visit
    float health = 1;
    bool dieOnce = false;
    engine::Ref<engine::Animator> animator;

    // The most one theft takes.
    static constexpr int kStealCap = 100;

    static void Describe(engine::Fields<Thief>& f);
    void Start() override;
    void Update() override;

    void Arrived();
    void StealMoney();
    void Leave();
    void TutorialControl();
    void Leaved();

    // The amount a theft takes from a balance.
    int StealAmount(float money) const;

  private:
    bool leaving_ = false;
};

}  // namespace game
