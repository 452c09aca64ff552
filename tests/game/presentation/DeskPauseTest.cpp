// The shipped desk's clock against every way of stopping, resuming and speeding it: a lost day stays
// stopped, the lit speed button is the real speed, and a day is counted once however often End Day is hit.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/deskday/DeskMovement.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/Journal.h"
#include "game/deskday/Timer.h"
#include "game/persistence/StatisticManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/GameCanvas.h"
#include "game/presentation/PauseManager.h"
#include "game/tools/MinigameManager.h"
#include "support/ShippedScene.h"

using namespace game;

namespace {

class ShippedDeskClock : public game::testing::ShippedScene {
  protected:
    void SetUp() override {
        ShippedScene::SetUp();
        Open("Game");
        h->StepSeconds(1);
        ASSERT_NE(GameManager::Instance, nullptr);
        ASSERT_NE(GameCanvas::instance, nullptr);
    }
    void Press(std::initializer_list<engine::KeyCode> keys) {
        for (auto k : keys) h->KeyDown(k);
        h->Step();
        for (auto k : keys) h->KeyUp(k);
        h->Step(2);
    }
    void Click(const std::string& path) {
        auto* rect = h->Find(path)->GetComponent<engine::RectTransform>();
        engine::Rect r = rect->ScreenRect();
        engine::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        h->PointerMove(c);
        h->Step();
        h->PointerDown(c);
        h->Step();
        h->PointerUp(c);
        h->Step(2);
    }
    // Which of the four speed buttons is lit: 0 pause, 1 play, 2 fast, 3 faster; -1 none, -2 several.
    int Lit() {
        int lit = -1;
        const char* buttons[] = {"Pause", "Play", "Fast", "Faster"};
        for (int i = 0; i < 4; ++i)
            if (h->Find(std::string("HUD/Speed/") + buttons[i] + "/Lit")) lit = lit == -1 ? i : -2;
        return lit;
    }
    std::string Rate() {
        engine::GameObject* o = h->Find("HUD/Speed/Rate");
        return o ? o->GetComponent<engine::Text>()->text : "";
    }
};

TEST_F(ShippedDeskClock, ALostDayStaysStoppedWhateverTriesToResumeIt) {
    GameManager::Instance->GameOver(0);
    h->Step(2);
    ASSERT_FLOAT_EQ(engine::Time::timeScale, 0);
    float before = engine::Time::time;
    const std::pair<const char*, std::function<void()>> tries[] = {
        {"Escape twice", [&] { Press({SDLK_ESCAPE}), Press({SDLK_ESCAPE}); }},
        {"the speed reset key",
         [&] {
             Press({SDLK_LSHIFT, '0'});
         }},
        {"the speed-up key",
         [&] {
             Press({SDLK_LSHIFT, SDLK_RIGHT});
         }},
        {"the play button", [&] { h->Find("Main Camera")->SendMessage("GameSpeedPlay"); }},
        {"the leaderboard and back",
         [&] {
             GameCanvas::instance->OpenLeaderboardOnGameOverPanel();
             h->Step(3);
             Press({SDLK_ESCAPE});
         }},
        {"the pop-up's button", [&] { GameCanvas::instance->CloseTip(); }},
        {"closing the journal", [&] { Journal::Instance->CloseJournal(); }},
    };
    for (const auto& [what, act] : tries) {
        act();
        h->StepSeconds(1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 0) << what;
        EXPECT_FALSE(h->Find("Menu Canvas/Pause")) << what << " paused over the game-over screen";
    }
    EXPECT_FLOAT_EQ(engine::Time::time, before) << "the lost day's clock moved";
    EXPECT_TRUE(h->Find("HUD/Game Over"));
}

TEST_F(ShippedDeskClock, TheLitSpeedButtonIsTheRealSpeedAfterEachWayOfChangingIt) {
    struct Case {
        const char* what;
        std::function<void()> act;
        float scale;
        int lit;
        const char* rate;
    };
    const Case cases[] = {
        {"the start", [] {}, 1, 1, ""},
        {"Shift+Right",
         [&] {
             Press({SDLK_LSHIFT, SDLK_RIGHT});
         },
         2, -1,
         "\xC3\x97"
         "2"},
        {"Shift+Right again",
         [&] {
             Press({SDLK_LSHIFT, SDLK_RIGHT});
         },
         4, 2, ""},
        {"and again",
         [&] {
             Press({SDLK_LSHIFT, SDLK_RIGHT});
         },
         8, 3, ""},
        {"Shift+Left",
         [&] {
             Press({SDLK_LSHIFT, SDLK_LEFT});
         },
         4, 2, ""},
        {"Shift+0",
         [&] {
             Press({SDLK_LSHIFT, '0'});
         },
         1, 1, ""},
        {"Shift+Left below play",
         [&] {
             Press({SDLK_LSHIFT, SDLK_LEFT});
         },
         0.5f, -1,
         "\xC3\x97"
         "0.5"},
        {"the faster button", [&] { Click("HUD/Speed/Faster"); }, 8, 3, ""},
        {"the journal opens", [&] { Journal::Instance->OpenJournal(), h->Step(); }, 0, 0, ""},
        {"the journal closes", [&] { Journal::Instance->CloseJournal(), h->Step(); }, 1, 1, ""},
        {"the fast button", [&] { Click("HUD/Speed/Fast"); }, 4, 2, ""},
        {"the tip pops up", [&] { GameCanvas::instance->ShowTip(), h->Step(); }, 0, 0, ""},
        {"the tip's button", [&] { GameCanvas::instance->CloseTip(), h->Step(); }, 1, 1, ""},
        {"the pause button", [&] { Click("HUD/Speed/Pause"); }, 0, 0, ""},
        {"the play button", [&] { Click("HUD/Speed/Play"); }, 1, 1, ""},
        {"Escape and Escape", [&] { Press({SDLK_ESCAPE}), Press({SDLK_ESCAPE}); }, 1, 1, ""},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_FLOAT_EQ(engine::Time::timeScale, c.scale) << c.what;
        EXPECT_EQ(Lit(), c.lit) << c.what;
        EXPECT_EQ(Rate(), c.rate) << c.what;
    }
}

TEST_F(ShippedDeskClock, EndDayPressedTwiceCountsTheDayOnce) {
    GameManager::Instance->newGame = false;  // a continued campaign adds the day to its totals
    StatisticManager::Instance->CustomerCount = 10;
    StatisticManager::Instance->SecurityScore = 3;
    int customers = GameManager::Instance->loadedData.CustomerCount;
    int security = GameManager::Instance->loadedData.SecurityScore;
    Timer::Instance->TotalSecond = 0;
    Journal::Instance->OpenJournal();
    h->Step(2);
    ASSERT_TRUE(h->Find("HUD/Journal Panel/Book/Right Page/End Day"));
    Click("HUD/Journal Panel/Book/Right Page/End Day");
    h->StepSeconds(0.2f);
    Click("HUD/Journal Panel/Book/Right Page/End Day");
    GameManager::Instance->EndDay();  // however it is reached
    EXPECT_EQ(GameManager::Instance->loadedData.CustomerCount, customers + 10);
    EXPECT_EQ(GameManager::Instance->loadedData.SecurityScore, security + 3);
}

// End Day pressed, and the pop-up's time comes in the curtain's second: the desk still leaves.
TEST_F(ShippedDeskClock, TheTipDueWhileTheDayEndsDoesNotHoldTheDeskForever) {
    engine::SceneManager::SetBuildList({"MainMenu", "Game", "Shop", "Map"});
    Timer::Instance->TotalSecond = 0;
    Journal::Instance->OpenJournal();
    h->Step(2);
    Click("HUD/Journal Panel/Book/Right Page/End Day");
    EXPECT_TRUE(GameManager::Instance->Leaving());
    // The pop-up's 45 s come round during the curtain's second: the closing curtain would cover its
    // button, and the stopped clock would never let the curtain finish.
    GameCanvas::instance->ShowTip();
    h->Step();
    if (GameCanvas::instance && GameCanvas::instance->TipShown()) Click("Game Canvas/UItang/Button (Legacy)");
    h->StepSeconds(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Map");
    engine::SceneManager::SetBuildList({});
}

TEST_F(ShippedDeskClock, LosingTheWindowsFocusPausesIntoTheMenuAndOnlyThePlayerResumes) {
    auto lose = [&] {
        engine::Input::Inject(engine::InputEvent::MakeFocus(false));
        h->Step(2);
    };
    auto regain = [&] {
        engine::Input::Inject(engine::InputEvent::MakeFocus(true));
        h->Step(2);
    };
    lose();
    EXPECT_TRUE(h->Find("Menu Canvas/Pause"));
    EXPECT_TRUE(PauseManager::instance->Paused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    regain();
    lose();  // coming back, or going again, changes nothing
    regain();
    EXPECT_TRUE(h->Find("Menu Canvas/Pause"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    Press({SDLK_ESCAPE});
    EXPECT_FALSE(h->Find("Menu Canvas"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    // Over the tip pop-up: the pause ends with the pop-up still up and the clock still stopped.
    GameCanvas::instance->ShowTip();
    lose();
    Press({SDLK_ESCAPE});
    EXPECT_TRUE(GameCanvas::instance->TipShown());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    GameCanvas::instance->CloseTip();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    // A lost day is not paused over.
    GameManager::Instance->GameOver(0);
    lose();
    EXPECT_FALSE(h->Find("Menu Canvas"));
}

TEST_F(ShippedDeskClock, TheDeskDoesNotSlideWhilePaused) {
    engine::Transform& cam = CameraController::Instance->transform();
    const float x = cam.localPosition.x;
    Press({SDLK_ESCAPE});
    h->KeyDown(SDLK_LEFT);
    h->StepSeconds(0.5f);
    h->KeyUp(SDLK_LEFT);
    h->Step();
    EXPECT_FLOAT_EQ(cam.localPosition.x, x) << "slid behind the pause menu";
    Press({SDLK_ESCAPE});
    h->KeyDown(SDLK_LEFT);
    h->StepSeconds(0.5f);
    h->KeyUp(SDLK_LEFT);
    h->Step();
    EXPECT_LT(cam.localPosition.x, x) << "the desk slides again once it runs";
}

}  // namespace

namespace {

class ShippedPause : public game::testing::ShippedScene {};

// The map and the shop pause on Escape and on focus loss, and their pause menu leads to the settings
// panel and back; the desk's pause menu does the same through the menu canvas.
TEST_F(ShippedPause, EveryPlayedSceneHasAPauseMenuWithTheSettings) {
    struct Case {
        const char* scene;
        const char* pause;     // the pause menu's page
        const char* settings;  // its settings panel
    };
    for (const Case& c : {Case{"Map", "Pause Menu/Shade/Card", "Pause Menu/Shade/Settings"},
                          Case{"Shop", "Pause Menu/Shade/Card", "Pause Menu/Shade/Settings"},
                          Case{"Game", "Menu Canvas/Pause/Card", "Menu Canvas/Settings"}}) {
        SCOPED_TRACE(c.scene);
        Open(c.scene);
        h->StepSeconds(1);
        auto press = [&](engine::KeyCode k) {
            h->KeyDown(k);
            h->Step();
            h->KeyUp(k);
            h->Step(2);
        };
        press(SDLK_ESCAPE);
        ASSERT_TRUE(h->Find(c.pause));
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
        h->Find(std::string(c.pause) + "/Settings")->GetComponent<engine::Button>()->Press();
        h->Step(2);
        EXPECT_FALSE(h->Find(c.pause));
        ASSERT_TRUE(h->Find(c.settings));
        EXPECT_TRUE(h->Find(std::string(c.settings) + "/Card/Pages/Gameplay/Language/Dropdown"));
        h->Find(std::string(c.settings) + "/Card/Back")->GetComponent<engine::Button>()->Press();
        h->Step(2);
        EXPECT_FALSE(h->Find(c.settings));
        EXPECT_TRUE(h->Find(c.pause));
        press(SDLK_ESCAPE);
        EXPECT_FALSE(h->Find(c.pause));
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
        engine::Input::Inject(engine::InputEvent::MakeFocus(false));
        h->Step(2);
        EXPECT_TRUE(h->Find(c.pause)) << "losing the focus pauses";
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
        engine::Input::Inject(engine::InputEvent::MakeFocus(true));
        h->Step(2);
        h.reset();
        engine::Time::timeScale = 1;
    }
}

}  // namespace

namespace {
// Presses and lets go at a screen point, a frame apart.
void Tap(testing_support::Harness& h, engine::Vec2 at) {
    h.PointerDown(at);
    h.Step();
    h.PointerUp(at);
    h.Step();
}
}  // namespace

// The tip pops up over a puzzle item: pressing its button and then the item once opens nothing (the
// stopped clock used to make that press the second of a double click), whatever the player did with
// the item as the tip came up.
TEST_F(ShippedDeskClock, ThePopUpsButtonDoesNotOpenThePuzzleUnderIt) {
    GameCanvas::instance->ShowTip();
    engine::GameObject* button = GameCanvas::instance->gameObject().FindChild("UItang/Button (Legacy)");
    ASSERT_NE(button, nullptr);
    const engine::Rect r = button->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    GameCanvas::instance->CloseTip();
    const engine::Vec3 w = engine::Camera::main()->ScreenToWorldPoint(at);
    GameManager* gm = GameManager::Instance;
    engine::GameObject* go = gm->Categorizer.Items.at(54)->Instantiate({w.x, w.y, 4});  // a suitcase
    gm->ItemsOnTable.push_back(go->GetComponent<Item>());
    h->Step(3);
    const char* before[] = {"pointer resting on it", "clicked once", "held down as the tip comes"};
    for (int flow = 0; flow < 3; ++flow) {
        h->PointerMove(at);
        h->Step(2);
        if (flow == 1) Tap(*h, at);
        if (flow == 2) h->PointerDown(at), h->Step();
        GameCanvas::instance->ShowTip();
        h->Step();
        if (flow == 2) h->PointerUp(at), h->Step();
        Tap(*h, at);  // the pop-up's button
        EXPECT_FALSE(GameCanvas::instance->TipShown()) << before[flow];
        Tap(*h, at);  // one press on the item
        h->Step(3);
        EXPECT_FALSE(MinigameManager::Instance->IsMinigameActive) << before[flow];
        MinigameManager::Instance->CloseMinigamePanel();
        h->StepSeconds(1);
    }
    // A real double click still opens it.
    Tap(*h, at);
    Tap(*h, at);
    h->Step(2);
    EXPECT_TRUE(MinigameManager::Instance->IsMinigameActive);
}

// The pop-up comes while the pepper spray is held up over the counter: letting go under the pop-up
// does not leave the can hanging there; it goes back to where it was taken once the game runs.
TEST_F(ShippedDeskClock, ACarryCutShortByThePopUpGoesBack) {
    engine::GameObject* can = h->Find("Spray Holder/Pepper Spray");
    ASSERT_NE(can, nullptr);
    auto* cam = engine::Camera::main();
    const engine::Vec3 home = can->transform().position();
    const engine::Vec2 from = cam->WorldToScreenPoint(home), to = cam->WorldToScreenPoint({6, 1.2f, 0});
    h->PointerMove(from);
    h->Step();
    h->PointerDown(from);
    h->Step();
    for (int i = 1; i <= 10; ++i) {
        h->PointerMove({from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
        h->Step();
    }
    GameCanvas::instance->ShowTip();
    h->Step(2);
    h->PointerUp(to);
    h->Step(2);
    auto* spray = can->GetComponent<DeskMovement>();
    EXPECT_FALSE(spray->mouseDrag);
    EXPECT_FALSE(spray->Handed) << "nothing is sprayed or handed over under the pop-up";
    GameCanvas::instance->CloseTip();
    h->StepSeconds(1);
    const engine::Vec3 now = can->transform().position();
    EXPECT_NEAR(now.x, home.x, 0.1f);
    EXPECT_NEAR(now.y, home.y, 0.1f);
    EXPECT_NEAR(now.z, home.z, 1e-4);
    EXPECT_FALSE(spray->col->isTrigger()) << "solid again once home";
}
