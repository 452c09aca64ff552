#pragma once
// Small show, hide and walk helpers for interface code: each only changes what differs.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class View {
  public:
    static void Hide(engine::GameObject* o);
    static void Show(engine::GameObject* o);
    static void Hide(engine::Behaviour* c) { Hide(c ? &c->gameObject() : nullptr); }
    static void Show(engine::Behaviour* c) { Show(c ? &c->gameObject() : nullptr); }
    static void Destroy(engine::Behaviour* c);
    // The anchored position that puts a rectangle's pivot on a screen point (pixels, origin top-left).
    static engine::Vec2 AnchoredAt(const engine::RectTransform& rt, engine::Vec2 screen);
    static void ForEachChild(engine::GameObject* o,
                             const std::function<void(int, engine::GameObject&)>& action);
    template <class T>
    static void ForEachChildComponent(engine::GameObject* o, const std::function<void(int, T&)>& action,
                                      bool includeInactive = false) {
        if (!o) return;
        int i = 0;
        for (engine::GameObject* child : o->transform().children()) {
            if (!includeInactive && !child->activeSelf()) continue;
            if (T* t = child->GetComponent<T>()) action(i, *t);
            ++i;
        }
    }
};

}  // namespace game
