#pragma once
// The Box2D bridge behind engine/Physics.h: owns the b2World, builds bodies and fixtures from the
// components, keeps transforms and bodies in step, and turns Box2D contacts into behaviour hooks.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Physics.h"

namespace engine::internal {

// A multiplicative mix of the numbers' bits: cheap change detection for shapes and materials.
inline uint64_t Digest(std::initializer_list<float> values, uint64_t h = 1469598103934665603ull) {
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
        h ^= h >> 29;
    }
    return h;
}

// A map kept as one sorted block: iterates in key order like std::map, searches faster, and
// allocates nothing per insert once grown (contacts begin and end all the time).
template <class K, class V>
class FlatMap {
  public:
    using Entry = std::pair<K, V>;
    using iterator = typename std::vector<Entry>::iterator;
    iterator begin() { return v_.begin(); }
    iterator end() { return v_.end(); }
    iterator find(const K& k) {
        auto it = Lower(v_, k);
        return it != v_.end() && it->first == k ? it : v_.end();
    }
    size_t count(const K& k) const {
        auto it = Lower(v_, k);
        return it != v_.end() && it->first == k ? 1 : 0;
    }
    std::pair<iterator, bool> try_emplace(const K& k, const V& value) {
        auto it = Lower(v_, k);
        if (it != v_.end() && it->first == k) return {it, false};
        return {v_.insert(it, Entry{k, value}), true};
    }
    iterator erase(iterator it) { return v_.erase(it); }

  private:
    template <class Vec>
    static auto Lower(Vec& v, const K& k) {
        return std::lower_bound(v.begin(), v.end(), k,
                                [](const Entry& e, const K& key) { return e.first < key; });
    }
    std::vector<Entry> v_;
};

// Physics2D::GetRayIntersectionAll through the main camera into a kept vector (the pointer asks
// every frame).
void PointerHits(Vec2 screenPixels, uint32_t layerMask, std::vector<RaycastHit2D>& out);

class PhysicsWorld {
  public:
    static PhysicsWorld& Get();
    // Drops the Box2D world (engine shutdown); components keep their registration and rebuild lazily.
    static void Shutdown();

    void Add(Rigidbody2D* rb);
    void Remove(Rigidbody2D* rb);
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    // Removal from a destructor: contacts end without telling anyone (the scene is being torn down).
    void Forget(Rigidbody2D* rb);
    void Forget(Collider2D* c);
    // Delivers the exits of every contact the collider is part of, now.
    void ExitAll(Collider2D* c);
    void SetTrigger(Collider2D* c, bool trigger);

    // Brings bodies and fixtures up to date with the components. Queries use the light form, which
    // skips comparing shape sizes and materials (those changes show at the next step).
    void Sync(bool full = false);
    // The light form for one collider and its body (questions about a single shape).
    void SyncOne(Collider2D* c);
    void Step(float dt);
    void RefilterAll();
    // Drawing: interpolating bodies show the pose between their last two steps, then get it back.
    void ShowInterpolated();
    void HideInterpolated();
    bool dispatching() const { return dispatchDepth_ > 0; }
    bool stepping() const { return stepping_; }
    b2World* world() { return world_.get(); }
    bool Touching(const Collider2D* a, const Collider2D* b) const;

    // Collider behind a fixture, or nullptr for fixtures being retired.
    static Collider2D* ColliderOf(b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    }
    // Ensures the body of a rigidbody exists (creating it needs an unlocked world).
    b2Body* EnsureBody(Rigidbody2D* rb);
    // The registered body the collider belongs to (on its object or the nearest parent that has one).
    Rigidbody2D* FindBodyFor(const Collider2D* c) const;
    Rigidbody2D* AttachedBody(const Collider2D* c) const;

  private:
    PhysicsWorld();
    struct Pair {
        Collider2D* a;
        Collider2D* b;
        bool trigger;
        uint32_t stamp;
        // Which sides have heard the enter; an exit goes only to those.
        bool toldA = false, toldB = false;
    };
    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        EventKind kind;
        Collider2D* a;
        Collider2D* b;
        Vec2 point{}, normal{};  // normal from a toward b
        Vec2 velA{}, velB{};
        bool toA = true, toB = true;  // exits: the sides that heard the enter
    };
    // Contacts that began touching during the step, with the velocities before the solver ran.
    struct Begun {
        b2Contact* contact;
        Vec2 point, normal, velA, velB;
    };
    friend class BeginListener;
    using Key = std::pair<uint64_t, uint64_t>;
    static Key KeyOf(const Collider2D* a, const Collider2D* b) {
        return a->serial() < b->serial() ? Key{a->serial(), b->serial()} : Key{b->serial(), a->serial()};
    }

    void SyncBody(Rigidbody2D* rb);
    void SyncCollider(Collider2D* c, bool full);
    void BuildFixtures(Collider2D* c, b2Body* body, Vec2 rel, float relAngleDeg, Vec2 scale);
    void DestroyFixtures(Collider2D* c);
    void DestroyOwnBody(Collider2D* c);
    void RetireBody(b2Body* body);
    void WakeAround(b2Body* body);
    void ApplyMass(Rigidbody2D* rb);
    void ApplyPending(Rigidbody2D* rb);
    void WriteBack();
    void CollectContacts(std::vector<Event>& events);
    void Dispatch(const std::vector<Event>& events);
    void DeliverSide(const Event& e, bool sideA);
    Event ExitOf(const Pair& p) const;
    void FlushRetired();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<b2ContactFilter> filter_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    FlatMap<Key, Pair> pairs_;
    uint32_t stamp_ = 0;
    uint64_t bodyEpoch_ = 1;
    int dispatchDepth_ = 0;
    bool stepping_ = false;
    bool quiet_ = false;
    Vec2 builtGravity_{0, 0};
    // Fixtures and bodies switched off while contacts were being delivered; freed afterwards.
    std::vector<b2Fixture*> retiredFixtures_;
    std::vector<b2Body*> retiredBodies_;
    std::vector<Event> scratchEvents_;
    std::vector<Begun> begun_;
    std::unique_ptr<b2ContactListener> listener_;
};

}  // namespace engine::internal
