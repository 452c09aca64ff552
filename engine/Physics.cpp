/*
 * Puts rigid bodies, colliders and spatial queries in front of the Box2D world held by
 * PhysicsWorld. Components join that world when enabled and leave it when disabled or marked for
 * destruction; while a rigidbody has no Box2D body, velocities and pushes wait in pending fields.
 * World queries first sync the scene into Box2D, then gather fixtures through callbacks and reduce
 * them to colliders. The engine drives stepping and interpolation through hooks installed by the
 * module registered at the end.
 */
#include "Physics.h"

#include <algorithm>
#include <limits>

#include "Engine.h"
#include "Layers.h"
#include "Registry.h"
#include "Render.h"
#include "internal/PhysicsWorld.h"

namespace engine {

using internal::PhysicsWorld;

namespace {
// Degrees per radian: values read from Box2D are multiplied by it, values handed to Box2D are
// divided by it.
constexpr float kDeg = 57.29577951308232f;
// Grows with each collider constructed, so serials are unique and serve as the last tie-breaker
// when hits are sorted.
uint64_t g_nextSerial = 1;
const bool kEnums = [] {
    EnumNames::Register<RigidbodyType2D>({"Dynamic", "Kinematic", "Static"});
    EnumNames::Register<ForceMode2D>({"Force", "Impulse"});
    return true;
}();
}  // namespace

// ---- Rigidbody2D ----

void Rigidbody2D::Describe(Fields<Rigidbody2D>& f) {
    f.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("drag", &Rigidbody2D::drag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("mass", &Rigidbody2D::mass)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Field("simulated", &Rigidbody2D::simulated)
        .Field("interpolate", &Rigidbody2D::interpolate);
}

Rigidbody2D::~Rigidbody2D() {
    // The world is told only if this body is still registered, so deleting one that was never
    // added makes no call into it.
    if (registered_) PhysicsWorld::Get().Forget(this);
}

void Rigidbody2D::OnEnable() {
    // A destroyed object lives on until the end of the frame; being enabled in that time must not
    // bring it back into the world.
    if (!IsDestroying()) PhysicsWorld::Get().Add(this);
}
void Rigidbody2D::OnDisable() {
    PhysicsWorld::Get().Remove(this);
}
// Leaves the world at the moment of marking rather than when the object is finally deleted.
void Rigidbody2D::OnMarkedForDestroy() {
    PhysicsWorld::Get().Remove(this);
}

Vec2 Rigidbody2D::velocity() const {
    // Without a Box2D body this returns the value last stored by SetVelocity, so code can set and
    // read a velocity before the body exists.
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_)
        body_->SetLinearVelocity({v.x, v.y});
    else
        pendingVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
    // Box2D's radians per second become degrees, so a half turn per second reads as 180. The
    // pending value is already in degrees and needs no conversion.
    return body_ ? body_->GetAngularVelocity() * kDeg : pendingAngular_;
}

void Rigidbody2D::SetAngularVelocity(float w) {
    if (body_)
        body_->SetAngularVelocity(w / kDeg);
    else
        pendingAngular_ = w;
}

// Without a body, pushes add up in two separate sums, because a force acts over a step while an
// impulse changes the velocity at once. Two forces of {1, 0} leave {2, 0} pending.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) {
        (mode == ForceMode2D::Force ? pendingForce_ : pendingImpulse_) += force;
        hasPending_ = true;
        return;
    }
    // The trailing true wakes a sleeping body; Box2D would otherwise drop the push.
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter({force.x, force.y}, true);
    else
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 p, ForceMode2D mode) {
    if (!body_) {
        // Without a body the lever is unknown yet; the push still counts.
        AddForce(force, mode);
        return;
    }
    // The point is in world coordinates, and a push that misses the centre of mass also turns the
    // body.
    if (mode == ForceMode2D::Force)
        body_->ApplyForce({force.x, force.y}, {p.x, p.y}, true);
    else
        body_->ApplyLinearImpulse({force.x, force.y}, {p.x, p.y}, true);
}

// Unlike angular velocity, torque goes to Box2D unconverted; kDeg is not applied to it.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) {
        (mode == ForceMode2D::Force ? pendingTorque_ : pendingAngularImpulse_) += torque;
        hasPending_ = true;
        return;
    }
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

// Records the target without moving anything here, so position() is unchanged right after the
// call. A second call before the target is used replaces the first.
void Rigidbody2D::MovePosition(Vec2 p) {
    moveQueued_ = true;
    moveTarget_ = p;
}

void Rigidbody2D::MoveRotation(float deg) {
    rotateQueued_ = true;
    rotateTarget_ = deg;
}

Vec2 Rigidbody2D::position() const {
    // Before a body exists the transform is the source of the position.
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kDeg : transform().angle();
}
bool Rigidbody2D::IsSleeping() const {
    return body_ && !body_->IsAwake();
}
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
    // Syncing first lets the attachment test below see the current scene.
    PhysicsWorld::Get().Sync();
    std::vector<Collider2D*> out;
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
        if (c->attachedRigidbody() == this) out.push_back(c);
    return out;
}

CLAIMDESK_COMPONENT(Rigidbody2D);

// ---- Collider2D ----

Collider2D::Collider2D() : serial_(g_nextSerial++) {}

Collider2D::~Collider2D() {
    if (registered_) PhysicsWorld::Get().Forget(this);
}

void Collider2D::Describe(Fields<Collider2D>& f) {
    f.Field("offset", &Collider2D::offset)
        .Field("isTrigger", &Collider2D::isTrigger_)
        .Field("density", &Collider2D::density)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness);
}

void Collider2D::OnEnable() {
    if (!IsDestroying()) PhysicsWorld::Get().Add(this);
}
void Collider2D::OnDisable() {
    PhysicsWorld::Get().Remove(this);
}
void Collider2D::OnMarkedForDestroy() {
    PhysicsWorld::Get().Remove(this);
}

void Collider2D::SetTrigger(bool trigger) {
    PhysicsWorld::Get().SetTrigger(this, trigger);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return PhysicsWorld::Get().AttachedBody(this);
}

int Collider2D::layer() const {
    return gameObject().layer;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (!registered_) return false;
    // Syncs this one collider instead of the whole world, so the test uses its current placement.
    // The cast is needed because this query is const while syncing takes a mutable collider.
    PhysicsWorld::Get().SyncOne(const_cast<Collider2D*>(this));
    // A collider may own several fixtures; a point inside one of them is enough.
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

Rect Collider2D::bounds() const {
    if (registered_) PhysicsWorld::Get().SyncOne(const_cast<Collider2D*>(this));
    bool any = false;
    // Starts without a value, so the first child box is copied in and later ones are merged.
    // Merging into it straight away would read uninitialised numbers.
    b2AABB box;
    for (b2Fixture* f : fixtures_) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
            if (any)
                box.Combine(a);
            else
                box = a;
            any = true;
        }
    }
    // A collider without fixtures reports an empty rectangle at the origin, which callers can't
    // tell from a real one by position alone.
    if (!any) return {};
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    return PhysicsWorld::Get().Touching(this, other);
}

// ---- shapes ----

void BoxCollider2D::Describe(Fields<BoxCollider2D>& f) {
    f.Base<Collider2D>().Field("size", &BoxCollider2D::size);
}

ColliderShape BoxCollider2D::Shape() const {
    ColliderShape s;
    // Taking absolute values keeps the corners in counter-clockwise order even for a negative
    // size. Size {2, 4} with no offset gives (-1, -2), (1, -2), (1, 2), (-1, 2).
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    s.points = {offset + Vec2{-hx, -hy}, offset + Vec2{hx, -hy}, offset + Vec2{hx, hy},
                offset + Vec2{-hx, hy}};
    return s;
}

// Must cover every field that Shape() reads; a field left out could change the outline while the
// digest stays the same.
uint64_t BoxCollider2D::ShapeDigest() const {
    return internal::Digest({offset.x, offset.y, size.x, size.y});
}

void CircleCollider2D::Describe(Fields<CircleCollider2D>& f) {
    f.Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

ColliderShape CircleCollider2D::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = offset;
    s.radius = std::fabs(radius);
    return s;
}

uint64_t CircleCollider2D::ShapeDigest() const {
    return internal::Digest({offset.x, offset.y, radius});
}

void PolygonCollider2D::Describe(Fields<PolygonCollider2D>& f) {
    f.Base<Collider2D>().Field("points", &PolygonCollider2D::points);
}

ColliderShape PolygonCollider2D::Shape() const {
    ColliderShape s;
    s.points.reserve(points.size());
    for (Vec2 p : points) s.points.push_back(p + offset);
    return s;
}

// The point count is part of the first seed, and both coordinates of every point enter one of the
// chains, so adding, moving or reordering points feeds different input to the hash.
uint64_t PolygonCollider2D::ShapeDigest() const {
    // Checked every step for every polygon: four independent chains run side by side.
    uint64_t lane[4] = {internal::Digest({offset.x, offset.y, static_cast<float>(points.size())}), 1, 2, 3};
    size_t i = 0;
    // Each round takes two points and gives every lane one coordinate, so no lane waits for
    // another's result. With five points, rounds start at 0 and 2, and point 4 is left for the
    // line after the loop.
    for (; i + 2 <= points.size(); i += 2) {
        lane[0] = internal::Digest({points[i].x}, lane[0]);
        lane[1] = internal::Digest({points[i].y}, lane[1]);
        lane[2] = internal::Digest({points[i + 1].x}, lane[2]);
        lane[3] = internal::Digest({points[i + 1].y}, lane[3]);
    }
    if (i < points.size()) lane[0] = internal::Digest({points[i].x, points[i].y}, lane[0]);
    uint64_t h = lane[0];
    // Folds the lanes one after another; the multiplication and shift between them keep equal
    // lanes from simply cancelling out under xor.
    for (int k = 1; k < 4; ++k) {
        h = (h ^ lane[k]) * 1099511628211ull;
        h ^= h >> 29;
    }
    return h;
}

CLAIMDESK_COMPONENT(BoxCollider2D);
CLAIMDESK_COMPONENT(CircleCollider2D);
CLAIMDESK_COMPONENT(PolygonCollider2D);

// ---- queries ----

namespace {

bool InMask(const Collider2D* c, uint32_t mask) {
    int l = c->layer();
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // amount, is undefined. Layer 3 matches a mask with the value 8 set.
    return l >= 0 && l < 32 && ((mask >> l) & 1u);
}

struct PointQuery : b2QueryCallback {
    explicit PointQuery(std::vector<Collider2D*>& out) : hits(out) {}
    b2Vec2 p{0, 0};
    uint32_t mask = 0;
    std::vector<Collider2D*>& hits;
    // Box2D calls this for fixtures whose bounding box overlaps the query box, so TestPoint still
    // has to decide. Returning true means "keep going", also for fixtures that are skipped.
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = PhysicsWorld::ColliderOf(f);
        if (!c || !InMask(c, mask) || !f->GetBody()->IsEnabled()) return true;
        // A collider already found through another of its fixtures is not added twice.
        if (std::find(hits.begin(), hits.end(), c) != hits.end()) return true;
        if (f->TestPoint(p)) hits.push_back(c);
        return true;
    }
};

struct AreaQuery : b2QueryCallback {
    uint32_t mask;
    std::vector<b2Fixture*> fixtures;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = PhysicsWorld::ColliderOf(f);
        // Fixtures, not colliders, are collected, because the exact overlap test afterwards needs
        // each shape.
        if (c && InMask(c, mask) && f->GetBody()->IsEnabled()) fixtures.push_back(f);
        return true;
    }
};

struct RayQuery : b2RayCastCallback {
    uint32_t mask;
    bool all = false;
    std::vector<RaycastHit2D> hits;
    // The return value steers Box2D: -1 ignores the fixture, 1 continues with the full ray, and a
    // fraction shortens the ray to that point.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = PhysicsWorld::ColliderOf(f);
        if (!c || !InMask(c, mask)) return -1;  // ignore this fixture, go on
        RaycastHit2D h;
        h.collider = c;
        h.point = {point.x, point.y};
        h.normal = {normal.x, normal.y};
        h.fraction = fraction;
        if (all) {
            hits.push_back(h);
            return 1;
        }
        // Replacing the stored hit is enough because the ray has been cut to the previous one:
        // after a hit at 0.6, a later report at 0.3 is nearer and takes its place.
        hits.assign(1, h);
        return fraction;  // clip to the closest so far
    }
};

// Nearest to the viewer first: smaller z, then the renderer drawn on top, then the later created.
void SortNearestFirst(std::vector<Collider2D*>& cols) {
    // The keys are looked up once per collider, so comparisons need no component searches.
    struct Keyed {
        Collider2D* c;
        float z;
        int order;
        int64_t created;
    };
    static std::vector<Keyed> k;  // kept: the pointer asks every frame
    k.clear();
    for (Collider2D* c : cols) {
        // A collider without a renderer sorts as if its order were 0.
        const Renderer2D* r = c->gameObject().GetComponent<Renderer2D>();
        k.push_back({c, c->gameObject().transform().position().z, r ? r->sortingOrder : 0,
                     c->gameObject().creationIndex()});
    }
    // The serial makes the order total, so a plain sort (no scratch buffer) is as stable.
    std::sort(k.begin(), k.end(), [](const Keyed& a, const Keyed& b) {
        if (a.z != b.z) return a.z < b.z;
        if (a.order != b.order) return a.order > b.order;
        if (a.created != b.created) return a.created > b.created;
        return a.c->serial() > b.c->serial();
    });
    for (size_t i = 0; i < k.size(); ++i) cols[i] = k[i].c;
}

}  // namespace

void Physics2D::Simulate(float seconds) {
    PhysicsWorld::Get().Step(seconds);
}
void Physics2D::SyncTransforms() {
    PhysicsWorld::Get().Sync();
}
bool Physics2D::IsDispatching() {
    return PhysicsWorld::Get().dispatching();
}

namespace {
// Clears hits, then fills it with each collider under the point once, nearest to the viewer first.
void OverlapPointInto(Vec2 p, uint32_t layerMask, std::vector<Collider2D*>& hits) {
    auto& w = PhysicsWorld::Get();
    w.Sync();
    hits.clear();
    PointQuery q(hits);
    q.p = {p.x, p.y};
    q.mask = layerMask;
    b2AABB box;
    // The tiny box gives the broad phase an area to search; it does not widen the result, since
    // the callback tests the exact point.
    box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
    box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
    w.world()->QueryAABB(&q, box);
    SortNearestFirst(hits);
}

// Treats the pointer ray as running along z, so it becomes an overlap test at one world point. A
// null camera means the main one; with no camera, or a point outside its pixel rectangle, the
// result is empty.
void RayIntersectionsInto(Vec2 screen, uint32_t layerMask, const Camera* cam,
                          std::vector<RaycastHit2D>& out) {
    out.clear();
    if (!cam) cam = Camera::main();
    if (!cam || !cam->PixelRect().Contains(screen)) return;
    Vec3 origin = cam->ScreenToWorldPoint(screen);
    static std::vector<Collider2D*> hits;  // nothing in here calls game code, so one buffer serves
    OverlapPointInto(origin.xy(), layerMask, hits);
    for (Collider2D* c : hits) {
        RaycastHit2D h;
        h.collider = c;
        h.point = origin.xy();
        // Distance is the difference in z: an origin at -10 and a collider at 2 give 12. Normal
        // and fraction keep their defaults.
        h.distance = c->gameObject().transform().position().z - origin.z;
        out.push_back(h);
    }
}
}  // namespace

// Fills the caller's vector, so a caller that asks every frame can reuse its storage.
void internal::PointerHits(Vec2 screenPixels, uint32_t layerMask, std::vector<RaycastHit2D>& out) {
    RayIntersectionsInto(screenPixels, layerMask, nullptr, out);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p, uint32_t layerMask) {
    std::vector<Collider2D*> hits;
    OverlapPointInto(p, layerMask, hits);
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 p, uint32_t layerMask) {
    auto all = OverlapPointAll(p, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapArea(Vec2 a, Vec2 b, uint32_t layerMask) {
    auto& w = PhysicsWorld::Get();
    w.Sync();
    AreaQuery q;
    q.mask = layerMask;
    b2AABB box;
    // Taking the minimum and maximum lets callers pass any two opposite corners in either order.
    box.lowerBound = {std::min(a.x, b.x), std::min(a.y, b.y)};
    box.upperBound = {std::max(a.x, b.x), std::max(a.y, b.y)};
    w.world()->QueryAABB(&q, box);
    // The broad phase works on loose boxes; keep the shapes that really reach into the area.
    b2PolygonShape area;
    b2Vec2 centre = 0.5f * (box.lowerBound + box.upperBound), half = 0.5f * (box.upperBound - box.lowerBound);
    // The minimum half size keeps the polygon valid when the corners coincide or lie on one line.
    area.SetAsBox(std::max(half.x, b2_linearSlop), std::max(half.y, b2_linearSlop), centre, 0);
    // The area's corners are already in world coordinates, so it gets the identity transform,
    // while each fixture is placed by its body's.
    b2Transform identity;
    identity.SetIdentity();
    std::vector<Collider2D*> out;
    for (b2Fixture* f : q.fixtures) {
        Collider2D* c = PhysicsWorld::ColliderOf(f);
        // Once one fixture of a collider has matched, its others need no test.
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(f->GetShape(), i, &area, 0, f->GetBody()->GetTransform(), identity)) {
                out.push_back(c);
                break;
            }
    }
    SortNearestFirst(out);
    return out;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    auto& w = PhysicsWorld::Get();
    w.Sync();
    Vec2 d = direction.Normalized();
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (d == Vec2{} || !(distance > 0)) return {};
    // An infinite distance would spoil the end point: along {1, 0} its y would be 0 times
    // infinity, which is NaN.
    distance = std::min(distance, 1e4f);
    RayQuery q;
    q.mask = layerMask;
    w.world()->RayCast(&q, {origin.x, origin.y}, {origin.x + d.x * distance, origin.y + d.y * distance});
    if (q.hits.empty()) return {};
    RaycastHit2D h = q.hits.front();
    // The fraction refers to the ray actually cast, so it is multiplied by the capped distance:
    // 0.25 of 20 is 5.
    h.distance = h.fraction * distance;
    return h;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask) {
    auto& w = PhysicsWorld::Get();
    w.Sync();
    Vec2 d = direction.Normalized();
    if (d == Vec2{} || !(distance > 0)) return {};
    distance = std::min(distance, 1e4f);
    RayQuery q;
    q.mask = layerMask;
    // Keeps the ray at full length so that fixtures behind the first hit are reported too.
    q.all = true;
    w.world()->RayCast(&q, {origin.x, origin.y}, {origin.x + d.x * distance, origin.y + d.y * distance});
    // One hit per collider, the nearest, in order along the ray.
    std::stable_sort(q.hits.begin(), q.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit2D> out;
    // Because the list is sorted, the first entry of a collider is its nearest. Hits A at 0.5, B
    // at 0.2 and A at 0.3 come out as B at 0.2, then A at 0.3.
    for (auto& h : q.hits) {
        if (std::any_of(out.begin(), out.end(), [&](auto& o) { return o.collider == h.collider; })) continue;
        h.distance = h.fraction * distance;
        out.push_back(h);
    }
    return out;
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(Vec2 screen, uint32_t layerMask,
                                                           const Camera* cam) {
    std::vector<RaycastHit2D> out;
    RayIntersectionsInto(screen, layerMask, cam, out);
    return out;
}

RaycastHit2D Physics2D::GetRayIntersection(Vec2 screen, uint32_t layerMask, const Camera* cam) {
    auto all = GetRayIntersectionAll(screen, layerMask, cam);
    return all.empty() ? RaycastHit2D{} : all.front();
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    Layers::SetCollide(a, b, !ignore);
    // Comes after the table change so that the refilter can work with the new rule.
    PhysicsWorld::Get().RefilterAll();
}

uint32_t Physics2D::LayerMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (const char* n : names) {
        int l = Layers::NameToLayer(n);
        // Unknown names add no bit, so a list made up only of unknown names gives mask 0, which
        // matches no collider.
        if (l >= 0 && l < 32) m |= 1u << l;
    }
    return m;
}

// ---- engine module ----

namespace {
void InitPhysics() {
    PhysicsWorld::Get();
    EngineHooks h;
    h.physicsStep = [](float dt) { PhysicsWorld::Get().Step(dt); };
    // The next two hooks belong together: interpolated poses are shown before drawing and hidden
    // again at the end of the frame.
    h.beforeRender = [] { PhysicsWorld::Get().ShowInterpolated(); };
    h.endFrame = [] { PhysicsWorld::Get().HideInterpolated(); };
    Engine::AddHooks(std::move(h));
}
void ShutdownPhysics() {
    PhysicsWorld::Shutdown();
}
// Registers the module during static initialisation; the comma expression just gives the constant
// a value once the call has run.
const bool kRegistered = (Engine::RegisterModule({"physics", 10, InitPhysics, ShutdownPhysics}), true);
}  // namespace

}  // namespace engine
