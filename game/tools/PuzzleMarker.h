#pragma once
// The "!" over an item whose puzzle can be opened: it keeps upright above its item wherever the item
// lies, turns or is carried, and is drawn in front of everything on the desk so nothing hides it.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class PuzzleMarker : public engine::Behaviour {
  public:
    float Height = 0.88f;  // above the item's centre, world units; taken from the authored place
    float Depth = -1;      // world depth: nearer than anything lying or carried on the desk
    float Bob = 0.12f;     // rise of its gentle bobbing
    float Period = 1.2f;   // seconds of one bob

    static void Describe(engine::Fields<PuzzleMarker>& f);
    void Awake() override;
    void LateUpdate() override;
    // Puts the marker over its item now (also each frame, after the item has moved).
    void Follow();

  private:
    engine::Vec3 authoredScale_{1, 1, 1};
};

}  // namespace game
