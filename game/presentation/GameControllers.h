#pragma once
// Pads: detection every 5 s that switches the input hints between keyboard and Xbox pictures, and the
// pad pointer that clicks with the pad's south button.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/presentation/PlayerControls.h"

namespace game {

class GameControllers : public engine::Behaviour {
  public:
    bool connected = false;
    float ControllerCheckInterval = 5;  // the check runs every 5 s whatever this says
    static constexpr float kInterval = 5;
    static void Describe(engine::Fields<GameControllers>& f);
    void Start() override;
    engine::Routine CheckForControllers();
};

class GamepadController : public engine::Behaviour {
  public:
    static GamepadController* instance;
    engine::Ref<engine::GameObject> Control;  // the pointer system; told "PrimaryMouseClicked"
    bool isLocked = false;
    std::unique_ptr<PlayerControls> playerInputs;

    static void Describe(engine::Fields<GamepadController>& f);
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnControllerClick();
    void OnNavigationButton(const std::string&) {}
};

}  // namespace game
