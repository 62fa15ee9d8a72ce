#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace glacier {

/// Lets the world's bend sway during a run: each of its four values (sideways and vertical bend,
/// sideways and vertical bias) runs at a random rate towards one of its limits, stops there, and
/// sets off again at a new rate, faster as the game speeds up. Sits on the object of the
/// WorldBend it drives; that object is hidden (the world drawn straight) while the player has the
/// curved world switched off.
class CurvedController : public Behaviour<CurvedController> {
public:
    Ref<WorldBend> myCurved;
    float maxXBend = 0, minXBend = 0;
    float maxXBias = 0, minXBias = 0;
    float maxYBend = 0, minYBend = 0;
    float maxYBias = 0, minYBias = 0;
    Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
    Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;

    /// Hides the object when the curved world is switched off; finds the bend.
    void Start() override;
    /// One step of every channel while a run is in play.
    void FixedUpdate() override;
    void RemapReferences(const CloneMap& map) override { myCurved = map.Remap(myCurved); }
};

}  // namespace glacier
