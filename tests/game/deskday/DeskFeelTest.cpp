#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Item.h"
#include "game/deskday/Timer.h"
#include "game/persistence/GameData.h"
#include "game/visitors/Human.h"
#include "game/visitors/PayMoney.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using testing_support::Harness;

namespace {

class ShippedDesk : public game::testing::TempDataFolder {};

float Depth(const engine::GameObject& o) {
    return o.transform().position().z;
}

// What the player reads or taps must never hide behind what lies on the desk: on the shipped desk a
// customer's request bubble, the balance, the clock and a money bundle are drawn in front of the items
// lying there, and an item being carried is drawn in front of the bubble it is dropped on.
TEST_F(ShippedDesk, BubblesAndBundlesAreDrawnInFrontOfDeskItems) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    Harness h(1280, 720, false, 5);
    engine::SceneManager::SetSceneDir("");
    engine::SceneManager::SetTemplateDir("");
    engine::SceneManager::LoadNow("Game");
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);

    // The first wave lands and the first customer reaches the counter.
    Human* customer = nullptr;
    for (int s = 0; s < 40 && !customer; ++s) {
        h.StepSeconds(1);
        for (const auto& r : gm->SummonedHumans)
            if (r && r->activeInHierarchy())
                if (auto* c = r->GetComponent<Human>(); c && c->MessageBox && c->MessageBox->activeSelf())
                    customer = c;
    }
    ASSERT_NE(customer, nullptr) << "no customer reached the counter";
    ASSERT_NE(Incoming::Instance, nullptr);
    const Item* resting = nullptr;
    for (const auto& r : Incoming::Instance->Items)
        if (r && !r->transform().parent()) resting = r.get();
    for (const auto& r : gm->ItemsOnTable)
        if (r) resting = r.get();
    ASSERT_NE(resting, nullptr) << "no item has landed";
    const float item = Depth(resting->gameObject());
    const float bubble = Depth(*customer->MessageBox);
    EXPECT_LT(bubble, item) << "a resting item covers the request";
    EXPECT_LT(item - 1, bubble) << "a carried item goes under the bubble it is dropped on";

    for (const char* fixture : {"Fixtures/Money Display", "Fixtures/Clock"}) {
        const engine::GameObject* f = h.Find(fixture);
        ASSERT_NE(f, nullptr) << fixture;
        EXPECT_LT(Depth(*f), item) << "a resting item covers " << fixture;
        EXPECT_LT(item - 1, Depth(*f)) << "a carried item goes under " << fixture;
    }

    const auto bundles = engine::GameObject::FindObjectsOfType<PayMoney>();
    ASSERT_FALSE(bundles.empty()) << "the day's starting money lies on the desk";
    EXPECT_LT(Depth(bundles.front()->gameObject()), item) << "a desk item covers the money bundle";
}

// Items brought back from the saved desk lie at the same depth as those the belt brings, so they too
// stay under the customers' bubbles and the balance.
TEST_F(ShippedDesk, SavedItemsLieAtTheDepthOfBeltItems) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    Harness h(1280, 720, false, 5);
    engine::SceneManager::SetSceneDir("");
    engine::SceneManager::SetTemplateDir("");
    GameData g;
    g.Day = 3;
    g.Money = 200;
    g.ItemIds = {10};
    g.ItemVariations = {-1};
    g.MinigameSituations = {-1};
    g.ItemPositionsX = {1.5f};
    g.ItemPositionsY = {-1.5f};
    g.ItemRotationsZ = {0};
    engine::PlayerPrefs::SetString("GAMEDATA", g.ToJson());
    engine::PlayerPrefs::SetInt("LoadGame", 1);
    engine::SceneManager::LoadNow("Game");
    h.StepSeconds(1);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->ItemsOnTable.size(), 1u);
    ASSERT_FALSE(gm->IncomingPoints.empty());
    EXPECT_FLOAT_EQ(Depth(gm->ItemsOnTable[0]->gameObject()),
                    gm->IncomingPoints[0]->transform().position().z);
}

// The shipped clock counts its last seconds down on its face and rings its bell at the end (and only
// then: not when the desk loads).
TEST_F(ShippedDesk, TheClockCountsDownAndRingsAtTheEnd) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    Harness h(1280, 720, false, 5);
    engine::SceneManager::SetSceneDir("");
    engine::SceneManager::SetTemplateDir("");
    engine::SceneManager::LoadNow("Game");
    h.StepSeconds(1);  // the day has started its clock
    EXPECT_EQ(engine::Audio::LastPlayed("day_end_bell"), nullptr) << "rang as the desk loaded";
    ASSERT_NE(Timer::Instance, nullptr);
    Timer::Instance->StartTimer(2);
    engine::Audio::ClearPlayed();
    auto* face = h.Find("Fixtures/Clock/Display")->GetComponent<engine::TextRenderer>();
    h.StepSeconds(1.05f);
    EXPECT_EQ(face->text, "00:01");
    EXPECT_EQ(engine::Audio::LastPlayed("day_end_bell"), nullptr) << "not before the end";
    h.StepSeconds(1);
    EXPECT_EQ(face->text, "00:00");
    EXPECT_NE(engine::Audio::LastPlayed("day_end_bell"), nullptr);
}

}  // namespace
