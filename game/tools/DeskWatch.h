#pragma once
// A puzzle does not stop the desk: the clock runs on, waves still come and customers still wait.
// This strip on the puzzle panel says so while a puzzle is open: the day's time ticking, the items
// waiting on the belt (red, with a horn, when the next wave will throw them away and charge them),
// and the patience of the customer who will leave first (red when it runs low).
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioSource;
class SpriteRenderer;
class TextRenderer;
}  // namespace engine

namespace game {

class DeskWatch : public engine::Behaviour {
  public:
    engine::Ref<engine::TextRenderer> ClockText;
    engine::Ref<engine::TextRenderer> BeltText;
    engine::Ref<engine::SpriteRenderer> BeltIcon;
    engine::Ref<engine::GameObject> Patience;  // shown while a customer waits
    engine::Ref<engine::SpriteRenderer> PatienceFill;
    engine::Ref<engine::SpriteRenderer> PatienceIcon;
    engine::Ref<engine::AudioSource> Alert;  // sounds once as the belt warning comes on
    float WaveWarning = 5;                   // clock seconds before a wave that items on the belt show red
    float LowPatience = 0.3f;                // patience (of 1) below which the customer shows red

    static void Describe(engine::Fields<DeskWatch>& f);
    void OnEnable() override;
    void LateUpdate() override;  // after the customers' patience routines of the frame

    // What the strip shows, worked out from the desk as it stands.
    struct State {
        int secondsLeft = 0;
        int onBelt = 0;
        bool beltWarning = false;  // items on the belt and a wave due within WaveWarning seconds
        float patience = -1;       // lowest patience of a waiting customer, -1 when none waits
    };
    State Read() const;
    bool BeltWarning() const { return beltWarned_; }

  private:
    bool beltWarned_ = false;
    float patienceWidth_ = 0;  // the fill's authored width (full patience)
    float fillX_ = 0;          // and its authored place
};

}  // namespace game
