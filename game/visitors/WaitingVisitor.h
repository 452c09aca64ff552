#pragma once
// What the troublemaker, the black marketeer and the homeless man share: a speech bubble, a waiting
// bar that drains over StandbyTime, a scheduled Leave, and the walk out ("Leaving", then Leaved).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/deskday/ItemCollecter.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class TextRenderer;
}  // namespace engine

namespace game {

class WaitingVisitor : public ItemCollecter {
  public:
    float StandbyTime = 30;                         // seconds he waits at the counter
    engine::Ref<engine::Image> Slider;              // waiting bar fill
    engine::Ref<engine::GameObject> MessageBox;     // speech bubble
    engine::Ref<engine::TextRenderer> MessageText;  // the bubble's text
    std::vector<int32_t> Dialogues;                 // dialogue lines he may greet with, one per visit
    float sliderValue = 1;
    engine::Ref<engine::Animator> animator;

    static void Describe(engine::Fields<WaitingVisitor>& f);
    void Awake() override;
    void Start() override;

    // Animation event: reached the counter; the wait starts.
    virtual void Arrived();
    // Walks out (once per visit).
    virtual void Leave();
    // Animation event: gone.
    void Leaved();
    engine::Routine SetSlider(float totalWaitTime);

    // Between Arrived and Leave.
    bool IsWaiting() const { return waiting_; }

  protected:
    // The bubble's text for this visit; empty keeps the template's own.
    virtual std::string Line() const;
    // The shared part of leaving: bubble hidden, nothing more can be handed, the walk out.
    void WalkOut();
    void CancelLeave();
    void SetReceiving(bool on);
    bool waiting_ = false;
    bool left_ = false;
};

}  // namespace game
