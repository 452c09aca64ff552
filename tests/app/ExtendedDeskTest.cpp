// The bigger desks in the shipped game: the room goes on as far as the camera can slide, the edges
// keep things on the desk, and what lies on the extension is there again the next day.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "RealGame.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PrefKeys.h"
#include "game/presentation/CameraController.h"
#include "game/tools/Tool.h"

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

float CameraX() { return CameraController::Instance->transform().position().x; }

void Key(bool down, engine::KeyCode k) { engine::Input::Inject(InputEvent::MakeKey(k, down)); }

// Holds a key until the camera stands still (at an edge) or reaches x. While `carrying`, the pointer
// twitches a pixel each frame so the carried object keeps following it, as a hand would.
void SlideWithKey(testing_support::RealGame& g, engine::KeyCode k, float x, bool carrying = false) {
    Key(true, k);
    float last = CameraX();
    Vec2 p = engine::Input::mousePosition();
    for (int i = 0; i < 900; ++i) {
        if (carrying) engine::Input::Inject(InputEvent::MakePointer(InputEvent::Type::PointerMove, {p.x + (i % 2), p.y}));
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

engine::Rect BoundsOf(const game::Item& it) { return it.GetComponent<engine::Collider2D>()->bounds(); }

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
    const game::Tool* fan = gm->AvmCategorizer.Tools[0]->Instantiate({33, -2, 0}, 0)->GetComponent<game::Tool>();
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
