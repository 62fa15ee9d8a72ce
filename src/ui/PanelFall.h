#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace glacier {

/// The falling body of a run-screen panel: a push or lost support makes it drop, under gravity, onto
/// its resting height (the row it stands on in its column), where it stops. Only the local y moves;
/// counted in fixed steps like the rest of the run.
class PanelFall : public Behaviour<PanelFall> {
public:
    float restHeight = 0.0f;  // local y the panel settles on
    float gravity = 3000.0f;  // reference units per second squared
    float mass = 1.0f;

    /// An impulse-like push for one fixed step (force x step / mass); a downward push starts the fall.
    void Push(Vec2 force);
    /// Lets the panel fall onto a new resting height.
    void SetRestHeight(float y) { restHeight = y; falling_ = true; }
    bool falling() const { return falling_; }
    float velocityY() const { return velocityY_; }

    void FixedUpdate() override;
    /// Still, as a new panel's body is (a pooled panel taken out again).
    void Rest() {
        velocityY_ = 0.0f;
        falling_ = false;
    }

private:
    float velocityY_ = 0.0f;
    bool falling_ = false;
};

}  // namespace glacier
