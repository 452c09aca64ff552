#pragma once
// Template members of GameObject that need the full Behaviour and SceneManager types.
#include "Behaviour.h"
#include "ComponentCast.h"
#include "SceneManager.h"

namespace engine {

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = detail::ComponentCast<T>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = detail::ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), typeid(T));
    return raw;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = detail::ComponentCast<T>(c.get()); t && !c->IsDestroying()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (GameObject* child : transform_.children()) {
        if (firstOnly && !out.empty()) return;
        child->CollectInChildren(out, includeInactive, firstOnly);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* o : SceneManager::Objects()) {
        if (o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* o : SceneManager::Objects()) {
        if (o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
