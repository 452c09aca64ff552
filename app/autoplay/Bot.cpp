#include "app/autoplay/Bot.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/autoplay/Perception.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Journal.h"
#include "game/deskday/Timer.h"
#include "game/persistence/PrefKeys.h"

namespace app {

using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;
namespace pc = perception;

namespace {

// The bot runs at the end of every frame, so whatever it queues is applied at the next frame's start.
const bool kRegistered = (engine::Engine::RegisterModule({"autoplay", 900,
                                                          [] {
                                                              engine::EngineHooks h;
                                                              h.endFrame = [] { Bot::Get().Tick(); };
                                                              engine::Engine::AddHooks(std::move(h));
                                                          },
                                                          [] { Bot::Get().Stop(); }}),
                          true);

std::optional<Vec2> UiCenterOf(engine::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    auto* rt = o->GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    engine::Rect r = rt->ScreenRect();
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

Bot& Bot::Get() {
    static Bot bot;
    return bot;
}

void Bot::Start(int difficulty) {
    if (locked) return;
    active_ = true;
    difficulty_ = std::clamp(difficulty, 0, 3);
    plan_.clear();
    attempts_.clear();
    sceneName_.clear();
    Note("starts on difficulty " + std::to_string(difficulty_));
}

void Bot::Stop() {
    if (active_ && engine::Input::GetMouseButton(0))
        engine::Input::Inject(InputEvent::MakePointer(InputEvent::Type::PointerUp, pointer_));
    active_ = false;
    plan_.clear();
}

void Bot::Note(const std::string& what) {
    if (verbose) std::fprintf(stderr, "[bot %lld] %s\n", static_cast<long long>(engine::Time::frameCount), what.c_str());
}

void Bot::Tick() {
    if (!active_) return;
    // Whoever watches can take the game back.
    if (engine::Input::GetKeyDown(SDLK_ESCAPE)) {
        Note("stopped by Escape");
        Stop();
        return;
    }
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    if (scene != sceneName_) {
        // A new scene: whatever was planned aimed at the old one. Let the new one settle first.
        bool held = engine::Input::GetMouseButton(0);
        plan_.clear();
        attempts_.clear();
        sceneName_ = scene;
        clockSeen_ = false;
        if (held) plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerUp, pointer_)});
        Wait(30);
        Note("sees scene " + scene);
    }
    // What failed a while ago may work now (the day was paused, the desk was full).
    if (engine::Time::frameCount % 600 == 0) attempts_.clear();
    if (plan_.empty()) Think();
    if (plan_.empty()) return;
    Frame f = std::move(plan_.front());
    plan_.pop_front();
    for (const InputEvent& e : f) {
        if (e.type == InputEvent::Type::PointerMove || e.type == InputEvent::Type::PointerDown ||
            e.type == InputEvent::Type::PointerUp)
            pointer_ = e.position;
        engine::Input::Inject(e);
    }
}

// ---- gestures ----

void Bot::Wait(int frames) {
    for (int i = 0; i < frames; ++i) plan_.emplace_back();
}

void Bot::Click(Vec2 p) {
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, p)});
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerDown, p)});
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerUp, p)});
}

void Bot::DoubleClick(Vec2 p) {
    Click(p);
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerDown, p)});
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerUp, p)});
}

void Bot::Drag(Vec2 from, Vec2 to) {
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, from)});
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerDown, from)});
    // A hand's pace: about a sixth of a second across, then a short hold so the item settles under it.
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        Vec2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, p)});
    }
    for (int i = 0; i < 4; ++i) plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, to)});
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerUp, to)});
    Wait(4);
}

bool Bot::Tried(const void* target, int limit) { return ++attempts_[target] > limit; }

// ---- thinking ----

void Bot::Think() {
    if (pc::ReadDesk().present) return ThinkDesk();
    if (pc::ReadMap().present) return ThinkMap();
    if (!pc::MenuPanel().empty()) return ThinkMenu();
    Wait(10);
}

void Bot::ThinkMenu() {
    const std::string panel = pc::MenuPanel();
    std::string target;
    if (panel == "Main") target = "Menu Canvas/Main/Buttons/New Game";
    else if (panel == "Selection") target = "Menu Canvas/Selection/Card/Next";
    else if (panel == "Difficulty") target = "Menu Canvas/Difficulty/Card/Difficulty " + std::to_string(difficulty_);
    else if (panel == "Credits") target = "Menu Canvas/Credits/Card/Back";
    else if (panel == "Settings") target = "Menu Canvas/Settings/Card/Back";
    auto at = target.empty() ? std::nullopt : pc::UiCenter(target);
    if (at && pc::UiClickable(target)) {
        Note("menu: " + target);
        Click(*at);
        Wait(20);
        return;
    }
    Wait(10);
}

bool Bot::FreeDeskSpot(Vec2& out) const {
    float cx = -1;
    if (auto* gm = game::GameManager::Instance; gm && gm->DeskTexture) cx = gm->DeskTexture->transform().position().x;
    std::vector<Vec3> lying;
    for (const auto& v : pc::ReadDesk().items)
        if (!v.onBelt) lying.push_back(v.position);
    float best = -1;
    // Between the clock and the cash register, clear of the belt.
    for (float y : {-1.9f, -2.75f})
        for (float x = cx - 2.6f; x <= cx + 4.7f; x += 1.2f) {
            float nearest = 1e9f;
            for (const Vec3& p : lying) nearest = std::min(nearest, std::hypot(p.x - x, p.y - y));
            Vec2 s = pc::ToScreen({x, y, 0});
            if (nearest > best && pc::OnScreen(s, 20)) {
                best = nearest;
                out = s;
            }
        }
    return best > 0.9f;
}

void Bot::ThinkDesk() {
    const pc::DeskView d = pc::ReadDesk();
    if (verbose && engine::Time::frameCount % 120 < 7) {
        int belt = 0;
        for (const auto& v : d.items) belt += v.onBelt;
        auto* gm = game::GameManager::Instance;
        Note("desk: money " + std::to_string(gm ? gm->Money : 0) + ", " + std::to_string(d.items.size()) + " items (" +
             std::to_string(belt) + " on the belt), " + std::to_string(d.customers.size()) + " waiting, " +
             std::to_string(d.payments.size()) + " payments, " + std::to_string(d.secondsLeft) + " s left");
        std::string ids = "desk ids:";
        for (const auto& v : d.items) ids += " " + std::to_string(v.id);
        ids += "; wanted:";
        for (const auto& c : d.customers) ids += " " + std::to_string(c.wantedId);
        Note(ids);
    }
    if (d.gameOver) return Wait(30);
    if (d.journalOpen) {
        auto* j = game::Journal::Instance;
        if (auto at = UiCenterOf(j ? j->EndDayButton.get() : nullptr)) {
            Note("ends the day");
            Click(*at);
            return Wait(60);
        }
        return Wait(10);
    }
    // A pop-up that stopped the day (a tip, a notice): its button carries on.
    if (engine::Time::timeScale == 0) {
        engine::Button* pick = nullptr;
        for (engine::Button* b : engine::GameObject::FindObjectsOfType<engine::Button>()) {
            const std::string path = b->gameObject().Path();
            if (path.rfind("HUD/Speed", 0) == 0 || !b->IsInteractable()) continue;
            pick = b;
        }
        if (auto at = pick ? UiCenterOf(&pick->gameObject()) : std::nullopt) {
            Note("closes a pop-up: " + pick->gameObject().Path());
            Click(*at);
            return Wait(20);
        }
    }
    // A speaker at the counter talks until its bubble's button is pressed.
    for (engine::Button* b : engine::GameObject::FindObjectsOfType<engine::Button>()) {
        if (b->gameObject().Path().rfind("Speakers/", 0) != 0 || !b->IsInteractable()) continue;
        if (auto at = UiCenterOf(&b->gameObject()); at && pc::OnScreen(*at) && !Tried(b, 40)) {
            Note("listens to a speaker: " + b->gameObject().Path());
            Click(*at);
            return Wait(40);
        }
    }
    // Money first: an untapped bundle is not booked.
    for (const auto& p : d.payments) {
        Vec2 s = pc::ToScreen(p.position);
        if (!pc::OnScreen(s) || Tried(p.object, 20)) continue;
        Note("taps a payment");
        Click(s);
        return Wait(2);
    }
    // A waiting customer whose item lies loose: hand it over, the least patient first.
    std::vector<pc::CustomerView> cs = d.customers;
    std::stable_sort(cs.begin(), cs.end(), [](const auto& a, const auto& b) { return a.patience < b.patience; });
    for (const pc::CustomerView& c : cs) {
        if (c.wantedId < 0) continue;
        const pc::ItemView* pick = nullptr;
        for (const pc::ItemView& v : d.items)
            if (v.id == c.wantedId && (!pick || (pick->onBelt && !v.onBelt))) pick = &v;
        if (!pick) continue;
        Vec2 from = pc::ToScreen(pick->position), to = pc::ToScreen(c.position);
        if (!pc::OnScreen(from) || !pc::OnScreen(to) || Tried(pick->item, 4)) continue;
        Note("hands item " + std::to_string(pick->id) + " over");
        Drag(from, to);
        return;
    }
    // Nobody has the item and patience runs low: the customer leaves a number instead of leaving angry.
    for (const pc::CustomerView& c : cs) {
        if (!c.numberButton || c.patience > 0.35f) continue;
        bool loose = false;
        for (const pc::ItemView& v : d.items) loose |= v.id == c.wantedId;
        Vec2 at = pc::ToScreen(*c.numberButton);
        if (loose || !pc::OnScreen(at) || Tried(c.human, 3)) continue;
        Note("asks for a number (item " + std::to_string(c.wantedId) + " is not here)");
        Click(at);
        return Wait(10);
    }
    // Belt items go onto the desk before the next wave throws them away.
    for (const pc::ItemView& v : d.items) {
        if (!v.onBelt) continue;
        Vec2 from = pc::ToScreen(v.position), to;
        if (!pc::OnScreen(from) || !FreeDeskSpot(to) || Tried(v.item, 3)) continue;
        Note("takes item " + std::to_string(v.id) + " off the belt");
        Drag(from, to);
        return;
    }
    // The clock ran out and nothing is left to hand over: the journal closes the day.
    auto* t = game::Timer::Instance;
    if (t && t->TotalSecond > 0) clockSeen_ = true;
    if (t && clockSeen_ && t->TotalSecond <= 0) {
        if (auto at = pc::ObjectOnScreen("Fixtures/Journal")) {
            Note("opens the journal");
            DoubleClick(*at);
            return Wait(20);
        }
    }
    Wait(6);
}

void Bot::ThinkMap() {
    const pc::MapView m = pc::ReadMap();
    auto clickUi = [this](const std::string& path) {
        if (auto at = pc::UiCenter(path); at && pc::UiClickable(path)) {
            Note("map: " + path);
            Click(*at);
            Wait(30);
            return true;
        }
        return false;
    };
    if (pc::Active("Map UI/Once Info Panel") && clickUi("Map UI/Once Info Panel/Card/OK")) return;
    if (pc::Active("Map UI/Sure Panel")) {
        // Send the house money when the balance covers it; otherwise go on without.
        if (clickUi(m.canSendHouseMoney ? "Map UI/Sure Panel/Card/Yes" : "Map UI/Sure Panel/Card/No")) return;
    }
    if (!m.panelOpen && !m.houseUsed && engine::Time::timeScale > 0) {
        if (auto at = pc::ObjectOnScreen("Places/Home"); at && !Tried(&attempts_, 5)) {
            Note("map: goes home");
            Click(*at);
            return Wait(30);
        }
    }
    Wait(10);
}

// ---- the credits' button ----

void WatchBot::Watch() {
    Bot::Get().Start(engine::PlayerPrefs::GetInt(game::EngineKeys::Difficulty.name, game::EngineKeys::Difficulty.fallback));
}

CLAIMDESK_COMPONENT(WatchBot);

}  // namespace app
