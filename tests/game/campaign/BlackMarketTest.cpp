// The black market: the collected items laid out to sell, the auction slots with their prices, the
// settlement of last visit's listings and what the record keeps of them.
#include "ShopFixture.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "game/campaign/AuctionButton.h"
#include "game/campaign/ShopButton.h"
#include "game/deskday/Item.h"

using namespace game;
using namespace shop_testing;

namespace {

// Builds a day 5 record with one entry per id in each parallel array. Items lie 1.2 apart, all
// turned by 30 degrees, so the second one is at x = 1.2 and can be told from the first by its
// position.
GameData Collected(float money, std::vector<int> ids) {
    GameData g;
    g.Day = 5;
    g.Money = money;
    g.CollectedItemIds = ids;
    for (size_t i = 0; i < ids.size(); ++i) {
        g.CollectedItemPositionsX.push_back(1.2f * static_cast<float>(i));
        g.CollectedItemPositionsY.push_back(-0.25f);
        g.CollectedItemRotationsZ.push_back(30);
    }
    return g;
}

// Builds a record with something listed on slot 0 and nothing on slot 1. An id of -1 marks an
// empty slot, and the three arrays are matched by slot index. The value and the asking price are
// separate, because their comparison decides how the sale is settled.
GameData Listed(float money, int id, float value, float price) {
    GameData g;
    g.Day = 5;
    g.Money = money;
    g.AuctionItemIds = {id, -1};
    g.AuctionAmounts = {value, 0};
    g.AuctionSalePrices = {price, 0};
    return g;
}

// An item marked willDelete can still be found in the scene, so it is left out here and a sold
// item does not count as present.
std::vector<ShopItem*> Items() {
    std::vector<ShopItem*> out;
    for (ShopItem* i : engine::GameObject::FindObjectsOfType<ShopItem>())
        if (!i->willDelete) out.push_back(i);
    return out;
}

AuctionGrid* Grid(int i) {
    return engine::GameObject::Find("Market/Grid " + std::to_string(i))->GetComponent<AuctionGrid>();
}

}  // namespace

TEST_F(Shop, CollectedItemsLieInTheBagAsShopItems) {
    // The id 37 appears twice on purpose: duplicates must become separate items. The second
    // argument of Open picks the shop, and 2 is the black market.
    ShopManager* s = Open(Collected(0, {37, 80, 37}), 2);
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    const engine::GameObject* bag = h->Find("Market/Bag");
    for (const ShopItem* i : items) {
        EXPECT_EQ(i->transform().parent(), &bag->transform());
        EXPECT_FLOAT_EQ(i->transform().localPosition.z, -1);
        EXPECT_FLOAT_EQ(i->transform().localAngle, 30);
        EXPECT_EQ(i->GetComponent<Item>(), nullptr) << "no longer a desk item";
        EXPECT_EQ(i->ItemName, "Thing " + std::to_string(i->ItemId));
        // The test catalogue gives each of these items a value equal to its id, which the prices
        // in the tests below rely on.
        EXPECT_FLOAT_EQ(i->ItemValue, static_cast<float>(i->ItemId));
    }
    // Nowhere but at the black market.
    Open(Collected(0, {37, 80}), 0);
    EXPECT_TRUE(Items().empty());
    (void)s;
}

TEST_F(Shop, SellingInTheBasketPaysAFifthAndTheItemIsNoLongerCollected) {
    ShopManager* s = Open(Collected(10, {37, 80}), 2);
    ShopItem* worth37 = nullptr;
    for (ShopItem* i : Items())
        if (i->ItemId == 37) worth37 = i;
    ASSERT_NE(worth37, nullptr);
    // Flying back past the basket to where it was picked up sells nothing.
    ShopItem* other = Items()[0] == worth37 ? Items()[1] : Items()[0];
    // With lastPos set to where it already lies, the item's flight back ends at its old place, so
    // the position saved at the end is still the one from the record.
    other->lastPos = other->transform().position();
    other->turnLastPos = true;
    IntoBasket(other->gameObject());
    EXPECT_FLOAT_EQ(s->Money, 10);
    EXPECT_FALSE(other->willDelete);
    h->StepSeconds(0.5f);
    IntoBasket(worth37->gameObject());
    EXPECT_FLOAT_EQ(s->Money, 17.4f) << "37 / 5 = 7.4, kept to the cent";
    EXPECT_TRUE(WasPrinted("+$7")) << "shown without decimals";
    h->StepSeconds(1);
    ASSERT_EQ(Items().size(), 1u);
    s->ExitBtn();
    const GameData g = Stored();
    EXPECT_FLOAT_EQ(g.Money, 17.4f);
    EXPECT_EQ(g.CollectedItemIds, std::vector<int>{80}) << "a sold item does not come back";
    EXPECT_EQ(g.CollectedItemPositionsX.size(), 1u);
    // Id 80 was the second entry, at 1.2 * 1. Finding 1.2 here shows that the sold item's own
    // position was dropped, not just the last one in the array.
    EXPECT_NEAR(g.CollectedItemPositionsX[0], 1.2f, 1e-3);
    EXPECT_NEAR(g.CollectedItemRotationsZ[0], 30, 1e-3);
}

TEST_F(Shop, AnAskingPriceUpToTheValueSellsForSure) {
    struct Case {
        float value, price;
    } cases[] = {{80, 80}, {80, 20}, {37, 0}};
    // The cases cover a price equal to the value, one below it, and 0. The last brings in no money
    // but is still a sale: the count rises from 2 to 3 and the slot is emptied.
    for (const Case& c : cases) {
        GameData g = Listed(100, 80, c.value, c.price);
        g.PurchasedItemCount = 2;
        ShopManager* s = Open(g, 2);
        EXPECT_FLOAT_EQ(s->Money, 100 + c.price) << "price " << c.price;
        EXPECT_EQ(s->loadedData.PurchasedItemCount, 3);
        EXPECT_EQ(s->loadedData.AuctionItemIds[0], -1);
        EXPECT_FLOAT_EQ(Grid(0)->Amount, c.price) << "the sale price is shown";
        EXPECT_EQ(Grid(0)->Item.get(), nullptr);
        EXPECT_TRUE(Items().empty());
        EXPECT_FALSE(s->NotSelledBubble->activeSelf());
        EXPECT_NE(Grid(0)->SpriteRenderer->sprite, nullptr) << "the slot shows what was sold";
        s->ExitBtn();
        EXPECT_EQ(Stored().AuctionItemIds, (std::vector<int>{-1, -1}));
        EXPECT_EQ(Stored().PurchasedItemCount, 3);
    }
}

// A sale stays announced for the whole visit: an item laid on the sold slot and taken off again, or
// dragged across it, leaves its picture, price and stamp as they were.
TEST_F(Shop, ASoldSlotKeepsItsSaleWhenAnItemPassesOverIt) {
    // Asking 60 for a value of 80 sells without luck, so no seed is needed. The collected item 37
    // is the one that will pass over the slot.
    GameData g = Listed(100, 80, 80, 60);
    g.CollectedItemIds = {37};
    g.CollectedItemPositionsX = {0};
    g.CollectedItemPositionsY = {0};
    g.CollectedItemRotationsZ = {0};
    Open(g, 2);
    AuctionGrid* grid = Grid(0);
    auto text = [&] { return grid->Cost->GetComponent<engine::TextRenderer>()->text; };
    engine::GameObject* stamp = h->Find("Market/Grid 0/Sold Stamp");
    ASSERT_TRUE(stamp->activeSelf());
    const engine::Sprite* sold = grid->SpriteRenderer->sprite;
    const std::string price = text();
    EXPECT_EQ(price, "$60");
    // A sold listing puts no item into the scene, so the only one found is the collected 37.
    auto items = Items();
    ASSERT_EQ(items.size(), 1u);
    ShopItem* passing = items[0];
    const engine::Vec3 from = passing->transform().position();
    // Slot 0 lies around x = 200, far from the bag, so setting the position stands in for dragging
    // the item there.
    passing->transform().SetPosition({200, 0, from.z});
    h->Step(2);
    EXPECT_EQ(grid->Item.get(), passing);
    EXPECT_FALSE(stamp->activeSelf()) << "a listing lying there hides the old sale";
    passing->transform().SetPosition(from);
    h->Step(2);
    EXPECT_EQ(grid->Item.get(), nullptr);
    EXPECT_EQ(grid->SpriteRenderer->sprite, sold);
    EXPECT_FLOAT_EQ(grid->SpriteRenderer->color.a, 1);
    EXPECT_EQ(text(), price);
    EXPECT_TRUE(stamp->activeSelf());
}

// Above the value the buyer is found only when the draw from 0 to 100 is 0 or 1.
TEST_F(Shop, AnAskingPriceAboveTheValueSellsOnlyOnALuckyDraw) {
    int sales = 0, returns = 0;
    for (uint32_t seed = 1; seed <= 160; ++seed) {
        engine::Random::Seed(seed);
        // Draws once to learn what this seed gives, then seeds again so that the shop gets the
        // same number. This holds only while the settlement is the first to draw after seeding; an
        // extra draw before it would break the comparison below.
        const int draw = engine::Random::Range(0, 101);
        engine::Random::Seed(seed);
        ShopManager* s = Open(Listed(100, 37, 37, 38), 2);
        const bool sold = s->loadedData.AuctionItemIds[0] == -1;
        ASSERT_EQ(sold, draw <= 1) << "seed " << seed << " drew " << draw;
        if (sold) {
            ++sales;
            EXPECT_FLOAT_EQ(s->Money, 138);
            continue;
        }
        ++returns;
        // Unsold: back on its slot at the same price, with the bubble.
        EXPECT_FLOAT_EQ(s->Money, 100);
        ASSERT_NE(Grid(0)->Item.get(), nullptr);
        EXPECT_EQ(Grid(0)->Item->ItemId, 37);
        EXPECT_FLOAT_EQ(Grid(0)->Amount, 38);
        EXPECT_TRUE(s->NotSelledBubble->activeSelf());
        // Leaving the shop writes the record, and one unsold listing is enough to check what is
        // kept.
        if (returns == 1) {
            s->ExitBtn();
            const GameData g = Stored();
            EXPECT_EQ(g.AuctionItemIds, (std::vector<int>{37, -1}))
                << "the listing stands for the next visit";
            EXPECT_EQ(g.AuctionAmounts, (std::vector<float>{37, 0}));
            EXPECT_EQ(g.AuctionSalePrices, (std::vector<float>{38, 0}));
            EXPECT_TRUE(g.CollectedItemIds.empty()) << "a listed item is not a collected one";
        }
    }
    // Makes sure that both outcomes really came up. With 2 lucky values out of 101, 160 seeds give
    // about 3 sales, so a much shorter loop could pass without testing one.
    EXPECT_GT(sales, 0);
    EXPECT_GT(returns, 100);
}

TEST_F(Shop, ListingAnItemOnASlotAndPricingIt) {
    ShopManager* s = Open(Collected(0, {37, 80}), 2);
    auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    AuctionGrid* grid = Grid(0);
    EXPECT_FALSE(h->Find("Market/Grid 0/Less")) << "price buttons wait for an item";
    ShopItem* first = items[0];
    // Placed slightly off the centre, so that the snap to x = 200 can be seen.
    first->transform().SetPosition({200.3f, 0.2f, 4});
    h->Step(2);
    EXPECT_EQ(grid->Item.get(), first);
    EXPECT_NEAR(first->transform().position().x, 200, 1e-3) << "laid in the middle of the slot";
    EXPECT_FLOAT_EQ(first->transform().position().z, 4) << "at its own depth";
    EXPECT_FLOAT_EQ(grid->SpriteRenderer->color.a, 0);
    ASSERT_NE(h->Find("Market/Grid 0/Less"), nullptr);
    EXPECT_EQ(grid->Cost->GetComponent<engine::TextRenderer>()->text, "$0");

    // Each press takes off 10: 25, 15, 5, and then 0 instead of -5.
    grid->SetCost(25);
    auto* less = h->Find("Market/Grid 0/Less")->GetComponent<AuctionButton>();
    less->Press();
    EXPECT_FLOAT_EQ(grid->Amount, 15);
    less->Press();
    EXPECT_FLOAT_EQ(grid->Amount, 5);
    less->Press();
    EXPECT_FLOAT_EQ(grid->Amount, 0) << "never below nothing";
    EXPECT_EQ(grid->Cost->GetComponent<engine::TextRenderer>()->text, "$0");
    grid->SetCost(45);

    // A second item on the taken slot is sent back where it was picked up.
    ShopItem* second = items[1];
    // Nothing was picked up by hand here, so lastPos has to be set before the move; it is the
    // place the item is sent back to.
    second->lastPos = second->transform().position();
    second->transform().SetPosition({200, 0, 4});
    h->Step(2);
    EXPECT_EQ(grid->Item.get(), first);
    h->StepSeconds(0.5f);
    EXPECT_NEAR(second->transform().position().x, second->lastPos.x, 0.2f);

    s->ExitBtn();
    const GameData g = Stored();
    EXPECT_EQ(g.AuctionItemIds, (std::vector<int>{first->ItemId, -1}));
    // The amount saved is the item's value, while the asking price of 45 goes into its own array.
    // The next visit's settlement needs both.
    EXPECT_EQ(g.AuctionAmounts, (std::vector<float>{first->ItemValue, 0}));
    EXPECT_EQ(g.AuctionSalePrices, (std::vector<float>{45, 0}));
    EXPECT_EQ(g.CollectedItemIds, std::vector<int>{second->ItemId});

    // Taken off again, the slot forgets it.
    first->transform().SetPosition({195, 0, 4});
    h->Step(2);
    EXPECT_EQ(grid->Item.get(), nullptr);
    EXPECT_FLOAT_EQ(grid->Amount, 0);
    EXPECT_EQ(grid->Cost->GetComponent<engine::TextRenderer>()->text, "");
    EXPECT_FALSE(h->Find("Market/Grid 0/Less"));
}

TEST_F(Shop, TheMarketeersNoteOrTheInformationButton) {
    struct Case {
        int unlock2, difficulty;
        bool info;
    } cases[] = {{0, 2, false}, {0, 0, false}, {1, 2, true}, {0, 3, true}};
    // Either condition alone is enough for the information button: the unlock at difficulty 2, or
    // difficulty 3 without the unlock. The note shows exactly when the button does not.
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("BlackMarketUnlock2", c.unlock2);
        PlayerPrefs::SetInt("Difficulty", c.difficulty);
        ShopManager* s = Open(Record(5, 0), 2);
        EXPECT_EQ(s->InfoBtn->activeSelf(), c.info) << c.unlock2 << "/" << c.difficulty;
        EXPECT_EQ(s->MarketerNote->activeSelf(), !c.info) << c.unlock2 << "/" << c.difficulty;
    }
    // Neither outside the black market.
    ShopManager* s = Open(Record(5, 0), 1);
    EXPECT_FALSE(s->InfoBtn->activeSelf());
    EXPECT_FALSE(s->MarketerNote->activeSelf());
}

TEST_F(Shop, ButtonsOpenTheInformationAndSwitchTheView) {
    ShopManager* s = Open(Record(5, 0), 2);
    s->InfoBtn->GetComponent<ShopButton>()->Press();
    EXPECT_TRUE(s->InfoPanel->activeSelf());
    s->CloseInfoPanel();
    EXPECT_FALSE(s->InfoPanel->activeSelf());
    // The camera's depth is read first because switching the view must change only x, between 0
    // and 200.
    const float z = engine::Camera::main()->transform().position().z;
    s->ChangeBtn();
    EXPECT_EQ(engine::Camera::main()->transform().position(), (engine::Vec3{200, 0, z}));
    s->ChangeBtn();
    EXPECT_EQ(engine::Camera::main()->transform().position(), (engine::Vec3{0, 0, z}));
    EXPECT_EQ(s->shopIndex, 0);
}

TEST_F(Shop, ABadAuctionRecordIsReadOnlyAsFarAsItGoes) {
    GameData g = Listed(100, 37, 37, 30);
    // Slot 0 has all three values, and its price of 30 is below 37, so it sells for sure and
    // brings 100 + 30. The other ids have no amount or price and must add nothing.
    g.AuctionItemIds = {37, 80, 37};  // one more slot than the scene has, and no price for the second
    g.AuctionAmounts = {37};
    g.AuctionSalePrices = {30};
    ShopManager* s = Open(g, 2);
    EXPECT_FLOAT_EQ(s->Money, 130) << "only the complete entry is settled";
    g = Listed(100, 999, 37, 30);  // an item the catalogue does not know still sells
    s = Open(g, 2);
    EXPECT_FLOAT_EQ(s->Money, 130);
    engine::Random::Seed(1);  // draws 2 or more: not sold
    // Stops the test here if seed 1 ever gives a lucky number, since the unsold case below would
    // then no longer be tested. Seeding again hands the same draw to the shop.
    ASSERT_GE(engine::Random::Range(0, 101), 2);
    engine::Random::Seed(1);
    // A price of 300 is above the value of 37, so this time the draw decides.
    s = Open(Listed(100, 999, 37, 300), 2);
    EXPECT_FLOAT_EQ(s->Money, 100);
    s->ExitBtn();
    EXPECT_EQ(Stored().AuctionItemIds, (std::vector<int>{999, -1}))
        << "an unknown unsold item keeps its listing";
    EXPECT_EQ(Stored().AuctionSalePrices, (std::vector<float>{300, 0}));
}

TEST_F(Shop, TheNotSoldBubbleGoesAFewSecondsAfterTheAuctionRoomIsSeen) {
    ShopManager* s = nullptr;
    // Looks for a seed whose draw leaves the item unsold. Opening the shop settles the listing at
    // once, so s is already the shop wanted when the loop breaks.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        s = Open(Listed(100, 37, 37, 38), 2);
        if (s->loadedData.AuctionItemIds[0] != -1) break;
    }
    ASSERT_NE(s->loadedData.AuctionItemIds[0], -1) << "no seed left the listing unsold";
    // Not seen yet: it waits for the player.
    h->StepSeconds(ShopManager::kNotSoldSeconds + 2);
    EXPECT_TRUE(s->NotSelledBubble->activeSelf());
    s->ChangeBtn();
    // Time counts from this first look at the auction room. One second short of the limit the
    // bubble still stands; the 1.5 seconds further down bring the total to half a second past it.
    // Had the second look restarted the wait, only those 1.5 seconds would count.
    h->StepSeconds(ShopManager::kNotSoldSeconds - 1);
    EXPECT_TRUE(s->NotSelledBubble->activeSelf()) << "long enough to be read";
    s->ChangeBtn();
    s->ChangeBtn();  // looking away and back does not restart the wait
    h->StepSeconds(1.5f);
    EXPECT_FALSE(s->NotSelledBubble->activeSelf());
    EXPECT_EQ(Grid(0)->Item->ItemId, 37) << "the unsold item itself stays on its slot";
}
