/*
 * Builds a complete desk scene from JSON and hands the test a running manager. SetUp loads the
 * shipped content and makes a fresh harness; the test then fills a Desk and calls Load, which
 * writes the templates, merges the patches, loads the scene and steps past its start. Customer,
 * PutOnDesk, Loose and Tick work through the global instances and templates that Load creates, so
 * Load has to come first. After that, clock seconds advance through Tick, and the results are read
 * from BundleProbe::amounts, CountNamed and Texts.
 */
#pragma once
// A small desk for customer tests: a game manager on a new campaign (day from the calendar), a
// stopped clock whose seconds the test sets, counter slots, item templates 0..N, a money-bundle
// probe, floating texts and the customer template. Difficulty and manager fields come from JSON
// patches, so each test states only what it depends on.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/Calendar.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/PrintedText.h"
#include "game/deskday/Timer.h"
#include "game/persistence/StatisticManager.h"
#include "game/visitors/Human.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

namespace visitors_test {

using Json = nlohmann::json;

// Stands in for the money bundle: remembers the amounts it was given.
class BundleProbe : public engine::Behaviour {
  public:
    // Static because the probe is created from a template by the running game, so a test holds no
    // pointer to it. The list outlives the scene, so SetUp and Load both clear it.
    static inline std::vector<int> amounts;
    void ShowMoney(int a) { amounts.push_back(a); }
    static void Describe(engine::Fields<BundleProbe>& f) { f.Method("ShowMoney", &BundleProbe::ShowMoney); }
};

struct Desk {
    // Merge-patch rules apply: a null value removes the key, and an array replaces the old one
    // whole. {"NewHumanTimes": [2]} leaves one entry, not four.
    Json difficulty = Json::object();  // merged into difficulty record 2
    // Nested objects such as HumanGenerator merge key by key, but a patched DifficultyGenerators
    // replaces the whole array, including the record built from the difficulty patch.
    Json manager = Json::object();     // merged into the GameManager component
    int day = 1;
    int items = 4;                  // item templates "Item0".. with ItemId i, value 10 * (i + 1)
    bool animatedCustomer = false;  // the customer template walks (arrival/leaving clips)
    bool banknote = false;          // a money display that ends the game below zero
};

class VisitorTest : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        // The static makes the content load once per process. Its result is kept, so after a
        // failed load the later tests stop at the assertion too.
        static const bool content = game::LoadShippedContent(CLAIMDESK_ASSET_DIR);
        ASSERT_TRUE(content);
        BundleProbe::amounts.clear();
        // This is static state that outlives the harness, so it is reset before and after a test;
        // otherwise one test's check would act in the next.
        game::Human::CleanCheck = nullptr;
        h = std::make_unique<testing_support::Harness>(640, 360, false, 7);
    }
    void TearDown() override {
        // The scene goes first, while the temporary data folder of the base class still exists.
        h.reset();
        game::Human::CleanCheck = nullptr;
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }

    // The returned pointer is the manager inside the loaded scene, so it is for use within the
    // test and must not be deleted or kept past TearDown.
    game::GameManager* Load(const Desk& d) {
        engine::PlayerPrefs::SetInt("Speaker", 1);
        h->WriteTemplate("Bundle", R"({"name": "Bundle", "components": [{"type": "BundleProbe"}]})");
        h->WriteTemplate(
            "Printed",
            R"({"name": "Printed", "components": [{"type": "TextRenderer"}, {"type": "PrintedText"}]})");
        h->WriteTemplate("Happy", R"({"name": "Happy", "components": [{"type": "Emoji"}]})");
        h->WriteTemplate("Angry", R"({"name": "Angry", "components": [{"type": "Emoji"}]})");
        // The template is stored as VThief while its object is named Thief. It has no components,
        // so a spawned visitor can be found but does nothing by itself.
        for (const char* v : {"Thief", "Marketeer", "Trouble", "Homeless"})
            h->WriteTemplate(std::string("V") + v, Json{{"name", v}}.dump());
        // Names are added in id order, so entry i of the Categorizer's list is the template whose
        // ItemId is i.
        Json items = Json::array();
        for (int i = 0; i < d.items; ++i) {
            const std::string name = "Item" + std::to_string(i);
            // In a brace list, pairs that all start with a string become a JSON object and other
            // lists become an array. The extra braces round the Item component are what make
            // "components" an array.
            h->WriteTemplate(name, Json{{"name", name},
                                        {"components",
                                         {{{"type", "Item"},
                                           {"ItemId", i},
                                           {"ItemName", "Thing " + std::to_string(i)},
                                           {"ItemValue", 10.0 * (i + 1)}}}}}
                                       .dump());
            items.push_back(name);
        }
        // Strings such as "Patience/Bar/Fill" name children declared further down in this
        // template, so renaming a child means changing the Human fields too.
        Json customer = Json::parse(R"({"name": "Customer", "components": [
          {"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 3]},
          {"type": "Human", "Canvas": "Patience", "MessageBox": "Bubble", "BoxButton": "Number",
           "HappyEmo": "Happy", "AngryEmo": "Angry", "MessageText2": "Bubble/Text", "Slider": "Patience/Bar/Fill"},
          {"type": "Configurator", "Type": "HumanMessage"}, {"type": "AudioSource"}],
         "children": [
          {"name": "Bubble", "active": false, "components": [{"type": "SpriteRenderer"}],
           "children": [{"name": "Text", "components": [{"type": "TextRenderer"}]}]},
          {"name": "Patience", "children": [{"name": "Bar", "children": [
             {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]}]}]},
          {"name": "Number"}]})");
        if (d.animatedCustomer)
            customer["components"].push_back(Json::parse(R"({"type": "Animator", "defaultState": "Arriving",
              "states": [{"name": "Arriving", "clip": "visitors/human_arrive", "loop": "Once"},
                         {"name": "Idle", "clip": "visitors/human_idle"},
                         {"name": "Leaving", "clip": "visitors/human_leave", "loop": "Once"}],
              "transitions": [{"from": "Arriving", "to": "Idle", "exitTime": true}]})"));
        h->WriteTemplate("TestHuman", customer.dump());

        // The order fixes the indexes: female_00 to female_17 take 0 to 17, male_00 to male_07
        // take 18 to 25, and the three special faces take 26 to 28.
        Json faces = Json::array();
        for (int i = 0; i < 18; ++i)
            faces.push_back("people/female_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        for (int i = 0; i < 8; ++i) faces.push_back("people/male_0" + std::to_string(i));
        for (const char* f : {"people/homeless_man", "people/security_guard", "people/black_market_customer"})
            faces.push_back(f);

        // Becomes the third entry of DifficultyGenerators below, so its index equals its id of 2.
        // The patch must be merged before gm copies the record.
        Json difficulty = {{"id", 2},           {"NewDayTime", 1000},  {"NewHumanTimes", {1, 1, 1, 1}},
                           {"StandbyTime", 40}, {"TrueItemMoney", 20}, {"TableItemSelectChance", 50}};
        difficulty.merge_patch(d.difficulty);
        Json gm = {{"type", "GameManager"},
                   {"PayMoneyObject", "Bundle"},
                   {"MoneyPos", "Money Pos"},
                   {"GameOverScreen", "Over"},
                   {"HumanPoints", {"Slots/S0", "Slots/S1", "Slots/S2", "Slots/S3"}},
                   {"Categorizer", {{"Items", items}}},
                   {"HumanGenerator",
                    {{"Messages", {200, 201, 202}},
                     {"Sprites", faces},
                     {"MaleSounds", Json::array()},
                     {"FemaleSound", Json::array()},
                     {"HumanPrefab", "TestHuman"}}},
                   {"ThiefPrefab", "VThief"},
                   {"BlackMarketeerPrefab", "VMarketeer"},
                   {"TroublePrefab", "VTrouble"},
                   {"HomelessPrefab", "VHomeless"},
                   {"DifficultyGenerators", {{{"id", 0}}, {{"id", 1}}, difficulty, {{"id", 3}}}}};
        gm.merge_patch(d.manager);
        // The object names here are the ones gm refers to, for example "Money Pos", "Over" and
        // "Slots/S0", so both sides have to change together.
        Json scene = {
            {"name", "Desk"},
            {"objects",
             {{{"name", "Camera"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}},
              {{"name", "Stats"},
               {"components",
                {{{"type", "StatisticManager"}}, {{"type", "PrintManager"}, {"PrintedText", "Printed"}}}}},
              {{"name", "Calendar"}, {"components", {{{"type", "Calendar"}}}}},
              {{"name", "Clock"}, {"components", {{{"type", "Timer"}}}}},
              {{"name", "Money Pos"}, {"position", {4, -2, 0}}},
              {{"name", "Over"}, {"active", false}},
              {{"name", "Slots"},
               {"children",
                {{{"name", "S0"}, {"position", {-6, 2, 9}}},
                 {{"name", "S1"}, {"position", {-2, 2, 9}}},
                 {{"name", "S2"}, {"position", {2, 2, 9}}},
                 {{"name", "S3"}, {"position", {6, 2, 9}}}}}},
              {{"name", "Manager"}, {"components", {gm}}}}}};
        if (d.banknote)
            scene["objects"].push_back({{"name", "Display"}, {"components", {{{"type", "Banknote"}}}}});
        h->LoadScene(scene.dump());
        h->StepSeconds(0.6f);  // past the day's start (its starting money is not what tests look at)
        BundleProbe::amounts.clear();
        game::GameManager* m = game::GameManager::Instance;
        // The test drives the seconds itself; the desk's own clock stays still.
        game::Timer::Instance->Active = false;
        // Set after the scene has started, so code that ran during loading and the first 0.6 s did
        // not see this day.
        game::Calendar::Instance->Day = d.day;
        return m;
    }

    // A desk item of template i lying on the desk.
    game::Item* PutOnDesk(int i, engine::Vec3 at = {0, -3, 0}) {
        // The index must be below Desk::items, because the template that is found is used at once
        // without a check.
        engine::GameObject* go = engine::Prefab::Find("Item" + std::to_string(i))->Instantiate(at);
        auto* item = go->GetComponent<game::Item>();
        game::GameManager::Instance->ItemsOnTable.push_back(item);
        return item;
    }
    // A loose item of template i (not on the desk list), as handed from the conveyor.
    game::Item* Loose(int i) {
        return engine::Prefab::Find("Item" + std::to_string(i))
            ->Instantiate({0, -3, 0})
            ->GetComponent<game::Item>();
    }

    // A new customer at slot 0 (the scheduler's own way), waiting at the counter unless told not to.
    game::Human* Customer(bool arrive = true) {
        game::GameManager* gm = game::GameManager::Instance;
        // The new customer is expected at the end of the list: with two already summoned, the size
        // must become 3 and the customer sits at index 2.
        const size_t before = gm->SummonedHumans.size();
        // Marks the slots free, even where an earlier customer still stands, so slot 0 can be
        // taken again. The list keeps at least one entry when HumanCount is 0.
        gm->IsHumans.assign(std::max(1, gm->HumanCount), false);
        // Successive customers come at seconds 1, 2, 3 and so on. Direct calls to Tick do not move
        // second_, so a test that mixes both has to watch the numbers.
        Tick(++second_);
        // EXPECT is used because ASSERT needs a function returning void. After a failure the
        // customer may be null, hence the check below.
        EXPECT_EQ(gm->SummonedHumans.size(), before + 1);
        game::Human* c = gm->SummonedHuman(static_cast<int>(before));
        if (c && arrive) c->Arrived();
        return c;
    }

    // Runs the scheduler for clock second s.
    void Tick(int s) {
        // Calls the scheduler directly, without stepping a frame, so no time passes for the rest
        // of the scene.
        game::Timer::Instance->PassingTime = s;
        game::GameManager::Instance->NewHuman();
    }
    int CountNamed(const std::string& name) const {
        // Counts direct children of the four slots; deeper objects such as a customer's
        // Bubble/Text are not seen, and a slot that cannot be found adds nothing.
        int n = 0;
        for (int i = 0; i < 4; ++i)
            if (engine::GameObject* s = h->Find("Slots/S" + std::to_string(i)))
                for (engine::GameObject* c : s->transform().children())
                    if (c->name == name) ++n;
        return n;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto* p : engine::GameObject::FindObjectsOfType<game::PrintedText>())
            out.push_back(p->GetComponent<engine::TextRenderer>()->text);
        return out;
    }

    std::unique_ptr<testing_support::Harness> h;
    // GoogleTest makes a new fixture object for each test, so this count starts again from 0.
    int second_ = 0;
};

}  // namespace visitors_test
