#pragma once
// What the bot can see: small readers of the scene's public state, in screen pixels where it acts.
// Each reader looks at one kind of object, so a new kind of visitor or fixture adds one reader.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}  // namespace engine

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
    engine::Rect bounds{};  // its shape's box in the world
    float value = 0;        // what losing it on the belt costs
    bool onBelt = false;
};

struct CustomerView {
    game::Human* human = nullptr;
    int wantedId = -1;  // the item named in the request bubble; -1 when it names none on the desk
    engine::Vec3 position{};
    float patience = 1;                        // 1 full .. 0 leaving
    std::optional<engine::Vec3> numberButton;  // "leave a number", while it shows
};

// A visitor other than a customer: a thief, a troublemaker, the black marketeer or the homeless man.
struct VisitorView {
    enum class Kind { Thief, Trouble, Marketeer, Homeless } kind = Kind::Thief;
    engine::GameObject* object = nullptr;
    engine::Vec3 position{};  // the centre of his shape
    bool waiting = false;     // at the counter (a thief: not yet on his way out)
};

// A number note lying on the desk.
struct NoteView {
    engine::GameObject* object = nullptr;
    engine::Vec3 position{};
    std::string number;
    int itemId = -1;    // the item the customer wanted
    bool live = false;  // the number still belongs to a customer (not called yet)
    int slot = -1;      // that customer's counter slot
};

// Something on the desk that a dropped item must not land on.
struct Obstacle {
    engine::Rect rect{};
    const void* owner = nullptr;  // the item it belongs to, when it is one
};

struct DeskView {
    bool present = false;  // the desk scene runs
    bool gameOver = false;
    bool journalOpen = false;
    bool clockRunning = false;
    int secondsLeft = 0;
    std::vector<ItemView> items;          // loose items, belt and desk
    std::vector<CustomerView> customers;  // waiting at the counter
    struct Payment {
        const game::PayMoney* object = nullptr;
        engine::Vec3 position{};
    };
    std::vector<Payment> payments;  // bundles lying ready to be tapped
    std::vector<VisitorView> visitors;
    std::vector<NoteView> notes;
    std::vector<int> calling;         // per counter slot: a called customer due there, or -1
    engine::Rect area{};              // where loose things may lie: the desk inside the view
    engine::Rect belt{};              // the conveyor's band
    std::vector<Obstacle> obstacles;  // fixtures, desk objects, items and the spots where things appear
    // The pepper-spray can: where to grab it, and where its nozzle reaches now.
    std::optional<engine::Vec3> can, nozzle;
    std::optional<engine::Vec3> callSlot;  // the call machine's card slot, while it is ready
    std::vector<std::pair<std::string, engine::Vec3>> phoneKeys;  // key text and centre
};
DeskView ReadDesk();
// Whether a desk day is running, without reading the whole desk.
bool DeskPresent();
// Where a visitor or desk object is now (its shape's centre), or nothing once it is gone.
std::optional<engine::Vec3> CentreOf(engine::GameObject* o);

// The tutorial's bubble and the things its steps point at, on screen (nothing where hidden).
struct TutorialView {
    bool running = false;
    int step = 0;
    std::optional<engine::Vec2> ok, skip;
    std::optional<engine::Vec2> journal, bag;
    bool marketeer = false;  // the black marketeer has come
};
TutorialView ReadTutorial();

struct MapView {
    bool present = false;
    bool panelOpen = false;
    bool houseUsed = false;
    bool canSendHouseMoney = false;  // the balance covers the house money
};
MapView ReadMap();
// Whether the town map is showing, without reading it.
bool MapPresent();

// The menu panel showing: "Main", "Selection", "Difficulty", "Credits" or another active panel's name.
std::string MenuPanel();

}  // namespace app::perception
