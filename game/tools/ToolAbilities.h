#pragma once
// The abilities a bought tool carries beside its Tool: each changes one tuning value or switch of the
// game manager once per desk day, a moment after the tool is set out. The manager's values start from
// the scene every day and every tool is created anew, so abilities never pile up across days, while
// several tools on one desk add up. A shop exhibit, or a tool with Ability off, changes nothing.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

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
};

// Longer customer patience (percent points of WaitMultiplier).
class ArtPiece : public ToolAbilityBase {
  public:
    float WaitMultiplier = 0;
    static void Describe(engine::Fields<ArtPiece>& f);

  protected:
    void Apply(GameManager& gm) override;
};

// Higher pay (percent points of MoneyMultiplier).
class SecurityCertificate : public ToolAbilityBase {
  public:
    float MoneyMultiplier = 0;
    static void Describe(engine::Fields<SecurityCertificate>& f);

  protected:
    void Apply(GameManager& gm) override;
};

// A quick-service bonus (money added at full patience).
class Stopwatch : public ToolAbilityBase {
  public:
    float MoneyAddition = 0;
    engine::Ref<engine::Collider2D> Open, Close;  // the exhibit's open and closed shapes in the shop
    static void Describe(engine::Fields<Stopwatch>& f);
    void Start() override;

  protected:
    void Apply(GameManager& gm) override;
};

// More tips (percent points of TipPossibility).
class TipBox : public ToolAbilityBase {
  public:
    float TipPossibility = 0;
    static void Describe(engine::Fields<TipBox>& f);

  protected:
    void Apply(GameManager& gm) override;
};

// Anger rises more slowly (percent points taken off SatisfactionMultiplier; may go below zero).
class Vantilator : public ToolAbilityBase {
  public:
    float SatisfactionMultiplier = 0;
    static void Describe(engine::Fields<Vantilator>& f);

  protected:
    void Apply(GameManager& gm) override;
};

// Seconds added to the day; in place before the clock starts.
class WallClock : public ToolAbilityBase {
  public:
    float TimeAddition = 0;
    static void Describe(engine::Fields<WallClock>& f);

  protected:
    float Delay() const override { return 0; }
    void Apply(GameManager& gm) override;
};

// The thief steals nothing.
class CashRegister : public ToolAbilityBase {
  public:
    static void Describe(engine::Fields<CashRegister>&) {}

  protected:
    void Apply(GameManager& gm) override;
};

// Days without house money no longer end the game; in place before the day-start check.
class CourtOrder : public ToolAbilityBase {
  public:
    static void Describe(engine::Fields<CourtOrder>&) {}

  protected:
    float Delay() const override { return -1; }
    void Apply(GameManager& gm) override;
};

class BlackMarketeerTie : public ToolAbilityBase {
  public:
    static void Describe(engine::Fields<BlackMarketeerTie>&) {}

  protected:
    void Apply(GameManager& gm) override;
};

class SecurityGuardBadge : public ToolAbilityBase {
  public:
    engine::Ref<engine::Collider2D> Open, Close;  // the exhibit's open and closed shapes in the shop
    static void Describe(engine::Fields<SecurityGuardBadge>& f);
    void Start() override;

  protected:
    void Apply(GameManager& gm) override;
};

}  // namespace game
