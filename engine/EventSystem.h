#pragma once
// Keyboard and pad focus: the selected widget, navigation between widgets and submit.
#include "Behaviour.h"
#include "Fields.h"
#include "Selectable.h"

namespace engine {

// Keyboard and pad focus: one selected widget, moved with the arrow keys and acted on with Enter
// (read each frame when keyboardNavigation is on), or through Navigate/Submit from input actions.
class EventSystem : public Behaviour {
  public:
    Ref<GameObject> firstSelected;  // selected when this starts, if nothing is
    static void Describe(Fields<EventSystem>& f);
    void Start() override;

    static void SetSelected(GameObject* obj);
    static GameObject* currentSelected();
    static Selectable* currentSelectable();
    static void Navigate(MoveDirection dir);
    static void Submit();
    // While set, navigation stays inside this subtree (an open list).
    static void SetModalRoot(GameObject* root);
    static GameObject* modalRoot();
    static inline bool keyboardNavigation = true;
    static void ReadKeyboard();  // the engine calls this once a frame
};

}  // namespace engine
