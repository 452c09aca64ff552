#include <gtest/gtest.h>

#include "engine/Physics.h"
#include "engine/Pointer.h"
#include "engine/Registry.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

std::vector<std::string> g_events;

// Records pointer hooks as "<object>.<Hook>" (button appended for presses).
class PointerLog : public Behaviour {
  public:
    static void Describe(Fields<PointerLog>&) {}
    PointerEventData last;
    void Note(const std::string& what, const PointerEventData& e) {
        last = e;
        g_events.push_back(gameObject().name + "." + what);
    }
    void OnPointerEnter(const PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("Exit", e); }
    void OnPointerDown(const PointerEventData& e) override { Note("Down" + std::to_string(e.button), e); }
    void OnDrag(const PointerEventData& e) override { Note("Drag" + std::to_string(e.button), e); }
    void OnPointerUp(const PointerEventData& e) override { Note("Up" + std::to_string(e.button), e); }
    void OnPointerClick(const PointerEventData& e) override {
        Note("Click" + std::to_string(e.clickCount), e);
    }
};
CLAIMDESK_COMPONENT(PointerLog);

// Carries its object with the primary button, keeping the grab offset, as desk objects do.
class Carry : public Behaviour {
  public:
    static void Describe(Fields<Carry>&) {}
    Vec2 offset;
    void OnPointerDown(const PointerEventData& e) override {
        if (e.button == 0) offset = transform().position().xy() - e.worldPosition;
    }
    void OnDrag(const PointerEventData& e) override {
        if (e.button != 0) return;
        Vec2 p = e.worldPosition + offset;
        transform().SetPosition({p.x, p.y, transform().position().z});
    }
};
CLAIMDESK_COMPONENT(Carry);

class BinLog : public Behaviour {
  public:
    static void Describe(Fields<BinLog>&) {}
    void OnTriggerEnter2D(Collider2D* c) override {
        g_events.push_back("Bin.TriggerEnter:" + c->gameObject().name);
    }
};
CLAIMDESK_COMPONENT(BinLog);

std::vector<std::string> Take() {
    return std::exchange(g_events, {});
}

// 640x360 through a camera of half height 5: 36 pixels per unit, world origin at the centre.
Vec2 Screen(float x, float y) {
    return {320 + 36 * x, 180 - 36 * y};
}

const char* kCamera =
    R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})";

class PointerEvents : public ::testing::Test {
  protected:
    void SetUp() override { g_events.clear(); }
};

}  // namespace

TEST_F(PointerEvents, NearestOfOverlappingObjectsGetsThePress) {
    Harness h;
    h.LoadScene(std::string(R"({"name": "T", "objects": [)") + kCamera + R"(,
      {"name": "Back", "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "PointerLog"}]},
      {"name": "Front", "position": [0, 0, -1], "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "PointerLog"}]},
      {"name": "Ghost", "position": [0, 0, -2], "layer": "Ignore Raycast",
       "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "PointerLog"}]}
    ]})");
    h.PointerMove(Screen(3, 3));
    h.Step();
    Take();

    h.PointerMove(Screen(0, 0));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Front.Enter"}));
    EXPECT_EQ(Pointer::CurrentTarget(), h.Find("Front"));
    EXPECT_FALSE(Pointer::IsOverUI());

    h.PointerDown(Screen(0, 0));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Front.Down0"}));
    h.Step(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Front.Drag0", "Front.Drag0"}));

    // Off the front object the drag stays with it; hover moves on to the one behind.
    h.PointerMove(Screen(0.75f, 0));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Front.Exit", "Back.Enter", "Front.Drag0"}));
    EXPECT_NEAR(h.Find("Front")->GetComponent<PointerLog>()->last.delta.x, 27, 1e-3);
    EXPECT_NEAR(h.Find("Front")->GetComponent<PointerLog>()->last.worldPosition.x, 0.75f, 1e-3);
    EXPECT_EQ(Pointer::PressTarget(0), h.Find("Front"));

    // Released over another object: up, but no click.
    h.PointerUp(Screen(0.75f, 0));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Front.Up0"}));
    EXPECT_EQ(Pointer::PressTarget(0), nullptr);
    h.Step();
    EXPECT_TRUE(Take().empty());

    // Press and release within one frame, twice: down, up, click, then a double click.
    for (int i = 0; i < 2; ++i) {
        h.PointerDown(Screen(0.75f, 0), 1);
        h.PointerUp(Screen(0.75f, 0), 1);
        h.Step();
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"Back.Down1", "Back.Up1", "Back.Click1", "Back.Down1",
                                                "Back.Up1", "Back.Click2"}));

    h.PointerMove(Screen(3, 3));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Back.Exit"}));
    EXPECT_EQ(Pointer::CurrentTarget(), nullptr);
}

// A UI element hides the world behind it; an event nobody on the hit element handles goes to the
// nearest parent that handles it.
TEST_F(PointerEvents, UiInFrontOfWorldAndBubblesToTheHandler) {
    Harness h;
    h.LoadScene(std::string(R"({"name": "T", "objects": [)") + kCamera + R"(,
      {"name": "Crate", "position": [0, 0, -5], "components": [{"type": "BoxCollider2D", "size": [4, 4]}, {"type": "PointerLog"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Button", "components": [
           {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "PointerLog"}],
         "children": [
           {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]}]}]}
    ]})");
    h.PointerMove(Screen(0, 0));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Button.Enter"}));
    EXPECT_EQ(Pointer::CurrentTarget(), h.Find("Canvas/Button/Icon"));
    EXPECT_TRUE(Pointer::IsOverUI());
    h.PointerDown(Screen(0, 0));
    h.PointerUp(Screen(0, 0));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Button.Down0", "Button.Up0", "Button.Click1"}));

    // From the icon onto the button's own frame: still over the button, so no exit and enter.
    h.PointerMove(Screen(0.7f, 0));
    h.Step();
    EXPECT_EQ(Pointer::CurrentTarget(), h.Find("Canvas/Button"));
    EXPECT_TRUE(Take().empty());

    // Beside the button (still over the crate) the world object is reached.
    h.PointerMove(Screen(1.8f, 1.8f));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Button.Exit", "Crate.Enter"}));
}

// Input injected as a person would give it drags a body across the desk into a trigger.
TEST_F(PointerEvents, InjectedDragCarriesABodyIntoATrigger) {
    Harness h;
    h.LoadScene(std::string(R"({"name": "T", "objects": [)") + kCamera + R"(,
      {"name": "Bin", "position": [4, 0, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
                                                            {"type": "BinLog"}]},
      {"name": "Item", "position": [0, 0, -0.5], "components": [
         {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Carry"}]}
    ]})");
    h.PointerMove(Screen(0.2f, 0.1f));
    h.PointerDown(Screen(0.2f, 0.1f));
    h.Step();
    for (int i = 1; i <= 20; ++i) {
        h.PointerMove(Screen(0.2f + 0.2f * i, 0.1f));
        h.Step();
    }
    h.PointerUp(Screen(4.2f, 0.1f));
    h.Step(3);
    GameObject* item = h.Find("Item");
    EXPECT_NEAR(item->transform().position().x, 4, 0.05f);
    EXPECT_NEAR(item->transform().position().y, 0, 0.05f);
    EXPECT_EQ(item->transform().position().z, -0.5f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Bin.TriggerEnter:Item"}));
    EXPECT_EQ(Physics2D::OverlapPoint({4.3f, 0}), item->GetComponent<Collider2D>());
}

// A world-space canvas takes its place among the colliders by depth.
TEST_F(PointerEvents, WorldCanvasCompetesWithCollidersByDepth) {
    Harness h;
    h.LoadScene(std::string(R"({"name": "T", "objects": [)") + kCamera + R"(,
      {"name": "Sign", "position": [0, 0, 0], "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
         {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "Image"}, {"type": "PointerLog"}]},
      {"name": "Crate", "position": [0, 0, -1], "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "PointerLog"}]}
    ]})");
    h.PointerMove(Screen(0, 0));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Crate.Enter"}));
    h.Find("Crate")->transform().localPosition.z = 1;
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Crate.Exit", "Sign.Enter"}));
    EXPECT_TRUE(Pointer::IsOverUI());
}

// A quick flick packs the press, the moves and even the release into one frame. The press still
// belongs to what lay under the pointer when the button went down, and the object is carried to
// where the frame left the pointer.
TEST_F(PointerEvents, AFlickWithinOneFramePressesWhereTheButtonWentDown) {
    struct Case {
        bool releasedInTheSameFrame;
        std::vector<std::string> events;
    } cases[] = {{false, {"Box.Down0", "Box.Drag0"}}, {true, {"Box.Down0", "Box.Drag0", "Box.Up0"}}};
    for (const Case& c : cases) {
        Harness h;
        h.LoadScene(std::string(R"({"name": "T", "objects": [)") + kCamera + R"(,
          {"name": "Floor", "position": [0, 0, 1], "components": [{"type": "BoxCollider2D", "size": [16, 9]}, {"type": "PointerLog"}]},
          {"name": "Box", "position": [-3, 0, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "PointerLog"}, {"type": "Carry"}]}
        ]})");
        h.PointerMove(Screen(-3, 0));
        h.Step();
        Take();
        h.PointerDown(Screen(-3, 0));
        h.PointerMove(Screen(0, 1));
        h.PointerMove(Screen(2, 2));
        if (c.releasedInTheSameFrame) h.PointerUp(Screen(2, 2));
        h.Step();
        std::vector<std::string> got;
        for (const std::string& e : Take())
            if (e.find(".Down") != std::string::npos || e.find(".Drag") != std::string::npos ||
                e.find(".Up") != std::string::npos)
                got.push_back(e);  // hover changes aside
        EXPECT_EQ(got, c.events) << (c.releasedInTheSameFrame ? "released too" : "still held");
        EXPECT_NEAR(h.Find("Box")->transform().position().x, 2, 1e-3);
        EXPECT_NEAR(h.Find("Box")->transform().position().y, 2, 1e-3);
    }
}
