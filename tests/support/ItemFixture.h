#pragma once
// A small desk for the desk-object and conveyor tests: a camera, the day counters, a game manager
// (tutorial flag on, so no clock or campaign set-up runs), a belt with its trigger area and three
// drop points, and item templates "Item0".."ItemN" made to order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Item.h"
#include "game/deskday/Timer.h"
#include "game/persistence/StatisticManager.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

namespace deskday_testing {

struct TemplateDesc {
    int rarity = 10;
    float value = 10;
    std::string category = "Personal";
    std::string itemFields;  // more Item fields, JSON, each with a leading comma
    std::string extra;       // more components, each with a leading comma
    TemplateDesc& Rarity(int r) { return rarity = r, *this; }
    TemplateDesc& Value(float v) { return value = v, *this; }
    TemplateDesc& Category(std::string c) { return category = std::move(c), *this; }
    TemplateDesc& ItemFields(std::string f) { return itemFields = std::move(f), *this; }
    TemplateDesc& Extra(std::string e) { return extra = std::move(e), *this; }
};
inline TemplateDesc ItemDesc() {
    return {};
}

class ItemDesk : public game::testing::TempDataFolder {
  protected:
    // 640 x 360 px, orthographic size 5: 36 px a unit, centre (320, 180).
    static engine::Vec2 Screen(float x, float y) { return {320 + x * 36, 180 - y * 36}; }

    void SetUp() override {
        TempDataFolder::SetUp();
        h = std::make_unique<testing_support::Harness>(640, 360, false, 7);
        savedItems_ = game::ShippedContent().Items.Items;
        h->WriteTemplate(
            "Printed",
            R"({"name": "Printed", "components": [{"type": "TextRenderer"}, {"type": "PrintedText"}]})");
    }
    void TearDown() override {
        h.reset();
        game::ShippedContent().Items.Items = savedItems_;
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }

    // Item templates Item0..Item<n-1>, ids 0..n-1, with records of the given rarities.
    void MakeTemplates(const std::vector<TemplateDesc>& specs) {
        auto& recs = game::ShippedContent().Items.Items;
        recs.clear();
        for (size_t k = 0; k < specs.size(); ++k) {
            const TemplateDesc& s = specs[k];
            game::ItemConfig r;
            r.Id = static_cast<int>(k);
            r.Rarity = s.rarity;
            r.Value = static_cast<int>(s.value);
            r.Category = s.category;
            recs.push_back(r);
            char buf[2048];
            std::snprintf(buf, sizeof buf, R"({"name": "Item%zu", "components": [
  {"type": "Rigidbody2D", "gravityScale": 0, "drag": 8, "angularDrag": 8},
  {"type": "BoxCollider2D", "size": [0.8, 0.8]},
  {"type": "Item", "ItemId": %zu, "ItemName": "Thing %zu", "ItemValue": %g, "ItemCategory": "%s"%s}%s]})",
                          k, k, k, s.value, s.category.c_str(), s.itemFields.c_str(), s.extra.c_str());
            h->WriteTemplate("Item" + std::to_string(k), buf);
        }
        templates_ = specs.size();
    }
    void MakeTemplates(size_t n, TemplateDesc desc = {}) {
        MakeTemplates(std::vector<TemplateDesc>(n, desc));
    }

    // Loads the desk; `more` adds objects (JSON, each with a leading comma).
    game::GameManager* LoadDesk(const std::string& more = "", const std::string& managerFields = "") {
        std::string items;
        for (size_t k = 0; k < templates_; ++k)
            items += (k ? ", \"Item" : "\"Item") + std::to_string(k) + "\"";
        std::string scene = R"({"name": "Desk", "objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Stats", "components": [{"type": "StatisticManager"}]},
  {"name": "Prints", "components": [{"type": "PrintManager", "PrintedText": "Printed"}]},
  {"name": "Clock", "components": [{"type": "Timer"}]},
  {"name": "Points", "children": [{"name": "P0", "position": [-4, -4, 0]}, {"name": "P1", "position": [0, -4, 0]},
                                 {"name": "P2", "position": [4, -4, 0]}]},
  {"name": "Belt", "position": [0, -4, 0], "components": [
     {"type": "BoxCollider2D", "size": [14, 2], "isTrigger": true}, {"type": "Incoming"},
     {"type": "SkeletonAnimation", "timeScale": 0, "animations": [{"name": "action", "frames": ["desk/belt_0", "desk/belt_1"]}]}],
   "children": [{"name": "Motor"}]},
  {"name": "Manager", "components": [{"type": "GameManager", "Tutorial": true,
     "IncomingPoints": ["Points/P0", "Points/P1", "Points/P2"], "Categorizer": {"Items": [)" +
                            items + "]}" + managerFields + "}]}" + more + "]}";
        h->LoadScene(scene);
        h->Step();
        gm = game::GameManager::Instance;
        gm->SelectedDifficultyGenerator.NewItemTime = 10;
        gm->SelectedDifficultyGenerator.NewDayTime = 180;
        return gm;
    }

    // An item of template k lying at (x, y), counted as on the desk.
    game::Item* PlaceOnDesk(int k, float x, float y) {
        engine::GameObject* go = engine::GameObject::Instantiate("Item" + std::to_string(k), {x, y, 0});
        auto* it = go->GetComponent<game::Item>();
        gm->ItemsOnTable.push_back(it);
        return it;
    }

    // Runs the item routine as the clock's second `passing` would, to its end.
    void RunItemSecond(int passing, int maxFrames = 2000) {
        if (game::Timer::Instance) game::Timer::Instance->PassingTime = passing;
        engine::RoutineId id = gm->StartRoutine(gm->NewItem());
        for (int i = 0; i < maxFrames && gm->IsRoutineRunning(id); ++i) h->Step();
        ASSERT_FALSE(gm->IsRoutineRunning(id)) << "the item routine did not finish";
    }

    std::vector<game::Item*> OnBelt() const {
        std::vector<game::Item*> out;
        for (auto& r : game::Incoming::Instance->Items)
            if (r) out.push_back(r.get());
        return out;
    }

    std::unique_ptr<testing_support::Harness> h;
    game::GameManager* gm = nullptr;
    size_t templates_ = 0;

  private:
    std::vector<game::ItemConfig> savedItems_;
};

}  // namespace deskday_testing
