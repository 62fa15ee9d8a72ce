#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace glacier {

/// On a hero: the board carried on its back shows while boards are owned and none is ridden.
class CheckUseSkis : public Behaviour<CheckUseSkis> {
public:
    Ref<GameObject> boneControllSkis;  // the bone a ridden board hangs from
    Ref<GameObject> meshShowSkis;      // the board carried on the back

    void FixedUpdate() override;
    void RemapReferences(const CloneMap& map) override {
        boneControllSkis = map.Remap(boneControllSkis);
        meshShowSkis = map.Remap(meshShowSkis);
    }
};

/// On a board: the sparks of its two edges (wall rides).
class PlaySparksSkis : public Behaviour<PlaySparksSkis> {
public:
    Ref<GameObject> parLeft, parRight;  // objects carrying a ParticleBurst

    /// Stops and restarts the sparks of one edge.
    void PlayParticle(bool leftSide);
    void RemapReferences(const CloneMap& map) override {
        parLeft = map.Remap(parLeft);
        parRight = map.Remap(parRight);
    }
};

}  // namespace glacier
