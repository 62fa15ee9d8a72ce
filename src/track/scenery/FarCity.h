#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Render.h"

namespace glacier {

/// Keeps the painted city on the horizon: its object stays `distance` ahead of the main camera
/// and follows it sideways, at a fixed height, so the run never reaches it and a balloon ride
/// looks down on it (where the height fog fades it out).
class FarCity : public Behaviour<FarCity> {
public:
    float distance = 150.0f;  // ahead of the camera, inside the haze of the scene's fog
    float height = -8.0f;     // the foot of the skyline, below the road's far end

    void LateUpdate() override;

private:
    // The main camera, searched for in the scene again only once the scene has changed.
    Ref<Camera> camera_;
    uint64_t cameraVersion_ = ~uint64_t{0};
};

}  // namespace glacier
