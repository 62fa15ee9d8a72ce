/*
 * Integrates a panel's vertical motion in fixed steps, velocity first and then height, until it
 * reaches restHeight and stops.
 */
#include "ui/PanelFall.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace glacier {

void PanelFall::Push(Vec2 force) {
    // A mass of zero or less counts as 1, which keeps the division defined.
    velocityY_ += force.y * Time::fixedDeltaTime / (mass > 0 ? mass : 1.0f);
    falling_ = true;
}

void PanelFall::FixedUpdate() {
    Vec3& p = transform().localPosition;
    if (!falling_ && p.y <= restHeight) return;
    falling_ = true;
    velocityY_ -= gravity * Time::fixedDeltaTime;
    p.y += velocityY_ * Time::fixedDeltaTime;
    if (p.y <= restHeight) {  // landed on the panel below (or the column's floor)
        p.y = restHeight;
        velocityY_ = 0.0f;
        falling_ = false;
    }
}

}  // namespace glacier
