#include "platform/Transform.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/GameObject.h"

#if defined(__SANITIZE_ADDRESS__)
#define GLACIER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLACIER_ASAN 1
#endif
#endif
#if defined(GLACIER_ASAN)
#include <sanitizer/asan_interface.h>
#define GLACIER_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GLACIER_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GLACIER_POISON(p, n) ((void)(p), (void)(n))
#define GLACIER_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace glacier {

namespace {

// The records of every transform, in blocks that are never moved or freed. A record given back
// is reused by the next object made, lowest address first, so the objects of a scene built after
// another one was torn down still take neighbouring records in the order they are made. Objects
// are made and destroyed on the main thread only, as the rest of the scene graph.
class TransformRecords {
public:
    void* Take() {
        if (free_.empty()) Grow();
        std::pop_heap(free_.begin(), free_.end(), std::greater<>{});
        void* slot = free_.back();
        free_.pop_back();
        GLACIER_UNPOISON(slot, sizeof(Transform));
        return slot;
    }
    void Give(void* slot) {
        // A read through a transform kept past its object's end is caught by the address
        // sanitizer as a read of freed memory would be.
        GLACIER_POISON(slot, sizeof(Transform));
        free_.push_back(static_cast<Slot*>(slot));
        std::push_heap(free_.begin(), free_.end(), std::greater<>{});
    }

private:
    struct alignas(Transform) Slot {
        unsigned char bytes[sizeof(Transform)];
    };
    static constexpr size_t kPerBlock = 512;
    void Grow() {
        blocks_.push_back(std::make_unique<Slot[]>(kPerBlock));
        Slot* block = blocks_.back().get();
        free_.reserve(free_.size() + kPerBlock);
        for (size_t i = 0; i < kPerBlock; ++i) {
            GLACIER_POISON(&block[i], sizeof(Slot));
            free_.push_back(&block[i]);
            std::push_heap(free_.begin(), free_.end(), std::greater<>{});
        }
    }
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::vector<Slot*> free_;  // a min-heap by address
};

// Kept for the whole process: objects held in statics may end after every other static.
TransformRecords& Records() {
    static TransformRecords* records = new TransformRecords;
    return *records;
}

}  // namespace

Transform* Transform::Create(GameObject* owner) { return new (Records().Take()) Transform(owner); }

void Transform::Release(Transform* t) {
    if (!t) return;
    t->~Transform();
    Records().Give(t);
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
