// The monkey: seeded random input thrown at the shipped game, scene after scene (main menu, desk,
// map; the input itself may also change scenes): pointer moves, presses, drags, keys, typing, the
// wheel, pads plugged in and out, pad buttons and sticks, the window losing focus and being resized.
// It passes when nothing crashes, nothing hangs and the sanitizers stay quiet. Every run names its
// seed; CLAIMDESK_MONKEY_SEED=S with --gtest_filter=Monkey.Rerun replays one.
#include <SDL.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RealGame.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TestHooks.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Vec2;
using Type = InputEvent::Type;

constexpr int kEventsPerSeed = 25000;  // four seeds make the 100,000
constexpr int kRounds = 2;             // each round visits every scene once
const char* const kScenes[] = {"MainMenu", "Game", "Map"};
// Every few frames one is drawn, so drawing meets the odd states too without drawing them all.
constexpr int kDrawEvery = 50;

// Aborts the process, naming the seed, when a frame never returns.
class Watchdog {
  public:
    Watchdog(uint32_t seed, const std::atomic<long>& frames)
        : seed_(seed), frames_(frames), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    std::atomic<const char*> scene{""};

  private:
    void Watch() {
        // Generous: a sanitizer build on a loaded machine is slow, a hang is forever.
        const auto limit = std::chrono::seconds(120);
        std::unique_lock<std::mutex> lock(m_);
        long seen = -1;
        while (!stop_) {
            if (cv_.wait_for(lock, limit, [this] { return stop_; })) return;
            long now = frames_.load();
            if (now == seen) {
                std::fprintf(stderr, "monkey: seed %u hangs in scene %s at frame %ld\n", seed_, scene.load(),
                             now);
                std::abort();
            }
            seen = now;
        }
    }
    uint32_t seed_;
    const std::atomic<long>& frames_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::thread thread_;
};

class Monkey {
  public:
    explicit Monkey(uint32_t seed) : rng_(seed) {}

    // Queues one random event (or a short burst standing for one thing a person or the system did).
    void Throw() {
        int roll = Int(0, 999);
        if (roll < 300) return Move();
        if (roll < 470) return PressOrRelease();
        if (roll < 540) return StartDrag();
        if (roll < 720) return Key();
        if (roll < 780)
            return Input::Inject(InputEvent::MakeScroll(Real(-6, 6), Int(0, 3) == 0 ? Real(-3, 3) : 0));
        if (roll < 810) return Input::Inject(InputEvent::MakeText(Pick(kTexts)));
        if (roll < 830) return PlugOrUnplug();
        if (roll < 980) return PadInput();
        if (roll < 997) return LoseFocus();
        resizeWanted_ = true;
    }
    // Once a frame before the events: a drag in progress moves on, and ends after a while.
    void Continue() {
        if (dragFrames_ <= 0) return;
        Vec2 p = Near(dragTo_, 6);
        Input::Inject(InputEvent::MakePointer(Type::PointerMove, p));
        if (--dragFrames_ == 0) Input::Inject(InputEvent::MakePointer(Type::PointerUp, p, dragButton_));
    }
    // Where pointers go: spots gathered from the scene (buttons, sliders, colliders on screen).
    void Look() {
        spots_.clear();
        for (engine::Selectable* s : engine::GameObject::FindObjectsOfType<engine::Selectable>()) {
            if (!s->gameObject().activeInHierarchy()) continue;
            if (auto* rt = s->gameObject().GetComponent<engine::RectTransform>()) {
                engine::Rect r = rt->ScreenRect();
                spots_.push_back({r.x + r.w / 2, r.y + r.h / 2});
            }
        }
        if (engine::Camera* cam = engine::Camera::main())
            for (engine::Collider2D* c : engine::GameObject::FindObjectsOfType<engine::Collider2D>()) {
                engine::Rect b = c->bounds();
                if (c->gameObject().activeInHierarchy() && b.w > 0)
                    spots_.push_back(cam->WorldToScreenPoint({b.x + b.w / 2, b.y + b.h / 2, 0}));
            }
    }
    bool TakeResize(int& w, int& h) {
        if (!resizeWanted_) return false;
        resizeWanted_ = false;
        // Mostly ordinary window sizes, sometimes the smallest and odd shapes.
        w = Int(0, 4) == 0 ? Int(320, 480) : Int(640, 1920);
        h = Int(0, 4) == 0 ? Int(240, 300) : Int(360, 1080);
        return true;
    }
    int EventsThisFrame() { return Int(0, 3) == 0 ? 0 : Int(1, 9); }

  private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    template <class T, size_t N>
    const T& Pick(const T (&a)[N]) {
        return a[Int(0, static_cast<int>(N) - 1)];
    }
    Vec2 Near(Vec2 p, float r) { return {p.x + Real(-r, r), p.y + Real(-r, r)}; }
    Vec2 Anywhere() {
        const float w = static_cast<float>(engine::Engine::ScreenWidth()),
                    h = static_cast<float>(engine::Engine::ScreenHeight());
        int roll = Int(0, 9);
        if (roll < 6 && !spots_.empty()) return Near(spots_[Int(0, static_cast<int>(spots_.size()) - 1)], 8);
        if (roll == 6) return {Int(0, 1) ? -1.0f : w, Real(-40, h + 40)};  // on and past the edges
        return {Real(0, w), Real(0, h)};
    }
    void Move() { Input::Inject(InputEvent::MakePointer(Type::PointerMove, Anywhere())); }
    void PressOrRelease() {
        int button = Int(0, 9) < 8 ? 0 : Int(1, 2);
        Vec2 p = Anywhere();
        int roll = Int(0, 9);
        // Mostly whole clicks, sometimes a lone press or a release nobody pressed for.
        if (roll < 7 || roll == 8) Input::Inject(InputEvent::MakePointer(Type::PointerDown, p, button));
        if (roll < 8) Input::Inject(InputEvent::MakePointer(Type::PointerUp, p, button));
    }
    void StartDrag() {
        if (dragFrames_ > 0) return Move();
        dragButton_ = Int(0, 9) < 9 ? 0 : 1;
        Vec2 from = Anywhere();
        dragTo_ = Anywhere();
        dragFrames_ = Int(2, 40);
        Input::Inject(InputEvent::MakePointer(Type::PointerMove, from));
        Input::Inject(InputEvent::MakePointer(Type::PointerDown, from, dragButton_));
    }
    void Key() {
        static const engine::KeyCode kKeys[] = {
            SDLK_ESCAPE, SDLK_ESCAPE, SDLK_RETURN, SDLK_SPACE,    SDLK_TAB,    SDLK_BACKSPACE,
            SDLK_UP,     SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT,    SDLK_LSHIFT, SDLK_LCTRL,
            SDLK_DELETE, SDLK_F1,     SDLK_F11,    SDLK_KP_ENTER, 'a',         'd',
            'e',         'j',         'm',         'p',           'q',         's',
            'w',         '1',         '2',         '3',           '0',         '9',
            SDLK_PAUSE};
        engine::KeyCode k = Int(0, 19) == 0 ? Int(0, 0x4000011a) : Pick(kKeys);
        bool down = !Input::GetKey(k) || Int(0, 4) == 0;  // now and then a second press without a release
        Input::Inject(InputEvent::MakeKey(k, down));
        if (down && Int(0, 2) == 0) Input::Inject(InputEvent::MakeKey(k, false));
    }
    void PlugOrUnplug() {
        int id = Int(0, 3);
        if (Int(0, 1) == 0) {
            static const char* const kNames[] = {"Pad", "Wireless Controller", "",
                                                 "\xe6\x89\x8b\xe6\x9f\x84 pad"};
            auto kind = static_cast<engine::GamepadKind>(Int(0, 3));
            Input::Inject(InputEvent::MakeControllerAdded(id, Pick(kNames), kind));
        } else {
            Input::Inject(InputEvent::MakeControllerRemoved(id));  // sometimes one that is not there
        }
    }
    void PadInput() {
        // Mostly pads that are connected, sometimes a straggler from one just unplugged.
        const auto& pads = Input::State().pads();
        int id =
            !pads.empty() && Int(0, 9) < 9 ? pads[Int(0, static_cast<int>(pads.size()) - 1)].id : Int(0, 3);
        if (Int(0, 1) == 0) {
            auto b = static_cast<engine::GamepadButton>(
                Int(0, static_cast<int>(engine::GamepadButton::Count) - 1));
            Input::Inject(InputEvent::MakeControllerButton(id, b, Int(0, 1) == 0));
        } else {
            int a = Int(0, static_cast<int>(engine::GamepadAxis::Count) - 1);
            bool trigger = a >= static_cast<int>(engine::GamepadAxis::LeftTrigger);
            float v = Int(0, 3) == 0 ? 0.0f : trigger ? Real(0, 1) : Real(-1, 1);
            Input::Inject(InputEvent::MakeControllerAxis(id, static_cast<engine::GamepadAxis>(a), v));
        }
    }
    // What the window does when it loses focus: pads come to rest, held keys and buttons come up.
    void LoseFocus() {
        for (const auto& pad : Input::State().pads())
            for (const InputEvent& e : engine::test::PadRestEvents(pad)) Input::Inject(e);
        for (int b = 0; b < 3; ++b)
            if (Input::GetMouseButton(b))
                Input::Inject(InputEvent::MakePointer(Type::PointerUp, Input::mousePosition(), b));
        if (Int(0, 1) == 0) Input::Reset();
        dragFrames_ = 0;
    }

    static constexpr const char* kTexts[] = {"a",    "hello", "\xc3\xa9\xc3\xa8", "\xe4\xbd\xa0\xe5\xa5\xbd",
                                             "12",   " ",     "\xf0\x9f\x98\x80", "%s%n",
                                             "\"'\\"};
    std::mt19937 rng_;
    std::vector<Vec2> spots_;
    Vec2 dragTo_{};
    int dragFrames_ = 0;
    int dragButton_ = 0;
    bool resizeWanted_ = false;
};

// Plays kEventsPerSeed events of one seed, kRounds times over the scenes, each scene with a frame cap.
void RunMonkey(uint32_t seed) {
    std::fprintf(stderr,
                 "monkey: seed %u (replay: CLAIMDESK_MONKEY_SEED=%u app_tests --gtest_filter=Monkey.Rerun)\n",
                 seed, seed);
    SCOPED_TRACE("monkey seed " + std::to_string(seed) + " (replay with CLAIMDESK_MONKEY_SEED=" +
                 std::to_string(seed) + " and --gtest_filter=Monkey.Rerun)");
    // The game's own chatter would be thousands of lines; warnings and errors are shown once each.
    std::set<std::string> said;
    engine::Log::SetSink([&said](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Info && said.insert(std::string(text)).second)
            std::fprintf(stderr, "monkey log: %.*s\n", static_cast<int>(text.size()), text.data());
    });
    {
        testing_support::RealGame game("monkey", seed, 960, 540);
        ASSERT_TRUE(game.ok());
        Monkey monkey(seed);
        std::atomic<long> frames{0};
        Watchdog watchdog(seed, frames);
        const int segments = kRounds * static_cast<int>(std::size(kScenes));
        const int eventsPerSegment = kEventsPerSeed / segments;
        const int frameCap = eventsPerSegment;  // about four events a frame, so a quarter of the cap is used
        std::set<std::string> visited;
        for (int s = 0; s < segments; ++s) {
            const char* scene = kScenes[s % std::size(kScenes)];
            watchdog.scene = scene;
            Input::Reset();
            engine::SceneManager::LoadNow(scene);
            int thrown = 0;
            for (int f = 0; f < frameCap && thrown < eventsPerSegment; ++f) {
                if (f % 10 == 0) monkey.Look();
                int w = 0, h = 0;
                if (monkey.TakeResize(w, h)) engine::test::ResizeHeadless(w, h);
                monkey.Continue();
                for (int n = monkey.EventsThisFrame(); n > 0 && thrown < eventsPerSegment; --n, ++thrown)
                    monkey.Throw();
                engine::Engine::RunFrame();
                if (f % kDrawEvery == 0) engine::RenderSystem::RenderFrame();
                ++frames;
                visited.insert(engine::SceneManager::ActiveSceneName());
            }
            EXPECT_EQ(thrown, eventsPerSegment) << "scene " << scene << " ran out of frames";
        }
        std::string names;
        for (const std::string& n : visited) names += " " + n;
        std::fprintf(stderr, "monkey: seed %u: %ld frames, scenes seen:%s\n", seed, frames.load(),
                     names.c_str());
        for (const char* scene : kScenes) EXPECT_TRUE(visited.count(scene)) << scene << " was never played";
    }
    engine::Log::SetSink({});
}

class MonkeySeed : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MonkeySeed, NothingCrashesOrHangs) {
    RunMonkey(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeySeed, ::testing::Values(1u, 2u, 3u, 4u));

TEST(Monkey, Rerun) {
    const char* s = std::getenv("CLAIMDESK_MONKEY_SEED");
    if (!s || !*s) GTEST_SKIP() << "set CLAIMDESK_MONKEY_SEED to replay one seed";
    RunMonkey(static_cast<uint32_t>(std::strtoul(s, nullptr, 10)));
}

}  // namespace
