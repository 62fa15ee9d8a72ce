#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "track/TrackTypes.h"

namespace glacier {

/// The obstacle record on each collider of an obstacle: what a hit on it means.
class BarrierInformation : public Behaviour<BarrierInformation> {
public:
    bool supportSkis = false;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;
    bool isWallRight = false;
    bool neverDestroy = false;
    /// The whole obstacle this collider belongs to; its own object when left unset.
    Ref<GameObject> parentBarrier;

    void Start() override;
    void RemapReferences(const CloneMap& map) override { parentBarrier = map.Remap(parentBarrier); }
};

}  // namespace glacier
