#pragma once
// 2D physics on Box2D. 1 world unit = 1 metre; angles in degrees (counter-clockwise).
// - Rigidbody2D: a body for its object; colliders on the object or below it join that body.
//   Colliders with no Rigidbody2D above them are static.
// - Contacts go to every behaviour on both objects (and on the body's object when it differs) after
//   each step: OnTriggerEnter2D / Stay (every step while overlapping) / Exit, OnCollisionEnter2D / Exit.
//   Switching a collider off, deactivating or destroying its object, or changing it between solid and
//   trigger delivers its exits at once, before the call returns.
// - Which layers meet comes from engine/Layers.h. At least one of the two bodies must be dynamic for
//   any contact (kinematic and static bodies never touch each other).
// - Moving an object's transform moves its body before the next step or query; after a step bodies
//   write their pose back (z stays).
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Behaviour.h"
#include "Fields.h"
#include "Math.h"

class b2Body;
class b2Fixture;

namespace engine {

namespace internal {
class PhysicsWorld;
}

class Camera;
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Behaviour {
  public:
    // Authored settings; changes take effect at the next step.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float drag = 0;             // linear damping
    float angularDrag = 0.05f;  // angular damping
    float mass = 1;             // kilograms; inertia follows the shapes
    bool freezeRotation = false;
    bool simulated = true;  // false: no contacts, no motion, no queries
    // Drawn between its last two steps, so motion looks smooth at any frame rate (the transform
    // holds the stepped pose outside drawing).
    bool interpolate = false;
    static void Describe(Fields<Rigidbody2D>& f);

    Vec2 velocity() const;  // world units per second
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // Force: applied over the next step (N). Impulse: an instant change of momentum (N s).
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);  // N m (or N m s)
    // Moves the body there during the next step, colliding on the way (kinematic bodies push others).
    void MovePosition(Vec2 worldPosition);
    void MoveRotation(float worldDegrees);
    Vec2 position() const;  // the body's pose (the transform's before the body exists)
    float rotation() const;
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    // Colliders that belong to this body.
    std::vector<Collider2D*> attachedColliders() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnMarkedForDestroy() override;
    ~Rigidbody2D() override;

  private:
    friend class internal::PhysicsWorld;
    b2Body* body_ = nullptr;
    bool registered_ = false;
    int index_ = -1;
    // What the body was last built with, to notice authored changes.
    RigidbodyType2D builtType_ = RigidbodyType2D::Dynamic;
    float builtGravity_ = 1, builtDrag_ = 0, builtAngularDrag_ = 0, builtMass_ = 0;
    bool builtFreeze_ = false, builtSimulated_ = true;
    bool massDirty_ = true;
    // Pose last written to (or read from) the transform; a difference means someone moved it.
    Vec2 syncedPos_{};
    float syncedAngle_ = 0;
    // Body pose last written to the transform.
    float writtenX_ = 0, writtenY_ = 0, writtenAngle_ = 0;
    // Interpolation: the poses around the last step, and what drawing put into the transform.
    Vec2 prevPos_{};
    float prevAngle_ = 0;
    bool interpValid_ = false, shown_ = false;
    Vec3 savedLocal_{}, shownLocal_{};
    float savedLocalAngle_ = 0, shownLocalAngle_ = 0;
    // Values kept until the body exists.
    Vec2 pendingVelocity_{};
    float pendingAngular_ = 0;  // degrees per second
    Vec2 pendingForce_{}, pendingImpulse_{};
    float pendingTorque_ = 0, pendingAngularImpulse_ = 0;
    bool hasPending_ = false;
    bool moveQueued_ = false, rotateQueued_ = false;
    Vec2 moveTarget_{};
    float rotateTarget_ = 0;
};

// What a shape reports about itself, in its object's local space (before the object's scale).
struct ColliderShape {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Polygon;
    Vec2 center{};             // circle
    float radius = 0;          // circle
    std::vector<Vec2> points;  // polygon outline, any winding
};

class Collider2D : public Behaviour {
  public:
    Vec2 offset{0, 0};  // shape centre relative to the object, local units
    float density = 1;  // used for the inertia; the body's mass is set on Rigidbody2D
    float friction = 0.4f;
    float bounciness = 0;
    static void Describe(Fields<Collider2D>& f);

    bool isTrigger() const { return isTrigger_; }
    // Changing solid <-> trigger delivers the current contacts' exits at once.
    void SetTrigger(bool trigger);
    Rigidbody2D* attachedRigidbody() const;  // nullptr for a static collider
    int layer() const;                       // the object's layer
    bool OverlapPoint(Vec2 worldPoint) const;
    // World-space bounding box (x, y = bottom-left); empty before the first step or query.
    Rect bounds() const;
    bool IsTouching(const Collider2D* other) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnMarkedForDestroy() override;
    ~Collider2D() override;

    // The shape in local units, offset included.
    virtual ColliderShape Shape() const = 0;
    // A digest of the numbers the shape is made of, so a change is noticed without building it.
    virtual uint64_t ShapeDigest() const = 0;
    uint64_t serial() const { return serial_; }

  protected:
    Collider2D();

  private:
    friend class internal::PhysicsWorld;
    bool isTrigger_ = false;
    bool registered_ = false;
    int index_ = -1;
    uint64_t serial_ = 0;
    std::vector<b2Fixture*> fixtures_;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
    Rigidbody2D* attached_ = nullptr;
    const GameObject* attachParent_ = nullptr;
    uint64_t attachEpoch_ = 0;
    bool dirty_ = true;
    // What the fixtures were built from.
    Vec2 builtRel_{}, builtScale_{};
    float builtRelAngle_ = 0;
    uint64_t builtDigest_ = 0;
    int builtLayer_ = -1;
    int pairCount_ = 0;
    Vec2 syncedPos_{};
    float syncedAngle_ = 0;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};
    static void Describe(Fields<BoxCollider2D>& f);
    ColliderShape Shape() const override;
    uint64_t ShapeDigest() const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    static void Describe(Fields<CircleCollider2D>& f);
    ColliderShape Shape() const override;
    uint64_t ShapeDigest() const override;
};

// Any simple polygon (concave ones are split into convex parts).
class PolygonCollider2D : public Collider2D {
  public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static void Describe(Fields<PolygonCollider2D>& f);
    ColliderShape Shape() const override;
    uint64_t ShapeDigest() const override;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;  // world units from the origin (for pointer rays: depth in front of the camera)
    float fraction = 0;  // of the ray's length
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
  public:
    static inline Vec2 gravity{0, -9.81f};
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static inline int velocityIterations = 8;
    static inline int positionIterations = 3;

    // One step of the world; the engine calls it after each round of FixedUpdate.
    static void Simulate(float seconds);
    // Moves bodies to where their transforms were put (queries and steps do this themselves).
    static void SyncTransforms();

    // Colliders containing the point, nearest to the viewer first (smallest z, then higher sorting
    // order of the object's renderer, then the later created).
    static Collider2D* OverlapPoint(Vec2 worldPoint, uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint, uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapArea(Vec2 cornerA, Vec2 cornerB, uint32_t layerMask = kAllLayers);
    // The first collider along the ray (shapes that contain the origin are not hit).
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e4f,
                                uint32_t layerMask = kAllLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = 1e4f,
                                                uint32_t layerMask = kAllLayers);
    // The camera's ray through a screen point (pixels, origin top-left): every collider under it,
    // nearest first. Uses the main camera when none is given; empty outside its viewport.
    static std::vector<RaycastHit2D> GetRayIntersectionAll(Vec2 screenPixels, uint32_t layerMask = kAllLayers,
                                                           const Camera* camera = nullptr);
    static RaycastHit2D GetRayIntersection(Vec2 screenPixels, uint32_t layerMask = kAllLayers,
                                           const Camera* camera = nullptr);

    // Changes the layer matrix at run time and re-filters existing contacts.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static uint32_t LayerMask(std::initializer_list<const char*> layerNames);
    // True while contacts are being delivered (bodies created or destroyed then are built afterwards).
    static bool IsDispatching();
};

}  // namespace engine
