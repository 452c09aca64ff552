#pragma once
// A scripted introduction visitor (days 2 to 4): walks in, talks through its dialogue lines one
// button press at a time, walks out, and only then starts the day's clock.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Animator;
class AudioClip;
}  // namespace engine

namespace game {

class Configurator;

class SpeakerHuman : public engine::Behaviour {
  public:
    engine::Ref<Configurator> TextBox;  // the line's text; its parent is the bubble
    std::vector<int> Dialogues;         // dialogue ids in order
    int order = 0;
    engine::AudioClip* FootstepsClip = nullptr;

    static void Describe(engine::Fields<SpeakerHuman>& f);
    void Arrived();
    void DialogueButton();
    void Leaved();
    // Animation event of the walk.
    void Footsteps();
};

}  // namespace game
