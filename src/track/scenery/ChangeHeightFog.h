#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace glacier {

/// During a balloon flight, thickens the distance fog and fades the painted background city out
/// as the hero rises. Lives on the main camera, authored switched off; the balloon switches it
/// on, the landing and the main page's reset call ResetValue and switch it off again.
class ChangeHeightFog : public Behaviour<ChangeHeightFog> {
public:
    float maxHeight = 50.0f;        // hero height of the thickest fog and the city gone
    Vec2 fogOrigin{70.0f, 130.0f};  // normal fog start and end
    Vec2 fogMinValue{0.0f, 30.0f};  // closest fog start and end
    std::shared_ptr<Material> matBGFakeCity;
    Color colorOrigin = Color::white();

    /// Fog and city follow the hero's height while the flight scene plays.
    void FixedUpdate() override;
    /// Fog back to fogOrigin, city back to colorOrigin.
    void ResetValue();
};

}  // namespace glacier
