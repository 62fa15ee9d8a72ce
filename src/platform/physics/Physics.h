#pragma once
#include <limits>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Math.h"

// Physics-lite: axis-aligned boxes, one kind of moving body (the hero) whose y alone is
// integrated, contact begin/end with one contact point, triggers, vertical rays and overlap
// spheres. Everything else in the world is moved by its transform (the track scrolls towards the
// hero), so there is no solver: a body is pushed out of a solid box along y when it lands on it or
// hits it from below, and every other touch is only reported for the game to react to.

namespace glacier {

class Rigidbody;

/// A world-space axis-aligned box.
struct Bounds {
    Vec3 center{};
    Vec3 size{};
    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    /// True when the point is inside or on the surface.
    bool Contains(Vec3 p) const;
    /// True when the boxes overlap or touch within `slack` on every axis.
    bool Intersects(const Bounds& o, float slack = 0.0f) const;
    /// Squared distance from the point to the box (0 inside).
    float SqrDistance(Vec3 p) const;
};

/// Base of the collision volumes. Registered with the physics world while enabled and active.
class Collider : public Component {
public:
    bool isTrigger = false;

    /// The box in world space (centre and size follow the object's position and lossy scale).
    virtual Bounds bounds() const = 0;
    /// The nearest Rigidbody on this object or up its parents, nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// None: the physics world reads colliders in its own step, so the engine's per-step lists
    /// leave them out (a track holds hundreds).
    unsigned Phases() const override { return 0; }

    void OnEnable() override;
    void OnDisable() override;
};

/// An unrotated box: `center` and `size` in the object's local frame, scaled by its lossy scale.
class BoxCollider : public Collider {
public:
    Vec3 center{};
    Vec3 size{1, 1, 1};

    Bounds bounds() const override;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<BoxCollider>(*this); }
};

enum class ForceMode { VelocityChange };

/// The moving body. Only velocity.y is integrated (with gravity when `useGravity`); x and z
/// move with the transform. A kinematic body is moved by code alone and produces no solid
/// contacts, but it still enters and leaves triggers.
class Rigidbody : public Behaviour<Rigidbody> {
public:
    bool isKinematic = false;
    bool useGravity = true;
    /// Motion smoothing between fixed steps; read by the renderer, no effect on the simulation.
    bool interpolation = false;
    Vec3 velocity{};
    Vec3 angularVelocity{};

    /// An instantaneous change of velocity; wakes the body.
    void AddForce(Vec3 v, ForceMode mode = ForceMode::VelocityChange);
    /// Stops integration (velocity is zeroed) until WakeUp or AddForce.
    void Sleep();
    void WakeUp() { sleeping_ = false; }
    bool IsSleeping() const { return sleeping_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool sleeping_ = false;
};

/// The single contact point of a touch; the normal points from the other collider towards the
/// collider that receives the callback (a landing reports (0, 1, 0) to the body on top).
struct ContactPoint {
    Vec3 point{};
    Vec3 normal{};
};

/// What a contact callback receives: the other collider and, on enter, one contact point.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // its object
    Rigidbody* rigidbody = nullptr;   // the other side's body, if any
    Collider* thisCollider = nullptr; // the receiving side's collider
    int contactCount = 0;             // 1 on enter, 0 on exit
    ContactPoint contact{};
    Vec3 relativeVelocity{};
    /// The contact point `i` (only 0 exists).
    const ContactPoint& GetContact(int) const { return contact; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0.0f;
    int layer = 0;
    GameObject* gameObject() const;
};

/// Queries and settings of the physics world.
struct Physics {
    /// Gravity applied to bodies with useGravity. Three times the earth's pull, so that jumps and
    /// falls read snappy at the game's scale (lanes 5 units apart, jumps 5 units high).
    static constexpr float kGravityFactor = 3.0f;
    static inline Vec3 gravity{0.0f, -9.81f * kGravityFactor, 0.0f};
    /// Boxes closer than this count as touching, so a body resting on the ground keeps its contact.
    static inline float contactOffset = 0.01f;

    /// The nearest solid collider hit by the ray within `maxDistance` on a layer in `layerMask`.
    /// Triggers and any box that contains `origin` are ignored (a probe inside the hero's own
    /// volume sees past it).
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = Layers::AllLayers);
    /// Appends to `out` every collider whose box is within `radius` of `center`; returns the count
    /// added. Triggers are listed only with `includeTriggers`.
    static int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                             int layerMask = Layers::AllLayers, bool includeTriggers = false);
    /// Number of colliders currently registered (diagnostics).
    static int colliderCount();
};

}  // namespace glacier
