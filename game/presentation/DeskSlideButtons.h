#pragma once
// The arrows at the screen's edges on a bigger desk: one back to the counter while the camera is out
// over the extension (it blinks while someone waits at the counter), one further along the desk while
// there is more of it to the right. Pointer and touch players slide the desk with them.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class GameObject;
}

namespace game {

class DeskSlideButtons : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Back;   // button: back to the counter
    engine::Ref<engine::GameObject> More;   // button: further along the desk
    engine::Ref<engine::GameObject> Alert;  // the mark on Back while someone waits at the counter

    static void Describe(engine::Fields<DeskSlideButtons>& f);
    void Update() override;

    // Someone stands at the counter: a customer, or a visitor come in to the slots.
    static bool SomeoneAtTheCounter();

  private:
    float lookAgain_ = 0;  // the visitors are looked for a few times a second, not every frame
    bool someone_ = false;
};

}  // namespace game
