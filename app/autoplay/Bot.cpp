// Sections, in order:
//   the frame hook and helpers         the engine module, log lines, small screen helpers
//   memory per object                  ObjectMemo
//   starting, stopping, each frame     Start, Stop, Tick and its phases
//   gestures                           clicks, drags and carries as planned frames
//   the extended desk                  the camera, and errands out onto the extension and back
//   thinking                           which screen is showing; the menu
//   the desk: where things go          free spots on the desk and the belt
//   the desk: what to do next          ThinkDesk and its behaviours, in the order it tries them
//   the credits' button                WatchBot
// The town map and the shops are in BotTown.cpp, the item puzzles in BotPuzzles.cpp.
#include "app/autoplay/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/autoplay/Perception.h"
#include "app/autoplay/Placement.h"
#include "app/autoplay/PuzzlePerception.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Keys.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/campaign/ShopManager.h"
#include "game/content/TextIds.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/Journal.h"
#include "game/deskday/SmartPhone.h"
#include "game/deskday/Timer.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/presentation/CameraController.h"
#include "game/tools/Tool.h"
#include "game/visitors/Human.h"
#include "game/visitors/PayMoney.h"

namespace app {

using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;
namespace pc = perception;
using Kind = pc::VisitorView::Kind;

// ---- the frame hook and helpers ----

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

// Pieces of a log line, numbers written plainly.
void Append(std::string& s, const std::string& v) {
    s += v;
}
void Append(std::string& s, const char* v) {
    s += v;
}
template <class N>
void Append(std::string& s, N v) requires std::is_arithmetic_v<N> {
    s += std::to_string(v);
}

template <class... A>
std::string Line(const A&... parts) {
    std::string s;
    (Append(s, parts), ...);
    return s;
}

Vec3 ToWorld(Vec2 screen) {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->ScreenToWorldPoint(screen) : Vec3{};
}

// Where to press on the phone for each digit of the number, dashes skipped.
std::vector<Vec2> PhoneKeys(const pc::DeskView& d, const std::string& number) {
    std::vector<Vec2> keys;
    for (char ch : number) {
        if (ch == '-') continue;
        for (const auto& [text, centre] : d.phoneKeys)
            if (text.size() == 1 && text[0] == ch) keys.push_back(pc::ToScreen(centre));
    }
    return keys;
}

// How long the nozzle may stay on one visitor: a thief needs two seconds of spray to give up.
constexpr int kThiefHoldFrames = 300;
constexpr int kTroubleHoldFrames = 20;
// A call brings the customer back the next time the slot is due; too late in the day it is wasted.
constexpr int kLatestCallSeconds = 25;
// A tutorial step that has not moved on in this long (frames) is given up: the bot skips the tutorial.
constexpr int kStepPatience = 3600;
// Step 9 waits for the called-back customer; OK there only once he has had time to come.
constexpr int kCalledBackPatience = 1200;
// A customer whose item is not here leaves a number after this long (frames), patience bar or not.
constexpr int kNoNumberWait = 600;
// A newcomer: the pause after each move, and how long money lies before it is noticed (frames).
constexpr int kNewcomerPause = 60;
constexpr int kNewcomerMoneyLate = 600;

}  // namespace

// ---- memory per object ----

int& ObjectMemo::operator[](const engine::Object* o) {
    Entry& e = entries_[o];
    if (e.life.expired()) e = {o ? o->LifeToken() : std::weak_ptr<char>{}, 0};
    return e.count;
}

bool ObjectMemo::Has(const engine::Object* o) const {
    auto it = entries_.find(o);
    return it != entries_.end() && !it->second.life.expired();
}

// ---- starting, stopping, each frame ----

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
    follow_.reset();
    earnings_.clear();
    leftDay_ = -1;
    houseMoney_ = debt_ = saving_ = 0;
    Note(Line("starts on difficulty ", difficulty_));
}

void Bot::Stop() {
    if (active_ && engine::Input::GetMouseButton(0))
        engine::Input::Inject(InputEvent::MakePointer(InputEvent::Type::PointerUp, pointer_));
    if (active_) HoldKey(0);
    heldKey_ = 0;
    active_ = false;
    plan_.clear();
    errand_.clear();
    follow_.reset();
}

void Bot::Note(const std::string& what) {
    if (verbose)
        std::fprintf(stderr, "[bot %lld] %s\n", static_cast<long long>(engine::Time::frameCount),
                     what.c_str());
}

void Bot::Tick() {
    if (!active_) return;
    // Whoever watches can take the game back.
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        Note("stopped by Escape");
        Stop();
        return;
    }
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    if (scene != sceneName_) EnterScene(scene);
    // What failed a while ago may work now (the day was paused, the desk was full).
    if (engine::Time::frameCount % 600 == 0) attempts_.clear();
    PlanWhileIdle();
    PlayNextFrame();
}

void Bot::EnterScene(const std::string& scene) {
    // Whatever was planned aimed at the old scene. Let the new one settle first.
    bool held = engine::Input::GetMouseButton(0);
    plan_.clear();
    attempts_.clear();
    givenUp_.clear();
    letGo_.clear();
    dialled_.clear();
    firstSeen_.clear();
    waitingSince_.clear();
    canHome_.reset();
    follow_.reset();
    errand_.clear();
    HoldKey(0);
    roomAtX_ = 0;
    extensionFullUntil_ = 0;
    if (scene == "Game") shopVisits_ = 0;
    LearnCatalogue();
    sceneName_ = scene;
    clockSeen_ = false;
    tutorialStep_ = -1;
    if (held) plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerUp, pointer_)});
    Wait(30);
    Note(Line("sees scene ", scene));
}

void Bot::PlanWhileIdle() {
    // An errand goes first, then a spray being held; only with neither does the bot look afresh.
    if (plan_.empty() && !errand_.empty()) {
        // Taken off first: a step may put further steps in front of the rest.
        Step step = std::move(errand_.front());
        errand_.pop_front();
        if (!step()) errand_.push_front(std::move(step));
    }
    if (plan_.empty() && errand_.empty() && follow_ && !FollowSpray()) follow_.reset();
    if (plan_.empty() && errand_.empty() && !follow_) Think();
}

void Bot::PlayNextFrame() {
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

void Bot::Carry(Vec2 from, const std::vector<Vec2>& through) {
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, from)});
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerDown, from)});
    // The carried thing keeps the offset to the pointer of its first drag frame: hold still for that
    // frame, so it stays where it was grabbed and lands where the pointer lets go.
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, from)});
    // A hand's pace: about a sixth of a second a leg.
    const int steps = 10;
    Vec2 at = from;
    for (Vec2 to : through) {
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            Vec2 p{at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t};
            plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, p)});
        }
        at = to;
    }
}

void Bot::Release() {
    // A short hold first so the object settles under the pointer.
    Vec2 at = PlannedPointer();
    for (int i = 0; i < 4; ++i) plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, at)});
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerUp, at)});
    Wait(4);
}

void Bot::Drag(Vec2 from, Vec2 to) {
    Carry(from, {to});
    Release();
}

bool Bot::Tried(const engine::Object* target, int limit) {
    return ++attempts_[target] > limit;
}

// ---- the extended desk ----

float Bot::CameraX() const {
    const auto* c = game::CameraController::Instance;
    return c ? c->transform().position().x : 0;
}

float Bot::HomeX() const {
    const auto* c = game::CameraController::Instance;
    return c ? c->startPose.x : 0;
}

float Bot::RightEdgeX() const {
    const auto* c = game::CameraController::Instance;
    return c ? c->RightEdge() : 0;
}

bool Bot::Away() const {
    return game::CameraController::Instance && std::abs(CameraX() - HomeX()) > 0.5f;
}

void Bot::HoldKey(engine::KeyCode k) {
    if (heldKey_ == k) return;
    if (heldKey_) engine::Input::Inject(InputEvent::MakeKey(heldKey_, false));
    if (k) engine::Input::Inject(InputEvent::MakeKey(k, true));
    heldKey_ = k;
}

Bot::Step Bot::PanTo(float x, bool carrying) {
    return [this, x, carrying, last = -1e9f, frames = 0]() mutable {
        const auto* c = game::CameraController::Instance;
        if (!c) {
            HoldKey(0);
            return true;
        }
        const float target = std::clamp(x, c->LeftEdge, c->RightEdge());
        const float at = CameraX();
        const bool there = std::abs(at - target) <= 0.25f ||
                           (heldKey_ == engine::Key::Right && at >= target) ||
                           (heldKey_ == engine::Key::Left && at <= target);
        // Standing still with the key held: an edge, or the game took the camera (a puzzle).
        if (there || ++frames > 900 || (frames > 6 && at == last)) {
            HoldKey(0);
            return true;
        }
        last = at;
        HoldKey(target > at ? engine::Key::Right : engine::Key::Left);
        if (carrying)
            engine::Input::Inject(InputEvent::MakePointer(
                InputEvent::Type::PointerMove, {pointer_.x + (frames % 2 ? 1.0f : 0.0f), pointer_.y}));
        return false;
    };
}

void Bot::GoHome(bool carrying) {
    plan_.push_back({InputEvent::MakeKey(engine::Key::Space, true)});
    plan_.push_back({InputEvent::MakeKey(engine::Key::Space, false)});
    // A pointer move last, so the carried thing catches up and a release knows where the pointer is.
    const Vec2 at = pointer_;
    plan_.push_back(
        {InputEvent::MakePointer(InputEvent::Type::PointerMove, {at.x + (carrying ? 1.0f : 0.0f), at.y})});
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, at)});
}

Vec2 Bot::PlannedPointer() const {
    // A key event carries no position: the pointer is where the last pointer event left it.
    for (auto it = plan_.rbegin(); it != plan_.rend(); ++it)
        for (auto e = it->rbegin(); e != it->rend(); ++e)
            if (e->type == InputEvent::Type::PointerMove || e->type == InputEvent::Type::PointerDown ||
                e->type == InputEvent::Type::PointerUp)
                return e->position;
    return pointer_;
}

void Bot::MoveTo(Vec2 to) {
    const Vec2 at = PlannedPointer();
    for (int i = 1; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10;
        plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove,
                                                 {at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t})});
    }
}

void Bot::TakeToExtension(const pc::ItemView& v) {
    ++attempts_[v.item];
    Note(Line("carries item ", v.id, " out onto the extension"));
    const Vec2 from = pc::ToScreen(v.position);
    Carry(from, {Vec2{from.x, from.y - 40}});
    const float start = roomAtX_ > HomeX() + 1 ? roomAtX_ : HomeX() + 14;
    errand_.push_back(PanTo(start, true));
    errand_.push_back(FindRoomHere(v.item, {v.bounds.w, v.bounds.h}, v.position));
}

Bot::Step Bot::FindRoomHere(game::Item* item, Vec2 size, Vec3 origin) {
    engine::Ref<game::Item> ref(item);
    return [this, ref, size, origin]() {
        game::Item* it = ref.get();
        if (!it || it->willDelete || !engine::Input::GetMouseButton(0)) {
            Release();
            GoHome(false);
            return true;
        }
        const pc::DeskView d = pc::ReadDesk();
        std::vector<engine::Rect> blocked;
        for (const pc::Obstacle& o : d.obstacles)
            if (o.owner != it) blocked.push_back(o.rect);
        // Nearest the first screen first, so the trips stay short.
        for (float margin : {0.06f, 0.0f})
            if (auto at = placement::FindSpot(d.area, blocked, size, margin, 0.1f, d.area.x)) {
                const Vec2 s = pc::ToScreen({at->x, at->y, 0});
                if (!pc::OnScreen(s, 20)) continue;
                roomAtX_ = CameraX();
                MoveTo(s);
                Release();
                GoHome(false);
                return true;
            }
        if (CameraX() < RightEdgeX() - 0.3f) {
            const float step = d.area.w * 0.8f;
            errand_.push_front(FindRoomHere(it, size, origin));
            errand_.push_front(PanTo(CameraX() + step, true));
            return true;
        }
        CarryBack(origin);
        return true;
    };
}

void Bot::CarryBack(Vec3 origin) {
    // The whole extension is full: the item goes back where it came from.
    Note("finds the extension full");
    extensionFullUntil_ = static_cast<int>(engine::Time::frameCount) + 1200;
    roomAtX_ = 0;
    GoHome(true);
    errand_.push_front([this, origin] {
        MoveTo(pc::ToScreen(origin));
        Release();
        return true;
    });
}

void Bot::FetchFromExtension(const pc::ItemView& v, game::Human* customer) {
    Note(Line("fetches item ", v.id, " from the extension"));
    engine::Ref<game::Item> item(v.item);
    engine::Ref<game::Human> who(customer);
    errand_.push_back(PanTo(v.position.x, false));
    errand_.push_back([this, item, who] { return PickUpFetched(item, who); });
}

bool Bot::PickUpFetched(const engine::Ref<game::Item>& item, const engine::Ref<game::Human>& who) {
    game::Item* it = item.get();
    const auto at = it && !it->willDelete && !it->mouseDrag ? pc::CentreOf(&it->gameObject()) : std::nullopt;
    const Vec2 s = at ? pc::ToScreen(*at) : Vec2{};
    if (!at || !pc::OnScreen(s, 4)) {
        GoHome(false);
        return true;
    }
    Carry(s, {Vec2{s.x, s.y - 30}});
    GoHome(true);
    errand_.push_front([this, item, who] { return HandOverFetched(item, who); });
    return true;
}

bool Bot::HandOverFetched(const engine::Ref<game::Item>& item, const engine::Ref<game::Human>& who) {
    const pc::DeskView d = pc::ReadDesk();
    for (const pc::CustomerView& c : d.customers)
        if (c.human == who.get()) {
            MoveTo(pc::ToScreen(c.position));
            Release();
            return true;
        }
    // He did not wait: the item goes down on the desk where there is room.
    pc::ItemView carried;
    carried.item = item.get();
    if (const game::Item* i = item.get()) {
        carried.position = i->transform().position();
        if (const auto* col = i->GetComponent<engine::Collider2D>()) carried.bounds = col->bounds();
    }
    if (auto spot = carried.item ? DeskSpot(d, carried) : std::nullopt) MoveTo(*spot);
    Release();
    return true;
}

// ---- thinking ----

void Bot::Think() {
    // A pause (the window went to the background, say) is answered as a player would: resume.
    for (const char* resume : {"Menu Canvas/Pause/Card/Resume", "Pause Menu/Card/Resume"}) {
        auto at = pc::UiClickable(resume) ? pc::UiCenter(resume) : std::nullopt;
        if (!at) continue;
        Note("resume");
        Click(*at);
        Wait(20);
        return;
    }
    // The start screen stands before the menu until its privacy panel is answered.
    if (engine::GameObject::Find("Splash")) {
        const char* ok = "Splash/policy/Card/OK";
        auto at = pc::UiClickable(ok) ? pc::UiCenter(ok) : std::nullopt;
        if (at) {
            Note("splash: OK");
            Click(*at);
            Wait(20);
        } else {
            Wait(10);
        }
        return;
    }
    if (game::TutorialManager::Running()) return ThinkTutorial();
    if (pc::DeskPresent()) return ThinkDesk();
    if (pc::MapPresent()) return ThinkMap();
    if (game::ShopManager::Instance) return ThinkShop();
    if (!pc::MenuPanel().empty()) return ThinkMenu();
    Wait(10);
}

void Bot::ThinkMenu() {
    const std::string panel = pc::MenuPanel();
    std::string target;
    if (panel == "Main")
        target = "Menu Canvas/Main/Buttons/New Game";
    else if (panel == "Selection")
        target = "Menu Canvas/Selection/Card/Next";
    else if (panel == "Difficulty")
        target = Line("Menu Canvas/Difficulty/Card/Difficulty ", difficulty_);
    else if (panel == "Credits")
        target = "Menu Canvas/Credits/Card/Back";
    else if (panel == "Settings")
        target = "Menu Canvas/Settings/Card/Back";
    auto at = target.empty() ? std::nullopt : pc::UiCenter(target);
    if (at && pc::UiClickable(target)) {
        Note(Line("menu: ", target));
        Click(*at);
        Wait(20);
        return;
    }
    Wait(10);
}

// ---- the desk: where things go ----

bool Bot::Kept(const pc::DeskView& d, int itemId) const {
    for (const pc::CustomerView& c : d.customers)
        if (c.wantedId == itemId) return true;
    for (const pc::NoteView& n : d.notes)
        if (n.live && n.itemId == itemId) return true;
    return false;
}

std::optional<Vec2> Bot::DeskSpot(const pc::DeskView& d, const pc::ItemView& v) const {
    std::vector<engine::Rect> blocked;
    for (const pc::Obstacle& o : d.obstacles)
        if (o.owner != v.item) blocked.push_back(o.rect);
    const Vec2 size{v.bounds.w, v.bounds.h};
    // A little room around each item first; a tight fit only when nothing else is left.
    for (float margin : {0.06f, 0.0f})
        if (auto at = placement::FindSpot(d.area, blocked, size, margin, 0.1f, v.position.x)) {
            const Vec2 s = pc::ToScreen({at->x, at->y, 0});
            if (pc::OnScreen(s, 20)) return s;
        }
    return std::nullopt;
}

std::optional<Vec2> Bot::BeltSpot(const pc::DeskView& d, const pc::ItemView& v) const {
    std::vector<engine::Rect> blocked;
    for (const pc::ItemView& o : d.items)
        if (o.onBelt) blocked.push_back(o.bounds);
    // Clear of where the trucks drop the next wave.
    if (engine::GameObject* belt = engine::GameObject::Find("Conveyor"))
        for (engine::GameObject* c : belt->transform().children()) {
            if (!c || c->name.rfind("Drop", 0) != 0) continue;
            const Vec3 p = c->transform().position();
            blocked.push_back(placement::Around({p.x, p.y}, {1.6f, 2}));
        }
    // On the band itself and inside the view; a tall item may stick out over the band's edges, it
    // still lies on the belt.
    const float left = std::max(d.area.x, d.belt.x),
                right = std::min(d.area.x + d.area.w, d.belt.x + d.belt.w);
    const engine::Rect band{left, d.belt.y - 0.3f, right - left, d.belt.h + 0.6f};
    if (auto at = placement::FindSpot(band, blocked, {v.bounds.w, v.bounds.h}, 0.05f, 0.1f, v.position.x))
        return pc::ToScreen({at->x, at->y, 0});
    return std::nullopt;
}

// ---- the desk: what to do next ----

void Bot::ThinkDesk() {
    // An open puzzle first, before the desk's shapes are read (PuzzlePerception.h says why).
    if (SolvePuzzle()) return;
    const pc::DeskView d = pc::ReadDesk();
    if (!canHome_ && d.can) canHome_ = d.can;
    if (verbose && engine::Time::frameCount % 120 < 7) NoteDesk(d);
    if (d.gameOver) return Wait(30);
    if (SlideHome()) return;
    if (d.journalOpen) return EndDay();
    if (ClosePopUp()) return;
    if (ListenToSpeaker()) return;
    // A thief takes from the till within seconds; a troublemaker scatters the desk if left waiting.
    // Belt items go onto the desk before the next wave throws them away.
    if (Spray(d) || TapPayment(d) || CleanForCustomer(d) || Serve(d) || FeedVisitors(d) || TakeOffBelt(d) ||
        Dial(d) || OpenPuzzle(d) || OpenJournal()) {
        if (newcomer) Wait(kNewcomerPause);
        return;
    }
    Wait(6);
}

void Bot::NoteDesk(const pc::DeskView& d) {
    int belt = 0;
    for (const auto& v : d.items) belt += v.onBelt;
    auto* gm = game::GameManager::Instance;
    Note(Line("desk: money ", static_cast<int>(gm ? gm->Money : 0), ", ", d.items.size(), " items (", belt,
              " on the belt), ", d.customers.size(), " waiting, ", d.payments.size(), " payments, ",
              d.notes.size(), " notes, ", d.secondsLeft, " s left"));
}

bool Bot::SlideHome() {
    // Everything but the extension's room is on the first screen.
    if (!Away() || engine::Input::GetMouseButton(0)) return false;
    Note("slides back to the counter");
    GoHome(false);
    Wait(2);
    return true;
}

void Bot::EndDay() {
    auto* j = game::Journal::Instance;
    if (auto at = UiCenterOf(j ? j->EndDayButton.get() : nullptr)) {
        Note("ends the day");
        Click(*at);
        return Wait(60);
    }
    Wait(10);
}

bool Bot::ClosePopUp() {
    // A pop-up that stopped the day (a tip, a notice): its button carries on.
    if (engine::Time::timeScale != 0) return false;
    engine::Button* pick = nullptr;
    for (engine::Button* b : engine::GameObject::FindObjectsOfType<engine::Button>()) {
        const std::string path = b->gameObject().Path();
        // Not the speed buttons, nor the tutorial's bubble (its skip button is no pop-up's).
        if (path.rfind("HUD/Speed", 0) == 0 || path.rfind("Tutorial Bubble", 0) == 0 || !b->IsInteractable())
            continue;
        pick = b;
    }
    auto at = pick ? UiCenterOf(&pick->gameObject()) : std::nullopt;
    if (!at) return false;
    Note(Line("closes a pop-up: ", pick->gameObject().Path()));
    Click(*at);
    Wait(20);
    return true;
}

bool Bot::ListenToSpeaker() {
    // A speaker at the counter talks until its bubble's button is pressed.
    for (engine::Button* b : engine::GameObject::FindObjectsOfType<engine::Button>()) {
        if (b->gameObject().Path().rfind("Speakers/", 0) != 0 || !b->IsInteractable()) continue;
        if (auto at = UiCenterOf(&b->gameObject()); at && pc::OnScreen(*at) && !Tried(b, 40)) {
            Note(Line("listens to a speaker: ", b->gameObject().Path()));
            Click(*at);
            Wait(40);
            return true;
        }
    }
    return false;
}

bool Bot::Spray(const pc::DeskView& d) {
    if (!d.can || !d.nozzle || !canHome_) return false;
    for (const pc::VisitorView& v : d.visitors) {
        if (!v.waiting || (v.kind != Kind::Thief && v.kind != Kind::Trouble)) continue;
        const Vec2 grab = pc::ToScreen(*d.can);
        if (!pc::OnScreen(grab) || !pc::OnScreen(pc::ToScreen(v.position)) || Tried(v.object, 3)) continue;
        // Along the desk first, then straight up to him: the nozzle passes no one else at the counter.
        const Vec3 reach{v.position.x - (d.nozzle->x - d.can->x), v.position.y - (d.nozzle->y - d.can->y), 0};
        Note(v.kind == Kind::Thief ? "sprays the thief" : "sprays the troublemaker");
        Carry(grab, {pc::ToScreen({reach.x, d.can->y, 0}), pc::ToScreen(reach)});
        follow_ = Follow{v.object, v.kind == Kind::Thief ? kThiefHoldFrames : kTroubleHoldFrames};
        return true;
    }
    return false;
}

bool Bot::FollowSpray() {
    const pc::DeskView d = pc::ReadDesk();
    const pc::VisitorView* target = nullptr;
    for (const pc::VisitorView& v : d.visitors)
        if (v.object == follow_->target) target = &v;
    const bool holding = engine::Input::GetMouseButton(0) && d.can && d.nozzle;
    if (holding && target && target->waiting && --follow_->framesLeft > 0) {
        // Keep the cloud on him as he moves.
        const Vec3 at = ToWorld(pointer_);
        const Vec3 aim{at.x + target->position.x - d.nozzle->x, at.y + target->position.y - d.nozzle->y, 0};
        plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, pc::ToScreen(aim))});
        return true;
    }
    // Back down to the desk the way it came, and the can goes home.
    if (holding && canHome_) {
        const Vec3 at = ToWorld(pointer_);
        const Vec3 grabOffset{at.x - d.can->x, at.y - d.can->y, 0};
        const Vec3 home{canHome_->x + grabOffset.x, canHome_->y + grabOffset.y, 0};
        const Vec2 down = pc::ToScreen({at.x, home.y, 0}), end = pc::ToScreen(home);
        for (Vec2 p : {down, end})
            for (int i = 0; i < 10; ++i)
                plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, p)});
    }
    Release();
    return false;
}

bool Bot::TapPayment(const pc::DeskView& d) {
    // Money first: an untapped bundle is not booked.
    for (const auto& p : d.payments) {
        Vec2 s = pc::ToScreen(p.position);
        if (newcomer) {
            int& seen = firstSeen_[p.object];
            if (!seen) seen = static_cast<int>(engine::Time::frameCount);
            if (engine::Time::frameCount - seen < kNewcomerMoneyLate) continue;
        }
        if (!pc::OnScreen(s) || Tried(p.object, 20)) continue;
        Note("taps a payment");
        Click(s);
        Wait(2);
        return true;
    }
    return false;
}

bool Bot::Serve(const pc::DeskView& d) {
    // A waiting customer whose item lies loose: hand it over, the least patient first.
    std::vector<pc::CustomerView> cs = d.customers;
    std::stable_sort(cs.begin(), cs.end(),
                     [](const auto& a, const auto& b) { return a.patience < b.patience; });
    for (const pc::CustomerView& c : cs) {
        if (c.wantedId < 0) continue;
        const pc::ItemView* pick = nullptr;
        for (const pc::ItemView& v : d.items)
            if (v.id == c.wantedId && (!pick || (pick->onBelt && !v.onBelt))) pick = &v;
        if (!pick) continue;
        Vec2 from = pc::ToScreen(pick->position), to = pc::ToScreen(c.position);
        if (!pc::OnScreen(from) && !pick->onBelt && pick->position.x > d.area.x + d.area.w &&
            pc::OnScreen(to) && !Tried(pick->item, 4)) {
            FetchFromExtension(*pick, c.human);
            return true;
        }
        if (!pc::OnScreen(from) || !pc::OnScreen(to) || Tried(pick->item, 4)) continue;
        Note(Line("hands item ", pick->id, " over"));
        Drag(from, to);
        return true;
    }
    // Nobody has the item: the customer leaves a number at once rather than hold the slot until his
    // patience runs out; he is called back when the item turns up.
    for (const pc::CustomerView& c : cs) {
        // Without a patience bar (the relaxed difficulty) he would hold the slot all day: ten seconds.
        int& since = waitingSince_[c.human];
        if (!since) since = static_cast<int>(engine::Time::frameCount);
        const bool waitedLong = engine::Time::frameCount - since > kNoNumberWait;
        if (!c.numberButton || (c.patience > 0.9f && !waitedLong)) continue;
        bool loose = false;
        for (const pc::ItemView& v : d.items) loose |= v.id == c.wantedId;
        Vec2 at = pc::ToScreen(*c.numberButton);
        if (loose || !pc::OnScreen(at) || Tried(c.human, 3)) continue;
        Note(Line("asks for a number (item ", c.wantedId, " is not here)"));
        Click(at);
        Wait(10);
        return true;
    }
    return false;
}

bool Bot::FeedVisitors(const pc::DeskView& d) {
    // The black marketeer pays one sum for whatever he gets, the homeless man thanks with a note: both
    // take desk items that would otherwise crowd the desk. Give the cheapest that nobody wants.
    for (const pc::VisitorView& v : d.visitors) {
        if (!v.waiting || (v.kind != Kind::Marketeer && v.kind != Kind::Homeless)) continue;
        const pc::ItemView* pick = nullptr;
        for (const pc::ItemView& i : d.items)
            if (!i.onBelt && !Kept(d, i.id) && !givenUp_.Has(i.item) && (!pick || i.value < pick->value))
                pick = &i;
        if (!pick) continue;
        int lying = 0;
        for (const pc::ItemView& i : d.items) lying += !i.onBelt;
        // The marketeer gets more while the desk is crowded; one is enough for his money.
        if (v.kind == Kind::Marketeer && Tried(v.object, lying > 12 ? 8 : 1)) continue;
        Vec2 from = pc::ToScreen(pick->position), to = pc::ToScreen(v.position);
        if (!pc::OnScreen(from) || !pc::OnScreen(to) || Tried(pick->item, 3)) continue;
        Note(Line(v.kind == Kind::Marketeer ? "sells" : "gives", " item ", pick->id, " to a visitor"));
        Drag(from, to);
        return true;
    }
    return false;
}

bool Bot::TakeOffBelt(const pc::DeskView& d) {
    std::vector<const pc::ItemView*> belt;
    for (const pc::ItemView& v : d.items)
        if (v.onBelt && !givenUp_.Has(v.item) && !(newcomer && v.id % 3 == 0)) belt.push_back(&v);
    // The dearest first: if room runs out it is the cheap ones that go.
    std::stable_sort(belt.begin(), belt.end(), [](auto* a, auto* b) { return a->value > b->value; });
    for (const pc::ItemView* v : belt) {
        Vec2 from = pc::ToScreen(v->position);
        if (!pc::OnScreen(from) || attempts_[v->item] > 3) continue;
        if (auto to = DeskSpot(d, *v)) {
            ++attempts_[v->item];
            Note(Line("takes item ", v->id, " off the belt"));
            Drag(from, *to);
            return true;
        }
        // The first screen is full: carry it out onto the desk's extension while there is room there.
        if (RightEdgeX() > HomeX() + 1 && !Away() && engine::Time::frameCount >= extensionFullUntil_) {
            TakeToExtension(*v);
            return true;
        }
        if (MakeRoomFor(d, *v)) return true;
    }
    return false;
}

bool Bot::MakeRoomFor(const pc::DeskView& d, const pc::ItemView& v) {
    // The desk is full: a cheaper desk item goes back on the belt to make room, unless someone is
    // waiting for it, and only one whose room the belt item really fits in.
    if (letGo_.Has(v.item)) return false;
    const pc::ItemView* out = GiveUpFor(d, v);
    auto spot = out ? BeltSpot(d, *out) : std::nullopt;
    if (!out || !spot || !pc::OnScreen(pc::ToScreen(out->position))) {
        // Nothing on the desk makes room for it: this one goes with the next wave.
        ++letGo_[v.item];
        return false;
    }
    Note(Line("puts item ", out->id, " (", static_cast<int>(out->value), ") back for item ", v.id, " (",
              static_cast<int>(v.value), ")"));
    ++givenUp_[out->item];
    Drag(pc::ToScreen(out->position), *spot);
    return true;
}

const pc::ItemView* Bot::GiveUpFor(const pc::DeskView& d, const pc::ItemView& v) const {
    std::vector<placement::Candidate> desk;
    for (size_t k = 0; k < d.items.size(); ++k) {
        const pc::ItemView& o = d.items[k];
        if (!o.onBelt && !givenUp_.Has(o.item)) desk.push_back({static_cast<int>(k), o.value, Kept(d, o.id)});
    }
    for (int k : placement::GiveUpOrder(v.value, desk)) {
        const pc::ItemView& o = d.items[static_cast<size_t>(k)];
        std::vector<engine::Rect> blocked;
        for (const pc::Obstacle& ob : d.obstacles)
            if (ob.owner != v.item && ob.owner != o.item) blocked.push_back(ob.rect);
        if (placement::FindSpot(d.area, blocked, {v.bounds.w, v.bounds.h}, 0, 0.1f, o.position.x)) return &o;
    }
    return nullptr;
}

bool Bot::Dial(const pc::DeskView& d) {
    for (const pc::NoteView& n : d.notes) {
        const Vec2 at = pc::ToScreen(n.position);
        if (!pc::OnScreen(at)) continue;
        // A number already called is only paper now: the call machine takes it off the desk.
        if (!n.live || dialled_.Has(n.object)) {
            if (d.callSlot && !Tried(n.object, 2)) {
                Note("feeds a used note to the call machine");
                Drag(at, pc::ToScreen(*d.callSlot));
                return true;
            }
            continue;
        }
        // Call when the wanted item is here, the slot has no call waiting and the day has time for it.
        bool here = false;
        for (const pc::ItemView& v : d.items) here |= v.id == n.itemId && !v.onBelt;
        const bool slotFree = n.slot < 0 || n.slot >= static_cast<int>(d.calling.size()) ||
                              d.calling[static_cast<size_t>(n.slot)] < 0;
        if (!here || !slotFree || d.secondsLeft < kLatestCallSeconds || Tried(n.object, 3)) continue;
        if (d.callSlot) {
            Note(Line("calls ", n.number, " back through the call machine (item ", n.itemId, ")"));
            Drag(at, pc::ToScreen(*d.callSlot));
            return true;
        }
        // The machine is cooling down: key the number on the phone.
        const std::vector<Vec2> keys = PhoneKeys(d, n.number);
        if (keys.size() != 5) continue;
        Note(Line("dials ", n.number, " on the phone (item ", n.itemId, ")"));
        for (Vec2 k : keys) {
            Click(k);
            Wait(6);
        }
        ++dialled_[n.object];
        Wait(30);
        return true;
    }
    return false;
}

bool Bot::OpenJournal() {
    // The clock ran out and nothing is left to hand over: the journal closes the day.
    auto* t = game::Timer::Instance;
    if (t && t->TotalSecond > 0) clockSeen_ = true;
    if (t && clockSeen_ && t->TotalSecond <= 0) {
        if (auto at = pc::ObjectOnScreen("Fixtures/Journal")) {
            Note("opens the journal");
            DoubleClick(*at);
            Wait(20);
            return true;
        }
    }
    return false;
}

// ---- the tutorial ----

namespace {

// The steps that wait for something done on the desk; OK does nothing there.
bool WaitsForAnAction(int step) {
    switch (step) {
        case 1:
        case 2:
        case 4:
        case 6:
        case 8:
        case 10:
        case 12:
        case 14:
        case 18:
            return true;
        default:
            return step > game::TutorialManager::kLastStep;  // closing: the bubble is gone
    }
}

// The steps the bot plays on the desk itself (the rest are read and confirmed with OK).
bool ActsOnTheDesk(int step) {
    switch (step) {
        case 2:
        case 4:
        case 6:
        case 8:
        case 9:
        case 10:
        case 12:
        case game::TutorialManager::kLastStep:
            return true;
        default:
            return false;
    }
}

}  // namespace

void Bot::ThinkTutorial() {
    const pc::TutorialView t = pc::ReadTutorial();
    const int64_t now = engine::Time::frameCount;
    if (t.step != tutorialStep_) {
        tutorialStep_ = t.step;
        stepSince_ = now;
        attempts_.clear();
        Note(Line("tutorial: step ", t.step));
    }
    if (now - stepSince_ == kStepPatience + 1 && t.step <= game::TutorialManager::kLastStep)
        Note(Line("tutorial: step ", t.step, " did not move on in ", kStepPatience / 60, " s"));
    if (now - stepSince_ > kStepPatience && t.step <= game::TutorialManager::kLastStep && t.skip) {
        Note("tutorial: skips it");
        Click(*t.skip);
        stepSince_ = now;
        return Wait(60);
    }
    if (SolvePuzzle() || ClosePopUp()) return;
    // The desk is read only for the steps done on it: reading it asks its shapes where they are, which
    // moves the physics world on ahead of the next step, and a replay (without the bot's looks) must
    // meet the same contacts in the same order, a puzzle's sponge and its spots above all.
    if (!pc::ReadPuzzle().open && ActsOnTheDesk(t.step)) {
        const pc::DeskView d = pc::ReadDesk();
        if (!canHome_ && d.can) canHome_ = d.can;
        if (verbose && now % 120 < 7) NoteDesk(d);
        if (TutorialAction(t.step, d, t)) return;
    }
    const bool okHere = !WaitsForAnAction(t.step) && (t.step != 9 || now - stepSince_ > kCalledBackPatience);
    if (t.ok && okHere && pc::OnScreen(*t.ok)) {
        Note(Line("tutorial: OK on step ", t.step));
        Click(*t.ok);
        return Wait(30);
    }
    Wait(6);
}

bool Bot::TutorialAction(int step, const pc::DeskView& d, const pc::TutorialView& t) {
    switch (step) {
        case 2:
            return TakeOffBelt(d);
        case 4:
            return TurnAnItem(d);
        case 6:
        case 9:
            return Serve(d) || TakeOffBelt(d);
        case 8:
            return AskForNumber(d) || DialNumber(d, game::TutorialManager::kNumber);
        case 10:
            return TapPayment(d);
        case 12:
            return Spray(d);
        case game::TutorialManager::kLastStep:
            if (!t.marketeer) {
                if (!t.journal || !pc::OnScreen(*t.journal) || Tried(game::TutorialManager::Instance, 3))
                    return false;
                Note("tutorial: opens the journal");
                DoubleClick(*t.journal);
                Wait(40);
                return true;
            }
            return PutInBag(d, t);
        default:
            return false;
    }
}

bool Bot::TurnAnItem(const pc::DeskView& d) {
    for (const pc::ItemView& v : d.items) {
        const Vec2 at = pc::ToScreen(v.position);
        if (v.onBelt || !pc::OnScreen(at) || Tried(v.item, 2)) continue;
        Note(Line("tutorial: turns item ", v.id, " with E"));
        Carry(at, {Vec2{at.x, at.y - 10}});
        plan_.push_back({InputEvent::MakeKey(engine::Key::E, true)});
        // Held for half a second, the pointer twitching so the item stays in hand.
        for (int i = 0; i < 30; ++i)
            plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove,
                                                     {at.x + (i % 2 ? 1.0f : 0.0f), at.y - 10})});
        plan_.push_back({InputEvent::MakeKey(engine::Key::E, false)});
        Release();
        Wait(30);
        return true;
    }
    return false;
}

bool Bot::AskForNumber(const pc::DeskView& d) {
    for (const pc::CustomerView& c : d.customers) {
        if (!c.numberButton) continue;
        const Vec2 at = pc::ToScreen(*c.numberButton);
        if (!pc::OnScreen(at) || Tried(c.human, 3)) continue;
        Note("tutorial: asks the customer for a number");
        Click(at);
        Wait(30);
        return true;
    }
    return false;
}

bool Bot::DialNumber(const pc::DeskView& d, const std::string& number) {
    // Once the number is written down, and once only: a wrong call would wait for the phone to clear.
    bool written = false;
    for (const pc::NoteView& n : d.notes) written |= n.number == number;
    const std::vector<Vec2> keys = PhoneKeys(d, number);
    if (!written || keys.size() != 5 || Tried(game::SmartPhone::Instance, 2)) return false;
    Note("tutorial: dials " + number);
    for (Vec2 k : keys) {
        Click(k);
        Wait(6);
    }
    Wait(30);
    return true;
}

bool Bot::PutInBag(const pc::DeskView& d, const pc::TutorialView& t) {
    if (!t.bag || !pc::OnScreen(*t.bag)) return false;
    const pc::ItemView* pick = nullptr;
    for (const pc::ItemView& v : d.items)
        if (!v.onBelt && pc::OnScreen(pc::ToScreen(v.position)) && !Tried(v.item, 2) &&
            (!pick || v.value < pick->value))
            pick = &v;
    if (!pick) return false;
    Note(Line("tutorial: puts item ", pick->id, " into the collection bag"));
    Drag(pc::ToScreen(pick->position), *t.bag);
    Wait(30);
    return true;
}

// ---- the credits' button ----

void WatchBot::Watch() {
    Bot::Get().Start(engine::PlayerPrefs::GetInt(game::EngineKeys::Difficulty.name,
                                                 game::EngineKeys::Difficulty.fallback));
}

CLAIMDESK_COMPONENT(WatchBot);

}  // namespace app
