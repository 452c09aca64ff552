#pragma once
// The base of the abilities a bought tool carries beside its Tool: each changes one tuning value or
// switch of the game manager once per desk day, a moment after the tool is set out. The manager's
// values start from the scene every day and every tool is created anew, so abilities never pile up
// across days, while several tools on one desk add up. A shop exhibit, or a tool with Ability off,
// changes nothing.
#include "engine/Behaviour.h"

namespace engine {
class Collider2D;
}

namespace game {

class GameManager;
class Tool;

class ToolAbilityBase : public engine::Behaviour {
  public:
    void Start() override;
    // Applies the effect when the tool's Ability is on and it is on the desk.
    void Ability();

  protected:
    // Seconds after the tool starts; 0 is the next frame, negative is at once.
    virtual float Delay() const { return 1; }
    virtual void Apply(GameManager& gm) = 0;
    const Tool* tool() const;
    // A shop exhibit shows its open shape; on the desk it keeps its closed one.
    void ShowOpenInShop(engine::Collider2D* open, engine::Collider2D* close) const;
};

}  // namespace game
