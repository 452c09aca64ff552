// Bought tools on the desk: carried like items on their own layer, named to the tooltip, and their
// abilities applied once a day; the shipped tool templates; notes labelled with the wanted item.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Prefab.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "game/content/Configurator.h"
#include "game/content/ToolCatalogue.h"
#include "game/deskday/Note.h"
#include "game/tools/ArtPiece.h"
#include "game/tools/BlackMarketeerTie.h"
#include "game/tools/CashRegister.h"
#include "game/tools/CourtOrder.h"
#include "game/tools/NameTag.h"
#include "game/tools/SecurityCertificate.h"
#include "game/tools/SecurityGuardBadge.h"
#include "game/tools/Stopwatch.h"
#include "game/tools/TipBox.h"
#include "game/tools/Tool.h"
#include "game/tools/Vantilator.h"
#include "game/tools/WallClock.h"
#include "support/ItemFixture.h"

using namespace game;
using deskday_testing::ItemDesk;

namespace {

// Tests desk tools through a small desk with templates written on the spot, and the shipped tools
// through their real templates. In the desk tests a template is written, the desk loaded and the
// object placed; frames and pointer moves then run, and the result is read from the shared game
// manager. The catalogue test does without the fixture: it digs the manager's shop lists out of
// the desk scene's JSON and compares each listed template with the plans and the loaded content.
class DeskTool : public ItemDesk {
  protected:
    // A tool template "T<name>" with the given Tool fields and ability component.
    void MakeTool(const std::string& name, const std::string& toolFields, const std::string& ability = "") {
        // The extra fields are spliced in behind the type, so they must begin with their own
        // comma, as in , "ToolId": 0. The ability is a whole component without a leading comma;
        // that one is added here when the text isn't empty.
        h->WriteTemplate("T" + name, R"({"name": ")" + name + R"(", "components": [
  {"type": "Rigidbody2D", "gravityScale": 0, "drag": 8}, {"type": "BoxCollider2D", "size": [1, 1]},
  {"type": "Tool")" + toolFields + "}" + (ability.empty() ? "" : ", " + ability) +
                                         "]}");
    }
    Tool* Place(const std::string& name, float x, float y) {
        return engine::GameObject::Instantiate("T" + name, engine::Vec3{x, y, 0})->GetComponent<Tool>();
    }
};

}  // namespace

// Walks one carry from hover to release and checks the manager's two references on the way:
// SelectedTool follows the hovering pointer, HandingTool holds the tool just while it is carried.
TEST_F(DeskTool, CarriedOnItsOwnLayerAndNamedToTheTooltip) {
    MakeTool("Fern", R"(, "ToolId": 0, "ToolName": "Potted Fern")");
    LoadDesk();
    Tool* t = Place("Fern", 2, 1);
    h->Step(2);
    h->PointerMove(Screen(2, 1));
    h->Step();
    EXPECT_EQ(gm->SelectedTool.get(), &t->gameObject());
    h->PointerMove(Screen(2.2f, 1));
    h->PointerDown(Screen(2.2f, 1));
    h->Step();
    EXPECT_NEAR(t->transform().localScale.x, 1.2f, 1e-5) << "lifted like an item";
    // The press takes the grip: 0.2 right of centre, then carried by (-3, -1).
    h->PointerMove(Screen(2.2f, 1));
    h->Step();
    EXPECT_EQ(t->gameObject().layer, engine::Layers::NameToLayer("SelectedTool"));
    EXPECT_EQ(gm->HandingTool.get(), &t->gameObject());
    // The pointer goes from (2.2, 1) to (-0.8, 0). The tool keeps its grip 0.2 left of the
    // pointer, so its centre ends at x -1; a tool that jumped to the pointer would stop at -0.8.
    h->PointerMove(Screen(-0.8f, 0));
    h->Step(3);
    h->PointerUp(Screen(-0.8f, 0));
    h->Step();
    EXPECT_EQ(t->gameObject().layer, engine::Layers::NameToLayer("Default"));
    EXPECT_FALSE(gm->HandingTool);
    // Handed outlasts the release for a moment: it is still set one frame later and gone after
    // another 0.15 seconds.
    EXPECT_TRUE(t->Handed);
    EXPECT_NEAR(t->transform().position().x, -1, 0.05f);
    EXPECT_NEAR(t->transform().position().z, 0, 1e-5);
    h->StepSeconds(0.15f);
    EXPECT_FALSE(t->Handed);
    h->PointerMove(Screen(5, 3));
    h->Step();
    EXPECT_FALSE(gm->SelectedTool);
}

TEST_F(DeskTool, AbilitiesApplyOnceADayOnlyForDeskToolsWithTheirSwitchOn) {
    MakeTool("Art", R"(, "ToolId": 0)", R"({"type": "ArtPiece", "WaitMultiplier": 10})");
    // The two tools that must not count carry 100 instead of 10, so if either slipped in, the sum
    // would be 220 or more instead of 120.
    MakeTool("ArtOff", R"(, "ToolId": 0, "Ability": false)",
             R"({"type": "ArtPiece", "WaitMultiplier": 100})");
    MakeTool("ArtShop", R"(, "ToolId": 0, "InShop": true)", R"({"type": "ArtPiece", "WaitMultiplier": 100})");
    MakeTool("Fan", R"(, "ToolId": 4)", R"({"type": "Vantilator", "SatisfactionMultiplier": 150})");
    MakeTool("Clock", R"(, "ToolId": 6)", R"({"type": "WallClock", "TimeAddition": 20})");
    MakeTool("Order", R"(, "ToolId": 14)", R"({"type": "CourtOrder"})");
    MakeTool("Till", R"(, "ToolId": 8)", R"({"type": "CashRegister"})");
    LoadDesk();
    // Art is placed twice to show that equal tools add up: 100 + 10 + 10 = 120.
    for (const char* n : {"Art", "Art", "ArtOff", "ArtShop", "Fan", "Clock", "Order", "Till"}) Place(n, 0, 0);
    // The order of the steps is the test: the court order must work after one frame, the wall
    // clock after two, and the rest not yet at 0.9 seconds but by 1.1.
    h->Step();
    EXPECT_TRUE(gm->IgnoreHouse) << "the court order is in place at once";
    h->Step();
    EXPECT_FLOAT_EQ(gm->TimeAddition, 20) << "the wall clock is in place before the day clock starts";
    h->StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(gm->WaitMultiplier, 100) << "the others wait a second";
    EXPECT_FALSE(gm->SafeCashRegister);
    h->StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(gm->WaitMultiplier, 120)
        << "two pieces add up; a switched-off one and an exhibit add nothing";
    // The fan takes its 150 off the starting 100, which gives -50; the value isn't stopped at
    // zero.
    EXPECT_FLOAT_EQ(gm->SatisfactionMultiplier, -50) << "a strong fan turns bad outcomes calming";
    EXPECT_TRUE(gm->SafeCashRegister);
    // Three more seconds would show an ability that ran again, since the wait value would climb
    // past 120.
    h->StepSeconds(3);
    EXPECT_FLOAT_EQ(gm->WaitMultiplier, 120) << "applied once";
    EXPECT_FLOAT_EQ(gm->TimeAddition, 20);
}

// The desk's notes carry the wanted item's name: under the number and in the tooltip.
TEST_F(DeskTool, ANoteIsLabelledWithTheWantedItem) {
    // The content has to be loaded first, because the record looked up next and the name expected
    // on the note both come from it.
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    const ItemConfig& record = ShippedContent().Items.Items.at(3);
    h->WriteTemplate("LabelNote",
                     R"({"name": "Note", "components": [{"type": "BoxCollider2D", "size": [1, 1]},
  {"type": "Note"}, {"type": "NameTag"}, {"type": "Configurator", "Type": "Note", "Id": -1}],
  "children": [{"name": "Number", "components": [{"type": "TextRenderer"}]},
               {"name": "Item Name", "components": [{"type": "TextRenderer"}]}]})");
    LoadDesk();
    engine::GameObject* note = engine::GameObject::Instantiate("LabelNote", engine::Vec3{-2, 1, 0});
    // The template's Id of -1 is replaced before the first frame, so the name is looked up for the
    // wanted item.
    note->GetComponent<Configurator>()->Id = record.Id;  // as the customer's number button does
    note->GetComponent<Note>()->Text = "55-017";
    h->Step(2);
    const std::string name = note->GetComponent<NameTag>()->Name;
    EXPECT_EQ(name, record.NameEn.value_or("?"));
    EXPECT_EQ(note->FindChild("Number")->GetComponent<engine::TextRenderer>()->text, "55-017");
    EXPECT_EQ(note->FindChild("Item Name")->GetComponent<engine::TextRenderer>()->text, name);
    // Hovering must make the note the manager's selected name tag, and moving the pointer away
    // must clear it, so the tooltip doesn't keep a stale name.
    h->PointerMove(Screen(-2, 1));
    h->Step();
    EXPECT_EQ(gm->SelectedNameTag.get(), note);
    h->PointerMove(Screen(4, -2));
    h->Step();
    EXPECT_FALSE(gm->SelectedNameTag);
}

// Every buyable tool of the shipped list has one template in its shop's catalogue of the desk scene,
// with the record's id and name, a drawing, a shape and the ability its plan names.
TEST(ShippedTools, EachShopCataloguesItsToolsWithTheirAbilities) {
    testing_support::Harness h;
    engine::SceneManager::SetTemplateDir(std::string(CLAIMDESK_ASSET_DIR) + "/templates/");
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    std::ifstream in(std::string(CLAIMDESK_SOURCE_DIR) + "/assets/scenes/Game.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json gm;
    // A std::function, so that the lambda can call itself for the children. It visits the whole
    // object tree, and should there be several managers, the last one found is kept.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& objs) {
        for (const auto& o : objs) {
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "GameManager") gm = c;
            walk(o.value("children", nlohmann::json::array()));
        }
    };
    walk(scene["objects"]);
    ASSERT_TRUE(gm.is_object());

    // A plan without an ability gives false, so such a tool fails the test if a shop lists it. An
    // ability with no case here ends at the final return and fails too, so a new one needs its own
    // case.
    auto hasAbility = [](const engine::Prefab& p, ToolAbility a) -> bool {
        switch (a) {
            case ToolAbility::None:
                return false;
            case ToolAbility::ArtPiece:
                return p.Peek<ArtPiece>();
            case ToolAbility::SecurityCertificate:
                return p.Peek<SecurityCertificate>();
            case ToolAbility::Stopwatch:
                return p.Peek<Stopwatch>();
            case ToolAbility::TipBox:
                return p.Peek<TipBox>();
            case ToolAbility::Vantilator:
                return p.Peek<Vantilator>();
            case ToolAbility::WallClock:
                return p.Peek<WallClock>();
            case ToolAbility::CashRegister:
                return p.Peek<CashRegister>();
            case ToolAbility::CourtOrder:
                return p.Peek<CourtOrder>();
            case ToolAbility::BlackMarketeerTie:
                return p.Peek<BlackMarketeerTie>();
            case ToolAbility::SecurityGuardBadge:
                return p.Peek<SecurityGuardBadge>();
        }
        return false;
    };
    std::map<int, int> seen;
    // The order counts: the position must equal the tool id divided by 10. Tool 14 gives 1 and so
    // belongs to SecurityCategorizer.
    const char* shops[] = {"AvmCategorizer", "SecurityCategorizer", "BlackMarketCategorizer"};
    for (int shop = 0; shop < 3; ++shop) {
        for (const auto& name : gm[shops[shop]]["Tools"]) {
            engine::Prefab* p = engine::Prefab::Find(name.get<std::string>());
            ASSERT_NE(p, nullptr) << name;
            const Tool* t = p->Peek<Tool>();
            ASSERT_NE(t, nullptr) << name;
            ++seen[t->ToolId];
            EXPECT_EQ(t->ToolId / 10, shop) << name << " is in the wrong shop";
            // Looked up by position, so the plan of tool n must stand at place n of the list.
            const ToolPlan& plan = kToolPlans.at(t->ToolId);
            EXPECT_TRUE(hasAbility(*p, plan.Ability)) << name;
            const Tool* old = t->OldVersion ? t->OldVersion->Peek<Tool>() : nullptr;
            // A tool without a predecessor counts as -1 on both sides, so a missing link and an
            // unwanted one are both caught.
            EXPECT_EQ(old ? old->ToolId : -1, plan.OldVersion) << name;
            EXPECT_FLOAT_EQ(t->WaitDay, static_cast<float>(plan.WaitDay)) << name;
            // Searches by id, not by position, so the records may come in any order. No match
            // gives null, and the check below then stops the test before the name is read.
            const auto* record = [&]() -> const ToolConfig* {
                for (const auto& r : ShippedContent().Tools.Tools)
                    if (r.Id == t->ToolId) return &r;
                return nullptr;
            }();
            ASSERT_NE(record, nullptr) << name;
            EXPECT_EQ(t->ToolName, record->NameEn.value_or("")) << name;
            const auto* sr = p->Peek<engine::SpriteRenderer>();
            ASSERT_TRUE(sr && sr->sprite) << name;
            // Having a sprite object isn't enough; its name must also belong to a sprite that
            // exists.
            EXPECT_TRUE(engine::Sprite::Exists(sr->sprite->Name())) << sr->sprite->Name();
            EXPECT_NE(p->Peek<engine::BoxCollider2D>(), nullptr) << name;
            EXPECT_NE(t->ShadowObject, nullptr) << name;
        }
    }
    // Looks from the plans' side, which the loop above can't do: a tool missing from the shops
    // reads as 0, and one listed twice as 2. Tools without an ability must not be listed at all.
    for (const ToolPlan& plan : kToolPlans)
        EXPECT_EQ(seen[plan.ToolId], plan.Ability == ToolAbility::None ? 0 : 1) << "tool " << plan.ToolId;
}
