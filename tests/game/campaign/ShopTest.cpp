// The shop's shelves and basket: what is offered, buying one tool a visit, desk extensions, saving
// and leaving.
#include <algorithm>
#include <set>

#include "ShopFixture.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/UI.h"
#include "game/campaign/MarketBasket.h"
#include "game/persistence/NumberFormat.h"

using namespace game;
using namespace shop_testing;

namespace {
// Plays shop visits through the fixture: a game record is built, a shop is opened on it, exhibits
// are put into the basket, and the outcome is read from the ShopManager, the printed texts and the
// record stored on leaving. A bought tool is booked as one entry in each of five parallel lists
// (id, day, x, y, rotation), so these must stay equally long. Shelves can be drawn at random, so
// exhibits are looked up again after a shop is opened, and a test that needs a certain tool seeds
// the generator or reopens the shop.
std::set<int> Ids(const std::vector<Tool*>& tools) {
    std::set<int> ids;
    for (const Tool* t : tools) ids.insert(t->ToolId);
    return ids;
}
}  // namespace

TEST_F(Shop, TheShownShopPutsItsOwnToolsOnItsShelvesWithPriceAndName) {
    ShopManager* s = Open(Record(2, 500), 1);
    EXPECT_FALSE(s->Shops[0]->activeSelf());
    EXPECT_TRUE(s->Shops[1]->activeSelf());
    EXPECT_FALSE(s->Shops[2]->activeSelf());
    EXPECT_EQ(Ids(Exhibits()), (std::set<int>{10, 19}));
    Tool* cert = Exhibit(10);
    ASSERT_NE(cert, nullptr);
    // The exhibit is a child of its slot. The checks below rely on the slot's child order: 0 is
    // the price label, 1 the name label.
    engine::GameObject& slot = cert->transform().parent()->gameObject();
    EXPECT_EQ(slot.transform().parent()->gameObject().name, "Shelf");
    EXPECT_EQ(slot.transform().GetChild(0)->GetComponent<engine::TextRenderer>()->text, "$150");
    EXPECT_EQ(slot.transform().GetChild(1)->GetComponent<Configurator>()->Id, 10)
        << "the name label shows this tool";
    EXPECT_FLOAT_EQ(cert->body()->gravityScale, 1) << "an exhibit rests on its shelf under gravity";
    EXPECT_EQ(h->Find("Board")->transform().localPosition, (engine::Vec3{6, 4, 0}))
        << "the money stands where this shop has it";
    h->StepSeconds(0.3f);
    EXPECT_EQ(h->Find("Board/Money")->GetComponent<engine::TextRenderer>()->text, "500");
}

TEST_F(Shop, AnUpgradeIsOfferedOnlyOnceItsWaitAfterTheOldVersionIsOver) {
    // The painting upgrades the fern (bought on day 4) after two days: the shop's day must be past 6.
    struct Case {
        int day;
        bool offered;
    } cases[] = {{5, false}, {6, false}, {7, true}};
    for (const Case& c : cases) {
        GameData g = Record(c.day, 0);
        // All five lists get one entry. With one of them shorter the purchase would be dropped on
        // opening, and the fern would no longer count as bought.
        g.PurchasedTools = {0};
        g.PurchasedToolDays = {4};
        g.ToolPositionsX = {1};
        g.ToolPositionsY = {1};
        g.ToolRotationsZ = {0};
        Open(g, 0);
        const std::set<int> ids = Ids(Exhibits());
        // A set holds an id at most once, so count is 0 or 1 and compares directly with the flag.
        EXPECT_EQ(ids.count(1) == 1, c.offered) << "day " << c.day;
        EXPECT_EQ(ids.count(0), 0u) << "a bought tool is not offered again";
    }
}

TEST_F(Shop, MoreToolsThanSlotsFillEverySlotWithADifferentTool) {
    // Fixed seeds make each draw repeatable, and the failure text names the seed to run again.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::Random::Seed(seed);
        Open(Record(1, 0), 0);  // fern, register, folding desk and clock for three slots
        const auto tools = Exhibits();
        // The vector counts the exhibits and the set counts different ids. Both must be three, or
        // a tool stands on two shelves.
        EXPECT_EQ(tools.size(), 3u) << "seed " << seed;
        EXPECT_EQ(Ids(tools).size(), 3u) << "seed " << seed;
        std::set<const engine::Transform*> slots;
        for (const Tool* t : tools) slots.insert(t->transform().parent());
        EXPECT_EQ(slots.size(), 3u) << "one tool a slot";
    }
}

TEST_F(Shop, ExactlyThePriceBuysAndTheBuyIsBookedForTheDesk) {
    struct Case {
        int mode;
        int tool;
        // The x place expected for a fresh purchase, which differs by shop: -1000, -2000 or -3000.
        float marker;
    } cases[] = {{0, 0, -1000}, {1, 10, -2000}, {2, 20, -3000}};
    for (const Case& c : cases) {
        engine::Random::Seed(3);
        GameData g = Record(5, 0);
        // The money is set to the tool's own price, so the purchase sits on the boundary and must
        // leave 0.
        for (const ToolSpec& t : kTools)
            if (t.id == c.tool) g.Money = static_cast<float>(t.price);
        ShopManager* s = Open(g, c.mode);
        // The wanted tool may miss the draw, so the shop is reopened up to 20 times. The assertion
        // below ends the test if it never turns up.
        for (int tries = 0; !Exhibit(c.tool) && tries < 20; ++tries)
            s = Open(g, c.mode);  // drawn onto a shelf
        Tool* tool = Exhibit(c.tool);
        ASSERT_NE(tool, nullptr);
        // Read before the purchase, because the exhibit disappears once it is in the basket.
        const float price = tool->ToolValue;
        IntoBasket(tool->gameObject());
        EXPECT_TRUE(s->Buyed) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(s->Money, 0);
        EXPECT_EQ(s->PurchasedTools, std::vector<int>{c.tool});
        EXPECT_EQ(s->PurchasedToolDays, std::vector<int>{5});
        // Only x carries the shop's marker; y and the rotation are booked as 0.
        EXPECT_EQ(s->ToolPositionsX, std::vector<float>{c.marker});
        EXPECT_EQ(s->ToolPositionsY, std::vector<float>{0});
        EXPECT_EQ(s->ToolRotationsZ, std::vector<float>{0});
        EXPECT_TRUE(WasPrinted("-$" + FormatN0(price)));
        h->StepSeconds(1);
        EXPECT_EQ(Exhibit(c.tool), nullptr) << "the bought tool shrinks away into the basket";
    }
}

TEST_F(Shop, RefusalsPrintTheirTextAndPutTheToolBackOnItsShelf) {
    struct Case {
        const char* what;
        float money;
        bool buyFirst;
        int text;
    } cases[] = {{"too little money", 59, false, 15}, {"a second tool on one visit", 1000, true, 134}};
    for (const Case& c : cases) {
        ShopManager* s = Open(Record(2, c.money), 0);
        // The refused tool comes from the front of the list and the one bought first from the
        // back, so they differ as long as two exhibits are out.
        Tool* fern = Exhibits().front();
        if (c.buyFirst) {
            IntoBasket(Exhibits().back()->gameObject());
            ASSERT_TRUE(s->Buyed) << c.what;
        }
        // Taken after the optional first purchase, so the comparisons below measure the refusal
        // alone.
        const float money = s->Money;
        const int bought = static_cast<int>(s->PurchasedTools.size());
        const engine::Transform* slot = fern->transform().parent();
        IntoBasket(fern->gameObject());
        EXPECT_TRUE(WasPrinted("#" + std::to_string(c.text))) << c.what;
        EXPECT_FLOAT_EQ(s->Money, money) << c.what;
        EXPECT_EQ(static_cast<int>(s->PurchasedTools.size()), bought) << c.what;
        EXPECT_EQ(fern->transform().parent(), slot);
        // The parent alone would not show a tool left lying in the basket; a local x near 0 puts
        // it back at its slot.
        EXPECT_NEAR(fern->transform().localPosition.x, 0, 0.1f) << c.what;
        EXPECT_FALSE(fern->willDelete);
    }
}

// Carried into the basket and refused, the exhibit leaves the hand: it is not dragged back in and
// refused again frame after frame.
TEST_F(Shop, ACarriedRefusedToolStaysOnTheShelfAndIsRefusedOnce) {
    // With no money at all, whichever exhibit comes first is refused.
    ShopManager* s = Open(Record(2, 0), 0);
    h->StepSeconds(1);  // the exhibits settle
    Tool* tool = Exhibits().front();
    engine::Camera* cam = engine::Camera::main();
    // The pointer works in screen points, so the tool's and the basket's world places are
    // converted first.
    const engine::Vec2 from = cam->WorldToScreenPoint(tool->transform().position());
    const engine::Vec2 basket = cam->WorldToScreenPoint({0, -3, 0});
    h->PointerMove(from);
    // A frame with the pointer resting on the tool selects it before the button goes down.
    h->Step();
    EXPECT_EQ(s->SelectedTool.get(), &tool->gameObject());
    h->PointerDown(from);
    h->Step();
    // Ten equal moves with a frame after each carry the tool along; at i = 10 the pointer is
    // exactly on the basket.
    for (int i = 1; i <= 10; ++i) {
        h->PointerMove(from + (basket - from) * (static_cast<float>(i) / 10));
        h->Step();
    }
    // The button is still held during these 30 frames, which is when a tool that stayed in the
    // hand would be refused again.
    h->Step(30);
    EXPECT_FALSE(tool->mouseDrag);
    EXPECT_GT(tool->transform().position().y, 0) << "back up on its shelf";
    EXPECT_EQ(TimesPrinted("#15"), 1);
    h->PointerUp(basket);
    h->Step(5);
    EXPECT_EQ(TimesPrinted("#15"), 1);
}

TEST_F(Shop, DeskExtensionsRaiseTheDeskAndMarkTheirPurchase) {
    struct Case {
        int mode;
        int tool;
        float marker;
    } cases[] = {{0, 9, -10000}, {1, 19, -100000}, {2, 29, -1000000}};
    for (const Case& c : cases) {
        GameData g = Record(8, 5000);
        // Starting from 1 shows that an extension adds a step: the expected 2 would not tell this
        // from a fixed value if the desk began at 2.
        g.TableMode = 1;
        ShopManager* s = Open(g, c.mode);
        for (int tries = 0; !Exhibit(c.tool) && tries < 20; ++tries) s = Open(g, c.mode);
        Tool* ext = Exhibit(c.tool);
        ASSERT_NE(ext, nullptr);
        IntoBasket(ext->gameObject());
        EXPECT_FLOAT_EQ(s->TableMode, 2) << "tool " << c.tool;
        EXPECT_EQ(s->ToolPositionsX, std::vector<float>{c.marker});
        // Leaving writes the record, so the new desk size and the marker are both read back from
        // storage.
        s->ExitBtn();
        EXPECT_FLOAT_EQ(Stored().TableMode, 2);
        EXPECT_EQ(Stored().ToolPositionsX, std::vector<float>{c.marker});
    }
    // Any other tool leaves the desk as it is.
    ShopManager* s = Open(Record(8, 5000), 0);
    Tool* fern = Exhibit(0);
    // The fern may not have been drawn. Any exhibit but extension 9 will do, so the back one is
    // taken if the front one is that extension.
    if (!fern) fern = Exhibits().front();
    if (fern->ToolId == 9) fern = Exhibits().back();
    IntoBasket(fern->gameObject());
    EXPECT_FLOAT_EQ(s->TableMode, 0);
    // Extension markers start at -10000 and this shop's ordinary marker is -1000, so a larger
    // value means a plain purchase.
    EXPECT_GT(s->ToolPositionsX.back(), -10000);
}

TEST_F(Shop, LeavingSavesAndSetsHowTheNextDayStarts) {
    struct Case {
        bool buy;
        int before;
        // A purchase gives 2 whatever was there before. Without one, 0 becomes 1, while 1 and 2
        // stay as they are.
        int after;
    } cases[] = {{true, 0, 2}, {true, 1, 2}, {false, 0, 1}, {false, 1, 1}, {false, 2, 2}};
    for (const Case& c : cases) {
        GameData g = Record(3, 400);
        g.SecurityScore = 2.5f;
        PlayerPrefs::SetInt("LoadGame", c.before);
        ShopManager* s = Open(g, 0);
        if (c.buy) IntoBasket(Exhibits().front()->gameObject());
        s->ExitBtn();
        EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), c.after) << "bought " << c.buy << ", before " << c.before;
        const GameData stored = Stored();
        EXPECT_FLOAT_EQ(stored.Money, s->Money);
        EXPECT_FLOAT_EQ(stored.SecurityScore, 2.5f) << "the rest of the record is kept";
        EXPECT_EQ(stored.PurchasedTools.size(), c.buy ? 1u : 0u);
        EXPECT_EQ(stored.Day, 3) << "the shop never moves the campaign's day";
    }
    // The scene does not have to change at once on leaving; the last case's exit gets 1.2 seconds
    // to finish.
    h->StepSeconds(1.2f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneNumber(), 3) << "the map follows the curtain";
}

TEST_F(Shop, ARecordWithMismatchedToolListsStartsWithNoBoughtTools) {
    GameData g = Record(4, 100);
    g.PurchasedTools = {0, 8};
    g.PurchasedToolDays = {1, 2};
    g.ToolPositionsX = {1, 2};
    g.ToolPositionsY = {1};  // one place short
    g.ToolRotationsZ = {0, 0};
    engine::LogCapture log;
    ShopManager* s = Open(g, 0);
    EXPECT_TRUE(s->PurchasedTools.empty());
    // The loaded record is emptied too, not just the manager's own lists.
    EXPECT_TRUE(s->loadedData.ToolPositionsX.empty());
    EXPECT_EQ(Ids(Exhibits()).count(0), 1u) << "nothing counts as bought";
    // Leaving stores the emptied lists, so the mismatch is not carried into the next visit.
    s->ExitBtn();
    const GameData stored = Stored();
    EXPECT_TRUE(stored.PurchasedTools.empty() && stored.PurchasedToolDays.empty() &&
                stored.ToolPositionsX.empty() && stored.ToolPositionsY.empty() &&
                stored.ToolRotationsZ.empty());
}

TEST_F(Shop, TheTooltipNamesWhatIsUnderThePointer) {
    ShopManager* s = Open(Record(1, 0), 0);
    engine::GameObject* tip = s->tooltipDisplay.get();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->activeSelf());
    Tool* tool = Exhibits().front();
    // The selection is set by hand, so no pointer movement is involved. The tooltip follows it on
    // the next frame.
    s->SelectedTool = &tool->gameObject();
    h->Step();
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(tip->transform().GetChild(1)->GetComponent<engine::Text>()->text, "About " + tool->ToolName)
        << "a tool is explained by its description";
    // Child 0 is the box behind the text, and it must have some width once there is a text.
    EXPECT_GT(tip->transform().GetChild(0)->GetComponent<engine::RectTransform>()->sizeDelta.x, 0);
    s->SelectedTool = nullptr;
    h->Step();
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_EQ(tip->transform().GetChild(1)->GetComponent<engine::Text>()->text, "");
}
