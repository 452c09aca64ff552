#pragma once
// The interface's input action set "PlayerControls" (maps Player, UI and Gamepad), built from
// input/PlayerControls.json. Each user (the desk's interface, the menu, the pad pointer) makes its own.
#include <memory>
#include <string>

#include "engine/InputActions.h"

namespace game {

class PlayerControls {
  public:
    using Action = engine::InputAction*;
    struct PlayerActions {
        engine::InputActionMap* map = nullptr;
        Action Move{}, Look{}, Fire{}, Rotate{}, Demolish{}, ReverseRotate{};
        void Enable() {
            if (map) map->Enable();
        }
        void Disable() {
            if (map) map->Disable();
        }
        bool enabled() const { return map && map->enabled(); }
    };
    struct UIActions {
        engine::InputActionMap* map = nullptr;
        Action Navigate{}, Submit{}, Cancel{}, Point{}, Click{}, ScrollWheel{}, MiddleClick{}, RightClick{},
            TrackedDevicePosition{}, TrackedDeviceOrientation{}, Start{}, ShowConnections{}, MainPanel{},
            BuildingPanel{}, TunnelPanel{}, Test{}, SpeedUp{}, SpeedDown{}, SpeedZero{}, TabLeft{},
            TabRight{}, Scroll{}, DemolishMode{}, ResearchPanel{}, SpaceshipPanel{}, HideUI{};
        void Enable() {
            if (map) map->Enable();
        }
        void Disable() {
            if (map) map->Disable();
        }
        bool enabled() const { return map && map->enabled(); }
    };
    struct GamepadActions {
        engine::InputActionMap* map = nullptr;
        Action Click{}, NavigationLeft{}, NavigationRight{};
        void Enable() {
            if (map) map->Enable();
        }
        void Disable() {
            if (map) map->Disable();
        }
        bool enabled() const { return map && map->enabled(); }
    };

    // Throws engine::InputActionError when the description is broken or lacks a map or an action.
    PlayerControls();
    // The set for a user, or nullptr with the fault in the log (the user then goes without shortcuts).
    static std::unique_ptr<PlayerControls> Create();
    ~PlayerControls();
    PlayerControls(const PlayerControls&) = delete;
    PlayerControls& operator=(const PlayerControls&) = delete;

    PlayerActions Player;
    UIActions UI;
    GamepadActions Gamepad;

    engine::InputActionAsset& asset() { return *asset_; }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    bool Contains(const engine::InputAction* a) const { return asset_->Contains(a); }
    engine::InputAction* FindAction(const std::string& name) const { return asset_->FindAction(name); }
    std::pair<engine::InputAction*, int> FindBinding(const std::string& path) const {
        return asset_->FindBinding(path);
    }
    const std::string& bindingMask() const { return asset_->bindingMask(); }
    void SetBindingMask(const std::string& g) { asset_->SetBindingMask(g); }
    const std::vector<engine::InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
    const engine::InputControlScheme& KeyboardMouseScheme() { return Scheme(kbm_, "Keyboard&Mouse"); }
    const engine::InputControlScheme& GamepadScheme() { return Scheme(pad_, "Gamepad"); }
    const engine::InputControlScheme& TouchScheme() { return Scheme(touch_, "Touch"); }
    const engine::InputControlScheme& JoystickScheme() { return Scheme(joy_, "Joystick"); }
    const engine::InputControlScheme& XRScheme() { return Scheme(xr_, "XR"); }

    // The description's text (read once).
    static const std::string& Description();

  private:
    const engine::InputControlScheme& Scheme(int& index, const char* name);
    std::unique_ptr<engine::InputActionAsset> asset_;
    int kbm_ = -1, pad_ = -1, touch_ = -1, joy_ = -1, xr_ = -1;
};

}  // namespace game
