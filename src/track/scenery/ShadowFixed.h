#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/physics/Physics.h"

namespace glacier {

/// Keeps a blob shadow on the ground under a hero model on the main page and the high-score
/// page: a copy of `fakeShadow` placed where a ray straight down from `pointRaycast` meets the
/// ground, hidden over gaps and during the bonus-road transition.
class ShadowFixed : public Behaviour<ShadowFixed> {
public:
    static constexpr float kRayLength = 50.0f;
    static constexpr float kLift = 0.1f;  // above the ground, so it never flickers into it

    Ref<GameObject> fakeShadow;  // the template
    Ref<GameObject> pointRaycast;
    int colliderAllow = Layers::Mask(Layers::Terrain);
    Ref<GameObject> shadowShow;  // the live copy, empty until the first ground hit
    RaycastHit hit;

    void Update() override;
    /// Destroys the copy, if any (before the hero model itself goes).
    void RemoveShadow();
    /// Shows or hides the copy, if any.
    void SetActiveShadow(bool value);
    void RemapReferences(const CloneMap& map) override;
};

/// A blob-shadow template: a soft dark disc on the ground, inactive, under `parent`.
GameObject* BuildBlobShadow(GameObject* parent, float diameter = 1.6f);

}  // namespace glacier
