// The shipped tutorial scene: the desk in tutorial mode with everything the script shows wired, and
// a bubble that stays on screen and clear of what each step talks about.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/content/Configurator.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/TutorialBubble.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/presentation/ControlButton.h"
#include "game/presentation/Prefs.h"
#include "game/tools/MinigameManager.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;

namespace {

// Loads the Tutorial scene into a 1280 by 720 harness and checks how it is wired, what its bubble
// shows and where the bubble lies at a given step. SetUp finds the TutorialManager and its bubble;
// most tests then drive them through BubbleAt, which sets a step, runs a frame and returns the
// card's rectangle. ScreenBox gives a scene object's rectangle in the same screen coordinates, so
// Overlap can compare the two. Tests that measure the card switch the bubble on first, while the
// skip test waits for it to appear and presses a button through the pointer.
class TutorialScene : public game::testing::TempDataFolder {
  protected:
    // Content and harness come before the scene load, and the two frames let the new scene come up
    // before Instance is read. A failed ASSERT here makes googletest skip the test body, so the
    // tests can use tm and bubble without checking them again.
    void SetUp() override {
        TempDataFolder::SetUp();
        ASSERT_TRUE(game::LoadShippedContent(CLAIMDESK_ASSET_DIR));
        h = std::make_unique<testing_support::Harness>(1280, 720, false, 3);
        engine::SceneManager::SetSceneDir("");
        engine::SceneManager::SetTemplateDir("");
        engine::SceneManager::LoadNow("Tutorial");
        h->Step(2);
        tm = TutorialManager::Instance;
        ASSERT_NE(tm, nullptr);
        bubble = tm->Bubble ? tm->Bubble->GetComponent<TutorialBubble>() : nullptr;
        ASSERT_NE(bubble, nullptr);
    }
    // timeScale is static and would otherwise carry a changed clock into the next test of the
    // process. googletest runs this even after a failed SetUp, when h may still be null; reset
    // accepts that.
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    // Where an object is drawn on screen: its sprite's box, or its place.
    static engine::Rect ScreenBox(const engine::GameObject& o) {
        const engine::Camera* cam = engine::Camera::main();
        engine::Vec3 c = o.transform().position();
        // Without a sprite the half size stays zero and the box shrinks to a point, which Overlap
        // still reports when it lies strictly inside the other rectangle.
        engine::Vec2 half{0, 0};
        if (auto* s = o.GetComponent<engine::SpriteRenderer>()) half = s->WorldSize() * 0.5f;
        // World y grows upwards and screen y downwards, so the corner at minus x and plus y is the
        // top left one on screen. Taking it first keeps width and height positive, as Overlap
        // needs.
        engine::Vec2 a = cam->WorldToScreenPoint({c.x - half.x, c.y + half.y, c.z});
        engine::Vec2 b = cam->WorldToScreenPoint({c.x + half.x, c.y - half.y, c.z});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // The comparisons are strict, so boxes that merely share an edge do not overlap: for spans 0
    // to 10 and 10 to 20, the test 10 < 10 fails.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    // The frame after the step change gives the bubble its chance to move; a rectangle read
    // earlier could still belong to the previous step. Writing Step directly lets a test visit
    // steps without playing through them.
    engine::Rect BubbleAt(int step) {
        tm->Step = step;
        h->Step();
        return tm->Bubble->FindChild("Card")->GetComponent<engine::RectTransform>()->ScreenRect();
    }
    std::unique_ptr<testing_support::Harness> h;
    TutorialManager* tm = nullptr;
    TutorialBubble* bubble = nullptr;
};

}  // namespace

TEST_F(TutorialScene, IsTheDeskInTutorialModeWithEveryPartOfTheScriptWired) {
    EXPECT_NO_THROW(engine::SceneManager::Validate("Tutorial"));
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_TRUE(GameManager::Instance->Tutorial);
    EXPECT_TRUE(tm->Active);
    EXPECT_EQ(TutorialManager::Running(), tm);
    const std::pair<const char*, engine::GameObject*> parts[] = {
        {"Bubble", tm->Bubble.get()},
        {"OkButton", tm->OkButton.get()},
        {"Security", tm->Security.get()},
        {"Marketeer", tm->Marketeer.get()},
        {"Items", tm->Items.get()},
        {"Items2", tm->Items2.get()},
        {"HumanObj", tm->HumanObj.get()},
        {"HumanObj2", tm->HumanObj2.get()},
        {"HumanObj3", tm->HumanObj3.get()},
        {"Phone", tm->Phone.get()},
        {"Thief", tm->Thief.get()},
        {"CleaningTrigger", tm->CleaningTrigger.get()},
        {"StickerTrigger", tm->StickerTrigger.get()},
        {"JournalObj", tm->JournalObj.get()},
        {"Box", tm->Box.get()},
    };
    // EXPECT rather than ASSERT, so one run names every part that is missing.
    for (const auto& [name, obj] : parts) EXPECT_NE(obj, nullptr) << name << " is not wired";
    ASSERT_NE(tm->Text.get(), nullptr);
    EXPECT_EQ(tm->Text->Type, ConfigType::TutorialDescription);
    ASSERT_NE(bubble->Title.get(), nullptr);
    EXPECT_EQ(bubble->Title->Type, ConfigType::TutorialTitle);
    for (const char* child : {"Card", "Title", "Description", "OK Button", "Skip Button", "Hints"})
        EXPECT_NE(tm->Bubble->FindChild(child), nullptr) << child;
    // Both pointers must lead to the same object; a button wired from elsewhere would pass the
    // null check above.
    EXPECT_EQ(tm->OkButton.get(), tm->Bubble->FindChild("OK Button"));
}

// The sequences nothing in the desk's code starts come from the scene's script, once each, from
// steps the tutorial really reaches.
TEST_F(TutorialScene, ScriptStartsEachOpenSequenceOnceFromARealStep) {
    // A multiset keeps duplicates, so a sequence cued twice counts as 2 and fails below; a plain
    // set would hide it.
    std::multiset<int> started;
    for (const TutorialCue& c : tm->Cues) {
        EXPECT_GE(c.Step, 0);
        EXPECT_LE(c.Step, TutorialManager::kLastStep);
        EXPECT_GE(c.Delay, 0);
        started.insert(c.Sequence);
    }
    for (int s : {1, 2, 3, 5, 6, 7, 8, 9}) EXPECT_EQ(started.count(s), 1u) << "sequence " << s;
    for (int s : {0, 4, 10, 11})
        EXPECT_EQ(started.count(s), 0u) << "sequence " << s << " has its own trigger";
}

// Each step's bubble stays on screen and off what the step is about.
TEST_F(TutorialScene, BubbleNeverCoversWhatTheStepTalksAbout) {
    struct Case {
        int step;
        std::vector<const char*> subjects;
    };
    const Case cases[] = {
        {0, {"Speakers/Security"}},
        {1, {"Conveyor"}},
        {2, {"Conveyor"}},
        {4, {"Tutorial/Items/Truck 0/Silver Ring"}},
        {6, {"Tutorial/HumanObj", "Tutorial/HumanObj/Bubble"}},
        {8, {"Fixtures/Phone", "Tutorial/HumanObj2", "Tutorial/HumanObj2/Bubble"}},
        {9, {"Tutorial/HumanObj3", "Tutorial/HumanObj3/Bubble"}},
        {10, {"Fixtures/Money Pos", "Fixtures/Cash Register"}},
        {12, {"Tutorial/Thief", "Spray Holder/Pepper Spray", "Fixtures/Cash Register"}},
        {20, {"Fixtures/Journal"}},
        {21, {"Speakers/Marketeer", "Collection Box/Collection Bag"}},
    };
    // Switched on by hand because these steps are set directly, without the events that would
    // bring the bubble in.
    tm->Bubble->SetActive(true);
    for (const Case& c : cases) {
        engine::Rect b = BubbleAt(c.step);
        // The limits are the harness size from SetUp; change both together.
        EXPECT_GE(b.x, 0) << "step " << c.step;
        EXPECT_GE(b.y, 0) << "step " << c.step;
        EXPECT_LE(b.x + b.w, 1280) << "step " << c.step;
        EXPECT_LE(b.y + b.h, 720) << "step " << c.step;
        for (const char* path : c.subjects) {
            engine::GameObject* o = engine::GameObject::Find(path);
            // When Find gives nothing, the scan compares full paths over the scene manager's own
            // object list.
            if (!o)
                for (engine::GameObject* any : engine::SceneManager::Objects())
                    if (any->Path() == path) o = any;
            ASSERT_NE(o, nullptr) << path;
            EXPECT_FALSE(Overlap(b, ScreenBox(*o))) << "step " << c.step << " covers " << path;
        }
    }
}

// The pictures each step shows on a keyboard and mouse, as the script has them; none elsewhere.
TEST_F(TutorialScene, HintPicturesFollowTheStep) {
    // Order within a list matters, since it is compared with the slots from first to last. A step
    // without an entry must show no picture at all.
    const std::map<int, std::vector<std::string>> script = {
        {0, {"mouse_left"}},
        {2, {"mouse_left_hold"}},
        {4, {"key_q", "key_e", "mouse_wheel"}},
        {5, {"key_tab", "mouse_middle"}},
        {6, {"mouse_left_hold"}},
        {7, {"mouse_left"}},
        {8, {"mouse_left"}},
        {9, {"mouse_left_hold"}},
        {10, {"mouse_left"}},
        {12, {"mouse_left_hold"}},
        {14, {"mouse_left_hold"}},
        {18, {"mouse_left_hold"}},
        {20, {"mouse_double", "mouse_right"}},
        {21, {"mouse_left_hold"}},
    };
    tm->Bubble->SetActive(true);
    // Runs one step past the last, so the state after the script has ended is checked too.
    for (int step = 0; step <= TutorialManager::kLastStep + 1; ++step) {
        BubbleAt(step);
        std::vector<std::string> shown;
        for (const auto& slot : bubble->HintSlots) {
            ASSERT_NE(slot.get(), nullptr);
            // An unused slot is recognised by being inactive, itself or through a parent; it adds
            // nothing to the list.
            if (!slot->gameObject().activeInHierarchy()) continue;
            auto* img = slot->GetComponent<engine::Image>();
            ASSERT_NE(img, nullptr);
            // An active slot with no sprite is recorded as "(none)". That can never equal a wanted
            // name, as those all start with "ui/hints/", so the comparison fails and shows the
            // gap.
            shown.push_back(img->sprite ? img->sprite->Name() : "(none)");
            EXPECT_TRUE(engine::Sprite::Exists(shown.back())) << shown.back() << " is not drawn";
        }
        auto it = script.find(step);
        std::vector<std::string> want;
        if (it != script.end())
            for (const std::string& n : it->second) want.push_back("ui/hints/" + n);
        EXPECT_EQ(shown, want) << "step " << step;
    }
}

// The skip button, pressed as a player presses it, ends the tutorial as finishing does: the switch
// is off and the ordinary desk starts a new campaign at the difficulty chosen in the menu.
TEST_F(TutorialScene, SkipButtonLeavesForANewCampaignAtTheDesk) {
    // Leaving the tutorial loads another scene by name, so the list is filled for this test and
    // emptied again at its end.
    engine::SceneManager::SetBuildList({"MainMenu", "Game", "Shop", "Map", "Tutorial"});
    // Both values are chosen to make the outcome visible: LoadGame starts at 1 and must drop to 0,
    // while Difficulty starts at 3 and must not move.
    engine::PlayerPrefs::SetInt(EngineKeys::Difficulty.name, 3);
    engine::PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 1);
    h->StepSeconds(2);  // the bubble comes in with the security officer
    ASSERT_TRUE(tm->Bubble->activeInHierarchy());
    engine::GameObject* skip = tm->Bubble->FindChild("Skip Button");
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(skip->activeInHierarchy());
    // The press goes to the middle of the button: with x 100 and width 40 it lands at 120.
    const engine::Rect r = skip->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    EXPECT_EQ(engine::RaycastUI(at), skip) << "nothing lies over the skip button";
    h->PointerMove(at);
    h->PointerDown(at);
    // A frame runs between down and up, so the press and the release are seen as separate events.
    // The two seconds after the release leave time for the scene change.
    h->Step();
    h->PointerUp(at);
    h->StepSeconds(2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
    // The default of -1 tells a switch that was never written from one stored as 0.
    EXPECT_EQ(SettingsPrefs().GetInt(FileKeys::TutorialToggle.name, -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(EngineKeys::LoadGame.name, -1), 0) << "a new campaign";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(EngineKeys::Difficulty.name, -1), 3) << "the menu's choice stands";
    // Read afresh from the static pointer: tm and bubble belong to the scene that has been left
    // and must not be used from here on.
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_FALSE(GameManager::Instance->Tutorial);
    EXPECT_EQ(TutorialManager::Running(), nullptr);
    engine::SceneManager::SetBuildList({});
}

// A player who presses OK, and presses again where OK was, must not hit "Skip tutorial": the bubble
// moves between steps, and the skip button of the next step never lies where OK just was.
TEST_F(TutorialScene, SkipNeverLandsWhereOkWasPressed) {
    tm->Bubble->SetActive(true);
    engine::GameObject* ok = tm->Bubble->FindChild("OK Button");
    engine::GameObject* skip = tm->Bubble->FindChild("Skip Button");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(skip, nullptr);
    // Stops one short of the last step, because each round compares a step with the one after it.
    for (int step = 0; step < TutorialManager::kLastStep; ++step) {
        BubbleAt(step);
        // Copied before the next BubbleAt moves the card and its buttons along with it.
        const engine::Rect pressed = ok->GetComponent<engine::RectTransform>()->ScreenRect();
        BubbleAt(step + 1);
        engine::Rect next = skip->GetComponent<engine::RectTransform>()->ScreenRect();
        const float margin = 12;  // a second press lands near, not exactly on, the first
        // Grows the box by the margin on all four sides, hence twice the margin in size: a button
        // from 100 to 180 becomes 88 to 204 minus 12, that is 88 to 192.
        next = {next.x - margin, next.y - margin, next.w + 2 * margin, next.h + 2 * margin};
        EXPECT_FALSE(Overlap(pressed, next)) << "step " << step << " to " << step + 1;
    }
}

// While a puzzle is open the bubble keeps off every piece of it.
TEST_F(TutorialScene, BubbleKeepsOffTheOpenPuzzles) {
    struct Case {
        int step, sequence;
    };
    for (const Case c : {Case{14, 7}, Case{18, 8}}) {
        // The step is set before the sequence starts, so the manager is already at the matching
        // step when the puzzle opens during the three seconds that follow.
        tm->Step = c.step;
        tm->Adjustments(c.sequence);
        h->StepSeconds(3);
        // Set after the wait, so the card is on when measured whatever the sequence did to it
        // meanwhile.
        tm->Bubble->SetActive(true);
        const engine::Rect b = BubbleAt(c.step);
        engine::GameObject* area = engine::GameObject::Find("Main Camera/Minigame Area");
        ASSERT_NE(area, nullptr);
        bool opened = false;
        for (engine::GameObject* o : engine::SceneManager::Objects()) {
            // Inactive objects and those without a sprite renderer have no drawn box to keep clear
            // of.
            if (!o->activeInHierarchy() || !o->GetComponent<engine::SpriteRenderer>()) continue;
            bool inside = false;
            // Climbs from the object's parent to the root and stops at the minigame area. Starting
            // at the parent leaves the area itself out, so only what lies below it counts as a
            // piece.
            for (engine::Transform* p = o->transform().parent(); p && !inside; p = p->parent())
                inside = &p->gameObject() == area;
            if (!inside) continue;
            opened = true;
            const engine::Rect box = ScreenBox(*o);
            EXPECT_FALSE(Overlap(b, box)) << "step " << c.step << " covers " << o->Path() << " at " << box.x
                                          << "," << box.y << " " << box.w << "x" << box.h << " (bubble "
                                          << b.x << "," << b.y << " " << b.w << "x" << b.h << ")";
        }
        // Without this check the loop would pass with nothing compared if the puzzle failed to
        // open.
        EXPECT_TRUE(opened) << "step " << c.step << ": no puzzle opened";
        // The first puzzle has to be gone before the next case, or its pieces would be measured
        // against the other step's bubble.
        if (MinigameManager* m = MinigameManager::Instance) m->CloseAllMinigames(false);
        h->StepSeconds(2);
    }
}
