#include "app/autoplay/Perception.h"

#include <cstdint>
#include <tuple>
#include <typeindex>
#include <unordered_map>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/campaign/MapButton.h"
#include "game/campaign/MapManager.h"
#include "game/content/Configurator.h"
#include "game/deskday/CallMachine.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Item.h"
#include "game/deskday/Journal.h"
#include "game/deskday/Note.h"
#include "game/deskday/SmartPhoneButton.h"
#include "game/deskday/Timer.h"
#include "game/deskday/Truck.h"
#include "game/deskday/TutorialManager.h"
#include "game/tools/CollectionBag.h"
#include "game/visitors/BlackMarketeer.h"
#include "game/visitors/HomelessMan.h"
#include "game/visitors/Human.h"
#include "game/visitors/PayMoney.h"
#include "game/visitors/Spray.h"
#include "game/visitors/Thief.h"
#include "game/visitors/Trouble.h"

namespace app::perception {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

std::optional<Vec2> UiCenter(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    auto* rt = o->GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    engine::Rect r = rt->ScreenRect();
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
}

bool Active(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
}

bool UiClickable(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    if (!o || !o->activeInHierarchy()) return false;
    if (auto* s = o->GetComponent<engine::Selectable>()) return s->IsInteractable();
    return true;
}

Vec2 ToScreen(Vec3 world) {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->WorldToScreenPoint(world) : Vec2{};
}

static Vec3 ColliderCentre(GameObject& o) {
    if (auto* c = o.GetComponent<engine::Collider2D>()) {
        engine::Rect b = c->bounds();
        if (b.w > 0 && b.h > 0) return {b.x + b.w / 2, b.y + b.h / 2, o.transform().position().z};
    }
    return o.transform().position();
}

// The box of an object's main shape in the world, or a unit box at its position.
static engine::Rect BoundsOf(GameObject& o) {
    if (auto* c = o.GetComponent<engine::Collider2D>()) {
        engine::Rect b = c->bounds();
        if (b.w > 0 && b.h > 0) return b;
    }
    const Vec3 p = o.transform().position();
    return {p.x - 0.5f, p.y - 0.5f, 1, 1};
}

std::optional<Vec3> CentreOf(GameObject* o) {
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    return ColliderCentre(*o);
}

std::optional<Vec2> ObjectOnScreen(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    return ToScreen(ColliderCentre(*o));
}

bool OnScreen(Vec2 p, float margin) {
    return p.x >= margin && p.y >= margin && p.x <= engine::Engine::ScreenWidth() - margin &&
           p.y <= engine::Engine::ScreenHeight() - margin;
}

// ---- desk ----

namespace {

// Every live component of the kinds the desk reading needs, gathered in one walk over the scene in the
// order GameObject::FindObjectsOfType gives. Asking for each kind in turn cast every component of
// every object ten times a frame; here each component's dynamic type is looked up once in a cache of
// which kinds it is, and only the matches are cast.
template <class... Ts>
class Scan {
  public:
    Scan() {
        for (GameObject* o : engine::SceneManager::Objects()) {
            if (o->IsDestroying() || !o->activeInHierarchy()) continue;
            for (const auto& c : o->components()) {
                if (c->IsDestroying()) continue;
                const std::uint32_t mask = KindsOf(*c);
                if (mask) Add(c.get(), mask, std::index_sequence_for<Ts...>{});
            }
        }
    }
    template <class T>
    const std::vector<T*>& All() const {
        return std::get<std::vector<T*>>(found_);
    }

  private:
    static_assert(sizeof...(Ts) <= 32);
    static std::uint32_t KindsOf(engine::Behaviour& c) {
        static std::unordered_map<std::type_index, std::uint32_t> cache;
        const std::type_index type(typeid(c));
        auto it = cache.find(type);
        if (it == cache.end()) it = cache.emplace(type, Mask(&c, std::index_sequence_for<Ts...>{})).first;
        return it->second;
    }
    template <size_t... I>
    static std::uint32_t Mask(engine::Behaviour* c, std::index_sequence<I...>) {
        return ((dynamic_cast<Ts*>(c) ? (1u << I) : 0u) | ...);
    }
    template <size_t... I>
    void Add(engine::Behaviour* c, std::uint32_t mask, std::index_sequence<I...>) {
        ((mask & (1u << I) ? std::get<I>(found_).push_back(dynamic_cast<Ts*>(c)) : void()), ...);
    }
    std::tuple<std::vector<Ts*>...> found_;
};

using DeskScan =
    Scan<game::Item, game::Human, game::PayMoney, game::Thief, game::Trouble, game::BlackMarketeer,
         game::HomelessMan, game::Note, game::CallMachine, game::SmartPhoneButton>;

}  // namespace

static std::vector<ItemView> ReadItems(const DeskScan& scan) {
    std::vector<ItemView> out;
    const game::Incoming* belt = game::Incoming::Instance;
    float beltTop = -3.4f;
    if (GameObject* c = GameObject::Find("Conveyor")) beltTop = c->transform().position().y + 0.75f;
    if (belt)
        if (auto* col = belt->gameObject().GetComponent<engine::Collider2D>()) {
            engine::Rect b = col->bounds();
            if (b.h > 0) beltTop = b.y + b.h;
        }
    for (game::Item* it : scan.All<game::Item>()) {
        // Items on their way out, carried, or already handed are not there to be picked up.
        if (it->willDelete || it->getHumanOnce || it->mouseDrag || it->turnLastPos) continue;
        // One still riding its truck cannot be picked up until it lands.
        if (engine::Transform* up = it->transform().parent();
            up && up->gameObject().GetComponent<game::Truck>())
            continue;
        ItemView v;
        v.item = it;
        v.id = it->ItemId;
        v.position = ColliderCentre(it->gameObject());
        v.bounds = BoundsOf(it->gameObject());
        v.value = it->ItemValue;
        // The belt knows what lies on it; one still on its truck is left until it lands. Without a
        // belt the band below the desk is the belt.
        v.onBelt = !belt && v.position.y < beltTop;
        if (belt)
            for (const auto& r : belt->Items)
                if (r.get() == it) v.onBelt = true;
        out.push_back(v);
    }
    return out;
}

static std::vector<CustomerView> ReadCustomers(const DeskScan& scan) {
    std::vector<CustomerView> out;
    for (game::Human* h : scan.All<game::Human>()) {
        if (!h->IsWaiting()) continue;
        CustomerView v;
        v.human = h;
        // The bubble names an item: its record id is what the bot looks for among the loose items.
        // A template names its record through its configurator, as the bubble's text does.
        if (const game::Item* t = h->TargetItem.get()) {
            v.wantedId = t->ItemId;
            if (!t->gameObject().activeInHierarchy())
                if (const auto* c = t->gameObject().GetComponent<game::Configurator>()) v.wantedId = c->Id;
        }
        v.position = ColliderCentre(h->gameObject());
        v.patience = h->sliderValue;
        if (GameObject* b = h->BoxButton.get(); b && b->activeInHierarchy())
            v.numberButton = ColliderCentre(*b);
        out.push_back(v);
    }
    return out;
}

static bool Leaving(const GameObject& o) {
    const auto* a = o.GetComponent<engine::Animator>();
    return a && a->IsInState("Leaving");
}

static std::vector<VisitorView> ReadVisitors(const DeskScan& scan) {
    std::vector<VisitorView> out;
    auto add = [&out](VisitorView::Kind k, GameObject& o, bool waiting) {
        if (!o.activeInHierarchy()) return;
        out.push_back({k, &o, ColliderCentre(o), waiting});
    };
    for (game::Thief* t : scan.All<game::Thief>())
        add(VisitorView::Kind::Thief, t->gameObject(),
            t->health > 0 && !t->dieOnce && !Leaving(t->gameObject()));
    for (game::Trouble* t : scan.All<game::Trouble>())
        add(VisitorView::Kind::Trouble, t->gameObject(), t->IsWaiting());
    for (game::BlackMarketeer* m : scan.All<game::BlackMarketeer>())
        add(VisitorView::Kind::Marketeer, m->gameObject(), m->IsWaiting());
    for (game::HomelessMan* h : scan.All<game::HomelessMan>())
        add(VisitorView::Kind::Homeless, h->gameObject(), h->IsWaiting());
    return out;
}

static std::vector<NoteView> ReadNotes(const DeskScan& scan, const game::GameManager& gm) {
    std::vector<NoteView> out;
    for (game::Note* n : scan.All<game::Note>()) {
        GameObject& o = n->gameObject();
        const auto* move = o.GetComponent<game::DeskMovement>();
        // The money bundle looks like a note but carries no number.
        if (!o.activeInHierarchy() || !move || move->willDelete || move->mouseDrag || o.name == "Money")
            continue;
        NoteView v;
        v.object = &o;
        v.position = ColliderCentre(o);
        v.number = n->Text;
        if (const auto* c = o.GetComponent<game::Configurator>()) v.itemId = c->Id;
        for (size_t k = 0; k < gm.HumanPhoneNumbers.size() && !v.number.empty(); ++k)
            if (gm.HumanPhoneNumbers[k] == v.number) {
                v.live = true;
                if (const game::Human* h = gm.SummonedHuman(static_cast<int>(k))) v.slot = h->Order;
            }
        out.push_back(v);
    }
    return out;
}

// The visible part of the world through the main camera.
static engine::Rect ViewRect() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {-8.9f, -5, 17.8f, 10};
    const Vec3 a = cam->ScreenToWorldPoint({0, 0});
    const Vec3 b = cam->ScreenToWorldPoint({static_cast<float>(engine::Engine::ScreenWidth()),
                                            static_cast<float>(engine::Engine::ScreenHeight())});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

static engine::Rect SpriteRect(GameObject& o) {
    const auto* r = o.GetComponent<engine::SpriteRenderer>();
    const Vec3 p = o.transform().position();
    const engine::Vec2 s = r ? r->WorldSize() : engine::Vec2{0, 0};
    return {p.x - s.x / 2, p.y - s.y / 2, s.x, s.y};
}

// The belt, and the desk's free area: from the bottom of the view up to the counter's barriers.
static void ReadArea(const game::GameManager& gm, const engine::Rect& view, DeskView& d) {
    d.belt = {view.x, -4.75f, view.w, 1.3f};
    if (const game::Incoming* in = game::Incoming::Instance)
        if (auto* c = in->gameObject().GetComponent<engine::Collider2D>()) d.belt = c->bounds();
    // Up to the barriers in front of the counter; below them the customers' hands cannot reach.
    float top = view.y + view.h * 0.5f;
    for (const auto& b : gm.Barriers)
        if (GameObject* o = b.get(); o && o->activeInHierarchy()) top = std::min(top, BoundsOf(*o).y - 0.05f);
    // Down to the bottom of the view: the belt is in the way only where it runs, so beside it (the
    // desk's extension) the whole depth of the desk is free.
    const float bottom = view.y + 0.15f;
    d.area = {view.x + 0.25f, bottom, view.w - 0.5f, std::max(0.0f, top - bottom)};
}

// The trucks drive in loaded from the left along the belt's height, and would push what lies in
// their way onto the belt; they leave empty to the right.
static void AddTrucksLane(const engine::Rect& view, DeskView& d) {
    const float laneLeft = std::min(view.x, d.belt.x) - 1;
    d.obstacles.push_back(
        {{laneLeft, d.belt.y - 0.3f, d.belt.x + d.belt.w - laneLeft, d.belt.h + 0.42f}, nullptr});
}

// Every shape over the desk area, owned by the item it belongs to (or by nothing).
static void AddShapes(DeskView& d) {
    const Vec2 lo{d.area.x, d.area.y}, hi{d.area.x + d.area.w, d.area.y + d.area.h};
    for (engine::Collider2D* c : engine::Physics2D::OverlapArea(lo, hi)) {
        GameObject& o = c->gameObject();
        if (!o.activeInHierarchy() || o.GetComponent<game::Incoming>()) continue;
        const void* owner = o.GetComponent<game::Item>();
        if (!owner && o.transform().parent())
            owner = o.transform().parent()->gameObject().GetComponent<game::Item>();
        d.obstacles.push_back({c->bounds(), owner});
    }
}

// Fixtures drawn on the desk without a shape of their own still should not be covered.
static void AddFixtures(DeskView& d) {
    if (GameObject* f = GameObject::Find("Fixtures"))
        for (GameObject* o : f->transform().children())
            if (o && o->activeInHierarchy() && o->GetComponent<engine::SpriteRenderer>())
                d.obstacles.push_back({SpriteRect(*o), nullptr});
}

// Buttons over the desk (the arrows at the screen's edges): a drop there would press them.
static void AddHudButtons(DeskView& d) {
    if (GameObject* hud = GameObject::Find("HUD"); hud && hud->activeInHierarchy())
        if (engine::Camera* cam = engine::Camera::main())
            for (engine::Button* b : GameObject::FindObjectsOfType<engine::Button>()) {
                GameObject& o = b->gameObject();
                if (!o.activeInHierarchy() || o.Path().rfind("HUD/", 0) != 0) continue;
                auto* rt = o.GetComponent<engine::RectTransform>();
                if (!rt) continue;
                const engine::Rect r = rt->ScreenRect();
                const Vec3 a = cam->ScreenToWorldPoint({r.x, r.y}),
                           c = cam->ScreenToWorldPoint({r.x + r.w, r.y + r.h});
                d.obstacles.push_back({{std::min(a.x, c.x) - 0.2f, std::min(a.y, c.y) - 0.2f,
                                        std::abs(c.x - a.x) + 0.4f, std::abs(c.y - a.y) + 0.4f},
                                       nullptr});
            }
}

static void KeepFree(DeskView& d, const GameObject* marker, engine::Vec2 size) {
    if (!marker) return;
    const Vec3 p = marker->transform().position();
    d.obstacles.push_back({{p.x - size.x / 2, p.y - size.y / 2, size.x, size.y}, nullptr});
}

static void ReadRoom(const game::GameManager& gm, DeskView& d) {
    const engine::Rect view = ViewRect();
    ReadArea(gm, view, d);
    // What a drop must stay clear of.
    AddTrucksLane(view, d);
    AddShapes(d);
    AddFixtures(d);
    AddHudButtons(d);
    // Where payments and notes appear.
    KeepFree(d, gm.MoneyPos.get(), {1.8f, 1.4f});
    KeepFree(d, GameObject::Find("NotePosition"), {1.6f, 1.5f});
}

static void ReadTools(const DeskScan& scan, DeskView& d) {
    if (game::Spray* s = game::Spray::Instance; s && s->gameObject().activeInHierarchy())
        if (engine::Transform* can = s->transform().parent()) {
            d.can = ColliderCentre(can->gameObject());
            d.nozzle = ColliderCentre(s->gameObject());
        }
    for (game::CallMachine* m : scan.All<game::CallMachine>())
        if (m->available && m->gameObject().activeInHierarchy()) d.callSlot = ColliderCentre(m->gameObject());
    for (game::SmartPhoneButton* k : scan.All<game::SmartPhoneButton>())
        if (k->gameObject().activeInHierarchy())
            d.phoneKeys.emplace_back(k->text, ColliderCentre(k->gameObject()));
}

bool DeskPresent() {
    return game::GameManager::Instance != nullptr;
}

DeskView ReadDesk() {
    DeskView d;
    game::GameManager* gm = game::GameManager::Instance;
    if (!gm) return d;
    d.present = true;
    d.gameOver = gm->IsGameOver;
    d.journalOpen = game::Journal::Instance && game::Journal::Instance->IsJournalOpen;
    if (game::Timer::Instance) {
        d.clockRunning = game::Timer::Instance->Active;
        d.secondsLeft = game::Timer::Instance->TotalSecond;
    }
    const DeskScan scan;
    d.items = ReadItems(scan);
    d.customers = ReadCustomers(scan);
    for (game::PayMoney* p : scan.All<game::PayMoney>())
        if (!p->move) d.payments.push_back({p, ColliderCentre(p->gameObject())});
    d.visitors = ReadVisitors(scan);
    d.notes = ReadNotes(scan, *gm);
    d.calling = gm->callingHumanIds;
    ReadRoom(*gm, d);
    ReadTools(scan, d);
    return d;
}

// ---- tutorial and puzzles ----

// Where to press on an object: the middle of a UI element, or where it stands seen through the
// camera. Not its shape's box: asking for that moves the physics world on early, and the tutorial is
// looked at every few frames, puzzles and all, so a replay without the bot's looks would differ.
static std::optional<Vec2> PressPoint(GameObject* o) {
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    if (auto* rt = o->GetComponent<engine::RectTransform>()) {
        const engine::Rect r = rt->ScreenRect();
        return Vec2{r.x + r.w / 2, r.y + r.h / 2};
    }
    return ToScreen(o->transform().position());
}

TutorialView ReadTutorial() {
    TutorialView v;
    game::TutorialManager* t = game::TutorialManager::Running();
    if (!t) return v;
    v.running = true;
    v.step = t->Step;
    GameObject* ok = t->OkButton.get();
    if (ok &&
        (!ok->GetComponent<engine::Selectable>() || ok->GetComponent<engine::Selectable>()->IsInteractable()))
        v.ok = PressPoint(ok);
    v.skip = UiClickable("Tutorial Bubble/Skip Button")
                 ? PressPoint(GameObject::Find("Tutorial Bubble/Skip Button"))
                 : std::nullopt;
    // The journal a player would press: the desk's own, wherever the script moved its marker.
    v.journal =
        PressPoint(game::Journal::Instance ? &game::Journal::Instance->gameObject() : t->JournalObj.get());
    if (game::CollectionBag* b = game::CollectionBag::Instance) v.bag = PressPoint(&b->gameObject());
    v.marketeer = t->Marketeer && t->Marketeer->activeInHierarchy();
    return v;
}

// ---- map ----

bool MapPresent() {
    return game::MapManager::Instance != nullptr;
}

MapView ReadMap() {
    MapView m;
    const game::MapManager* mm = game::MapManager::Instance;
    if (!mm) return m;
    m.present = true;
    m.panelOpen = mm->PanelOpen;
    m.houseUsed = mm->HouseButton && mm->HouseButton->Used;
    m.canSendHouseMoney = mm->loadedData.Money >= mm->TotalHouseMoney;
    return m;
}

// ---- menu ----

std::string MenuPanel() {
    GameObject* canvas = GameObject::Find("Menu Canvas");
    if (!canvas || !canvas->activeInHierarchy()) return "";
    std::string shown;
    for (const char* name : {"Difficulty", "Selection", "Credits", "Settings", "Main"}) {
        GameObject* p = canvas->FindChild(name);
        if (p && p->activeInHierarchy()) return name;
    }
    return shown;
}

}  // namespace app::perception
