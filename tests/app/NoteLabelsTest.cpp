// A customer's note must carry its number and the item's name on the paper itself: text that spills
// over the edge lies on top of whatever the note is under.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "game/deskday/Note.h"
#include "game/tools/NameTag.h"
#include "tests/app/RealGame.h"

namespace {

// Text and paper are compared in the same unit: world sizes and font sizes are both turned into
// screen pixels through the camera's pixels per unit.
TEST(NoteLabels, NumberAndLongNamesStayOnThePaper) {
    testing_support::RealGame g("note-labels", 1);
    ASSERT_TRUE(g.ok());
    engine::SceneManager::LoadNow("Game");
    g.Step(2);
    engine::GameObject* note = engine::GameObject::Instantiate("Note", {0, -1, 0}, 0);
    ASSERT_NE(note, nullptr);
    g.Step(1);
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const float ppu = cam->PixelsPerUnit();
    const auto* paper = note->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(paper, nullptr);
    const engine::Vec2 page = paper->WorldSize() * ppu;

    // The order of the children under the note counts here: child 0 has to hold the number and
    // child 1 the name.
    auto* number = note->transform().GetChild(0)->GetComponent<engine::TextRenderer>();
    auto* name = note->transform().GetChild(1)->GetComponent<engine::TextRenderer>();
    ASSERT_TRUE(number && name);
    // Reads fontSize and maxWidth when it is called, so a name has to be measured after Print()
    // has run for it, not before the loop.
    auto measure = [&](const engine::TextRenderer& t, const std::string& s) {
        const float px = t.fontSize * engine::TextRenderer::kUnitsPerPoint * ppu;
        return engine::draw::MeasureText(s, px, t.maxWidth * ppu);
    };
    const engine::Vec2 digits = measure(*number, "88-888");
    EXPECT_LE(digits.x, page.x * 0.9f);
    auto* paperNote = note->GetComponent<game::Note>();
    auto* tag = note->GetComponent<game::NameTag>();
    ASSERT_TRUE(paperNote && tag);
    for (const char* s : {"Umbrella", "First-Class Boarding Pass", "Geheimnisvolle verschlossene Kiste",
                          "飞往里斯本的登机牌"}) {
        tag->Name = s;
        paperNote->Print();
        EXPECT_GE(name->fontSize, 5) << s << " is still readable";
        const engine::Vec2 label = measure(*name, s);
        EXPECT_LE(label.x, page.x * 0.95f) << s;
        // The two heights are added because number and name share one page, and 5 % of its height
        // has to stay free.
        EXPECT_LE(digits.y + label.y, page.y * 0.95f) << s;
    }
}

}  // namespace
