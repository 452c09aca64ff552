#pragma once
// A small desk for the puzzle tests: a camera, the day counters, a game manager (tutorial flag on,
// so no clock runs) that pays through a recorded payment template, and the puzzle host with a panel,
// an area and stand-in puzzles "Puzzle0".."Puzzle5". Item templates carry one trigger each.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/persistence/StatisticManager.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"
#include "game/visitors/PayMoney.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

namespace minigames_testing {

// The trigger component names by puzzle number, and their indicator field names.
inline const char* const kTriggerTypes[] = {"BombMinigameTrigger",      "CleaningMinigameTrigger",
                                            "PhoneMinigameTrigger",     "WalletMinigameTrigger",
                                            "SignatureMinigameTrigger", "SuitcaseMinigameTrigger"};
inline const char* IndicatorField(int kind) {
    return kind == 0 || kind == 2 || kind == 3 ? "IndicatorObject" : "Indicator";
}

// What solving each kind pays besides its money: the scores it raises and whether the item leaves.
struct PuzzleReward {
    int kind;
    float security, blackMarket;
    bool removed;
};
inline constexpr PuzzleReward kPuzzleRewards[] = {
    {game::kBombMinigame, 1, 0, true},       {game::kCleaningMinigame, 0, 0, false},
    {game::kPhoneMinigame, 0, 0, false},     {game::kWalletMinigame, 0, 0, false},
    {game::kSignatureMinigame, 1, 0, false}, {game::kSuitcaseMinigame, 0, 1, false}};

class PuzzleDesk : public game::testing::TempDataFolder {
  protected:
    // 640 x 360 px, orthographic size 5: 36 px a unit, centre (320, 180).
    static engine::Vec2 Screen(float x, float y) { return {320 + x * 36, 180 - y * 36}; }

    void SetUp() override {
        TempDataFolder::SetUp();
        h = std::make_unique<testing_support::Harness>(640, 360, false, 11);
        h->WriteTemplate("Pay", R"({"name": "Pay", "components": [{"type": "PayMoney"}]})");
        for (int k = 0; k < 6; ++k) {
            const std::string n = std::to_string(k);
            h->WriteTemplate("Puzzle" + n,
                             R"({"name": "Puzzle)" + n + R"(", "components": [{"type": "SpriteRenderer"}]})");
            // An item carrying trigger k, with the trigger fields given in `more`.
            WriteItem(k, "");
        }
    }
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }

    // Item template "Thing<k>" with trigger kind k; `fields` adds trigger fields (leading comma).
    // `body` false: no physics (many items in one place).
    void WriteItem(int kind, const std::string& fields, const std::string& name = "", bool body = true) {
        const std::string n = name.empty() ? "Thing" + std::to_string(kind) : name;
        const std::string physics =
            body ? R"({"type": "Rigidbody2D", "gravityScale": 0, "drag": 8, "angularDrag": 8},
  {"type": "BoxCollider2D", "size": [1, 1]},)"
                 : "";
        h->WriteTemplate(n, R"({"name": ")" + n + R"(", "components": [)" + physics + R"(
  {"type": "Item", "ItemId": )" +
                                std::to_string(40 + kind) + R"(, "ItemName": "Thing"},
  {"type": ")" + kTriggerTypes[kind] +
                                R"(", ")" + IndicatorField(kind) + R"(": "Mark")" + fields + R"(}],
  "children": [{"name": "Mark", "active": false, "components": [{"type": "SpriteRenderer"}]}]})");
    }

    // The shipped puzzle templates (and their bubble) at their own names, for the rule tests.
    void UseShippedPuzzles() {
        for (const char* n : {"minigames/BombMinigame", "minigames/CleaningMinigame",
                              "minigames/PhoneMinigame", "minigames/Bubble"}) {
            std::ifstream in(std::string(CLAIMDESK_ASSET_DIR) + "/templates/" + n + ".json");
            std::stringstream text;
            text << in.rdbuf();
            ASSERT_FALSE(text.str().empty()) << n;
            h->WriteTemplate(n, text.str());
        }
        puzzles_ = R"("minigames/BombMinigame", "minigames/CleaningMinigame", "minigames/PhoneMinigame")";
    }

    // Loads the desk; without a manager the items are outside the desk (shop, menu).
    void LoadDesk(bool withManager = true, const std::string& more = "") {
        std::string scene = R"({"name": "Desk", "objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Stats", "components": [{"type": "StatisticManager"}]},
  {"name": "Money Pos", "position": [4, -2, 0]},
  {"name": "Host", "components": [{"type": "MinigameManager", "Panel": "Host/Panel", "MinigameArea": "Host/Area",
     "MinigameObjects": [)" +
                            puzzles_ + R"(]}],
   "children": [{"name": "Panel", "position": [0, 0, -4], "layer": "Minigame",
                 "components": [{"type": "BoxCollider2D", "size": [30, 20], "isTrigger": true}]},
                {"name": "Area", "position": [0, 0, -5]}]})";
        if (withManager)
            scene += R"(,
  {"name": "Manager", "components": [{"type": "GameManager", "Tutorial": true, "PayMoneyObject": "Pay",
     "MoneyPos": "Money Pos"}]})";
        scene += more + "]}";
        h->LoadScene(scene);
        h->Step();
        host = game::MinigameManager::Instance;
        gm = game::GameManager::Instance;
        stats = game::StatisticManager::Instance;
    }

    // An item of kind k at (x, y) on the desk, after its first frame.
    game::MinigameTrigger* Place(int kind, float x = 0, float y = 0, const std::string& name = "") {
        engine::GameObject* go =
            engine::GameObject::Instantiate(name.empty() ? "Thing" + std::to_string(kind) : name, {x, y, 0});
        if (gm) gm->ItemsOnTable.push_back(go->GetComponent<game::Item>());
        h->Step();
        return go->GetComponent<game::MinigameTrigger>();
    }
    // A playable item of kind k (forced open, so the creation roll does not matter).
    game::MinigameTrigger* PlacePlayable(int kind, float x = 0, float y = 0) {
        engine::GameObject* go = engine::GameObject::Instantiate("Thing" + std::to_string(kind), {x, y, 0});
        if (gm) gm->ItemsOnTable.push_back(go->GetComponent<game::Item>());
        auto* t = go->GetComponent<game::MinigameTrigger>();
        t->OpenMinigame();
        h->Step();
        return t;
    }
    static bool IndicatorShown(const game::MinigameTrigger* t) {
        const engine::GameObject* m = t->gameObject().FindChild("Mark");
        return m && m->activeSelf();
    }

    // Presses and releases a button over a world point.
    void Click(engine::Vec2 world, int button = 0) {
        h->PointerMove(Screen(world.x, world.y));
        h->Step();
        h->PointerDown(Screen(world.x, world.y), button);
        h->Step();
        h->PointerUp(Screen(world.x, world.y), button);
        h->Step();
    }

    // Payments waiting on the desk, by amount.
    static std::vector<int> Payments() {
        std::vector<int> out;
        for (auto* p : engine::GameObject::FindObjectsOfType<game::PayMoney>()) out.push_back(p->Amount);
        return out;
    }
    int PuzzleInstances() const {
        return host && host->MinigameArea ? host->MinigameArea->transform().childCount() : 0;
    }
    bool PanelShown() const { return host && host->Panel && host->Panel->activeSelf(); }

    std::unique_ptr<testing_support::Harness> h;
    std::string puzzles_ = R"("Puzzle0", "Puzzle1", "Puzzle2", "Puzzle3", "Puzzle4", "Puzzle5")";
    game::MinigameManager* host = nullptr;
    game::GameManager* gm = nullptr;
    game::StatisticManager* stats = nullptr;
};

}  // namespace minigames_testing
