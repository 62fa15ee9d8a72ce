#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Render.h"

namespace glacier {

/// Turns the sky slowly with the game clock (so it stands still while the game is paused),
/// unless visual effects are set to low.
class RotateSkyBox : public Behaviour<RotateSkyBox> {
public:
    std::shared_ptr<Material> myMatSky;  // empty: the sky the renderer draws (RenderSettings::skybox)
    float speed = 1.0f;                  // degrees per second

    void Update() override;
};

}  // namespace glacier
