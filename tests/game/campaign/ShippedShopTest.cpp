// The shipped shop scene: each shop opens with its own tools, a purchase travels to the next desk
// day, and the black market's auction room takes the collected items. CLAIMDESK_SHOTS=1 saves
// pictures of every shop to /tmp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/campaign/AuctionGrid.h"
#include "game/campaign/ShopItem.h"
#include "game/campaign/ShopManager.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/GameManager.h"
#include "game/persistence/GameData.h"
#include "game/tools/Tool.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using engine::PlayerPrefs;

namespace {

// Runs the shop from the real asset files. Tests describe a campaign as a GameData, let Visit load
// the shop from it, and then act by pointer, by button method or by placing objects in the basket.
class ShippedShop : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        // A failed assertion here ends SetUp and GoogleTest skips the test body, but TearDown
        // still runs. Resetting the still empty harness pointer there does nothing.
        ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
        // The presence of the variable is what counts, not its value. The same flag goes to the
        // harness, and Shot returns early without it.
        shots = std::getenv("CLAIMDESK_SHOTS") != nullptr;
        h = std::make_unique<testing_support::Harness>(1280, 720, shots, 11);
        // These settings follow the harness's construction, and a test that builds another harness
        // repeats them in the same order.
        engine::SceneManager::SetSceneDir("");  // the shipped scenes and templates
        engine::SceneManager::SetTemplateDir("");
        engine::SceneManager::SetBuildList({"MainMenu", "Game", "Shop", "Map"});
    }
    void TearDown() override {
        h.reset();
        // The build list and the time scale are static, so they outlive the harness and have to be
        // put back for the tests that follow.
        engine::SceneManager::SetBuildList({});
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    // The record and the mode reach the shop through the preferences, so both must be written
    // before the load. Mode 0 is the mall, 1 security and 2 the black market. The scene is loaded
    // anew, so tests fetch managers, exhibits and the camera again after each visit.
    ShopManager* Visit(const GameData& g, int mode) {
        PlayerPrefs::SetString("GAMEDATA", g.ToJson());
        PlayerPrefs::SetInt("ShopMode", mode);
        engine::SceneManager::LoadNow("Shop");
        h->StepSeconds(1.5f);  // the curtain opens, the exhibits settle on their shelves
        return ShopManager::Instance;
    }
    void Shot(const std::string& name) {
        if (!shots) return;
        engine::RenderSystem::RenderFrame();
        EXPECT_TRUE(engine::Engine::SaveScreenshot("/tmp/shop_" + name + ".png"));
    }
    // Tools already marked for deletion are left out, so an exhibit that has been sold does not
    // count as being on offer even while its object still exists.
    static std::vector<Tool*> Exhibits() {
        std::vector<Tool*> out;
        for (Tool* t : engine::GameObject::FindObjectsOfType<Tool>())
            if (t->InShop && !t->willDelete) out.push_back(t);
        return out;
    }
    // The parsed result is dereferenced unchecked, so a readable record must already be stored
    // under GAMEDATA.
    static GameData Stored() { return *GameData::FromJson(PlayerPrefs::GetString("GAMEDATA")); }
    // Drops an object into the basket of the view the camera shows.
    void IntoBasket(engine::GameObject& go) {
        // The main shop view is centred on x 0 and the auction room on x 200, so taking x from the
        // camera makes this work in both. The object's depth is kept.
        const float x = engine::Camera::main()->transform().position().x;
        go.transform().SetPosition({x, -3.4f, go.transform().position().z});
        h->Step(2);
    }

    bool shots = false;
    std::unique_ptr<testing_support::Harness> h;
};

}  // namespace

// One record is reused for three visits, and each visit writes it to the preferences afresh, so
// nothing from the previous shop carries over in it.
TEST_F(ShippedShop, EachShopOffersItsOwnToolsRestingOnTheShelves) {
    GameData g;
    g.Day = 3;
    g.Money = 1250;
    const char* names[] = {"mall", "security", "black_market"};
    for (int mode = 0; mode < 3; ++mode) {
        ShopManager* s = Visit(g, mode);
        ASSERT_NE(s, nullptr);
        const auto tools = Exhibits();
        EXPECT_GE(tools.size(), 5u) << names[mode];
        for (const Tool* t : tools) {
            // Tool ids are grouped in tens by shop, and integer division gives the group: 9 / 10
            // is 0 for the mall, 19 / 10 is 1 for security and 29 / 10 is 2 for the black market.
            EXPECT_EQ(t->ToolId / 10, mode) << t->ToolName << " in the wrong shop";
            EXPECT_FALSE(t->ToolName.empty());
            EXPECT_GT(t->ToolValue, 0) << "priced from the tool list";
            const engine::Vec3 p = t->transform().position();
            EXPECT_GT(p.y, -2.0f) << t->ToolName << " fell off its shelf";
            // Height alone would let a tool pass while it was still on its way down, so the
            // vertical speed has to be close to zero as well.
            EXPECT_LT(std::abs(t->body()->velocity().y), 0.2f) << t->ToolName << " is still falling";
        }
        Shot(names[mode]);
    }
}

// A bought exhibit takes its price and name with it; a refused one keeps them on its shelf.
TEST_F(ShippedShop, AnEmptiedShelfSlotShowsNoPriceOrName) {
    GameData g;
    g.Day = 2;
    g.Money = 2000;
    ShopManager* s = Visit(g, 0);
    const auto tools = Exhibits();
    ASSERT_GE(tools.size(), 2u);
    // The slots are looked up before the purchase, while both exhibits still hang under them.
    // Child 0 of a slot is the price label and child 1 the name label.
    engine::Transform* slot = tools[0]->transform().parent();
    engine::Transform* other = tools[1]->transform().parent();
    engine::Camera* cam = engine::Camera::main();
    const engine::Vec2 from = cam->WorldToScreenPoint(tools[0]->transform().position());
    const engine::Vec2 to = cam->WorldToScreenPoint({0, -3.4f, 0});
    h->PointerMove(from);
    h->Step();
    h->PointerDown(from);
    h->Step();
    // The drag is cut into twelve moves with a step after each, so the exhibit travels through the
    // scene instead of jumping. At i = 3 the pointer is a quarter of the way. The loop stops once
    // the purchase registers, and the cast keeps i / 12 from being an integer division that yields
    // 0.
    for (int i = 1; i <= 12 && !s->Buyed; ++i) {
        h->PointerMove(from + (to - from) * (static_cast<float>(i) / 12));
        h->Step();
    }
    h->PointerUp(to);
    h->StepSeconds(1);
    ASSERT_TRUE(s->Buyed);
    EXPECT_FALSE(slot->GetChild(0)->activeSelf()) << "the price of a sold exhibit";
    EXPECT_FALSE(slot->GetChild(1)->activeSelf()) << "the name of a sold exhibit";
    // A second purchase is refused: that exhibit stays, labelled.
    IntoBasket(tools[1]->gameObject());
    h->StepSeconds(1);
    // The second exhibit was put into the basket after Buyed was set, so its survival and its
    // visible labels show that one visit allows one tool purchase.
    EXPECT_FALSE(tools[1]->willDelete);
    EXPECT_TRUE(other->GetChild(0)->activeSelf());
    EXPECT_TRUE(other->GetChild(1)->activeSelf());
}

// Buying at the mall, leaving for the map and starting the next day sets the tool out on the
// conveyor; a desk extension bought the next evening makes the desk bigger and sets out nothing.
TEST_F(ShippedShop, APurchaseArrivesOnTheNextDesk) {
    GameData g;
    g.Day = 2;
    g.Money = 2000;
    ShopManager* s = Visit(g, 0);
    Tool* bought = nullptr;
    // Id 9 is the folding desk, which is an extension and not an object to set out, so it is
    // passed over here. With no break, the last other exhibit found is the one taken.
    for (Tool* t : Exhibits())
        if (t->ToolId != 9) bought = t;
    ASSERT_NE(bought, nullptr);
    // The id is copied now because the tool belongs to the shop scene and is compared after the
    // desk scene has replaced it.
    const int id = bought->ToolId;
    // Carried by the pointer from its shelf into the basket, then out through the leave button.
    engine::Camera* cam = engine::Camera::main();
    const engine::Vec2 from = cam->WorldToScreenPoint(bought->transform().position());
    const engine::Vec2 to = cam->WorldToScreenPoint({0, -3.4f, 0});
    h->PointerMove(from);
    h->Step();
    h->PointerDown(from);
    h->Step();
    for (int i = 1; i <= 12 && !s->Buyed; ++i) {
        h->PointerMove(from + (to - from) * (static_cast<float>(i) / 12));
        h->Step();
    }
    h->PointerUp(to);
    h->Step();
    ASSERT_TRUE(s->Buyed);
    EXPECT_FLOAT_EQ(s->Money, 2000 - bought->ToolValue);
    // Screen y grows downwards, so 670 on a 720 pixel high screen is near the bottom edge.
    const engine::Vec2 leave{130, 670};  // the bottom-left button
    h->PointerMove(leave);
    h->Step();
    h->PointerDown(leave);
    h->Step();
    h->PointerUp(leave);
    h->Step();
    // Leaving is not immediate, so time is stepped before the scene name is checked.
    h->StepSeconds(1.3f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Map");
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 2) << "the next day starts late for the new tool";

    engine::SceneManager::LoadNow("Game");
    h->StepSeconds(1.5f);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    std::vector<Tool*> onDesk;
    // Filtering on InShop leaves the tools that are in use on the desk, and exactly one is
    // expected because the record began without any.
    for (Tool* t : engine::GameObject::FindObjectsOfType<Tool>())
        if (!t->InShop) onDesk.push_back(t);
    ASSERT_EQ(onDesk.size(), 1u);
    EXPECT_EQ(onDesk[0]->ToolId, id);
    EXPECT_NEAR(onDesk[0]->transform().position().x, gm->IncomingPoints[1]->transform().position().x, 0.3f)
        << "a mall purchase arrives at the mall's drop point";

    // The next evening: a desk extension.
    GameData next = Stored();
    // The stored record carries over what the first purchase and the desk day left in it. Money
    // alone is topped up, so the extension can be paid for.
    next.Money = 2000;
    PlayerPrefs::SetString("GAMEDATA", next.ToJson());
    s = Visit(next, 0);
    Tool* extension = nullptr;
    for (Tool* t : Exhibits())
        if (t->ToolId == 9) extension = t;
    ASSERT_NE(extension, nullptr) << "the folding desk is always on offer until bought";
    // The pointer route was covered by the first purchase, so this one is placed in the basket
    // directly and leaves through ExitBtn.
    IntoBasket(extension->gameObject());
    s->ExitBtn();
    h->StepSeconds(1.3f);
    // The capture starts before the desk scene loads, so that messages logged while the tools are
    // set out are included.
    engine::LogCapture log;
    engine::SceneManager::LoadNow("Game");
    h->StepSeconds(1.5f);
    gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_FLOAT_EQ(gm->TableMode, 1);
    // This has to be fatal, because the next line indexes element 1.
    ASSERT_GT(gm->TableObjects.size(), 1u);
    EXPECT_TRUE(gm->TableObjects[1]->activeSelf()) << "the bigger desk shows";
    int tools = 0;
    // An extension adds 100 and another tool adds 1, so a single sum checks both counts. One
    // ordinary tool gives 1, while a folding desk set out beside it would give 101.
    for (Tool* t : engine::GameObject::FindObjectsOfType<Tool>()) tools += t->ToolId == 9 ? 100 : 1;
    EXPECT_EQ(tools, 1) << "only the first purchase is an object on the desk";
    // The search is for lower-case "tool" anywhere in a line, so a message added to the desk's
    // loading with that word in it will fail this test.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("tool"), std::string::npos)
            << "no complaint about the extension: " << line.text;
}

TEST_F(ShippedShop, TheAuctionRoomTakesTheCollectedItems) {
    GameData g;
    g.Day = 6;
    g.Money = 500;
    // The four collected lists are parallel: entry 0 is item 8 at (-0.6, 0.4), turned by 10. They
    // must keep equal lengths when an item is added.
    g.CollectedItemIds = {8, 11, 26, 53};
    g.CollectedItemPositionsX = {-0.6f, 0.5f, -0.3f, 0.6f};
    g.CollectedItemPositionsY = {0.4f, 0.5f, -0.5f, -0.4f};
    g.CollectedItemRotationsZ = {10, 350, 0, 20};
    // The auction lists are parallel too. Slot 0 has item 12 with amount 120 and sale price 100,
    // slot 2 has item 30 with 60 and 400, and the slots holding -1 carry zeros.
    g.AuctionItemIds = {12, -1, 30, -1, -1, -1};
    g.AuctionAmounts = {120, 0, 60, 0, 0, 0};
    g.AuctionSalePrices = {100, 0, 400, 0, 0, 0};
    // With this set to 1 the info button shows and the marketeer's note stays hidden. The note
    // test further down sets it to 0 and expects the note to be visible.
    PlayerPrefs::SetInt("BlackMarketUnlock2", 1);
    // Seeding comes before the visit, so that random draws made while the shop loads are the same
    // on every run.
    engine::Random::Seed(4);
    ShopManager* s = Visit(g, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->InfoBtn->activeSelf());
    EXPECT_FALSE(s->MarketerNote->activeSelf());
    std::vector<ShopItem*> items = engine::GameObject::FindObjectsOfType<ShopItem>();
    EXPECT_GE(items.size(), 4u);
    for (const ShopItem* i : items) {
        EXPECT_FALSE(i->ItemName.empty()) << "named from the item list";
        EXPECT_GT(i->ItemValue, 0);
    }
    s->ChangeBtn();
    h->Step(3);
    EXPECT_FLOAT_EQ(engine::Camera::main()->transform().position().x, 200);
    Shot("auction_room");

    // Carried from the bag into the basket, an item sells for a fifth of its value.
    ShopItem* item = nullptr;
    // Direct children of the bag are the collected items. An item hanging elsewhere, such as in an
    // auction slot, is not picked for the sale.
    for (ShopItem* i : engine::GameObject::FindObjectsOfType<ShopItem>())
        if (i->transform().parent() == &s->CollectionBag->transform()) item = i;
    ASSERT_NE(item, nullptr);
    // Both numbers are read before the drag, since the sale changes the money and marks the item
    // for deletion.
    const float money = s->Money, value = item->ItemValue;
    engine::Camera* cam = engine::Camera::main();
    const engine::Vec2 from = cam->WorldToScreenPoint(item->transform().position());
    const engine::Vec2 to = cam->WorldToScreenPoint({200, -3.4f, 0});
    h->PointerMove(from);
    h->Step();
    h->PointerDown(from);
    h->Step();
    // Unlike the tool drags, this loop has no early stop, so the pointer reaches the basket on the
    // twelfth move and is released there.
    for (int i = 1; i <= 12; ++i) {
        h->PointerMove(from + (to - from) * (static_cast<float>(i) / 12));
        h->Step();
    }
    h->PointerUp(to);
    h->Step();
    // An item worth 50 would add 10 to the money.
    EXPECT_FLOAT_EQ(s->Money, money + value / 5);
    EXPECT_TRUE(item->willDelete);
    s->ChangeBtn();
    EXPECT_FLOAT_EQ(engine::Camera::main()->transform().position().x, 0);
}

// Let go over the floor, an exhibit falls out of the shop and comes back to its own shelf place.
TEST_F(ShippedShop, ADroppedExhibitFallsAndReturnsToItsPlace) {
    GameData g;
    g.Day = 1;
    g.Money = 0;
    Visit(g, 1);
    Tool* tool = Exhibits().front();
    // The slot is remembered before the drag, because the test ends by checking that the exhibit
    // hangs under this very transform again.
    const engine::Transform* slot = tool->transform().parent();
    engine::Camera* cam = engine::Camera::main();
    const engine::Vec2 from = cam->WorldToScreenPoint(tool->transform().position());
    // This point lies well to the left of the basket, which is centred on x 0, so letting go here
    // is a drop and not a purchase.
    const engine::Vec2 floor = cam->WorldToScreenPoint({-6.5f, -3.0f, 0});
    h->PointerMove(from);
    h->Step();
    h->PointerDown(from);
    h->Step();
    for (int i = 1; i <= 10; ++i) {
        h->PointerMove(from + (floor - from) * (static_cast<float>(i) / 10));
        h->Step();
    }
    // The pointer is held over the floor for twenty steps, which gives the carried exhibit time to
    // get there before it is let go.
    h->Step(20);
    h->PointerUp(floor);
    h->Step();
    EXPECT_LT(tool->transform().position().y, -2.0f);
    // Four seconds cover both the fall and the return to the shelf.
    h->StepSeconds(4);
    EXPECT_EQ(tool->transform().parent(), slot);
    const engine::Vec3 p = tool->transform().position();
    EXPECT_NEAR(p.x, slot->position().x, 0.3f) << "back on its own place";
    EXPECT_GT(p.y, slot->position().y - 1.5f) << "resting on its shelf";
    EXPECT_FALSE(tool->Buyed);
}

// The shop's catalogues follow the desk's: every desk item can be laid out at the black market, and
// each shop sells the desk's tools of that shop plus its desk extension.
// The marketeer's note must be read whole on a wide and on a narrow screen, clear of the exhibits,
// their labels and the basket.
TEST_F(ShippedShop, TheMarketeersNoteLiesInViewAndClearOfTheShelvesOnEveryScreen) {
    // Edges are in world units with y pointing up. The comparisons are strict, so boxes that
    // merely touch do not overlap: one spanning 0 to 1 and another spanning 1 to 2 are clear of
    // each other.
    struct Box {
        float l, b, r, t;
        bool Overlaps(const Box& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
    };
    // The transform's position is taken as the middle of the sprite, with half the world size to
    // each side.
    const auto boxOf = [](const engine::SpriteRenderer& sr) {
        const engine::Vec2 s = sr.WorldSize();
        const engine::Vec3 c = sr.transform().position();
        return Box{c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2};
    };
    // The first and last are 16:9 and the middle one is 4:3, which is the narrow case.
    const std::pair<int, int> screens[] = {{1280, 720}, {1024, 768}, {1600, 900}};
    for (const auto& [w, hgt] : screens) {
        // The old harness is destroyed explicitly first. Assigning the new one directly would
        // construct it while the old one was still alive.
        h.reset();
        h = std::make_unique<testing_support::Harness>(w, hgt, false, 11);
        engine::SceneManager::SetSceneDir("");
        engine::SceneManager::SetTemplateDir("");
        engine::SceneManager::SetBuildList({"MainMenu", "Game", "Shop", "Map"});
        PlayerPrefs::SetInt("BlackMarketUnlock2", 0);
        PlayerPrefs::SetInt("Difficulty", 2);
        GameData g;
        g.Day = 3;
        ShopManager* s = Visit(g, 2);
        ASSERT_TRUE(s && s->MarketerNote && s->MarketerNote->activeInHierarchy());
        const Box note = boxOf(*s->MarketerNote->GetComponent<engine::SpriteRenderer>());
        const engine::Camera* cam = engine::Camera::main();
        const engine::Rect px = cam->PixelRect();
        // Since screen y grows downwards, the bottom-left corner uses px.y + px.h. For a viewport
        // filling 1280x720, a comes from (0, 720) and b from (1280, 0).
        const engine::Vec3 a = cam->ScreenToWorldPoint({px.x, px.y + px.h}),
                           b = cam->ScreenToWorldPoint({px.x + px.w, px.y});
        EXPECT_GE(note.l, a.x) << w << "x" << hgt << ": cut off on the left";
        EXPECT_LE(note.r, b.x) << w << "x" << hgt;
        EXPECT_GE(note.b, a.y) << w << "x" << hgt;
        std::vector<const engine::SpriteRenderer*> others;
        for (const Tool* t : Exhibits())
            for (const auto* sr : t->gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
                others.push_back(sr);
        if (auto* basket = h->Find("Basket"))
            others.push_back(basket->GetComponent<engine::SpriteRenderer>());
        // GetComponent may find no renderer on the basket, so null entries are skipped.
        for (const engine::SpriteRenderer* o : others)
            if (o) {
                EXPECT_FALSE(note.Overlaps(boxOf(*o)))
                    << w << "x" << hgt << ": covers " << o->gameObject().name;
            }
        // The price tags and names under the exhibits: text boxes measured roughly by their anchor.
        for (const Tool* t : Exhibits()) {
            // The price label is child 0 of the exhibit's slot. It is given a box 1.2 wide and 0.4
            // high around its anchor.
            const engine::Vec3 tag = t->transform().parent()->GetChild(0)->transform().position();
            EXPECT_FALSE(note.Overlaps({tag.x - 0.6f, tag.y - 0.2f, tag.x + 0.6f, tag.y + 0.2f}))
                << w << "x" << hgt << ": covers the price of " << t->ToolName;
        }
    }
}

// On a narrow screen the auction room still shows the whole bag and every slot with its buttons.
TEST_F(ShippedShop, TheAuctionRoomShowsWholeOnEveryScreen) {
    // One wide and one narrow shape are enough here, and each gets its own harness with the scene
    // settings applied again.
    const std::pair<int, int> screens[] = {{1280, 720}, {1024, 768}};
    for (const auto& [w, hgt] : screens) {
        h.reset();
        h = std::make_unique<testing_support::Harness>(w, hgt, false, 11);
        engine::SceneManager::SetSceneDir("");
        engine::SceneManager::SetTemplateDir("");
        engine::SceneManager::SetBuildList({"MainMenu", "Game", "Shop", "Map"});
        GameData g;
        g.Day = 3;
        ShopManager* s = Visit(g, 2);
        ASSERT_NE(s, nullptr);
        // The camera is read right after this call without a step, so the check relies on
        // ChangeBtn moving it at once.
        s->ChangeBtn();
        const engine::Camera* cam = engine::Camera::main();
        const engine::Rect px = cam->PixelRect();
        const engine::Vec3 a = cam->ScreenToWorldPoint({px.x, px.y + px.h}),
                           b = cam->ScreenToWorldPoint({px.x + px.w, px.y});
        std::vector<const engine::SpriteRenderer*> shown;
        for (const auto* sr : s->CollectionBag->GetComponentsInChildren<engine::SpriteRenderer>(true))
            shown.push_back(sr);
        for (const auto& slot : s->AuctionGrids)
            for (const auto* sr : slot->GetComponentsInChildren<engine::SpriteRenderer>(true))
                shown.push_back(sr);
        // An empty or nearly empty list would let the loop below pass without checking much, so
        // more than six sprites must have been gathered.
        ASSERT_GT(shown.size(), 6u);
        for (const engine::SpriteRenderer* sr : shown) {
            const engine::Vec2 size = sr->WorldSize();
            const engine::Vec3 c = sr->transform().position();
            EXPECT_GE(c.x - size.x / 2, a.x)
                << w << "x" << hgt << ": " << sr->gameObject().name << " cut off";
            EXPECT_LE(c.x + size.x / 2, b.x)
                << w << "x" << hgt << ": " << sr->gameObject().name << " cut off";
        }
    }
}

// Compares the scene files as plain JSON, without the fixture or a running engine, so a difference
// is reported straight from the data.
TEST(ShippedShopCatalogues, MatchTheDesksCatalogues) {
    // Walks the object tree of a scene file and returns the component of the given type, the last
    // one if there are several. Without a match the result stays a JSON null, which the is_object
    // assertion catches.
    auto component = [](const std::string& scene, const std::string& type) {
        std::ifstream in(std::string(CLAIMDESK_SOURCE_DIR) + "/assets/scenes/" + scene + ".json");
        const nlohmann::json j = nlohmann::json::parse(in);
        nlohmann::json found;
        // A std::function is used because the walk has to call itself by name. Missing
        // "components" or "children" fall back to an empty array, which also ends the recursion at
        // the leaves.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& objs) {
            for (const auto& o : objs) {
                for (const auto& c : o.value("components", nlohmann::json::array()))
                    if (c.value("type", "") == type) found = c;
                walk(o.value("children", nlohmann::json::array()));
            }
        };
        walk(j["objects"]);
        return found;
    };
    const nlohmann::json desk = component("Game", "GameManager");
    const nlohmann::json shop = component("Shop", "ShopManager");
    ASSERT_TRUE(desk.is_object() && shop.is_object());
    EXPECT_EQ(shop["ItemCategorizer"]["Items"], desk["Categorizer"]["Items"])
        << "re-apply the shop scene patch after the desk's items change";
    const std::pair<const char*, const char*> shops[] = {
        {"AvmCategorizer", "tools/Tool09_FoldingDeskExtension"},
        {"SecurityCategorizer", "tools/Tool19_SteelDeskExtension"},
        {"BlackMarketCategorizer", "tools/Tool29_OakBanquetTable"}};
    for (const auto& [name, extension] : shops) {
        // The vectors are compared element by element, so order matters: the desk's tools of that
        // shop in the desk's order, then the extension as the last entry.
        std::vector<std::string> expected = desk[name]["Tools"].get<std::vector<std::string>>();
        expected.push_back(extension);
        EXPECT_EQ(shop[name]["Tools"].get<std::vector<std::string>>(), expected) << name;
    }
}
