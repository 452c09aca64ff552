/*
 * Builds the action set from its JSON description and looks up each map and action by name once,
 * up front. A missing name throws during construction, so a finished object has no null action and
 * callers can use its members unchecked. Create is the entry for users who can do without input:
 * it turns that exception into a log line and a null pointer. Control schemes are the exception to
 * the early lookup, being searched for on first use.
 */
#include "game/presentation/PlayerControls.h"

#include "engine/Assets.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace game {

namespace {
// Turns a failed lookup into an exception naming both map and action, so the log shows which entry
// the JSON lacks.
engine::InputAction* Need(engine::InputActionMap* map, const char* name) {
    engine::InputAction* a = map->FindAction(name);
    if (!a)
        throw engine::InputActionError(std::string("PlayerControls: map ") + map->name() + " has no action " +
                                       name);
    return a;
}
}  // namespace

// The static is filled on the first call and shared by all sets. A failed read is kept too, as an
// empty text, so later calls do not try the file again.
const std::string& PlayerControls::Description() {
    static const std::string text = [] {
        return engine::ReadFile(engine::Assets::Path("input/PlayerControls.json")).value_or("");
    }();
    return text;
}

std::unique_ptr<PlayerControls> PlayerControls::Create() {
    try {
        return std::make_unique<PlayerControls>();
    } catch (const engine::InputActionError& e) {
        // Only description faults are caught here; any other exception still reaches the caller.
        engine::Log::Error(e.what());
        return nullptr;
    }
}

// The map and action pointers are borrowed from asset_, so they must not be used after this object
// is gone. If a lookup throws, asset_ is already built and is released with the rest.
PlayerControls::PlayerControls()
    : asset_(engine::InputActionAsset::FromJson(Description(), "input/PlayerControls.json")) {
    auto map = [this](const char* name) {
        engine::InputActionMap* m = asset_->FindActionMap(name);
        if (!m) throw engine::InputActionError(std::string("PlayerControls: no map ") + name);
        return m;
    };
    auto* p = Player.map = map("Player");
    Player.Move = Need(p, "Move");
    Player.Look = Need(p, "Look");
    Player.Fire = Need(p, "Fire");
    Player.Rotate = Need(p, "Rotate");
    Player.Demolish = Need(p, "Demolish");
    // Names must match the JSON exactly; this one has a space that the member's name lacks.
    Player.ReverseRotate = Need(p, "Reverse Rotate");
    auto* u = UI.map = map("UI");
    UI.Navigate = Need(u, "Navigate");
    UI.Submit = Need(u, "Submit");
    UI.Cancel = Need(u, "Cancel");
    UI.Point = Need(u, "Point");
    UI.Click = Need(u, "Click");
    UI.ScrollWheel = Need(u, "ScrollWheel");
    UI.MiddleClick = Need(u, "MiddleClick");
    UI.RightClick = Need(u, "RightClick");
    UI.TrackedDevicePosition = Need(u, "TrackedDevicePosition");
    UI.TrackedDeviceOrientation = Need(u, "TrackedDeviceOrientation");
    UI.Start = Need(u, "Start");
    UI.ShowConnections = Need(u, "ShowConnections");
    UI.MainPanel = Need(u, "MainPanel");
    UI.BuildingPanel = Need(u, "BuildingPanel");
    UI.TunnelPanel = Need(u, "TunnelPanel");
    UI.Test = Need(u, "Test");
    UI.SpeedUp = Need(u, "SpeedUp");
    UI.SpeedDown = Need(u, "SpeedDown");
    UI.SpeedZero = Need(u, "SpeedZero");
    UI.TabLeft = Need(u, "TabLeft");
    UI.TabRight = Need(u, "TabRight");
    UI.Scroll = Need(u, "Scroll");
    UI.DemolishMode = Need(u, "DemolishMode");
    UI.ResearchPanel = Need(u, "ResearchPanel");
    UI.SpaceshipPanel = Need(u, "SpaceshipPanel");
    UI.HideUI = Need(u, "HideUI");
    auto* g = Gamepad.map = map("Gamepad");
    Gamepad.Click = Need(g, "Click");
    Gamepad.NavigationLeft = Need(g, "NavigationLeft");
    Gamepad.NavigationRight = Need(g, "NavigationRight");
}

PlayerControls::~PlayerControls() = default;

// index refers to the caller's cached member, where -1 means not found yet. A successful search is
// stored for later calls; a failed one leaves it negative, so the next call searches and throws
// again.
const engine::InputControlScheme& PlayerControls::Scheme(int& index, const char* name) {
    if (index < 0) index = asset_->FindControlSchemeIndex(name);
    if (index < 0) throw engine::InputActionError(std::string("PlayerControls: no control scheme ") + name);
    return asset_->controlSchemes()[index];
}

}  // namespace game
