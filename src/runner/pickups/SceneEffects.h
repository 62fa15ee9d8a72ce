#pragma once
#include <string>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace glacier {

/// Fires an animator trigger at random intervals while the main page shows it (blinking signs,
/// idle twitches).
class CallAniRandom : public Behaviour<CallAniRandom> {
public:
    Ref<Animator> myAnimator;
    std::string nameTrigger = "TriPlay";
    Vec2 timeRandom{1, 5};  // seconds between two triggers, both ends included

    void Start() override;
    /// Fires the trigger when its object, its parent and the main page are shown; always
    /// schedules the next one.
    void PlayAnimation();
    void RemapReferences(const CloneMap& map) override { myAnimator = map.Remap(myAnimator); }

private:
    void ScheduleNext();
};

/// Turns its object about its own z axis (spinning quads of effects).
class RotateQuads : public Behaviour<RotateQuads> {
public:
    float speedRotate = 100.0f;  // degrees per second
    void FixedUpdate() override;
};

/// Keeps a particle effect's heading matched to the screen's shape: -135 degrees on a portrait
/// screen, -110 on a landscape one (with the default `numChange`).
class RotateParticleSpeed : public Behaviour<RotateParticleSpeed> {
public:
    float numChange = 15.0f;
    /// The heading for a screen of that size.
    static float Heading(float numChange, int width, int height);
    void Update() override;
};

}  // namespace glacier
