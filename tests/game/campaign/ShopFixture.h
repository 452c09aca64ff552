/*
 * Generates a scene and its templates as JSON text and drives them through a harness, so shop
 * tests depend on the numbers written here and not on shipped assets. SetUp writes the templates,
 * and Open then stores a record and a shop mode in the preferences, loads the scene and steps
 * once. Objects, templates and the manager's lists refer to each other by name, so a renamed
 * object or tool must be changed wherever it is mentioned. Tests act mostly through the basket and
 * read the outcome back from the live scene or from the stored record.
 */
#pragma once
// A small shop scene: three interiors with short shelves, a basket, two auction slots, a bag, and
// tool and item templates of known prices and values, opened from a given record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/campaign/AuctionGrid.h"
#include "game/campaign/ShopItem.h"
#include "game/campaign/ShopManager.h"
#include "game/content/Configurator.h"
#include "game/deskday/PrintedText.h"
#include "game/persistence/GameData.h"
#include "game/tools/Tool.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

namespace shop_testing {

using engine::PlayerPrefs;

// The Configurator starts with Id -1, meaning no numbered interface text. Printed() below relies
// on that to tell written lines from numbered ones.
inline const char* kPrinted =
    R"({"name": "Printed", "components": [{"type": "TextRenderer"}, {"type": "PrintedText"},
  {"type": "AudioSource"}, {"type": "Configurator", "Type": 7, "Id": -1}]})";

// Shelf slot with a price label (child 0) and a name label (child 1).
inline std::string Slot(int i, float x, float y) {
    // The index goes into the name alone, and the position comes from x and y. std::to_string
    // writes -4 as -4.000000, which is still a valid JSON number.
    return R"({"name": "Slot )" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(, 5], "children": [
      {"name": "Price", "components": [{"type": "TextRenderer"}]},
      {"name": "Name", "components": [{"type": "TextRenderer"}, {"type": "Configurator", "Type": 11}]}]})";
}

// Shops and ShelveObjects are parallel lists in mode order: Mall, Security, Market. The slots at y
// 2 sit above a plank centred on 1.3 and 0.2 thick, so its top is at 1.4. The auction slots are at
// x 200 and 203, away from the shelves. Grid 0 has a sold stamp and a button that takes 10 off,
// while Grid 1 has neither, which covers a slot with the optional parts left out.
inline std::string Scene() {
    return std::string(R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Services", "components": [{"type": "SaveManager"}, {"type": "PrintManager", "PrintedText": "Printed"}]},
  {"name": "Mall", "children": [{"name": "Shelf", "children": [)") +
           Slot(0, -4, 2) + "," + Slot(1, 0, 2) + "," + Slot(2, 4, 2) +
           R"(]}, {"name": "Plank", "position": [0, 1.3, 5], "components": [{"type": "BoxCollider2D", "size": [12, 0.2]}]}]},
  {"name": "Security", "active": false, "children": [{"name": "Shelf", "children": [)" +
           Slot(0, -4, 2) + "," + Slot(1, 0, 2) + "," + Slot(2, 4, 2) +
           R"(]}, {"name": "Plank", "position": [0, 1.3, 5], "components": [{"type": "BoxCollider2D", "size": [12, 0.2]}]}]},
  {"name": "Market", "active": false, "children": [{"name": "Shelf", "children": [)" +
           Slot(0, -4, 2) + "," + Slot(1, 0, 2) + R"(]},
    {"name": "Plank", "position": [0, 1.3, 5], "components": [{"type": "BoxCollider2D", "size": [12, 0.2]}]},
    {"name": "Note", "active": false}, {"name": "Info Button", "active": false, "components": [{"type": "ShopButton", "Id": 2}]},
    {"name": "Bag", "position": [-5, -3, 5]},
    {"name": "Grid 0", "position": [200, 0, 5], "components": [{"type": "BoxCollider2D", "size": [1.6, 1.6], "isTrigger": true},
       {"type": "AuctionGrid", "Cost": "Market/Grid 0/Cost", "SpriteRenderer": "Market/Grid 0/Picture",
        "Buttons": ["Market/Grid 0/Less"]}],
     "children": [{"name": "Picture", "components": [{"type": "SpriteRenderer"}]},
       {"name": "Cost", "components": [{"type": "TextRenderer"}]},
       {"name": "Sold Stamp", "active": false},
       {"name": "Less", "position": [0, -1.2, 0], "components": [{"type": "AuctionButton", "Amount": -10, "Grid": "Market/Grid 0"}]}]},
    {"name": "Grid 1", "position": [203, 0, 5], "components": [{"type": "BoxCollider2D", "size": [1.6, 1.6], "isTrigger": true},
       {"type": "AuctionGrid", "Cost": "Market/Grid 1/Cost", "SpriteRenderer": "Market/Grid 1/Picture"}],
     "children": [{"name": "Picture", "components": [{"type": "SpriteRenderer"}]},
       {"name": "Cost", "components": [{"type": "TextRenderer"}]}]},
    {"name": "Not Sold", "active": false}]},
  {"name": "Basket", "position": [0, -3, 5], "components": [{"type": "BoxCollider2D", "size": [2, 1.5], "isTrigger": true},
     {"type": "MarketBasket"}]},
  {"name": "Board", "children": [{"name": "Money", "components": [{"type": "TextRenderer"}]}]},
  {"name": "Info Panel", "active": false},
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Tooltip Display", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Text", "components": [{"type": "RectTransform", "sizeDelta": [300, 50]}, {"type": "Text"}]}]}]},
  {"name": "Manager", "components": [{"type": "ShopManager",
     "Shops": ["Mall", "Security", "Market"],
     "ShelveObjects": ["Mall/Shelf", "Security/Shelf", "Market/Shelf"],
     "AuctionGrids": ["Market/Grid 0", "Market/Grid 1"],
     "MarketerNote": "Market/Note", "InfoBtn": "Market/Info Button", "NotSelledBubble": "Market/Not Sold",
     "CollectionBag": "Market/Bag", "InfoPanel": "Info Panel", "MoneyText": "Board/Money",
     "MoneyPositions": [[-6, 4, 0], [6, 4, 0], [0, 4, 0]],
     "ItemCategorizer": {"Items": ["Thing37", "Thing80"]},
     "AvmCategorizer": {"Tools": ["Fern", "Painting", "Register", "Folding", "Clock"]},
     "SecurityCategorizer": {"Tools": ["Certificate", "Steel"]},
     "BlackMarketCategorizer": {"Tools": ["Tie", "Oak"]}}]}
]})";
}

// One row per tool template. With a null oldVersion, neither OldVersion nor WaitDay is written to
// the template, so waitDay then has no effect.
struct ToolSpec {
    const char* name;
    int id;
    int price;
    const char* oldVersion;
    int waitDay;
};
// Names must match the categorizer lists in Scene(), and the tens of an id give the shop: 8 is the
// mall, 10 security, 20 the black market. Painting is the one row with an older version, Fern, and
// a wait of 2 days. Ids 9, 19 and 29 are the desk extensions.
inline const ToolSpec kTools[] = {
    {"Fern", 0, 60, nullptr, 0},     {"Painting", 1, 180, "Fern", 2}, {"Register", 8, 250, nullptr, 0},
    {"Folding", 9, 300, nullptr, 0}, {"Clock", 6, 100, nullptr, 0},   {"Certificate", 10, 150, nullptr, 0},
    {"Steel", 19, 600, nullptr, 0},  {"Tie", 20, 300, nullptr, 0},    {"Oak", 29, 1000, nullptr, 0},
};

// Base for tests on the small shop. A test calls Open first, since SetUp prepares the templates
// and the build list but loads no scene.
class Shop : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        h = std::make_unique<testing_support::Harness>(640, 360, false, 7);
        // Templates are written during set-up because the scene that Open loads later refers to
        // them by name.
        h->WriteTemplate("Printed", kPrinted);
        for (const ToolSpec& t : kTools) {
            // Fields common to the tools are gathered here, the optional pair is appended if there
            // is an older version, and the whole is then placed inside the Tool component. Fern
            // ends up with ToolId 0, ToolValue 60 and the description "About Fern".
            std::string fields = R"("ToolId": )" + std::to_string(t.id) + R"(, "ToolValue": )" +
                                 std::to_string(t.price) + R"(, "ToolName": ")" + t.name +
                                 R"(", "ToolDescription": "About )" + t.name + "\"";
            if (t.oldVersion)
                fields += R"(, "OldVersion": ")" + std::string(t.oldVersion) + R"(", "WaitDay": )" +
                          std::to_string(t.waitDay);
            h->WriteTemplate(t.name, std::string(R"({"name": ")") + t.name + R"(", "components": [
  {"type": "Rigidbody2D", "gravityScale": 0, "drag": 6}, {"type": "BoxCollider2D", "size": [1, 1]},
  {"type": "Tool", )" + fields + "}]}");
        }
        // The number serves as id and value alike, so an expected price can be read off the name:
        // template Thing80 has ItemId 80 and ItemValue 80. Its ItemName is "Thing 80", with a
        // space.
        for (int value : {37, 80})
            h->WriteTemplate(
                "Thing" + std::to_string(value),
                R"({"name": "Thing", "components": [{"type": "SpriteRenderer", "sprite": "items/umbrella"},
  {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1, 1]},
  {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
  {"type": "Item", "ItemId": )" +
                    std::to_string(value) + R"(, "ItemName": "Thing )" + std::to_string(value) +
                    R"(", "ItemValue": )" + std::to_string(value) + "}]}");
        // Leaving the shop leads to the map, so an empty one is provided as the destination.
        h->WriteScene("Map", R"({"objects": []})");
        engine::SceneManager::SetBuildList({"MainMenu", "Game", "Shop", "Map"});
    }
    void TearDown() override {
        // The harness goes first, then the static build list and time scale are restored, and the
        // base fixture cleans up last.
        h.reset();
        engine::SceneManager::SetBuildList({});
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }

    // Both preferences must be written before the scene loads, because the shop opens from them.
    // The step lets the new scene run once before the manager is handed out.
    game::ShopManager* Open(const game::GameData& g, int mode = 0) {
        PlayerPrefs::SetString("GAMEDATA", g.ToJson());
        PlayerPrefs::SetInt("ShopMode", mode);
        h->LoadScene(Scene());
        h->Step();
        return game::ShopManager::Instance;
    }
    static game::GameData Record(int day, float money) {
        game::GameData g;
        g.Day = day;
        g.Money = money;
        return g;
    }
    // Reads the preferences and not the manager, so it shows what has really been saved. A valid
    // record must be there, since the result is dereferenced directly.
    static game::GameData Stored() { return *game::GameData::FromJson(PlayerPrefs::GetString("GAMEDATA")); }

    // The exhibits on the shelves of the shown shop.
    static std::vector<game::Tool*> Exhibits() {
        std::vector<game::Tool*> out;
        // Sold exhibits marked for deletion are skipped, even if their objects are still in the
        // scene.
        for (game::Tool* t : engine::GameObject::FindObjectsOfType<game::Tool>())
            if (t->InShop && !t->willDelete) out.push_back(t);
        return out;
    }
    // Returns null if no such tool is on the shelves, which lets a test check that a tool is not
    // offered or has been sold.
    static game::Tool* Exhibit(int id) {
        for (game::Tool* t : Exhibits())
            if (t->ToolId == id) return t;
        return nullptr;
    }
    // Puts an object into the basket and lets the physics see it.
    void IntoBasket(engine::GameObject& go) {
        // The target is the centre of the basket's trigger in Scene(), at (0, -3). The object
        // keeps its own z.
        go.transform().SetPosition({0, -3, go.transform().position().z});
        h->Step(2);
    }
    // Texts printed so far: the written ones, and the interface-text numbers of the others.
    static std::vector<std::string> Printed() {
        std::vector<std::string> out;
        for (auto* p : engine::GameObject::FindObjectsOfType<game::PrintedText>()) {
            // A line whose Configurator has an Id of 0 or more is listed as "#" and the number, so
            // Id 12 becomes "#12". The rest give their text as it stands.
            auto* c = p->GetComponent<game::Configurator>();
            if (c && c->Id >= 0)
                out.push_back("#" + std::to_string(c->Id));
            else if (auto* t = p->GetComponent<engine::TextRenderer>())
                out.push_back(t->text);
        }
        return out;
    }
    // Entries are matched whole, not in part, so a written line must be given in full and a
    // numbered one in its "#" form.
    static int TimesPrinted(const std::string& s) {
        const auto p = Printed();
        return static_cast<int>(std::count(p.begin(), p.end(), s));
    }
    static bool WasPrinted(const std::string& s) { return TimesPrinted(s) > 0; }

    std::unique_ptr<testing_support::Harness> h;
};

}  // namespace shop_testing
