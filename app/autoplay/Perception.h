#pragma once
// What the bot can see: small readers of the scene's public state, in screen pixels where it acts.
// Each reader looks at one kind of object, so a new kind of visitor or fixture adds one reader.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace game {
class Item;
class Human;
class PayMoney;
}  // namespace game

namespace app::perception {

// The centre of an active UI element on screen, or nothing when it is hidden or missing.
std::optional<engine::Vec2> UiCenter(const std::string& path);
// Active, and interactable if it is a button.
bool UiClickable(const std::string& path);
bool Active(const std::string& path);
// A world point on screen through the main camera.
engine::Vec2 ToScreen(engine::Vec3 world);
// The centre of an object's collider on screen (its position when it has none).
std::optional<engine::Vec2> ObjectOnScreen(const std::string& path);
// True when the point is inside the screen with a margin.
bool OnScreen(engine::Vec2 p, float margin = 4);

struct ItemView {
    game::Item* item = nullptr;
    int id = 0;
    engine::Vec3 position{};
    bool onBelt = false;
};

struct CustomerView {
    game::Human* human = nullptr;
    int wantedId = -1;  // the item named in the request bubble; -1 when it names none on the desk
    engine::Vec3 position{};
    float patience = 1;  // 1 full .. 0 leaving
    std::optional<engine::Vec3> numberButton;  // "leave a number", while it shows
};

struct DeskView {
    bool present = false;  // the desk scene runs
    bool gameOver = false;
    bool journalOpen = false;
    bool clockRunning = false;
    int secondsLeft = 0;
    std::vector<ItemView> items;  // loose items, belt and desk
    std::vector<CustomerView> customers;  // waiting at the counter
    struct Payment {
        const void* object = nullptr;
        engine::Vec3 position{};
    };
    std::vector<Payment> payments;  // bundles lying ready to be tapped
};
DeskView ReadDesk();

struct MapView {
    bool present = false;
    bool panelOpen = false;
    bool houseUsed = false;
    bool canSendHouseMoney = false;  // the balance covers the house money
};
MapView ReadMap();

// The menu panel showing: "Main", "Selection", "Difficulty", "Credits" or another active panel's name.
std::string MenuPanel();

}  // namespace app::perception
