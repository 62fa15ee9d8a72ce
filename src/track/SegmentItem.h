#pragma once
#include "core/TypeItems.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace glacier {

/// What a segment reset asks of a pickup placed on a segment: decide for itself whether it shows.
/// Pickup components implement it next to their component base, so the track resets them
/// without knowing their type.
class SegmentItem {
public:
    virtual ~SegmentItem() = default;
    /// The pickup's own appearance decision, made each time its segment is laid.
    virtual void CallStart() = 0;
};

/// The forward (z) coordinate of an object on the track. Segments, what they carry and the pools
/// are never turned, so the chain of positions and scales gives it without building matrices; a
/// turned link takes the general path.
inline float TrackForwardZ(const Transform& t) {
    float z = 0.0f;
    for (const Transform* link = &t; link; link = link->parent()) {
        if (link->localEulerAngles.x != 0.0f || link->localEulerAngles.y != 0.0f) return t.position().z;
        z = link->localPosition.z + link->localScale.z * z;
    }
    return z;
}

/// The first live component of `obj` that is a segment item, or nullptr.
SegmentItem* FindSegmentItem(const GameObject* obj);

/// Name of the child of a camera gate's spot that marks the point the camera looks from.
inline constexpr const char* kGatePointName = "GatePoint";

/// A place for a pickup on a segment, as authored: a coin of a coin line or an item spot. It
/// stays shown whenever its segment is laid. The pickup subsystem puts its own item record next
/// to it (see TrackHooks::decoratePickup); a record that is a SegmentItem then takes over the
/// appearance decision, because FindSegmentItem prefers any other segment item to the spot.
class PickupSpot : public Behaviour<PickupSpot>, public SegmentItem {
public:
    TypeItems typeItem = TypeItems::coin;
    int lane = 0;           // -1 left, 0 middle, 1 right
    int line = -1;          // index of its coin line within the segment, -1 for an item spot
    void CallStart() override {}
};

}  // namespace glacier
