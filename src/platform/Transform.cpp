#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace glacier {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::localToWorld() const {
    Mat4 m = localMatrix();
    for (const Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

// Applies each transform up the chain to a point (scale, rotate, move), the same as multiplying
// by the chain's matrices, but with no matrix built: positions are read many times a frame.
static Vec3 ChainApply(const Transform* t, Vec3 p) {
    for (; t; t = t->parent())
        p = t->localPosition + Mat4::RotateVector(t->localEulerAngles, Scale(t->localScale, p));
    return p;
}

Vec3 Transform::position() const { return ChainApply(parent(), localPosition); }

Vec3 Transform::TransformPoint(Vec3 local) const { return ChainApply(this, local); }

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->worldToLocal().MultiplyPoint(world) : world;
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEulerAngles;
    for (const Transform* p = parent(); p; p = p->parent()) e += p->localEulerAngles;
    return e;
}

void Transform::SetEulerAngles(Vec3 world) {
    const Transform* p = parent();
    localEulerAngles = p ? world - p->eulerAngles() : world;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const Transform* p = parent(); p; p = p->parent()) s = Scale(s, p->localScale);
    return s;
}

Vec3 Transform::TransformDirection(Vec3 d) const {
    return Normalize(Mat4::RotateEuler(eulerAngles()).MultiplyVector(d)) * Length(d);
}

}  // namespace glacier
