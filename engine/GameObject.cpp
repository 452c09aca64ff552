/*
 * Implements the object tree: transforms, active state, components, messages and lookups. Only
 * local position, angle and scale are stored; world values are worked out on each read by walking
 * up the parents, so a parent's change shows at once. A link is held on both sides, as parent_ and
 * in the parent's children_, and SetParent keeps the two in step. activeInHierarchy_ is a cached
 * flag pushed down the tree by RefreshActiveInHierarchy, while SceneManager is told separately
 * when an object's effective state changes.
 */
#include "GameObject.h"

#include <algorithm>

#include "Log.h"
#include "Registry.h"
#include "SceneManager.h"

namespace engine {

// ---- Transform ----

Transform* Transform::parent() const {
    return parent_ ? &parent_->transform() : nullptr;
}

GameObject* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

// The position in the parent's child list, found by search; a root object reports 0.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->transform_.children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), &owner_) - sib.begin());
}

// The index applies to the list after this object is taken out: in A, B, C, moving A to 1 gives B,
// A, C. Values out of range are clamped to the ends, and a root is left alone.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->transform_.children_;
    sib.erase(std::find(sib.begin(), sib.end(), &owner_));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, &owner_);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

// Scales, then rotates, then offsets; the order matters, and InverseTransformPoint undoes it
// backwards. At position (10, 0) with scale 2 and no rotation, local (3, 1) becomes (16, 2). Depth
// is only added, never scaled.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 s = lossyScale();
    Vec2 p = Vec2{local.x * s.x, local.y * s.y}.Rotated(angle());
    Vec3 o = position();
    return {o.x + p.x, o.y + p.y, o.z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 o = position();
    Vec2 s = lossyScale();
    Vec2 p = Vec2{world.x - o.x, world.y - o.y}.Rotated(-angle());
    // An axis scaled to zero cannot be inverted, so it yields 0 instead of dividing by zero.
    return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, world.z - o.z};
}

// Recurses through the parent's TransformPoint, which asks for that parent's own position, up to
// the root.
Vec3 Transform::position() const {
    return parent_ ? parent_->transform_.TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->transform_.InverseTransformPoint(world) : world;
}

float Transform::angle() const {
    return parent_ ? parent_->transform_.angle() + localAngle : localAngle;
}

// Under a parent at 30 degrees, a world angle of 90 is stored as 60.
void Transform::SetAngle(float worldDegrees) {
    localAngle = parent_ ? worldDegrees - parent_->transform_.angle() : worldDegrees;
}

// Multiplies the scales axis by axis up the tree and takes no account of rotation between levels.
Vec2 Transform::lossyScale() const {
    Vec2 s{localScale.x, localScale.y};
    if (parent_) {
        Vec2 ps = parent_->transform_.lossyScale();
        s = {s.x * ps.x, s.y * ps.y};
    }
    return s;
}

// A transform counts as a child of itself, so SetParent also refuses to make an object its own
// parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == parent_) return;
    // A cycle would make the recursive world reads and tree walks run without end.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + owner_.name + "' cannot become a child of its own descendant");
        return;
    }
    // World values and active state must be read before the links change, since afterwards they
    // are derived from the new parent.
    bool wasActive = owner_.activeInHierarchy();
    Vec3 wp = position();
    float wa = angle();
    Vec2 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->transform_.children_;
        sib.erase(std::find(sib.begin(), sib.end(), &owner_));
    }
    parent_ = np;
    if (np) np->transform_.children_.push_back(&owner_);
    owner_.RefreshActiveInHierarchy();
    if (keepWorld) {
        // Converts through parent_, so it must follow the relinking. Without keepWorld the local
        // values stay and the object takes its place relative to the new parent.
        SetPosition(wp);
        SetAngle(wa);
        Vec2 ps = np ? np->transform_.lossyScale() : Vec2{1, 1};
        // A world scale of 2 under a parent scaled by 4 is stored as 0.5; under a zero scale the
        // world value is stored unchanged.
        localScale.x = ps.x != 0 ? ws.x / ps.x : ws.x;
        localScale.y = ps.y != 0 ? ws.y / ps.y : ws.y;
    }
    // SceneManager is called last, with links, flags and local values already settled, and only if
    // the effective state changed.
    bool nowActive = owner_.activeInHierarchy();
    if (wasActive && !nowActive) SceneManager::Deactivate(owner_);
    if (!wasActive && nowActive) SceneManager::Activate(owner_);
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* p = transform_.parent_;
    bool now = activeSelf_ && (!p || p->activeInHierarchy_);
    // Children depend only on this flag, so an unchanged flag leaves their flags right too.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) SceneManager::NoteStartable();
    for (GameObject* c : transform_.children_) c->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    if (!active && was) {
        // OnDisable sees the object still marked active in the hierarchy, as callers expect.
        SceneManager::Deactivate(*this);
        activeSelf_ = false;
        RefreshActiveInHierarchy();
        return;
    }
    // Reached when switching on, or when switching off an object already inactive through a
    // parent. Under an inactive parent only the object's own flag changes, and activation waits
    // for the parent.
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    if (active && activeInHierarchy()) SceneManager::Activate(*this);
}

// The object owns the new component; the returned pointer is only borrowed.
Behaviour* GameObject::AddComponent(const std::string& typeName) {
    const ComponentType* t = ComponentRegistry::Find(typeName);
    if (!t) {
        Log::Error("AddComponent: unknown component type '" + typeName + "'");
        return nullptr;
    }
    auto c = t->create();
    Behaviour* raw = c.get();
    Attach(std::move(c), t);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Behaviour> c, const std::type_info& type) {
    // The lookup can give null for an unregistered type; SendMessage skips such components.
    Attach(std::move(c), ComponentRegistry::Find(std::type_index(type)));
}

void GameObject::Attach(std::unique_ptr<Behaviour> c, const ComponentType* type) {
    // Owner and type are set before any hook runs, since hooks may use them.
    c->owner_ = this;
    c->type_ = type;
    Behaviour* raw = c.get();
    components_.push_back(std::move(c));
    SceneManager::Enlist(raw);
    // Objects still being built are activated as a whole once their fields are bound.
    if (creationIndex_ > 0 && activeInHierarchy() && !IsDestroying()) {
        // Each flag is set before its hook, so code called from inside the hook already finds that
        // step marked as done.
        raw->awoken_ = true;
        SceneManager::NoteStartable();
        raw->Awake();
        // Awake may have disabled the component, deactivated the object or destroyed it, so all
        // three are checked again.
        if (raw->enabled_ && activeInHierarchy() && !raw->IsDestroying()) {
            raw->enabledCalled_ = true;
            raw->OnEnable();
        }
    }
}

// Walks the path one name at a time, taking the first child that matches and is not being
// destroyed, without going back to try a namesake. Empty and "." parts are skipped, so "a//b"
// equals "a/b" and an empty path gives this object. Inactive children are found too.
GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty() && part != ".") {
            const GameObject* next = nullptr;
            for (GameObject* c : cur->transform_.children_)
                if (c->name == part && !c->IsDestroying()) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    return transform_.parent_ ? transform_.parent_->Path() + "/" + name : name;
}

bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
    bool any = false;
    // Goes by index and reads the size each time, because a called method may add components and
    // reallocate the list.
    for (size_t i = 0; i < components_.size(); ++i) {
        Behaviour* b = components_[i].get();
        if (b->IsDestroying() || !b->type_) continue;
        if (const MethodInfo* m = b->type_->info->FindMethod(method)) {
            m->call(b->type_->cast(b), arg);
            any = true;
        }
    }
    return any;
}

bool GameObject::BroadcastMessage(const std::string& method, const std::string& arg) {
    bool any = SendMessage(method, arg);
    // Copied, because a handler may add or reparent children during the walk.
    auto kids = transform_.children_;
    // The call stands left of ||, so every child in the copy gets the message even after one has
    // answered.
    for (GameObject* c : kids) any = c->BroadcastMessage(method, arg) || any;
    return any;
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    // Copied after fn has run, so children it adds to this object are visited too.
    auto kids = transform_.children_;
    for (GameObject* c : kids) c->ForEachInTree(fn);
}

// A plain name matches an active object at any depth, while "A/B" must start at a root named A. If
// one such root has no active match, the search goes on to the next.
GameObject* GameObject::Find(const std::string& nameOrPath) {
    size_t slash = nameOrPath.find('/');
    std::string first = nameOrPath.substr(0, slash);
    for (GameObject* o : SceneManager::Objects()) {
        if (o->IsDestroying() || !o->activeInHierarchy()) continue;
        if (slash == std::string::npos) {
            if (o->name == nameOrPath) return o;
        } else if (!o->transform_.parent_ && o->name == first) {
            GameObject* c = o->FindChild(nameOrPath.substr(slash + 1));
            if (c && c->activeInHierarchy()) return c;
        }
    }
    return nullptr;
}

// With several matches, the first in SceneManager's object order is returned.
GameObject* GameObject::FindWithTag(const std::string& t) {
    for (GameObject* o : SceneManager::Objects())
        if (!o->IsDestroying() && o->activeInHierarchy() && o->tag == t) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<GameObject*> out;
    for (GameObject* o : SceneManager::Objects())
        if (!o->IsDestroying() && o->activeInHierarchy() && o->tag == t) out.push_back(o);
    return out;
}

void GameObject::Destroy(Object* obj, float delay) {
    SceneManager::Destroy(obj, delay);
}

GameObject* GameObject::Instantiate(const std::string& templateName, Vec3 position, float angle,
                                    Transform* parent) {
    return SceneManager::InstantiateTemplate(templateName, parent, Placement{position, angle});
}

GameObject* GameObject::Instantiate(const std::string& templateName, Transform* parent) {
    return SceneManager::InstantiateTemplate(templateName, parent);
}

GameObject* GameObject::Instantiate(const GameObject* original, Vec3 position, float angle,
                                    Transform* parent) {
    if (!original) return nullptr;
    return SceneManager::Clone(*original, parent, Placement{position, angle});
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
    return original ? SceneManager::Clone(*original, parent) : nullptr;
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // A child is detached first, so the flag lands on a root object.
    if (obj->transform_.parent_) {
        Log::Warning("DontDestroyOnLoad works on root objects; '" + obj->name + "' is moved to the root");
        obj->transform_.SetParent(nullptr);
    }
    obj->dontDestroy_ = true;
}

}  // namespace engine
