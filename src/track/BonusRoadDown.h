#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "track/SegmentItem.h"

namespace glacier {

/// The trap road piece: when the hero touches it, the road surface sinks a little, rises back,
/// waits a moment and then drops away under the hero (the way down to the bonus road).
/// It sits among its segment's display objects, so every laying puts the surface back; as a
/// segment item it always shows (a road piece never decides to vanish).
class BonusRoadDown : public Behaviour<BonusRoadDown>, public SegmentItem {
public:
    Ref<GameObject> parentTran;    // the object that moves (the road surface)
    Vec2 timeFall{0.1f, 0.5f};     // range of the delay before the drop, seconds
    float timeDownStart = 0.2f, speedDownStart = 16.0f;  // first sink
    float timeDownEnd = 0.4f, speedDownEnd = 8.0f;       // rise
    float timeDownTrap = 2.0f, speedDownTrap = 70.0f;    // drop
    int percentPlay = 100;         // chance in percent that a touch starts the trap
    bool statusRun = false;        // started since the piece was last switched on
    float runStart = 0, runEnd = 0, runTrap = 0;
    bool startRunStart = false, startRunEnd = false, startRunTrap = false;

    /// Starts the drop (run by name after the delay).
    void StartTrap();
    /// True while the drop is under way: the piece is then no ground.
    bool GetStatusTrap() const { return startRunTrap; }
    /// Something touched the piece; only the hero ("KVR-Hero" layer) can start the trap.
    void OnTouch(const GameObject* other);

    void CallStart() override {}
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;
    void RemapReferences(const CloneMap& map) override { parentTran = map.Remap(parentTran); }
};

}  // namespace glacier
