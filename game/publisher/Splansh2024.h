#pragma once
// The start screen: starts the region lookups, and on the first start of the process shows the
// privacy panel (its child "policy") after 3 s; on later starts it hides at once.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class Splansh2024 : public engine::Behaviour {
  public:
    static bool isNoFirst;  // the splash has run in this process
    static constexpr float kPolicyDelay = 3;
    static constexpr const char* kPolicyName = "policy";

    static void Describe(engine::Fields<Splansh2024>& f);
    void Start() override;
    void ShowPolicy();
    void Close();  // the privacy panel's button: the menu is the player's

  private:
    static void StartRegionLookups();
    // The keyboard's focus, kept from the menu beneath while the splash stands.
    engine::Ref<engine::GameObject> menuFocus_;
};

}  // namespace game
