#pragma once
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/presentation/PlayerControls.h"

namespace game {

// The pad pointer: with a pad connected, the pointer is parked in the middle of the screen once, the left
// stick moves it and the south button presses and releases it where it is, so the desk's dragging and
// every button work with a pad. The mouse keeps working beside it.
class GamepadController : public engine::Behaviour {
  public:
    static GamepadController* instance;
    engine::Ref<engine::GameObject> Control;  // the pointer system; told "PrimaryMouseClicked"
    bool isLocked = false;                    // the pointer was parked for the pad
    std::unique_ptr<PlayerControls> playerInputs;
    static constexpr float kSpeed = 1100;  // screen pixels a second at full tilt
    static constexpr float kDeadZone = 0.2f;

    static void Describe(engine::Fields<GamepadController>& f);
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnControllerClick();
    void OnNavigationButton(const std::string&) {}
    // Where the stick takes the pointer this frame: clamped to the screen.
    static engine::Vec2 Moved(engine::Vec2 from, engine::Vec2 stick, float dt, int w, int h);

  private:
    void MovePointer(engine::Vec2 to);
    void Release();
    bool pressed_ = false;
};

}  // namespace game
