#include "Pointer.h"

#include "Engine.h"
#include "Input.h"
#include "Layers.h"
#include "Physics.h"
#include "Render.h"
#include "Time.h"
#include "UI.h"
#include "internal/PhysicsWorld.h"

namespace engine {

// The base bodies of the pointer hooks: reaching one means the behaviour does not handle the hook.
namespace {
int g_unhandled = 0;
}
void Behaviour::OnPointerEnter(const PointerEventData&) {
    ++g_unhandled;
}
void Behaviour::OnPointerExit(const PointerEventData&) {
    ++g_unhandled;
}
void Behaviour::OnPointerDown(const PointerEventData&) {
    ++g_unhandled;
}
void Behaviour::OnDrag(const PointerEventData&) {
    ++g_unhandled;
}
void Behaviour::OnPointerUp(const PointerEventData&) {
    ++g_unhandled;
}
void Behaviour::OnPointerClick(const PointerEventData&) {
    ++g_unhandled;
}

namespace {

constexpr int kButtons = 3;
constexpr double kDoubleClickSeconds = 0.35;

using Hook = void (Behaviour::*)(const PointerEventData&);

struct Press {
    bool held = false;
    Ref<GameObject> target;  // the object hit by the press
    bool ui = false;
    Vec2 last{};  // pointer position at the previous event of this press
    int64_t frame = -1;
};

struct State {
    Ref<GameObject> hover;
    bool hoverUI = false;
    Press press[kButtons];
    // The last click, for counting double clicks.
    Ref<GameObject> clickTarget;
    int clickButton = -1;
    double clickTime = -1;
    int clickCount = 0;
};

State& S() {
    static State s;
    return s;
}

bool Live(GameObject* o) {
    return o && !o->IsDestroying() && o->activeInHierarchy();
}

// Calls the hook on every live behaviour of o; true when at least one of them handles it.
bool CallOn(GameObject& o, Hook hook, const PointerEventData& e) {
    bool handled = false;
    auto life = o.LifeToken();
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Behaviour* b = comps[i].get();
        if (b->IsDestroying() || !b->isActiveAndEnabled()) continue;
        int before = g_unhandled;
        (b->*hook)(e);
        if (g_unhandled == before) handled = true;
        if (life.expired() || !Live(&o)) break;
    }
    return handled;
}

void Send(GameObject* target, bool ui, Hook hook, const PointerEventData& e) {
    if (!Live(target)) return;
    if (!ui) {
        CallOn(*target, hook, e);
        return;
    }
    // UI: bubble up until someone handles it.
    for (GameObject* o = target; o;) {
        auto life = o->LifeToken();
        if (CallOn(*o, hook, e) || life.expired()) return;
        Transform* p = o->transform().parent();
        o = p ? &p->gameObject() : nullptr;
        if (o && !Live(o)) return;
    }
}

GameObject* ParentOf(GameObject* o) {
    Transform* p = o->transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// Exit goes to the old element and its parents, enter to the new one and its parents, each up to
// (not including) the parent they share: moving between a button's icon and its frame leaves the
// button hovered throughout. World objects have no chain.
void HoverChange(GameObject* old, bool oldUI, GameObject* now, bool nowUI, const PointerEventData& e) {
    GameObject* common = nullptr;
    if (old && now && oldUI && nowUI)
        for (GameObject* a = now; a && !common; a = ParentOf(a))
            if (old->transform().IsChildOf(&a->transform())) common = a;
    if (Live(old)) {
        if (!oldUI)
            CallOn(*old, &Behaviour::OnPointerExit, e);
        else
            for (GameObject* o = old; o && o != common && Live(o); o = ParentOf(o))
                CallOn(*o, &Behaviour::OnPointerExit, e);
    }
    if (Live(now)) {
        if (!nowUI)
            CallOn(*now, &Behaviour::OnPointerEnter, e);
        else
            for (GameObject* o = now; o && o != common && Live(o); o = ParentOf(o))
                CallOn(*o, &Behaviour::OnPointerEnter, e);
    }
}

struct Target {
    GameObject* object = nullptr;
    bool ui = false;
};

// Screen-space UI first; a world-space canvas competes with colliders by depth (a tie goes to the UI).
Target FindTarget(Vec2 screen) {
    UIHit ui = RaycastUIHit(screen);
    if (ui.object && !ui.worldSpace) return {ui.object, true};
    uint32_t mask = 0;
    for (int l = 0; l < Layers::kMax; ++l)
        if (!Layers::IgnoresPointer(l)) mask |= 1u << l;
    static std::vector<RaycastHit2D> hits;  // kept between frames: no allocation per frame
    internal::PointerHits(screen, mask, hits);
    for (const RaycastHit2D& h : hits) {
        GameObject& o = h.collider->gameObject();
        if (!Live(&o)) continue;
        if (ui.object && ui.depth <= o.transform().position().z) break;
        Rigidbody2D* rb = h.collider->attachedRigidbody();
        return {rb ? &rb->gameObject() : &o, false};
    }
    if (ui.object) return {ui.object, true};
    return {};
}

PointerEventData MakeEvent(int button, Vec2 screen, Vec2 delta) {
    PointerEventData e;
    e.button = button;
    e.screenPosition = screen;
    Camera* cam = Camera::main();
    e.worldPosition = cam ? cam->ScreenToWorldPoint(screen).xy() : screen;
    e.delta = delta;
    return e;
}

}  // namespace

GameObject* Pointer::CurrentTarget() {
    GameObject* o = S().hover.get();
    return Live(o) ? o : nullptr;
}

bool Pointer::IsOverUI() {
    return CurrentTarget() && S().hoverUI;
}

GameObject* Pointer::PressTarget(int button) {
    if (button < 0 || button >= kButtons || !S().press[button].held) return nullptr;
    GameObject* o = S().press[button].target.get();
    return Live(o) ? o : nullptr;
}

GameObject* Pointer::TargetAt(Vec2 screen) {
    GameObject* o = FindTarget(screen).object;
    return Live(o) ? o : nullptr;
}

void Pointer::Reset() {
    S() = State{};
}

void Pointer::Dispatch() {
    auto& s = S();
    Vec2 pos = Input::mousePosition();
    Vec2 frameDelta = Input::mouseDelta();
    Target t = FindTarget(pos);

    GameObject* old = s.hover.get();
    if (old != t.object || (old && s.hoverUI != t.ui)) {
        bool oldUI = s.hoverUI;
        s.hover = t.object;
        s.hoverUI = t.ui;
        HoverChange(old, oldUI, t.object, t.ui, MakeEvent(0, pos, frameDelta));
    }

    for (int b = 0; b < kButtons; ++b) {
        Press& p = s.press[b];
        if (Input::GetMouseButtonDown(b)) {
            // The press goes to what lay under the pointer when the button went down; a flick that
            // pressed and moved on within one frame carries on at once with a drag to here.
            const Vec2 at = Input::mousePressPosition(b);
            const Target pt = at == pos ? t : FindTarget(at);
            p = Press{true, pt.object, pt.ui, at, Time::frameCount};
            if (pt.object) Send(pt.object, pt.ui, &Behaviour::OnPointerDown, MakeEvent(b, at, frameDelta));
            if (pt.object && at != pos && Live(pt.object)) {
                PointerEventData e = MakeEvent(b, pos, pos - at);
                p.last = pos;
                Send(pt.object, pt.ui, &Behaviour::OnDrag, e);
            }
        } else if (p.held && Input::GetMouseButton(b)) {
            PointerEventData e = MakeEvent(b, pos, pos - p.last);
            p.last = pos;
            Send(p.target.get(), p.ui, &Behaviour::OnDrag, e);
        }
        if (Input::GetMouseButtonUp(b) && p.held) {
            Press done = p;
            p = Press{};
            GameObject* target = done.target.get();
            if (!target) continue;
            PointerEventData e = MakeEvent(b, pos, pos - done.last);
            Send(target, done.ui, &Behaviour::OnPointerUp, e);
            // A click: released over the object that got the press (now the one under the pointer).
            if (t.object == target && Live(target)) {
                bool again = s.clickTarget.get() == target && s.clickButton == b &&
                             Time::unscaledTime - s.clickTime <= kDoubleClickSeconds;
                s.clickCount = again ? s.clickCount + 1 : 1;
                s.clickTarget = target;
                s.clickButton = b;
                s.clickTime = Time::unscaledTime;
                e.clickCount = s.clickCount;
                Send(target, done.ui, &Behaviour::OnPointerClick, e);
            }
        }
    }
}

namespace {
void InitPointer() {
    Pointer::Reset();
    EngineHooks h;
    h.beginFrame = [] { Pointer::Dispatch(); };
    h.sceneUnloading = [] { Pointer::Reset(); };
    Engine::AddHooks(std::move(h));
}
const bool kRegistered =
    (Engine::RegisterModule({"pointer", 50, InitPointer, [] { Pointer::Reset(); }}), true);
}  // namespace

}  // namespace engine
