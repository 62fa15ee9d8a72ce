#pragma once
#include "platform/Math.h"

namespace glacier {

class GameObject;

/// Position, Euler rotation (degrees) and scale of a game object relative to its parent.
/// Each game object's transform is one 64-byte record in blocks of records kept in creation
/// order (see Create), holding its parent's transform too: walking a chain of parents to a world
/// position reads one cache line per link, and the records of objects built together (a track
/// segment and its pieces) sit side by side.
class alignas(64) Transform {
public:
    /// A new record for `owner`, with no parent; Release gives it back.
    static Transform* Create(GameObject* owner);
    static void Release(Transform* t);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition{};
    Vec3 localEulerAngles{};
    Vec3 localScale{1, 1, 1};

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }

    Mat4 localMatrix() const { return Mat4::TRS(localPosition, localEulerAngles, localScale); }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().InverseAffine(); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    /// World rotation as Euler angles: the sum of the chain's angles (exact for single-axis chains).
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 world);
    /// Product of the scales up the chain (rotation ignored).
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocal().MultiplyPoint(world); }
    Vec3 TransformDirection(Vec3 d) const;
    Vec3 forward() const { return TransformDirection({0, 0, 1}); }
    Vec3 up() const { return TransformDirection({0, 1, 0}); }
    Vec3 right() const { return TransformDirection({1, 0, 0}); }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

private:
    friend class GameObject;
    explicit Transform(GameObject* owner) : owner_(owner) {}
    ~Transform() = default;
    Transform* parent_ = nullptr;  // the parent object's transform, kept by GameObject
    GameObject* owner_;
};
static_assert(sizeof(Transform) == 64, "a transform is one cache line");

}  // namespace glacier
