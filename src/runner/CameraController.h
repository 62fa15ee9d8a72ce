#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

class Camera;
class HeroController;
class MeshRenderer;

/// The main camera: the menu view until the run starts, then a damped follow of the hero (kept
/// lower under roofs and in tunnels), interrupted by scripted shots.
class CameraController : public Behaviour<CameraController> {
public:
    /// The smallest smoothing time the follow uses: a time of 0 or below would stall the spring or
    /// turn it round.
    static constexpr float kMinTimeFollow = 0.01f;

    float timeFollow = 0.25f;        // smoothing time of the follow, seconds
    float originTimeFollow = 0.25f;  // restored by ResetTimeFollow (timeFollow when created)
    Vec3 originPoint{};              // menu position; also the follow offset
    Vec3 originAngle{};              // menu angles, degrees
    Vec3 originDeltaPoint{};         // offset restored by ResetDeltaPoint
    Vec3 deltaPoint{};               // position offset from the followed object
    Vec3 deltaAngle{};               // angle offset from the followed object
    bool mesStartFollow = false;     // the run follow has begun
    Vec3 velocityPoint{};            // spring state of the position
    Vec3 velocityRotate{};           // spring state of the angles
    Ref<GameObject> objectFollow;    // what the camera follows
    float heightBasic = -1.0f;       // reference height of the ground
    float heightUnder = -20.7f;      // reference height below heightBasic
    float numConver = 2.5f;          // damping divisor of the low camera
    float heightMaxAllow = 15.0f;    // height above the reference up to which the low camera applies
    bool allowFollow = true;         // off during a scripted shot
    /// How far out the followed hero's figure may reach before the camera is pulled along at
    /// once, as shares of the half screen (1 = the screen's edge); the top one keeps the hero's
    /// head under the run's score.
    float frameMarginSide = 0.85f;
    float frameMarginTop = 0.7f;
    float frameMarginBottom = 0.9f;
    /// A full-screen white overlay the crash shot flashes (none: no flash).
    Ref<Image> flashImage;
    float flashAlpha = 0.7f;

    /// Back to the menu view; the follow starts again once the run-start animation is reached.
    void CallStart();
    /// The follow's smoothing time back to its original value.
    void ResetTimeFollow() { timeFollow = originTimeFollow; }
    /// Sets the smoothing time, never below kMinTimeFollow.
    void SetTimeFollow(float value);
    void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
    void UpdateDeltaPoint(Vec3 addMore) { deltaPoint += addMore; }
    /// Lowers the camera's pitch by `degrees`, not below 0 (the hero's climbs); the follow then
    /// brings it back towards the follow's angle offset.
    void LowerPitch(float degrees);
    /// A scripted shot: the camera jumps to the point and angles, holds for `timeStay` seconds,
    /// then glides back into the follow with `newTimeFollow`.
    void SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow);
    void SetObjectFollow(GameObject* obj) { objectFollow = obj; }
    void StartAllowFollow() { allowFollow = true; }
    /// The crash: the camera shakes for `seconds`, dying away, and the screen flashes white.
    void CrashShot(float seconds = 0.4f, float amplitude = 0.22f);
    /// Hands over from the menu animation to the follow once its animator is in "CameraMenuRun".
    void CheckDoneAnimation();
    /// The position and angles the follow heads for this frame. On a balloon ride the pitch aims
    /// from the camera's own place at the middle of the hero and all it carries.
    void FollowTarget(Vec3& point, Vec3& angles) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override {
        objectFollow = map.Remap(objectFollow);
        flashImage = map.Remap(flashImage);
    }

    /// The main camera's controller (the last one created), or nullptr.
    static CameraController* Main();

private:
    void ResetPointAngle();
    /// The followed object's place and angles plus the offsets (and the low camera).
    void FollowOffset(Vec3& point, Vec3& angles) const;
    /// On a balloon ride: the pitch from `cam` at the middle of the hero and all it carries.
    bool BalloonPitch(Vec3 cam, float& pitch) const;
    /// Moves the camera along its own right and up axes just far enough that the followed hero's
    /// figure is inside the frame margin (nothing when it already is).
    void KeepHeroInFrame();
    /// Takes last frame's shake off the camera, and puts this frame's on (with the flash's fade).
    void UndoShake();
    void Follow(float dt);
    void ApplyShake(float dt);
    float shakeSeconds_ = 0.0f, shakeLeft_ = 0.0f, shakeAmplitude_ = 0.0f;
    Vec3 shakeOffset_{};
    static inline Ref<CameraController> current_;

    // What the follow reads of the followed object and of this camera every frame, gathered again
    // only when the followed object or the scene changes (Engine::sceneVersion): the hero record,
    // the camera, and the figure's bone meshes (found by name, a walk of the whole figure).
    struct Bone {
        Ref<GameObject> object;
        Ref<MeshRenderer> renderer;
    };
    struct FollowParts {
        const GameObject* followed = nullptr;
        uint64_t version = ~uint64_t{0};
        Ref<HeroController> hero;
        Ref<Camera> camera;
        std::vector<Bone> bones;
    };
    const FollowParts& Parts() const;
    mutable FollowParts parts_;
};

/// One step of a critically damped spring from `current` towards `target` with smoothing time
/// `smoothTime` (clamped to CameraController::kMinTimeFollow); `velocity` carries the state.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
/// The same for an angle in degrees, taking the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace glacier
