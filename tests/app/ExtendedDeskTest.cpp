// The bigger desks in the shipped game: the room goes on as far as the camera can slide, the edges
// keep things on the desk, and what lies on the extension is there again the next day.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "RealGame.h"
#include "app/autoplay/Bot.h"
#include "app/autoplay/Perception.h"
#include "app/autoplay/Placement.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "game/campaign/MapManager.h"
#include "game/campaign/ShopManager.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/StatisticManager.h"
#include "game/presentation/CameraController.h"
#include "game/tools/Tool.h"
#include "game/visitors/SpeakerHuman.h"

namespace fs = std::filesystem;
using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;
using game::CameraController;
using game::GameManager;

namespace {

constexpr float kRaise[] = {0, 15, 30, 47};
constexpr float kHalfView = 8.89f;  // half the width of the 16:9 view

// Continues a campaign on day 5 (no introductions) with the record as given.
void StartDesk(testing_support::RealGame& g, game::GameData record) {
    record.Day = 4;
    engine::PlayerPrefs::SetInt(game::EngineKeys::Speaker.name, 1);
    engine::PlayerPrefs::SetInt(game::EngineKeys::Difficulty.name, 2);
    engine::PlayerPrefs::SetInt(game::EngineKeys::LoadGame.name, 1);
    engine::PlayerPrefs::SetString(game::EngineKeys::GAMEDATA.name, record.ToJson());
    engine::SceneManager::LoadNow("Game");
    g.Step(40);
}

float CameraX() {
    return CameraController::Instance->transform().position().x;
}

void Key(bool down, engine::KeyCode k) {
    engine::Input::Inject(InputEvent::MakeKey(k, down));
}

// Holds a key until the camera stands still (at an edge) or reaches x. While `carrying`, the pointer
// twitches a pixel each frame so the carried object keeps following it, as a hand would.
void SlideWithKey(testing_support::RealGame& g, engine::KeyCode k, float x, bool carrying = false) {
    Key(true, k);
    float last = CameraX();
    Vec2 p = engine::Input::mousePosition();
    for (int i = 0; i < 900; ++i) {
        if (carrying)
            engine::Input::Inject(
                InputEvent::MakePointer(InputEvent::Type::PointerMove, {p.x + (i % 2), p.y}));
        g.Step();
        const float now = CameraX();
        if ((k == SDLK_RIGHT ? now >= x : now <= x) || (i > 2 && now == last)) break;
        last = now;
    }
    Key(false, k);
    g.Step();
}

size_t ClearColourPixels(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return SIZE_MAX;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    size_t n = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* c = row + 4 * x;
            // The camera clears to #2b2530: the void beyond the room.
            n += std::abs(c[0] - 0x2b) <= 2 && std::abs(c[1] - 0x25) <= 2 && std::abs(c[2] - 0x30) <= 2;
        }
    }
    SDL_FreeSurface(s);
    return n;
}

std::string Shoot(const std::string& name) {
    const fs::path dir = fs::path(CLAIMDESK_ASSET_DIR).parent_path() / "screenshots";
    fs::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    engine::RenderSystem::RenderFrame();
    EXPECT_TRUE(engine::Engine::SaveScreenshot(path)) << path;
    return path;
}

game::Item* Spawn(GameManager& gm, size_t k, Vec3 at) {
    engine::GameObject* go = gm.Categorizer.Items.at(k)->Instantiate(at, 0);
    return go->GetComponent<game::Item>();
}

engine::Rect BoundsOf(const game::Item& it) {
    return it.GetComponent<engine::Collider2D>()->bounds();
}

}  // namespace

TEST(ExtendedDesk, TheRoomGoesOnAsFarAsTheCameraSlidesAndTheEdgesHoldTheItems) {
    testing_support::RealGame g("extended-room", 7);
    ASSERT_TRUE(g.ok());
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE("desk size " + std::to_string(mode));
        game::GameData record;
        record.TableMode = static_cast<float>(mode);
        StartDesk(g, record);
        GameManager* gm = GameManager::Instance;
        ASSERT_NE(gm, nullptr);
        const float limit = CameraController::Instance->Limit;
        EXPECT_FLOAT_EQ(limit, kRaise[mode]);

        SlideWithKey(g, SDLK_RIGHT, limit);
        EXPECT_FLOAT_EQ(CameraX(), limit) << "the keys reach the right edge";
        const std::string far = Shoot("desk_size" + std::to_string(mode) + "_right");
        EXPECT_LT(ClearColourPixels(far), 1280u * 720 / 500) << far << " shows the void beyond the room";

        // Pushed hard to the right, up against the counter, or to the left: the edges stop them.
        game::Item* right = Spawn(*gm, 0, {limit + kHalfView - 1.5f, -2, 0});
        game::Item* up = Spawn(*gm, 1, {limit + 2, -1.5f, 0});
        right->GetComponent<engine::Rigidbody2D>()->SetVelocity({60, 0});
        up->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 60});
        g.Step(60);
        EXPECT_LE(BoundsOf(*right).x + BoundsOf(*right).w, limit + kHalfView + 0.05f) << "the right end";
        if (mode > 0) {
            EXPECT_LE(BoundsOf(*up).y + BoundsOf(*up).h, 0.2f) << "the counter beside the slots";
        }

        SlideWithKey(g, SDLK_LEFT, -2);
        EXPECT_FLOAT_EQ(CameraX(), -2) << "the keys reach the left edge";
        game::Item* left = Spawn(*gm, 2, {-2 - kHalfView + 1.5f, -1.5f, 0});
        left->GetComponent<engine::Rigidbody2D>()->SetVelocity({-60, 0});
        g.Step(60);
        EXPECT_GE(BoundsOf(*left).x, -2 - kHalfView - 0.05f) << "the left end";
        const std::string near = Shoot("desk_size" + std::to_string(mode) + "_left");
        EXPECT_LT(ClearColourPixels(near), 1280u * 720 / 500) << near;

        Key(true, SDLK_SPACE);
        g.Step();
        Key(false, SDLK_SPACE);
        g.Step();
        EXPECT_FLOAT_EQ(CameraX(), 0) << "Space is home";
    }
}

// The arrows at the screen's edges: more desk to the right while there is some, back to the counter
// while the camera is out; a click on one glides the camera there.
TEST(ExtendedDesk, TheEdgeArrowsShowWhereThereIsMoreDeskAndTakeTheCameraThere) {
    testing_support::RealGame g("extended-arrows", 4);
    ASSERT_TRUE(g.ok());
    auto shown = [](const char* path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        return o && o->activeInHierarchy();
    };
    auto click = [&g](const char* path) {
        auto at = app::perception::UiCenter(path);
        ASSERT_TRUE(at.has_value()) << path;
        for (auto t :
             {InputEvent::Type::PointerMove, InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
            engine::Input::Inject(InputEvent::MakePointer(t, *at));
            g.Step();
        }
    };
    game::GameData record;
    StartDesk(g, record);
    EXPECT_FALSE(shown("HUD/Desk Slide/More")) << "the plain desk has nothing more";
    EXPECT_FALSE(shown("HUD/Desk Slide/Back"));

    record.TableMode = 2;
    StartDesk(g, record);
    EXPECT_TRUE(shown("HUD/Desk Slide/More"));
    EXPECT_FALSE(shown("HUD/Desk Slide/Back"));
    click("HUD/Desk Slide/More");
    g.Step(120);
    EXPECT_GT(CameraX(), 10);
    EXPECT_TRUE(shown("HUD/Desk Slide/Back"));
    click("HUD/Desk Slide/More");
    click("HUD/Desk Slide/More");
    g.Step(120);
    EXPECT_FLOAT_EQ(CameraX(), 30);
    EXPECT_FALSE(shown("HUD/Desk Slide/More")) << "at the far end";
    click("HUD/Desk Slide/Back");
    g.Step(120);
    EXPECT_FLOAT_EQ(CameraX(), 0);
    EXPECT_FALSE(shown("HUD/Desk Slide/Back"));
}

// A person carries an item from the first screen out onto the extension while the camera slides,
// leaves a tool there too, ends the day; the next day both lie where they were left.
TEST(ExtendedDesk, ThingsLeftOnTheExtensionAreThereTheNextDay) {
    testing_support::RealGame g("extended-save", 8);
    ASSERT_TRUE(g.ok());
    game::GameData record;
    record.TableMode = 2;
    record.Money = 500;
    StartDesk(g, record);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);

    // One item on the first screen and one bought tool set out on the far end of the extension.
    game::Item* item = Spawn(*gm, 5, {1, -1.5f, 0});
    const int id = item->ItemId;
    gm->ItemsOnTable.push_back(item);
    ASSERT_FALSE(gm->AvmCategorizer.Tools.empty());
    const game::Tool* fan =
        gm->AvmCategorizer.Tools[0]->Instantiate({33, -2, 0}, 0)->GetComponent<game::Tool>();
    ASSERT_NE(fan, nullptr);
    const int toolId = fan->ToolId;
    // The record lists the tool as bought, as the shop leaves it.
    gm->loadedData.PurchasedTools = {toolId};
    gm->loadedData.PurchasedToolDays = {4};
    gm->loadedData.ToolPositionsX = {0};
    gm->loadedData.ToolPositionsY = {0};
    gm->loadedData.ToolRotationsZ = {0};
    g.Step(10);

    engine::Camera* cam = engine::Camera::main();
    const Vec2 grab = cam->WorldToScreenPoint(item->transform().position());
    engine::Input::Inject(InputEvent::MakePointer(InputEvent::Type::PointerMove, grab));
    g.Step();
    engine::Input::Inject(InputEvent::MakePointer(InputEvent::Type::PointerDown, grab));
    g.Step();
    engine::Input::Inject(InputEvent::MakePointer(InputEvent::Type::PointerMove, {grab.x + 4, grab.y}));
    g.Step();
    SlideWithKey(g, SDLK_RIGHT, 20, true);
    EXPECT_GE(CameraX(), 20);
    const Vec2 drop{640, 500};
    for (int i = 0; i < 10; ++i) {
        engine::Input::Inject(InputEvent::MakePointer(InputEvent::Type::PointerMove, drop));
        g.Step();
    }
    engine::Input::Inject(InputEvent::MakePointer(InputEvent::Type::PointerUp, drop));
    g.Step(60);
    const Vec3 left = item->transform().position();
    EXPECT_GT(left.x, 15) << "the item came along onto the extension";
    EXPECT_LT(left.y, 0);

    gm->EndDay();
    ASSERT_TRUE(g.StepUntil([] { return engine::SceneManager::ActiveSceneName() == "Map"; }, 600));
    engine::PlayerPrefs::SetInt(game::EngineKeys::LoadGame.name, 1);
    engine::SceneManager::LoadNow("Game");
    g.Step(40);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_FLOAT_EQ(GameManager::Instance->TableMode, 2);
    EXPECT_FLOAT_EQ(CameraController::Instance->Limit, 30);
    const game::Item* back = nullptr;
    for (const auto& r : GameManager::Instance->ItemsOnTable)
        if (r && r->ItemId == id) back = r.get();
    ASSERT_NE(back, nullptr) << "the item is on the desk again";
    EXPECT_NEAR(back->transform().position().x, left.x, 0.01f);
    EXPECT_NEAR(back->transform().position().y, left.y, 0.01f);
    const game::Tool* tool = nullptr;
    for (const game::Tool* t : engine::GameObject::FindObjectsOfType<game::Tool>())
        if (t->ToolId == toolId && !t->InShop) tool = t;
    ASSERT_NE(tool, nullptr) << "the tool is on the desk again";
    EXPECT_NEAR(tool->transform().position().x, 33, 0.01f);
    EXPECT_NEAR(tool->transform().position().y, -2, 0.01f);
}

// With the camera slid out over the extension, what the bot reads is the part of the desk it sees:
// the free area lies inside the view, items there are obstacles, and screen points map back to them.
TEST(ExtendedDesk, TheBotReadsTheDeskWhereverTheCameraStands) {
    testing_support::RealGame g("extended-read", 9);
    ASSERT_TRUE(g.ok());
    game::GameData record;
    record.TableMode = 3;
    StartDesk(g, record);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    struct Case {
        float camera, item;
    } cases[] = {{0, 4}, {20, 24}, {47, 52}};
    for (const auto& c : cases) {
        SCOPED_TRACE("camera at " + std::to_string(c.camera));
        CameraController::Instance->transform().localPosition.x = c.camera;
        game::Item* it = Spawn(*gm, 3, {c.item, -1.5f, 0});
        g.Step(5);
        const app::perception::DeskView d = app::perception::ReadDesk();
        EXPECT_GE(d.area.x, c.camera - kHalfView);
        EXPECT_LE(d.area.x + d.area.w, c.camera + kHalfView);
        EXPECT_GT(d.area.h, 4) << "the desk's depth, from the counter down";
        bool seen = false;
        for (const auto& o : d.obstacles) seen |= o.owner == it;
        EXPECT_TRUE(seen) << "the item is in the way of a drop";
        const Vec2 s = app::perception::ToScreen(it->transform().position());
        EXPECT_TRUE(app::perception::OnScreen(s));
        EXPECT_NEAR(engine::Camera::main()->ScreenToWorldPoint(s).x, it->transform().position().x, 0.02f);
        // A drop spot found there is inside the view and clear of the item.
        std::vector<engine::Rect> blocked;
        for (const auto& o : d.obstacles) blocked.push_back(o.rect);
        auto spot = app::placement::FindSpot(d.area, blocked, {1, 1});
        ASSERT_TRUE(spot.has_value());
        EXPECT_TRUE(app::perception::OnScreen(app::perception::ToScreen({spot->x, spot->y, 0})));
        EXPECT_FALSE(app::placement::Overlaps(app::placement::Around(*spot, {1, 1}), BoundsOf(*it)));
        engine::GameObject::Destroy(&it->gameObject());
        g.Step();
    }
}

// Two later days on the biggest-but-one desk, with items left out on the extension from before: the
// bot carries what the first screen cannot hold out there, comes back to serve, and holds well over
// 30 items off the belt.
TEST(ExtendedDesk, TheBotFillsTheExtensionAndStillServes) {
    testing_support::RealGame g("extended-bot", 6);
    ASSERT_TRUE(g.ok());
    game::GameData record;
    record.TableMode = 2;
    record.Money = 300;
    StartDesk(g, record);
    ASSERT_NE(GameManager::Instance, nullptr);
    // Left from the days before: sixteen items lying out on the extension in rows.
    const auto& templates = GameManager::Instance->Categorizer.Items;
    for (size_t k = 0; k < 16 && k < templates.size(); ++k) {
        const game::Item* t = templates[k]->Peek<game::Item>();
        ASSERT_NE(t, nullptr);
        record.ItemIds.push_back(t->ItemId);
        record.ItemVariations.push_back(-1);
        record.MinigameSituations.push_back(-1);
        record.ItemPositionsX.push_back(11.0f + 1.8f * static_cast<float>(k % 8));
        record.ItemPositionsY.push_back(-1.0f - 1.8f * static_cast<float>(k / 8));
        record.ItemRotationsZ.push_back(0);
    }
    StartDesk(g, record);
    ASSERT_EQ(GameManager::Instance->ItemsOnTable.size(), 16u);
    app::Bot::Get().Start(2);
    bool shot = false;
    for (int day = 0; day < 2; ++day) {
        SCOPED_TRACE("day " + std::to_string(day + 1) + " of the run");
        size_t most = 0, onExtension = 0;
        int frames = 0, away = 0;
        const GameManager* desk = nullptr;
        ASSERT_TRUE(g.StepUntil([] { return GameManager::Instance && CameraController::Instance; }, 2000));
        const bool ended = g.StepUntil(
            [&] {
                GameManager* gm = GameManager::Instance;
                if (!gm) return desk != nullptr;
                desk = gm;
                size_t out = 0;
                for (const auto& r : gm->ItemsOnTable) out += r && r->transform().position().x > kHalfView;
                most = std::max(most, gm->ItemsOnTable.size());
                onExtension = std::max(onExtension, out);
                ++frames;
                away += CameraX() > 1;
                // One picture of the bot out on the extension, to be looked at.
                if (day == 1 && !shot && CameraX() > 12 && engine::Input::GetMouseButton(0)) {
                    Shoot("desk_extension_bot");
                    shot = true;
                }
                if (game::StatisticManager* s = game::StatisticManager::Instance) {
                    EXPECT_EQ(s->FalseItem, 0) << "the bot hands over only what was asked for";
                    if (s->FalseItem) return true;
                }
                return false;
            },
            16000);
        EXPECT_TRUE(ended) << "the day ends on the map";
        EXPECT_GT(onExtension, 5u) << "items lying out on the extension";
        EXPECT_GT(away, 0);
        EXPECT_LT(away, frames / 2) << "the bot spends most of the day at the counter";
        if (day == 1) {
            EXPECT_GT(most, 30u) << "items off the belt at the busiest";
        }
    }
    app::Bot::Get().Stop();
}

// On the map the bot goes to the mall for the desk extension only when the balance covers its price,
// today's house money and a cushion; in the shop it buys the extension when it lies on a shelf.
TEST(ExtendedDesk, TheBotBuysTheExtensionOnlyWithTheHouseMoneyAndACushionLeft) {
    testing_support::RealGame g("extended-buy", 11);
    ASSERT_TRUE(g.ok());
    auto toMap = [&g](float money) {
        game::GameData record;
        record.Day = 3;
        record.Money = money;
        engine::PlayerPrefs::SetInt(game::EngineKeys::OnceMapInfo.name, 1);
        engine::PlayerPrefs::SetString(game::EngineKeys::GAMEDATA.name, record.ToJson());
        engine::SceneManager::LoadNow("Map");
        g.Step(30);
        return game::MapManager::Instance;
    };
    const game::MapManager* map = toMap(0);
    ASSERT_NE(map, nullptr);
    const float house = map->TotalHouseMoney, price = 300, threshold = price + house + 150;
    struct Case {
        float money;
        bool shops;
    } cases[] = {{threshold - 1, false}, {threshold + 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.money));
        ASSERT_NE(toMap(c.money), nullptr);
        app::Bot::Get().Start(2);
        bool shopped = false, offered = false;
        const bool desk = g.StepUntil(
            [&] {
                if (game::ShopManager::Instance) {
                    shopped = true;
                    for (const game::Tool* t : engine::GameObject::FindObjectsOfType<game::Tool>())
                        offered |= t->InShop && t->ToolId == 9;
                }
                return GameManager::Instance != nullptr;
            },
            3000);
        app::Bot::Get().Stop();
        ASSERT_TRUE(desk) << "the bot goes on to the next day";
        g.Step(5);  // the desk reads the record as it starts
        EXPECT_EQ(shopped, c.shops);
        const game::GameData& saved = GameManager::Instance->loadedData;
        const bool bought = std::count(saved.PurchasedTools.begin(), saved.PurchasedTools.end(), 9) == 1;
        EXPECT_EQ(bought, offered) << "bought exactly when it was on a shelf";
        EXPECT_FLOAT_EQ(GameManager::Instance->TableMode, bought ? 1 : 0);
        if (bought) {
            EXPECT_NEAR(saved.Money, c.money - price - house, 0.01f) << "the house money went home too";
        }
    }
}

// The first screen keeps working with the camera moved: a speaker's button in the world is pressed
// where it shows on the screen.
TEST(ExtendedDesk, WorldButtonsAnswerWhereTheyShowWithTheCameraMoved) {
    testing_support::RealGame g("extended-worldui", 12);
    ASSERT_TRUE(g.ok());
    game::GameData record;
    record.TableMode = 2;
    StartDesk(g, record);
    record.Day = 1;  // day 2: the security guard introduces himself
    engine::PlayerPrefs::SetInt(game::EngineKeys::Speaker.name, 0);
    engine::PlayerPrefs::SetInt(game::EngineKeys::LoadGame.name, 1);
    engine::PlayerPrefs::SetString(game::EngineKeys::GAMEDATA.name, record.ToJson());
    engine::SceneManager::LoadNow("Game");
    const char* next = "Speakers/Security/Bubble/Next";
    ASSERT_TRUE(g.StepUntil(
        [&] { return app::perception::UiClickable(next) && app::perception::UiCenter(next); }, 900));
    auto* speaker = engine::GameObject::Find("Speakers/Security")->GetComponent<game::SpeakerHuman>();
    ASSERT_NE(speaker, nullptr);
    for (float x : {-2.0f, 3.0f}) {
        SCOPED_TRACE("camera at " + std::to_string(x));
        CameraController::Instance->transform().localPosition.x = x;
        g.Step(2);
        const int before = speaker->order;
        const auto at = app::perception::UiCenter(next);
        ASSERT_TRUE(at.has_value());
        for (auto t :
             {InputEvent::Type::PointerMove, InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
            engine::Input::Inject(InputEvent::MakePointer(t, *at));
            g.Step();
        }
        g.Step(5);
        EXPECT_EQ(speaker->order, before + 1) << "the press went to the button";
    }
}
