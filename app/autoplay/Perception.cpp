#include "app/autoplay/Perception.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/campaign/MapButton.h"
#include "game/campaign/MapManager.h"
#include "game/content/Configurator.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Item.h"
#include "game/deskday/Journal.h"
#include "game/deskday/Timer.h"
#include "game/visitors/Human.h"
#include "game/visitors/PayMoney.h"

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

static std::vector<ItemView> ReadItems() {
    std::vector<ItemView> out;
    const game::Incoming* belt = game::Incoming::Instance;
    float beltTop = -3.4f;
    if (GameObject* c = GameObject::Find("Conveyor")) beltTop = c->transform().position().y + 0.75f;
    if (belt)
        if (auto* col = belt->gameObject().GetComponent<engine::Collider2D>()) {
            engine::Rect b = col->bounds();
            if (b.h > 0) beltTop = b.y + b.h;
        }
    for (game::Item* it : GameObject::FindObjectsOfType<game::Item>()) {
        // Items on their way out, carried, or already handed are not there to be picked up.
        if (it->willDelete || it->getHumanOnce || it->mouseDrag || it->turnLastPos) continue;
        ItemView v;
        v.item = it;
        v.id = it->ItemId;
        v.position = ColliderCentre(it->gameObject());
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

static std::vector<CustomerView> ReadCustomers() {
    std::vector<CustomerView> out;
    for (game::Human* h : GameObject::FindObjectsOfType<game::Human>()) {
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
        if (GameObject* b = h->BoxButton.get(); b && b->activeInHierarchy()) v.numberButton = ColliderCentre(*b);
        out.push_back(v);
    }
    return out;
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
    d.items = ReadItems();
    d.customers = ReadCustomers();
    for (game::PayMoney* p : GameObject::FindObjectsOfType<game::PayMoney>())
        if (!p->move) d.payments.push_back({p, ColliderCentre(p->gameObject())});
    return d;
}

// ---- map ----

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
