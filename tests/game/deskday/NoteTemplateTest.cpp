// The customer's number note: its number and the wanted item's name must sit on the paper, not
// spill over the items around it. Long names are set smaller when printed, so every shipped name is
// printed on the note and measured as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Prefab.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/Note.h"
#include "game/tools/NameTag.h"
#include "support/Harness.h"

using namespace game;

// One note is reused for all the names, so a short name printed after a long one also goes through
// the same resizing.
TEST(NoteTemplate, TheNumberAndEveryItemNameFitOnThePaper) {
    testing_support::Harness h(1280, 720, true, 1);
    engine::SceneManager::SetTemplateDir(std::string(CLAIMDESK_ASSET_DIR) + "/templates/");
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    engine::GameObject* note = engine::GameObject::Instantiate("Note", {0, 0, 0});
    ASSERT_NE(note, nullptr);
    auto* paperNote = note->GetComponent<Note>();
    auto* tag = note->GetComponent<NameTag>();
    ASSERT_TRUE(paperNote && tag);
    // The sprite's size in world units is the paper that the texts are held against.
    const engine::Vec2 paper = note->GetComponent<engine::SpriteRenderer>()->WorldSize();
    const float ppu = 72;  // a 720-pixel-high screen shows ten units
    // Turns the font size into pixels, measures the text wrapped at the child's own maximum width,
    // and divides by ppu so that the result is in the same world units as the paper. It reads
    // fontSize at the moment of the call, so Print must have run first.
    const auto measure = [&](const char* child, const std::string& text) {
        const auto* t = note->FindChild(child)->GetComponent<engine::TextRenderer>();
        const float px = t->fontSize * engine::TextRenderer::kUnitsPerPoint * ppu;
        return engine::draw::MeasureText(text, px, t->maxWidth * ppu) / ppu;
    };
    const engine::Vec2 number = measure("Number", "88-888");
    EXPECT_LE(number.x, paper.x * 0.9f)
        << "the number is wider than the note: " << number.x << " of " << paper.x;
    // Positions are relative to the note's centre, so the paper reaches from -paper.y / 2 to
    // paper.y / 2, and a text's edge lies half its height from its own position.
    const float numberY = note->FindChild("Number")->transform().localPosition.y;
    EXPECT_LE(numberY + number.y / 2, paper.y / 2);
    const float nameY = note->FindChild("Item Name")->transform().localPosition.y;
    for (const auto& item : ShippedContent().Items.Items)
        for (const std::string& name :
             {item.NameEn.value_or(""), item.NameSc.value_or(""), item.NameG.value_or("")}) {
            // The tag is filled by hand in place of a content lookup, which lets one note stand in
            // for any item and language. A missing translation is printed as an empty name.
            tag->Name = name;
            paperNote->Print();
            const auto* t = note->FindChild("Item Name")->GetComponent<engine::TextRenderer>();
            EXPECT_GE(t->fontSize, 5) << name << " is still readable";
            const engine::Vec2 s = measure("Item Name", name);
            EXPECT_LE(s.x, paper.x * 0.9f) << name;
            EXPECT_GE(nameY - s.y / 2, -paper.y / 2)
                << name << " runs off the bottom of the note: " << s.y << " high";
            // The name's top edge may overlap the number's bottom edge by at most 0.05 units.
            EXPECT_LE(nameY + s.y / 2, numberY - number.y / 2 + 0.05f)
                << name << " runs into the number: " << s.x << "x" << s.y;
        }
}
