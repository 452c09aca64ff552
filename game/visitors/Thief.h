#pragma once
// The thief: walks up to the till and, at his animation's StealMoney moment, takes a share of the
// balance (at most 100) unless the cash register is guarded. The pepper spray drains his health bar;
// at zero he runs off at once. In the tutorial he stands frozen before the till until sprayed away.
#include <cstdint>
#include <type_traits>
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

// The tutorial's side of a thief's visit. The tutorial's controller implements it and registers
// with Thief::SetTutorial; when a thief has gone in tutorial mode he sets the flag, then runs the
// step check.
class ThiefTutorial {
  public:
    virtual ~ThiefTutorial() = default;
    virtual void SetThiefSprayyed() = 0;
    virtual void StepControl() = 0;
};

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

    // The tutorial told of thieves leaving; held weakly, so a controller that has gone with its
    // scene is never called. Null unregisters.
    template <class T>
    requires std::is_base_of_v<engine::Behaviour, T> && std::is_base_of_v<ThiefTutorial, T>
    static void SetTutorial(T* controller) {
        tutorialOwner_ = controller;
        tutorial_ = controller;
    }
    static ThiefTutorial* Tutorial() { return tutorialOwner_ ? tutorial_ : nullptr; }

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
    static inline engine::Ref<engine::Behaviour> tutorialOwner_;
    static inline ThiefTutorial* tutorial_ = nullptr;
};

}  // namespace game
