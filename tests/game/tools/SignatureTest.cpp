// The signature puzzle: pencil strokes, marks passed by the held pencil, the signed form.
#include <gtest/gtest.h>

#include "ItemPuzzleDesk.h"
#include "ItemPuzzleFixture.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/PencilLine.h"
#include "game/tools/SignatureMinigame.h"
#include "game/tools/SignatureMinigameTrigger.h"

using namespace game;

namespace {

// Runs the signature puzzle in a small scene with known marks, so counts and positions can be
// worked out by hand. The pointer helpers come from the base fixture.
class Signature : public game::testing::ItemPuzzleTest {
  protected:
    SignatureMinigame* Load() {
        h->WriteTemplate("Stroke", R"({"name": "Stroke", "components": [{"type": "SignatureMinigamePencil"},
            {"type": "PencilLine", "sprite": "minigames/pencil_dot"}]})");
        // Writes one mark as JSON. Its radius of 0.25 with marks 1 unit apart leaves gaps between
        // neighbours, so each mark has to be reached on its own.
        auto mark = [](float x, float y) {
            return R"({"name": "M", "layer": "Ignore Raycast", "position": [)" + std::to_string(x) + ", " +
                   std::to_string(y) +
                   R"(, 0], "components": [{"type": "CircleCollider2D", "radius": 0.25}, {"type": "SignatureMinigameMark"}]})";
        };
        // Low gets five marks at x -2 to 2 on y 0, and High gets three at x -1 to 1 on y 1. The
        // different counts let a test tell which signature was chosen. The comma goes in front of
        // every entry but the first, which keeps the JSON valid.
        std::string low, high;
        for (int x = -2; x <= 2; ++x) low += (low.empty() ? "" : ",") + mark(static_cast<float>(x), 0);
        for (int x = -1; x <= 1; ++x) high += (high.empty() ? "" : ",") + mark(static_cast<float>(x), 1);
        h->LoadScene(std::string(R"({"name": "S", "objects": [)") + kCamera + R"(,
  {"name": "Puzzle", "position": [0, 0, -1], "components": [{"type": "SignatureMinigame", "Page": "Puzzle/Page",
     "Pencil": "Stroke", "PencilsParent": "Puzzle/Pencils", "Signatures": ["Puzzle/Page/Low", "Puzzle/Page/High"],
     "SignedSprites": ["minigames/signature_0_done", "minigames/signature_1_done"]}], "children": [
    {"name": "Page", "components": [{"type": "Animator", "states": [{"name": "Idle"}, {"name": "Signature Open"}]}],
     "children": [
      {"name": "Low", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "minigames/signature_0"}],
       "children": [)" +
                     low + R"(]},
      {"name": "High", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "minigames/signature_1"}],
       "children": [)" +
                     high + R"(]}]},
    {"name": "Pencils"}]},
  {"name": "Host", "components": [{"type": "MinigameManager"}]},
  {"name": "Form", "components": [{"type": "SignatureMinigameTrigger"}]}
]})");
        // The puzzle is placed directly in the scene and not opened from an item, so the host has
        // to be told which form is being signed. Without a SignatureItem, presses draw no strokes.
        // It is set before the step, so it is there when the puzzle first runs.
        MinigameManager::Instance->SignatureItem = h->Find("Form")->GetComponent<SignatureMinigameTrigger>();
        h->Step();
        return h->Find("Puzzle")->GetComponent<SignatureMinigame>();
    }
    std::vector<engine::Vec2> Marks(SignatureMinigame* s) {
        std::vector<engine::Vec2> out;
        // Marks come back in child order, which in the scene built by Load runs from left to
        // right. Tests rely on this when they trace from front to back.
        for (auto* c : s->SelectedSignature->transform().children())
            out.push_back(c->transform().position().xy());
        return out;
    }
    // Works only while the form is unsigned. Find does not return the strokes' parent once it is
    // hidden, so later checks go through PencilsParent.
    size_t Strokes() { return h->Find("Puzzle/Pencils")->transform().children().size(); }
};

TEST_F(Signature, ChoosesOneSignatureAndCountsItsMarks) {
    bool seen[2] = {};
    // The choice is random, so the scene is loaded twelve times to see both signatures. If the
    // pick is even, missing one of them has a chance of about 1 in 2048.
    for (int i = 0; i < 12; ++i) {
        SignatureMinigame* s = Load();
        ASSERT_TRUE(s->SelectedSignature);
        EXPECT_TRUE(s->SelectedSignature->activeSelf());
        const bool low = s->selectedIndex() == 0;
        seen[s->selectedIndex()] = true;
        EXPECT_EQ(s->Count, low ? 5 : 3);
        EXPECT_FALSE(h->Find(low ? "Puzzle/Page/High" : "Puzzle/Page/Low")) << "the other one stays hidden";
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(Signature, EveryPressStartsAStrokeThatFollowsThePointerUntilRelease) {
    Load();
    Press({3, -3});
    ASSERT_EQ(Strokes(), 1u);
    engine::Transform* first = &h->Find("Puzzle/Pencils")->transform().children()[0]->transform();
    // The puzzle stands at z -1, so a stroke 3 units nearer has z -4.
    EXPECT_FLOAT_EQ(first->position().z, -4) << "3 units nearer than the puzzle";
    MoveTo({3.5f, -2.5f});
    MoveTo({4, -2});
    EXPECT_NEAR(first->position().x, 4, 1e-3);
    EXPECT_NEAR(first->position().y, -2, 1e-3);
    Release({4, -2});
    MoveTo({6, 3}, 3);
    EXPECT_NEAR(first->position().x, 4, 1e-3) << "stays after the release";

    Press({-5, -3});
    Release({-5, -3});
    EXPECT_EQ(Strokes(), 2u);
    const auto& line = first->gameObject().GetComponent<PencilLine>()->points();
    EXPECT_GE(line.size(), 3u) << "the stroke keeps the path it drew";
}

TEST_F(Signature, TracingEveryMarkSignsTheForm) {
    SignatureMinigame* s = Load();
    const auto marks = Marks(s);
    // The stroke starts 1 unit left of the first mark, outside its circle, so every mark is
    // reached by moving and none by the press itself.
    Press({marks.front().x - 1, marks.front().y});
    for (engine::Vec2 m : marks) MoveTo(m);
    EXPECT_EQ(s->Count, 0);
    EXPECT_TRUE(s->finished());
    EXPECT_FALSE(h->Find("Puzzle/Pencils")) << "strokes vanish with the finished form";
    auto* r = s->SelectedSignature->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(r->sprite->Name(),
              s->selectedIndex() == 0 ? "minigames/signature_0_done" : "minigames/signature_1_done");
    EXPECT_EQ(r->color.r, 0);
    EXPECT_EQ(r->color.a, 1);
    EXPECT_EQ(h->Find("Puzzle/Page")->GetComponent<engine::Animator>()->GetCurrentStateName(),
              "Signature Open");
    Release(marks.back());
    // A press on a signed form must leave this number unchanged. It is read through the pointer
    // because the parent can no longer be found by its path.
    const size_t strokes = s->PencilsParent->transform().children().size();
    Press({0, -3});
    EXPECT_EQ(s->PencilsParent->transform().children().size(), strokes) << "no stroke on a signed form";
}

TEST_F(Signature, MarksCountOnlyUnderTheHeldPencilAndOnlyOnce) {
    SignatureMinigame* s = Load();
    const auto marks = Marks(s);
    const int all = s->Count;
    for (engine::Vec2 m : marks) MoveTo(m);
    EXPECT_EQ(s->Count, all) << "hovering without the button counts nothing";

    // Four visits touch only two different marks, so the count drops by two: from 5 to 3, or from
    // 3 to 1. Even the smaller signature keeps one mark open, so the form cannot be finished here.
    Press(marks[0]);
    MoveTo(marks[1]);
    MoveTo(marks[0]);
    MoveTo(marks[1]);
    Release(marks[1]);
    EXPECT_EQ(s->Count, all - 2);
    EXPECT_FALSE(s->finished());
}

TEST_F(Signature, AQuickStrokeCountsTheMarksBetweenTwoFrames) {
    SignatureMinigame* s = Load();
    const auto marks = Marks(s);
    Press({marks.front().x - 0.5f, marks.front().y});
    // One move jumps across the whole signature, for Low from -2.5 to 2.5. No frame has the pencil
    // on an inner mark, so the count reaches 0 only if the path between two pointer positions is
    // tested.
    MoveTo({marks.back().x + 0.5f, marks.back().y});
    EXPECT_EQ(s->Count, 0);
    EXPECT_TRUE(s->finished());
}

}  // namespace

namespace {

TEST_F(Signature, TheShippedFormIsSignedByTracingItsSignature) {
    OpenShipped("SignatureMinigame", R"(, {"name": "Host", "components": [{"type": "MinigameManager"}]},
  {"name": "Form", "components": [{"type": "SignatureMinigameTrigger"}]})");
    MinigameManager::Instance->SignatureItem = h->Find("Form")->GetComponent<SignatureMinigameTrigger>();
    h->Step();
    auto* s = h->Find("Puzzle")->GetComponent<SignatureMinigame>();
    ASSERT_TRUE(s && s->SelectedSignature);
    EXPECT_GE(s->Count, 8);
    h->StepSeconds(1.4f);
    Shot("signature_0_open");
    const auto marks = Marks(s);
    Press(marks.front());
    // The press has already taken mark 0, so the loop starts at 1 and stops at half. With 8 marks
    // it covers 1 to 3, and the second loop covers 4 to 7. The check in between shows that half a
    // signature does not finish the form.
    for (size_t i = 1; i < marks.size() / 2; ++i) MoveTo(marks[i], 2);
    Shot("signature_1_drawing");
    EXPECT_FALSE(s->finished());
    for (size_t i = marks.size() / 2; i < marks.size(); ++i) MoveTo(marks[i], 2);
    Release(marks.back());
    EXPECT_TRUE(s->finished());
    h->StepSeconds(0.6f);
    Shot("signature_2_signed");
}

}  // namespace

namespace {

using SignatureOnDesk = minigames_testing::ItemPuzzleDesk;

TEST_F(SignatureOnDesk, ASignedFormPaysRaisesSecurityAndStaysSigned) {
    LoadItemDesk();
    auto* t = static_cast<SignatureMinigameTrigger*>(PlacePlayable(kSignatureMinigame, -6, -3));
    DoubleClick({-6, -3});
    auto* s = Open<SignatureMinigame>();
    ASSERT_TRUE(s && s->SelectedSignature);
    // The marks are collected here again because the Marks helper belongs to the other fixture.
    std::vector<engine::Vec2> marks;
    for (auto* c : s->SelectedSignature->transform().children())
        marks.push_back(c->transform().position().xy());
    h->PointerMove(Screen(marks.front().x, marks.front().y));
    h->Step();
    h->PointerDown(Screen(marks.front().x, marks.front().y));
    h->Step();
    for (engine::Vec2 m : marks) {
        h->PointerMove(Screen(m.x, m.y));
        h->Step();
    }
    h->PointerUp(Screen(marks.back().x, marks.back().y));
    h->Step();
    EXPECT_TRUE(s->finished());
    // The signed form stays up for a moment before the panel closes, so the payment and the item's
    // state are read after this wait.
    h->StepSeconds(1.1f);
    EXPECT_FALSE(host->IsMinigameActive);
    EXPECT_EQ(Payments(), std::vector<int>{10});
    EXPECT_TRUE(t->IsClean);
    EXPECT_FALSE(IndicatorShown(t));
    EXPECT_EQ(stats->SecurityScore, 1);
    DoubleClick({-6, -3});
    EXPECT_FALSE(host->IsMinigameActive) << "a signed form does not open again";
}

TEST_F(SignatureOnDesk, StrokesBelongOnlyToAFormOpenedFromAnItem) {
    LoadItemDesk();
    PlacePlayable(kSignatureMinigame, -6, -3);
    DoubleClick({-6, -3});
    auto* s = Open<SignatureMinigame>();
    ASSERT_TRUE(s);
    Click({0, 0});
    EXPECT_EQ(s->PencilsParent->transform().childCount(), 1);
    // The panel stays open and only the link to the item is removed, so the missing second stroke
    // can have no other cause.
    host->SignatureItem = nullptr;
    Click({1, 0});
    EXPECT_EQ(s->PencilsParent->transform().childCount(), 1);
}

}  // namespace

namespace {

TEST_F(Signature, APausedDeskDrawsNothingAndAReleaseDuringThePauseEndsTheStroke) {
    SignatureMinigame* s = Load();
    const auto marks = Marks(s);
    engine::Time::timeScale = 0;
    // The press and the move pass over two marks with the button held, yet no stroke may appear
    // and no mark may count while time stands still.
    Press(marks[0]);
    MoveTo(marks[1]);
    EXPECT_EQ(s->PencilsParent->transform().childCount(), 0);
    EXPECT_EQ(s->Count, static_cast<int>(marks.size())) << "no mark counts under a pause";
    Release(marks[1]);
    engine::Time::timeScale = 1;

    // The stroke begins at x 3 while the clock runs. The release at 3.5 falls in the pause, so the
    // pencil does not follow it there, and once the clock runs again the move to 4 must not pick
    // the stroke up. It therefore ends at 3.
    Press({3, -3});
    engine::GameObject* stroke = s->PencilsParent->transform().children()[0];
    engine::Time::timeScale = 0;
    Release({3.5f, -3});
    engine::Time::timeScale = 1;
    MoveTo({4, 2}, 3);
    EXPECT_NEAR(stroke->transform().position().x, 3, 1e-3) << "released while paused: it stays";
}

}  // namespace
