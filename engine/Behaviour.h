#pragma once
// Base of every component. The engine calls the hooks in this order:
//   Awake (once, when first active) -> OnEnable -> Start (before its first FixedUpdate/Update)
//   -> FixedUpdate* / Update / LateUpdate each frame -> OnDisable -> OnDestroy (only if awoken).
// Objects created during a frame get Awake/OnEnable at once and Start at the next start phase.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "Math.h"
#include "Object.h"
#include "Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct ComponentType;

// What a collision hook receives: the other collider and the contact.
struct Collision2D {
    Collider2D* collider = nullptr;    // the other collider
    GameObject* gameObject = nullptr;  // its object
    Vec2 point{};                      // first contact point, world units
    Vec2 normal{};                     // from this toward the other
    Vec2 relativeVelocity{};
};

// What a pointer hook receives.
struct PointerEventData {
    int button = 0;         // 0 primary, 1 secondary, 2 middle
    Vec2 screenPosition{};  // pixels, origin top-left
    Vec2 worldPosition{};   // world units through the main camera
    Vec2 delta{};           // pixels moved since the previous event of the press
    int clickCount = 1;
};

class Behaviour : public Object {
  public:
    Behaviour() = default;
    ~Behaviour() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // A disabled behaviour gets no Start/Update hooks; OnEnable/OnDisable fire on change.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    const ComponentType* type() const { return type_; }
    const std::string& TypeName() const;

    template <class T>
    T* GetComponent() const;

    // --- lifecycle hooks ---
    // Once, the first time its object is active: at once for objects created or activated mid-frame
    // (inside Instantiate / AddComponent / SetActive), before OnEnable. Runs even if disabled.
    virtual void Awake() {}
    // Each time it becomes enabled with its object active; right after Awake the first time.
    virtual void OnEnable() {}
    // Once, at the next start phase (start of the fixed and of the update phase) once awake, enabled
    // and active; always before its first FixedUpdate or Update.
    virtual void Start() {}
    // Zero or more times a frame, once per fixed step, before that step's physics; Time::deltaTime is
    // Time::fixedDeltaTime here.
    virtual void FixedUpdate() {}
    // Once a frame after the fixed steps, before animation, invokes and routines. Behaviours added
    // during the pass wait for the next frame.
    virtual void Update() {}
    // Once a frame after animation, invokes and routines.
    virtual void LateUpdate() {}
    // When disabled or its object deactivated, and before OnDestroy at the end of a destroy's frame.
    virtual void OnDisable() {}
    // At the end of the frame Destroy was called in (at once on a scene load), only if it was awoken.
    virtual void OnDestroy() {}
    // --- physics hooks (after each physics step; exits also at once on switch-off) ---
    // Sent to every awoken behaviour of the collider's object and of its body's object, enabled or
    // not. Inside them, switching colliders off and Destroy are safe (bodies go when the delivery
    // ends, objects at the end of the frame); stepping the world is refused.
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}  // every step the overlap lasts
    virtual void OnTriggerExit2D(Collider2D*) {}  // also when either side is switched off or destroyed
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}  // also when either side goes away
    // --- pointer hooks (topmost collider or UI element under the pointer) ---
    // Delivered at the start of the frame, after input is read and before the fixed phase, to the
    // active and enabled behaviours of the target.
    // The default bodies (in Pointer.cpp) tell the dispatcher the hook is not handled, so UI events
    // bubble up to the parent that handles them.
    virtual void OnPointerEnter(const PointerEventData&);  // to the new element and its parents
    virtual void OnPointerExit(const PointerEventData&);   // to the old element and its parents
    virtual void OnPointerDown(const PointerEventData&);   // a button went down over it
    // Each frame the button stays held after the press, to the object that got the press.
    virtual void OnDrag(const PointerEventData&);
    virtual void OnPointerUp(const PointerEventData&);     // to the object that got the press
    virtual void OnPointerClick(const PointerEventData&);  // released over the object that got the press
    // Called synchronously when Destroy takes effect on this component or its object, before
    // OnDisable/OnDestroy (colliders deliver their exits here).
    virtual void OnMarkedForDestroy() {}
    // Animation events (sent during the animation step, after Update) land here when no described
    // method matches; true when taken.
    virtual bool OnMessage(const std::string& /*method*/, const std::string& /*arg*/) { return false; }

    // --- routines: run on the main thread at the routine phase; stop when the object deactivates ---
    RoutineId StartRoutine(Routine routine);  // runs at once up to its first wait
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // --- scheduled calls in scaled game time; keep running while the behaviour is disabled ---
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        AddInvoke(
            KeyOf(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        AddInvoke(
            KeyOf(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, rate);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeKey(KeyOf(method));
    }
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingKey(KeyOf(method));
    }
    bool IsInvoking() const;

    // Engine internals.
    // A method pointer's bits and type: names an Invoke target without allocating.
    struct InvokeKey {
        unsigned char bytes[24] = {};
        const std::type_info* type = nullptr;
        bool operator==(const InvokeKey& o) const {
            return std::memcmp(bytes, o.bytes, sizeof bytes) == 0 && type && o.type && *type == *o.type;
        }
    };
    struct InvokeEntry {
        InvokeKey key;
        std::function<void()> call;
        double due;
        float rate;  // < 0: once
        bool cancelled = false;
    };
    std::vector<InvokeEntry>& invokes() { return invokes_; }
    bool awoken() const { return awoken_; }

  private:
    friend class GameObject;
    friend class SceneManager;
    friend struct SceneInternals;
    friend class PhaseList;
    template <class M>
    static InvokeKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(InvokeKey::bytes));
        InvokeKey k;
        std::memcpy(k.bytes, &method, sizeof(M));
        k.type = &typeid(M);
        return k;
    }
    void AddInvoke(const InvokeKey& key, std::function<void()> call, float delay, float rate);
    void CancelInvokeKey(const InvokeKey& key);
    bool IsInvokingKey(const InvokeKey& key) const;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    std::vector<InvokeEntry> invokes_;
    // The scene's phase lists: where this behaviour sorts (its object's creation, then attach order)
    // and which lists hold it.
    int64_t listObject_ = 0;
    uint64_t attachSeq_ = 0;
    uint8_t listed_ = 0;
};

}  // namespace engine

#include "GameObject.h"

namespace engine {
template <class T>
T* Behaviour::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace engine
