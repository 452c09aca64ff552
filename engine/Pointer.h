#pragma once
// Pointer events on objects, dispatched once a frame after input is applied:
// - the target is the screen-space UI element under the pointer (it hides the world behind it), else
//   the collider nearest to the viewer (smallest z, then the renderer drawn on top, then the later
//   created) on a layer that does not ignore the pointer, unless a world-space canvas lies nearer (or
//   at the same depth); a collider that belongs to a body targets the body's object;
// - OnPointerEnter / OnPointerExit when the target changes; OnPointerDown on a press of button 0, 1
//   or 2; OnDrag every later frame while that button is held, to the object that got the press, even
//   off it; OnPointerUp to that object on release, then OnPointerClick when released over it;
// - every active, enabled behaviour on the target object gets the hook. For UI targets, enter and
//   exit also go to the parents the old and new element do not share, and a press, drag, release or
//   click nobody on the element handles goes to the nearest parent that handles it (a button's icon
//   inside a button).
#include "GameObject.h"
#include "Math.h"

namespace engine {

class Pointer {
  public:
    // The object under the pointer this frame (UI element or world object), nullptr when none.
    static GameObject* CurrentTarget();
    static bool IsOverUI();
    // The object that got the press of a held button, nullptr when the button is up.
    static GameObject* PressTarget(int button = 0);
    // The object a press at this screen point would go to now, by the rules above; nullptr when none.
    static GameObject* TargetAt(Vec2 screen);
    // Forgets hover and press without sending events (scene changes).
    static void Reset();
    // The frame's dispatch; the engine runs it from its input phase.
    static void Dispatch();
};

}  // namespace engine
