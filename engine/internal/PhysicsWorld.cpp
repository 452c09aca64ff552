// Section index: Box2D bridges and polygon helpers | lifetime | registration | contacts | building |
// stepping.
#include "internal/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "ComponentCast.h"
#include "GameObject.h"
#include "Layers.h"
#include "Log.h"
#include "Time.h"

namespace engine::internal {

// ---- Box2D bridges and polygon helpers ----

namespace {

// Degrees in one radian. Transforms hold angles in degrees and Box2D works in radians, so angles
// are divided by this going in and multiplied coming out: 90 degrees go in as about 1.5708.
constexpr float kDeg = 57.29577951308232f;

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// The layer matrix decides which fixtures may touch; fixtures being retired touch nothing.
class LayerFilter : public b2ContactFilter {
  public:
    // The layers are read at the moment of the call, but Box2D keeps the answer for an existing
    // contact until its fixture is refiltered. That is why a changed layer or matrix has to be
    // followed by Refilter, as SyncCollider and RefilterAll do.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider2D* ca = PhysicsWorld::ColliderOf(a);
        Collider2D* cb = PhysicsWorld::ColliderOf(b);
        return ca && cb && Layers::Collide(ca->layer(), cb->layer());
    }
};

}  // namespace

// Box2D reports new solid contacts before solving them: the moment to read the closing speed.
class BeginListener : public b2ContactListener {
  public:
    explicit BeginListener(PhysicsWorld& w) : w_(w) {}
    // Runs inside world_->Step and only takes notes, since the world is locked there and handlers
    // could not change it. CollectContacts finds the note again by its contact pointer after the
    // step, when the bodies' velocities already include the bounce.
    void BeginContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) return;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // A manifold without points has no contact position to offer, so body A's origin stands in
        // for it.
        b2Vec2 pt =
            c->GetManifold()->pointCount > 0 ? wm.points[0] : c->GetFixtureA()->GetBody()->GetPosition();
        b2Vec2 va = c->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(pt);
        b2Vec2 vb = c->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(pt);
        w_.begun_.push_back({c, {pt.x, pt.y}, {wm.normal.x, wm.normal.y}, {va.x, va.y}, {vb.x, vb.y}});
    }

  private:
    PhysicsWorld& w_;
};

namespace {

class WakeQuery : public b2QueryCallback {
  public:
    // Returning true keeps the query going, so one call wakes all the moving bodies in the box and
    // not just the first.
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
        return true;
    }
};

// Positive when b lies counter-clockwise of a: (1,0) with (0,1) gives 1, and the other way round
// gives -1. The winding, convexity and triangle tests below all rest on this sign.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Sums the cross products round the outline and halves them; positive means counter-clockwise. The
// unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1, and the same points in reverse
// give -1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Box2D rejects polygons it cannot weld into a proper hull; such parts are skipped here instead.
bool UsablePolygon(const std::vector<Vec2>& p) {
    // Every pair of points is measured, not only neighbours, because corners far apart in the list
    // can still lie on the same spot.
    if (p.size() < 3 || p.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            if (Vec2::Distance(p[i], p[j]) < b2_linearSlop) return false;
    return std::fabs(SignedArea(p)) > 1e-5f;
}

bool IsConvex(const std::vector<Vec2>& p) {  // counter-clockwise input
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        // Each corner must turn left or go straight on. The small tolerance lets corners that are
        // flat but for rounding pass, so they do not force a triangulation.
        if (Cross(b - a, c - b) < -1e-7f) return false;
    }
    return true;
}

// Expects a counter-clockwise triangle. A point exactly on an edge counts as inside, so
// Triangulate refuses an ear whose cut would run through another corner.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon into triangles.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> p) {
    std::vector<std::vector<Vec2>> out;
    size_t guard = p.size() * p.size() + 8;
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        // Looks for the first corner that can be cut off. In the L shape (0,0), (2,0), (2,1),
        // (1,1), (1,2), (0,2), corner (0,0) is refused because (1,1) lies on the cut from (0,2) to
        // (2,0). Corner (2,0) goes first instead, and the six corners end as four triangles.
        for (size_t i = 0; i < p.size(); ++i) {
            Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            if (Cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
            bool inside = false;
            for (size_t k = 0; k < p.size() && !inside; ++k) {
                Vec2 q = p[k];
                // Compared by value, so another vertex lying exactly on one of the ear's corners
                // does not block it.
                if (q == a || q == b || q == c) continue;
                inside = InTriangle(q, a, b, c);
            }
            if (inside) continue;
            out.push_back({a, b, c});
            // Erasing shifts the indices behind i, so the scan stops here and starts afresh on the
            // smaller polygon.
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon; keep what was found
    }
    if (p.size() == 3) out.push_back(p);
    return out;
}

}  // namespace

// ---- lifetime ----

namespace {
// The one slot that owns the world. Get fills it on demand and Shutdown empties it, so a Get after
// Shutdown starts a new, empty world.
std::unique_ptr<PhysicsWorld>& Instance() {
    static std::unique_ptr<PhysicsWorld> w;
    return w;
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), filter_(std::make_unique<LayerFilter>()) {
    // Box2D keeps the filter and the listener as plain pointers without owning them; the
    // unique_ptr members keep them alive for as long as the world calls them.
    world_->SetContactFilter(filter_.get());
    listener_ = std::make_unique<BeginListener>(*this);
    world_->SetContactListener(listener_.get());
    // Matches the gravity given to the world above, so Sync calls SetGravity only once
    // Physics2D::gravity differs from it.
    builtGravity_ = {0, -9.81f};
}

PhysicsWorld& PhysicsWorld::Get() {
    auto& w = Instance();
    if (!w) w.reset(new PhysicsWorld());
    return *w;
}

// Components outliving the world have their pointers cleared before it is freed, as the bodies and
// fixtures go with it. With registered_ false, a later Remove returns at once, and no exit events
// are sent.
void PhysicsWorld::Shutdown() {
    auto& w = Instance();
    if (!w) return;
    // Normally every component is gone by now; any left forget the world quietly.
    for (Rigidbody2D* rb : w->bodies_) {
        rb->body_ = nullptr;
        rb->registered_ = false;
        rb->index_ = -1;
    }
    for (Collider2D* c : w->colliders_) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->registered_ = false;
        c->index_ = -1;
        c->pairCount_ = 0;
        c->dirty_ = true;
    }
    w.reset();
}

// ---- registration ----

void PhysicsWorld::Add(Rigidbody2D* rb) {
    // Only lists the body; the Box2D body is made by EnsureBody during a later sync. Raising
    // bodyEpoch_ makes the colliders look for their body again, since this one may now be the
    // nearest above them. Adding twice does nothing.
    if (rb->registered_) return;
    rb->registered_ = true;
    rb->index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    rb->massDirty_ = true;
    ++bodyEpoch_;
}

void PhysicsWorld::Remove(Rigidbody2D* rb) {
    if (!rb->registered_) return;
    // Its colliders leave their contacts now; at the next sync they become static or join a body above.
    std::vector<Collider2D*> mine;
    // Gathered into a list of its own first, because ExitAll runs handlers, and those may add or
    // remove colliders while colliders_ would be being walked.
    for (Collider2D* c : colliders_)
        if (c->attached_ == rb) mine.push_back(c);
    for (Collider2D* c : mine)
        if (c->registered_ && c->attached_ == rb) ExitAll(c);
    if (!rb->registered_) return;  // an exit handler removed it already
    for (Collider2D* c : colliders_)
        if (c->attached_ == rb) {
            // The fixtures are only disowned here: RetireBody frees them together with the body. A
            // collider keeping its pointers would later destroy them a second time.
            for (b2Fixture* f : c->fixtures_) f->GetUserData().pointer = 0;
            c->fixtures_.clear();
            c->attached_ = nullptr;
            c->dirty_ = true;
        }
    if (rb->body_) {
        // The motion is kept so that EnsureBody can give it back if the component is added again.
        // Angular velocity is stored in degrees: 2 radians a second become about 114.6, and
        // EnsureBody divides them back.
        b2Vec2 v = rb->body_->GetLinearVelocity();
        rb->pendingVelocity_ = {v.x, v.y};
        rb->pendingAngular_ = rb->body_->GetAngularVelocity() * kDeg;
        RetireBody(rb->body_);
        rb->body_ = nullptr;
    }
    // Removal without shifting: the last body takes the freed place and its index_ is corrected
    // before the list shrinks. This also holds when rb is itself the last one, since its index_
    // becomes -1 afterwards. The order of bodies_ changes.
    int i = rb->index_;
    bodies_[i] = bodies_.back();
    bodies_[i]->index_ = i;
    bodies_.pop_back();
    rb->registered_ = false;
    rb->index_ = -1;
    ++bodyEpoch_;
}

void PhysicsWorld::Add(Collider2D* c) {
    if (c->registered_) return;
    c->registered_ = true;
    c->index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->dirty_ = true;
    c->attachEpoch_ = 0;
}

void PhysicsWorld::Remove(Collider2D* c) {
    if (!c->registered_) return;
    // Exits come first, while the collider still has its attached body, from which ExitOf reads
    // the velocities. Its fixtures and own static body go afterwards.
    ExitAll(c);
    if (!c->registered_) return;  // an exit handler removed it already
    DestroyFixtures(c);
    DestroyOwnBody(c);
    int i = c->index_;
    colliders_[i] = colliders_.back();
    colliders_[i]->index_ = i;
    colliders_.pop_back();
    c->registered_ = false;
    c->index_ = -1;
    c->attached_ = nullptr;
    c->dirty_ = true;
}

// ---- contacts ----

PhysicsWorld::Event PhysicsWorld::ExitOf(const Pair& p) const {
    // Builds the closing event from the pair as it was recorded, so the kind is right even if the
    // collider's trigger flag has changed since. The told flags go along so that a side which
    // never heard the beginning does not hear the end.
    Event e{p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p.a, p.b};
    if (Rigidbody2D* ra = p.a->attached_; ra && ra->body_)
        e.velA = {ra->body_->GetLinearVelocity().x, ra->body_->GetLinearVelocity().y};
    if (Rigidbody2D* rb = p.b->attached_; rb && rb->body_)
        e.velB = {rb->body_->GetLinearVelocity().x, rb->body_->GetLinearVelocity().y};
    e.toA = p.toldA;
    e.toB = p.toldB;
    return e;
}

void PhysicsWorld::ExitAll(Collider2D* c) {
    // The count of open pairs spares a walk through the whole map for a collider touching nothing.
    if (c->pairCount_ == 0) return;
    std::vector<Event> events;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.a != c && p.b != c) {
            ++it;
            continue;
        }
        events.push_back(ExitOf(p));
        --p.a->pairCount_;
        --p.b->pairCount_;
        it = pairs_.erase(it);
    }
    // Sent only after the pairs are erased: handlers may change pairs_ freely, and Touching
    // already answers false for the ended contacts.
    Dispatch(events);
}

void PhysicsWorld::SetTrigger(Collider2D* c, bool trigger) {
    if (c->isTrigger_ == trigger) return;
    // Contacts of the old kind end now; the new kind begins after the next step.
    if (c->registered_) ExitAll(c);
    c->isTrigger_ = trigger;
    for (b2Fixture* f : c->fixtures_) f->SetSensor(trigger);
    // Box2D does not wake a static body, so for one of those the bodies around it are woken
    // instead. Sleeping neighbours would otherwise not notice the change.
    for (b2Fixture* f : c->fixtures_) {
        if (f->GetBody()->GetType() != b2_staticBody)
            f->GetBody()->SetAwake(true);
        else
            WakeAround(f->GetBody());
    }
}

// Answers from the pairs recorded by the last step, less those ended since. An overlap made by
// moving something shows up only after the next step.
bool PhysicsWorld::Touching(const Collider2D* a, const Collider2D* b) const {
    return a && b && pairs_.count(KeyOf(a, b)) > 0;
}

void PhysicsWorld::CollectContacts(std::vector<Event>& events) {
    // Each run has a new stamp, and pairs met during the run are marked with it. Whatever still
    // carries an older stamp at the end no longer touches and gets its exit.
    ++stamp_;
    for (b2Contact* ct = world_->GetContactList(); ct; ct = ct->GetNext()) {
        if (!ct->IsTouching()) continue;
        Collider2D* ca = ColliderOf(ct->GetFixtureA());
        Collider2D* cb = ColliderOf(ct->GetFixtureB());
        if (!ca || !cb || ca == cb) continue;
        bool trigger = ca->isTrigger_ || cb->isTrigger_;
        // Two colliders form one pair however many fixtures they have. If run 8 meets a trigger
        // pair marked 7, the first contact marks it 8 and queues one stay event; a second contact
        // between the same colliders finds 8 and adds nothing.
        auto [it, inserted] = pairs_.try_emplace(KeyOf(ca, cb), Pair{ca, cb, trigger, stamp_});
        if (inserted) {
            ++ca->pairCount_;
            ++cb->pairCount_;
            Event e{trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, ca, cb};
            if (!trigger) {
                // The listener's note holds the speeds from before the bounce. Without a note for
                // this contact, the branch below takes point and normal from the contact as it is
                // now and leaves the velocities at their defaults.
                auto b = std::find_if(begun_.begin(), begun_.end(),
                                      [ct](const Begun& x) { return x.contact == ct; });
                if (b != begun_.end()) {
                    e.point = b->point;
                    e.normal = b->normal;
                    e.velA = b->velA;
                    e.velB = b->velB;
                } else {
                    b2WorldManifold wm;
                    ct->GetWorldManifold(&wm);
                    b2Vec2 pt = ct->GetManifold()->pointCount > 0
                                    ? wm.points[0]
                                    : ct->GetFixtureA()->GetBody()->GetPosition();
                    e.point = {pt.x, pt.y};
                    e.normal = {wm.normal.x, wm.normal.y};
                }
            }
            events.push_back(e);
        } else if (it->second.stamp != stamp_) {
            it->second.stamp = stamp_;
            if (it->second.trigger) events.push_back({EventKind::TriggerStay, it->second.a, it->second.b});
        }
    }
    // Notes are good for one step only: Box2D may free a contact, and a later one can come back at
    // the same address.
    begun_.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.stamp == stamp_) {
            ++it;
            continue;
        }
        events.push_back(ExitOf(p));
        --p.a->pairCount_;
        --p.b->pairCount_;
        it = pairs_.erase(it);
    }
}

void PhysicsWorld::Forget(Rigidbody2D* rb) {
    // With quiet_ set, Dispatch returns at once, so the contacts are still erased but no handler
    // hears of it. The earlier value is put back rather than false, so that nested calls stay
    // quiet.
    bool was = quiet_;
    quiet_ = true;
    Remove(rb);
    quiet_ = was;
}

void PhysicsWorld::Forget(Collider2D* c) {
    bool was = quiet_;
    quiet_ = true;
    Remove(c);
    quiet_ = was;
}

void PhysicsWorld::Dispatch(const std::vector<Event>& events) {
    if (events.empty() || quiet_) return;
    // A handler can end other contacts and so dispatch again from inside this call. Depth then
    // goes 1, 2, 1, 0, and only the outermost call frees the retired fixtures and bodies.
    ++dispatchDepth_;
    for (const Event& e : events) {
        bool begins = e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerStay ||
                      e.kind == EventKind::CollisionEnter;
        if (!begins) {
            if (e.toA) DeliverSide(e, true);
            if (e.toB) DeliverSide(e, false);
            continue;
        }
        // A handler may end the contact (switch a collider off) before either side hears of it.
        Key key = KeyOf(e.a, e.b);
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        // Marked before the handlers run. If side A's handler ends the contact, ExitOf copies
        // toldA true and toldB false, so A gets its exit and B hears nothing of the contact at
        // all.
        it->second.toldA = true;
        DeliverSide(e, true);
        // Looked up again, since the handlers just called may have erased the pair and with it the
        // iterator.
        it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        it->second.toldB = true;
        DeliverSide(e, false);
    }
    if (--dispatchDepth_ == 0) FlushRetired();
}

namespace {
// Every live behaviour on the collider's object, and on its body's object when that is another one.
template <class Fn>
void SendTo(Collider2D* c, Rigidbody2D* rb, Fn fn) {
    // The second target stays null when the body sits on the collider's own object, so that its
    // behaviours are not called twice.
    GameObject* targets[2] = {&c->gameObject(),
                              rb && &rb->gameObject() != &c->gameObject() ? &rb->gameObject() : nullptr};
    for (GameObject* o : targets) {
        if (!o || o->IsDestroying()) continue;
        // Taken before any handler runs. If one frees the object, the token expires, and it is
        // tested before the object is touched again.
        auto life = o->LifeToken();
        const auto& comps = o->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Behaviour* b = comps[i].get();
            if (b->IsDestroying() || !b->awoken()) continue;
            fn(b);
            if (life.expired() || o->IsDestroying()) break;
        }
    }
}
}  // namespace

void PhysicsWorld::DeliverSide(const Event& e, bool sideA) {
    Collider2D* self = sideA ? e.a : e.b;
    Collider2D* other = sideA ? e.b : e.a;
    Rigidbody2D* rb = self->attached_;
    switch (e.kind) {
        case EventKind::TriggerEnter:
            SendTo(self, rb, [other](Behaviour* x) { x->OnTriggerEnter2D(other); });
            break;
        case EventKind::TriggerStay:
            SendTo(self, rb, [other](Behaviour* x) { x->OnTriggerStay2D(other); });
            break;
        case EventKind::TriggerExit:
            SendTo(self, rb, [other](Behaviour* x) { x->OnTriggerExit2D(other); });
            break;
        case EventKind::CollisionEnter:
        case EventKind::CollisionExit: {
            // Each side sees the contact from its own place: the normal is flipped for B, and the
            // velocity is the other's minus its own. With A falling at (0,-5) onto a resting B, A
            // is given (0,5) and B (0,-5).
            Collision2D c{other, &other->gameObject(), e.point, sideA ? e.normal : -e.normal,
                          sideA ? e.velB - e.velA : e.velA - e.velB};
            if (e.kind == EventKind::CollisionEnter)
                SendTo(self, rb, [&c](Behaviour* x) { x->OnCollisionEnter2D(c); });
            else
                SendTo(self, rb, [&c](Behaviour* x) { x->OnCollisionExit2D(c); });
            break;
        }
    }
}

// ---- building ----

Rigidbody2D* PhysicsWorld::FindBodyFor(const Collider2D* c) const {
    // Climbs from the collider's own object towards the root, so the nearest body wins. Bodies
    // that are not registered are passed over.
    for (const GameObject* o = &c->gameObject(); o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        for (auto& comp : o->components())
            if (auto* rb = detail::ComponentCast<Rigidbody2D>(comp.get()); rb && rb->registered_) return rb;
    return nullptr;
}

Rigidbody2D* PhysicsWorld::AttachedBody(const Collider2D* c) const {
    if (!c->registered_) return nullptr;
    const Transform* p = c->transform().parent();
    // What the last sync found still holds while no body has come or gone and the parent is the
    // same. Otherwise the search runs again without storing its result; attaching is left to
    // SyncCollider.
    if (c->attachEpoch_ == bodyEpoch_ && c->attachParent_ == (p ? &p->gameObject() : nullptr))
        return c->attached_;
    return FindBodyFor(c);
}

b2Body* PhysicsWorld::EnsureBody(Rigidbody2D* rb) {
    if (rb->body_) return rb->body_;
    Transform& t = rb->transform();
    Vec3 p = t.position();
    float a = t.angle();
    b2BodyDef d;
    d.type = ToB2(rb->bodyType);
    d.position = {p.x, p.y};
    d.angle = a / kDeg;
    d.linearVelocity = {rb->pendingVelocity_.x, rb->pendingVelocity_.y};
    d.angularVelocity = rb->pendingAngular_ / kDeg;
    d.linearDamping = rb->drag;
    d.angularDamping = rb->angularDrag;
    d.gravityScale = rb->gravityScale;
    d.fixedRotation = rb->freezeRotation;
    d.enabled = rb->simulated;
    d.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    b2Body* body = world_->CreateBody(&d);
    // The built, synced and written values below record what Box2D has been given. SyncBody and
    // WriteBack compare against them, so a fresh body does not look changed or moved. Note that
    // syncedAngle_ is in degrees and writtenAngle_ in radians.
    rb->body_ = body;
    rb->builtType_ = rb->bodyType;
    rb->builtGravity_ = rb->gravityScale;
    rb->builtDrag_ = rb->drag;
    rb->builtAngularDrag_ = rb->angularDrag;
    rb->builtFreeze_ = rb->freezeRotation;
    rb->builtSimulated_ = rb->simulated;
    rb->massDirty_ = true;
    rb->syncedPos_ = p.xy();
    rb->syncedAngle_ = a;
    rb->writtenX_ = p.x;
    rb->writtenY_ = p.y;
    rb->writtenAngle_ = d.angle;
    // The kept velocity has passed to the body and is cleared, so it is not given out a second
    // time.
    rb->pendingVelocity_ = {};
    rb->pendingAngular_ = 0;
    return body;
}

void PhysicsWorld::SyncBody(Rigidbody2D* rb) {
    if (!rb->body_) {
        EnsureBody(rb);
        return;
    }
    b2Body* body = rb->body_;
    if (rb->builtType_ != rb->bodyType) {
        // Changing the type makes Box2D work the mass out from the shapes again, so the authored
        // mass has to be applied once more.
        body->SetType(ToB2(rb->bodyType));
        rb->builtType_ = rb->bodyType;
        rb->massDirty_ = true;
    }
    if (rb->builtGravity_ != rb->gravityScale) body->SetGravityScale(rb->builtGravity_ = rb->gravityScale);
    if (rb->builtDrag_ != rb->drag) body->SetLinearDamping(rb->builtDrag_ = rb->drag);
    if (rb->builtAngularDrag_ != rb->angularDrag)
        body->SetAngularDamping(rb->builtAngularDrag_ = rb->angularDrag);
    if (rb->builtFreeze_ != rb->freezeRotation) body->SetFixedRotation(rb->builtFreeze_ = rb->freezeRotation);
    if (rb->builtSimulated_ != rb->simulated) body->SetEnabled(rb->builtSimulated_ = rb->simulated);
    if (rb->builtMass_ != rb->mass) rb->massDirty_ = true;
    Transform& t = rb->transform();
    Vec3 p = t.position();
    float a = t.angle();
    // WriteBack records every pose it sets, so a difference here means that something else moved
    // the transform. The body is then placed there directly, without sweeping through what lies
    // between.
    if (p.x != rb->syncedPos_.x || p.y != rb->syncedPos_.y || a != rb->syncedAngle_) {
        body->SetTransform({p.x, p.y}, a / kDeg);
        rb->syncedPos_ = p.xy();
        rb->syncedAngle_ = a;
        // Recorded as written too, or WriteBack would take this placement for movement by the
        // step.
        rb->writtenX_ = p.x;
        rb->writtenY_ = p.y;
        rb->writtenAngle_ = a / kDeg;
        if (body->GetType() != b2_staticBody)
            body->SetAwake(true);
        else
            WakeAround(body);
    }
}

void PhysicsWorld::SyncCollider(Collider2D* c, bool full) {
    GameObject& o = c->gameObject();
    Transform& t = o.transform();
    const GameObject* parent = t.parent() ? &t.parent()->gameObject() : nullptr;
    if (c->attachEpoch_ != bodyEpoch_ || c->attachParent_ != parent) {
        Rigidbody2D* rb = FindBodyFor(c);
        c->attachEpoch_ = bodyEpoch_;
        c->attachParent_ = parent;
        // Also true when the component is the same but its Box2D body is not the one the fixtures
        // were built on.
        if (rb != c->attached_ || (rb && !c->fixtures_.empty() && c->fixtures_[0]->GetBody() != rb->body_)) {
            // Contacts carry over: the rebuilt fixtures touch again in the same step.
            DestroyFixtures(c);
            if (rb) DestroyOwnBody(c);
            c->attached_ = rb;
            c->dirty_ = true;
        }
    }
    b2Body* body;
    Vec2 rel{};
    float relAngle = 0;
    if (c->attached_) {
        body = EnsureBody(c->attached_);
        if (&c->attached_->gameObject() != &o) {
            Transform& bt = c->attached_->transform();
            float ba = bt.angle();
            // Fixtures live in the body's own frame, so the offset is turned back by the body's
            // angle. With the body at (2,0) turned by 90 degrees and the collider at (2,3), the
            // difference (0,3) becomes (3,0).
            rel = (t.position().xy() - bt.position().xy()).Rotated(-ba);
            relAngle = t.angle() - ba;
        }
    } else {
        Vec3 p = t.position();
        float a = t.angle();
        if (!c->ownBody_) {
            b2BodyDef d;
            d.type = b2_staticBody;
            d.position = {p.x, p.y};
            d.angle = a / kDeg;
            c->ownBody_ = world_->CreateBody(&d);
            c->syncedPos_ = p.xy();
            c->syncedAngle_ = a;
            c->dirty_ = true;
        } else if (p.x != c->syncedPos_.x || p.y != c->syncedPos_.y || a != c->syncedAngle_) {
            c->ownBody_->SetTransform({p.x, p.y}, a / kDeg);
            c->syncedPos_ = p.xy();
            c->syncedAngle_ = a;
            WakeAround(c->ownBody_);
        }
        body = c->ownBody_;
    }
    Vec2 scale = t.lossyScale();
    bool changed =
        c->dirty_ || rel != c->builtRel_ || relAngle != c->builtRelAngle_ || scale != c->builtScale_;
    uint64_t digest = c->builtDigest_;
    // The shape's fields are compared through a digest, taken on a full sync or when something
    // else changed already. On other syncs an edited field that did not set dirty_ waits for the
    // next Step, which syncs in full.
    if (full || changed) {
        digest =
            Digest({c->isTrigger_ ? 1.0f : 0.0f, c->density, c->friction, c->bounciness}, c->ShapeDigest());
        changed = changed || digest != c->builtDigest_;
    }
    if (changed) {
        DestroyFixtures(c);
        BuildFixtures(c, body, rel, relAngle, scale);
        c->builtDigest_ = digest;
        c->builtRel_ = rel;
        c->builtRelAngle_ = relAngle;
        c->builtScale_ = scale;
        c->dirty_ = false;
        c->builtLayer_ = o.layer;
        // New fixtures shift the centre of mass and the inertia, so Sync works out the mass again
        // once all colliders are done.
        if (c->attached_) c->attached_->massDirty_ = true;
        if (body->GetType() == b2_staticBody)
            WakeAround(body);
        else
            body->SetAwake(true);
    } else if (c->builtLayer_ != o.layer) {
        c->builtLayer_ = o.layer;
        for (b2Fixture* f : c->fixtures_) f->Refilter();
        if (body->GetType() != b2_staticBody)
            body->SetAwake(true);
        else
            WakeAround(body);
    }
}

void PhysicsWorld::BuildFixtures(Collider2D* c, b2Body* body, Vec2 rel, float relAngle, Vec2 scale) {
    ColliderShape s = c->Shape();
    // Scale first, then rotation, then offset. Point (1,0) with scale (2,1), 90 degrees and offset
    // (0,1) goes to (2,0), then (0,2), then (0,3).
    auto place = [&](Vec2 p) { return Vec2{p.x * scale.x, p.y * scale.y}.Rotated(relAngle) + rel; };
    b2FixtureDef fd;
    fd.density = std::max(0.0f, c->density);
    fd.friction = c->friction;
    fd.restitution = c->bounciness;
    fd.isSensor = c->isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    // Repeats only per build: SyncCollider clears dirty_ even when no fixture came out, so the
    // message returns only after the collider changes.
    auto warnOnce = [&](const char* what) {
        Log::Warning(std::string("Collider2D on '") + c->gameObject().Path() + "': " + what +
                     "; it collides with nothing");
    };
    if (s.kind == ColliderShape::Kind::Circle) {
        // A circle cannot become an ellipse, so the larger scale counts, without its sign: radius
        // 0.5 under scale (2,-3) becomes 1.5.
        float r = s.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        // Written as a negated comparison so that a radius that is not a number is turned away
        // too.
        if (!(r > b2_linearSlop * 0.5f)) return warnOnce("the circle is too small");
        b2CircleShape circle;
        Vec2 p = place(s.center);
        circle.m_p = {p.x, p.y};
        circle.m_radius = r;
        fd.shape = &circle;
        // CreateFixture copies the shape, so the local circle may go out of scope afterwards. The
        // same holds for the polygons below.
        c->fixtures_.push_back(body->CreateFixture(&fd));
        return;
    }
    std::vector<Vec2> pts;
    pts.reserve(s.points.size());
    for (Vec2 p : s.points) {
        Vec2 q = place(p);
        // Points closer than Box2D's tolerance to the last one kept are dropped. The loop after
        // this does the same across the seam between last and first, for outlines that repeat
        // their starting point.
        if (pts.empty() || Vec2::Distance(q, pts.back()) >= b2_linearSlop) pts.push_back(q);
    }
    while (pts.size() > 1 && Vec2::Distance(pts.front(), pts.back()) < b2_linearSlop) pts.pop_back();
    if (pts.size() < 3 || std::fabs(SignedArea(pts)) < 1e-5f) return warnOnce("the shape has no area");
    // A mirroring scale such as (-1,1) turns the winding round. IsConvex and Triangulate need
    // counter-clockwise points, so the order is reversed.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    std::vector<std::vector<Vec2>> parts;
    if (pts.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(pts))
        parts.push_back(pts);
    else
        parts = Triangulate(pts);
    for (auto& part : parts) {
        if (!UsablePolygon(part)) continue;
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < part.size(); ++i) v[i] = {part[i].x, part[i].y};
        b2PolygonShape poly;
        poly.Set(v, static_cast<int32>(part.size()));
        fd.shape = &poly;
        c->fixtures_.push_back(body->CreateFixture(&fd));
    }
    if (c->fixtures_.empty()) warnOnce("the shape could not be built");
}

void PhysicsWorld::DestroyFixtures(Collider2D* c) {
    for (b2Fixture* f : c->fixtures_) {
        b2Body* body = f->GetBody();
        // Whatever rested on it falls or moves on.
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) e->other->SetAwake(true);
        f->GetUserData().pointer = 0;
        // During delivery, destruction waits for FlushRetired. The cleared user pointer already
        // cuts the fixture off from its collider, so it counts for nothing until then.
        if (dispatching())
            retiredFixtures_.push_back(f);
        else
            body->DestroyFixture(f);
        if (c->attached_) c->attached_->massDirty_ = true;
    }
    c->fixtures_.clear();
}

void PhysicsWorld::DestroyOwnBody(Collider2D* c) {
    if (!c->ownBody_) return;
    RetireBody(c->ownBody_);
    c->ownBody_ = nullptr;
}

void PhysicsWorld::RetireBody(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
    body->GetUserData().pointer = 0;
    if (dispatching()) {
        // Fixtures go with their body.
        retiredFixtures_.erase(std::remove_if(retiredFixtures_.begin(), retiredFixtures_.end(),
                                              [body](b2Fixture* f) { return f->GetBody() == body; }),
                               retiredFixtures_.end());
        retiredBodies_.push_back(body);
    } else {
        world_->DestroyBody(body);
    }
}

void PhysicsWorld::FlushRetired() {
    // Fixtures go before bodies, because destroying a body frees its fixtures. Those of retired
    // bodies were already taken off this list by RetireBody.
    for (b2Fixture* f : retiredFixtures_) f->GetBody()->DestroyFixture(f);
    retiredFixtures_.clear();
    for (b2Body* b : retiredBodies_) world_->DestroyBody(b);
    retiredBodies_.clear();
}

// Box2D lets sleepers lie when a static body under them moves or changes. The contact list reaches
// those that touched it before, and the box query those near its present place. The any flag is
// needed because a new b2AABB holds no usable values.
void PhysicsWorld::WakeAround(b2Body* body) {
    b2AABB box;
    bool any = false;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, body->GetTransform(), i);
            if (any)
                box.Combine(a);
            else
                box = a;
            any = true;
        }
    }
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    if (!any) return;
    WakeQuery q;
    world_->QueryAABB(&q, box);
}

void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
    rb->massDirty_ = false;
    rb->builtMass_ = rb->mass;
    b2Body* body = rb->body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // The authored mass wins; the shapes only decide the centre and the spread (inertia).
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    float m = rb->mass > 0 ? rb->mass : 1e-3f;
    if (md.mass > 0) {
        // Inertia grows in step with mass. If the shapes give mass 4 and inertia 2 and the
        // authored mass is 10, the factor is 2.5 and the inertia becomes 5.
        md.I *= m / md.mass;
    } else {
        md.center = {0, 0};
        md.I = 0;
    }
    md.mass = m;
    body->SetMassData(&md);
}

// ---- stepping ----

void PhysicsWorld::Sync(bool full) {
    // Box2D is locked while it steps, and during delivery the world must stay as the queued events
    // describe it, so the call does nothing then.
    if (dispatching() || stepping_) return;
    if (Physics2D::gravity != builtGravity_) {
        builtGravity_ = Physics2D::gravity;
        world_->SetGravity({builtGravity_.x, builtGravity_.y});
    }
    for (Rigidbody2D* rb : bodies_) SyncBody(rb);
    for (Collider2D* c : colliders_) SyncCollider(c, full);
    // A second pass, since mass depends on the fixtures built just above, and a pending push
    // depends on the mass: an impulse of 10 gives a mass of 2 a speed of 5.
    for (Rigidbody2D* rb : bodies_) {
        if (rb->massDirty_) ApplyMass(rb);
        ApplyPending(rb);
    }
}

void PhysicsWorld::SyncOne(Collider2D* c) {
    if (dispatching() || stepping_ || !c->registered_) return;
    // Everything, in the world's order: moving one body ahead of the others would reorder the broad
    // phase's new pairs, and a query could then change how the next step resolves contacts.
    Sync();
}

// Pushes given before the body existed, applied once its mass is known.
void PhysicsWorld::ApplyPending(Rigidbody2D* rb) {
    if (!rb->hasPending_) return;
    rb->hasPending_ = false;
    b2Body* body = rb->body_;
    if (rb->pendingForce_ != Vec2{})
        body->ApplyForceToCenter({rb->pendingForce_.x, rb->pendingForce_.y}, true);
    if (rb->pendingImpulse_ != Vec2{})
        body->ApplyLinearImpulseToCenter({rb->pendingImpulse_.x, rb->pendingImpulse_.y}, true);
    if (rb->pendingTorque_ != 0) body->ApplyTorque(rb->pendingTorque_, true);
    if (rb->pendingAngularImpulse_ != 0) body->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
    rb->pendingForce_ = rb->pendingImpulse_ = {};
    rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
}

void PhysicsWorld::RefilterAll() {
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    // Box2D updates a contact only when one of its bodies is awake, so resting bodies are woken to
    // have the new rules applied.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
}

void PhysicsWorld::Step(float dt) {
    if (dispatching() || stepping_) {
        Log::Error(
            "Physics2D::Simulate called while contacts are being delivered; step from FixedUpdate or a "
            "routine instead");
        return;
    }
    // Also turns away a dt that is not a number. A zero step would make the divisions by dt below
    // meaningless.
    if (!(dt > 0)) return;
    Sync(true);
    // MovePosition / MoveRotation: a velocity that lands the body there in this step.
    struct Saved {
        Rigidbody2D* rb;
        b2Vec2 v;
        float w;
    };
    std::vector<Saved> moved;
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->moveQueued_ && !rb->rotateQueued_) continue;
        b2Body* body = rb->body_;
        // The velocity from before the move is kept and put back after the step, so a queued move
        // leaves no momentum behind.
        moved.push_back({rb, body->GetLinearVelocity(), body->GetAngularVelocity()});
        if (rb->moveQueued_) {
            b2Vec2 d = b2Vec2(rb->moveTarget_.x, rb->moveTarget_.y) - body->GetPosition();
            // Distance over time: a target 1 unit away with dt 0.02 needs a speed of 50. Going by
            // velocity rather than SetTransform lets contacts act on the way.
            body->SetLinearVelocity((1.0f / dt) * d);
        }
        // The difference is not wrapped: from 350 degrees to a target of 10 the body turns back by
        // 340, not on by 20.
        if (rb->rotateQueued_) body->SetAngularVelocity((rb->rotateTarget_ / kDeg - body->GetAngle()) / dt);
        body->SetAwake(true);
    }
    // The pose before the step is the start point for ShowInterpolated, so it has to be read
    // before world_->Step.
    for (Rigidbody2D* rb : bodies_)
        if (rb->interpolate) {
            rb->prevPos_ = {rb->body_->GetPosition().x, rb->body_->GetPosition().y};
            rb->prevAngle_ = rb->body_->GetAngle() * kDeg;
            rb->interpValid_ = true;
        }
    stepping_ = true;
    world_->Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
    stepping_ = false;
    for (auto& s : moved) {
        if (s.rb->moveQueued_) s.rb->body_->SetLinearVelocity(s.v);
        if (s.rb->rotateQueued_) s.rb->body_->SetAngularVelocity(s.w);
        s.rb->moveQueued_ = s.rb->rotateQueued_ = false;
    }
    // Comes before the events, so that handlers find the transforms at their stepped poses.
    WriteBack();
    // Delivered from a list: handlers may switch colliders off, which ends contacts at once.
    scratchEvents_.clear();
    CollectContacts(scratchEvents_);
    Dispatch(scratchEvents_);
}

void PhysicsWorld::ShowInterpolated() {
    // The share of the next fixed step already gone by. With fixedTime 1.00, time 1.015 and a step
    // of 0.02, alpha is 0.75, and a body that went from x 2 to x 3 is shown at 2.75.
    float alpha = Time::fixedDeltaTime > 0
                      ? static_cast<float>((Time::time - Time::fixedTime) / Time::fixedDeltaTime)
                      : 1;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->interpolate || !rb->interpValid_ || !rb->body_ || rb->body_->GetType() == b2_staticBody)
            continue;
        Transform& t = rb->transform();
        Vec3 p = t.position();
        // Moved by someone since the step: that pose is the one to show.
        if (p.x != rb->syncedPos_.x || p.y != rb->syncedPos_.y || t.angle() != rb->syncedAngle_) continue;
        Vec2 cur = p.xy();
        if (cur == rb->prevPos_ && rb->syncedAngle_ == rb->prevAngle_) continue;
        // Both the true pose and the one shown are kept in local terms. HideInterpolated has to
        // run before the next sync, or SyncBody would take the shown pose for a move and place the
        // body there.
        rb->savedLocal_ = t.localPosition;
        rb->savedLocalAngle_ = t.localAngle;
        Vec2 shown = Vec2::Lerp(rb->prevPos_, cur, alpha);
        t.SetPosition({shown.x, shown.y, p.z});
        t.SetAngle(rb->prevAngle_ + (rb->syncedAngle_ - rb->prevAngle_) * alpha);
        rb->shownLocal_ = t.localPosition;
        rb->shownLocalAngle_ = t.localAngle;
        rb->shown_ = true;
    }
}

void PhysicsWorld::HideInterpolated() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->shown_) continue;
        // Cleared in either case. A pose changed since it was shown is left standing, and the next
        // sync carries it over to the body as a move.
        rb->shown_ = false;
        Transform& t = rb->transform();
        // Left alone since drawing: put the stepped pose back.
        if (t.localPosition == rb->shownLocal_ && t.localAngle == rb->shownLocalAngle_) {
            t.localPosition = rb->savedLocal_;
            t.localAngle = rb->savedLocalAngle_;
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body || body->GetType() == b2_staticBody) continue;
        b2Vec2 p = body->GetPosition();
        float a = body->GetAngle();
        // A body at rest leaves its transform untouched. The comparison is exact and against
        // Box2D's own numbers in radians, so no conversion round-off comes into it.
        if (p.x == rb->writtenX_ && p.y == rb->writtenY_ && a == rb->writtenAngle_) continue;
        rb->writtenX_ = p.x;
        rb->writtenY_ = p.y;
        rb->writtenAngle_ = a;
        Transform& t = rb->transform();
        // Box2D knows no depth, so the transform's z is read and written back unchanged.
        float z = t.position().z;
        t.SetPosition({p.x, p.y, z});
        t.SetAngle(a * kDeg);
        // Read back what the transform holds, so float round-off is not taken for a move.
        rb->syncedPos_ = t.position().xy();
        rb->syncedAngle_ = t.angle();
    }
}

}  // namespace engine::internal
