#pragma once
// The tutorial's explanation bubble: follows the manager's step, moves to the step's place so it never
// covers what the step talks about, shows the step's input pictures and the title of the text shown,
// and carries the OK and "Skip tutorial" buttons.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {
class RectTransform;
class Sprite;
}  // namespace engine

namespace game {

class Configurator;
class ControlButton;

// One input picture, per device as the HUD's hints have them (none: hidden on that device).
struct TutorialHint {
    engine::Sprite* Keyboard = nullptr;
    engine::Sprite* Xbox = nullptr;
    engine::Sprite* Playstation = nullptr;
    engine::Sprite* SteamDeck = nullptr;
    static void Describe(engine::Fields<TutorialHint>& f);
};

// Where the bubble stands at a step (canvas units from the screen's centre) and what it shows.
// The bubble is a screen canvas of its own; its parts (card, texts, buttons, pictures) are laid
// out around the centre and move together.
struct TutorialBubbleStep {
    int32_t Step = 0;
    engine::Vec2 Position;
    std::vector<TutorialHint> Hints;
    static void Describe(engine::Fields<TutorialBubbleStep>& f);
};

class TutorialBubble : public engine::Behaviour {
  public:
    engine::Ref<Configurator> Title, Description;
    std::vector<engine::Ref<ControlButton>> HintSlots;  // pictures, left to right
    engine::Ref<engine::GameObject> Hints;              // the row of pictures
    engine::Vec2 DefaultPosition;                       // steps not listed
    std::vector<TutorialBubbleStep> Steps;

    static void Describe(engine::Fields<TutorialBubble>& f);
    void OnEnable() override;
    void Update() override;

    void Ok();    // the OK button: the manager decides whether the step is done
    void Skip();  // the skip button: ends the tutorial as finishing does

    // The authored entry of a step, or nullptr.
    const TutorialBubbleStep* StepEntry(int32_t step) const;
    int32_t ShownStep() const { return shownStep_; }

  private:
    void Follow();
    void TakeLayout();
    void Place(int32_t step);
    int32_t shownStep_ = -1;
    int32_t titleOf_ = -1;
    struct Part {
        engine::Ref<engine::RectTransform> rect;
        engine::Vec2 at;
    };
    std::vector<Part> parts_;  // the authored layout, before any step moved it
    bool laidOut_ = false;
};

}  // namespace game
