#include "runner/CameraController.h"

#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "runner/HeroController.h"

namespace glacier {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(CameraController::kMinTimeFollow, smoothTime);
    if (deltaTime <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // A critically damped spring never overshoots; rounding could make it, so stop at the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return SmoothDamp(current, current + delta, velocity, smoothTime, deltaTime);
}

CameraController* CameraController::Main() {
    // The one on the main camera, remembered when it woke: the hero asks every lane change and
    // jump, and a search of the scene for the main camera costs a list each time.
    if (CameraController* c = current_.get()) return c;
    Camera* cam = Camera::main();
    return cam ? cam->gameObject()->GetComponent<CameraController>() : nullptr;
}

void CameraController::Awake() {
    current_ = this;
    originTimeFollow = timeFollow;
    allowFollow = true;
}

void CameraController::OnEnable() {
    CancelInvoke();
    Invoke("CheckDoneAnimation", &CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::OnDisable() { CancelInvoke(); }

void CameraController::ResetPointAngle() {
    transform().SetPosition(originPoint);
    transform().SetEulerAngles(originAngle);
}

void CameraController::CallStart() {
    CancelInvoke();
    deltaPoint = deltaAngle = Vec3::zero();
    velocityPoint = velocityRotate = Vec3::zero();
    allowFollow = true;
    mesStartFollow = false;  // the menu view holds still until the run starts
    ResetPointAngle();
    timeFollow = originTimeFollow;
    Invoke("CheckDoneAnimation", &CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::CheckDoneAnimation() {
    Animator* anim = gameObject()->GetComponent<Animator>();
    if (anim && anim->enabled() && anim->IsInState("CameraMenuRun")) {
        objectFollow = Modules::mainCharacter;
        anim->SetEnabled(false);
        deltaPoint = originDeltaPoint = originPoint;
        deltaAngle = originAngle;
        mesStartFollow = true;
        return;
    }
    Invoke("CheckDoneAnimation", &CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::SetTimeFollow(float value) { timeFollow = std::max(kMinTimeFollow, value); }

void CameraController::LowerPitch(float degrees) { deltaAngle.x = std::max(0.0f, deltaAngle.x - degrees); }

void CameraController::SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow) {
    SetTimeFollow(newTimeFollow);
    allowFollow = false;
    transform().SetPosition(newPoint);
    transform().SetEulerAngles(newAngle);
    velocityPoint = velocityRotate = Vec3::zero();
    Invoke("StartAllowFollow", &CameraController::StartAllowFollow, timeStay);
}

void CameraController::FollowTarget(Vec3& point, Vec3& angles) const {
    const GameObject* followed = objectFollow.get();
    if (!followed) return;
    Vec3 offset = deltaPoint;
    const Vec3 pos = followed->transform().position();
    const bool flying = Modules::useJumper || Modules::useRocket || Modules::useCable;
    const HeroController* hero = followed->GetComponent<HeroController>();
    const bool hidden = hero && hero->hideMeshBonus;
    // Under a roof, in a tunnel, in the tutorial or on the bonus road (the head start is locked
    // then) the camera climbs less than the hero, so it stays below the ceiling.
    if (!flying && Modules::statusGame != StatusGame::flyScene && !hidden && !Modules::allowUseHoverbike) {
        const float h = pos.y;
        const float ref = h < heightBasic ? heightUnder : heightBasic;
        if (h < ref + heightMaxAllow) offset.y = deltaPoint.y - (h - ref) / numConver;
    }
    point = pos + offset;
    angles = followed->transform().eulerAngles() + deltaAngle;
}

void CameraController::LateUpdate() {
    if (!mesStartFollow || !allowFollow || !objectFollow) return;
    const float dt = Engine::Get().time.deltaTime;
    Vec3 targetPoint = transform().position(), targetAngles = transform().eulerAngles();
    FollowTarget(targetPoint, targetAngles);
    const float smooth = std::max(kMinTimeFollow, timeFollow);
    Vec3 p = transform().position();
    p.x = SmoothDamp(p.x, targetPoint.x, velocityPoint.x, smooth, dt);
    p.y = SmoothDamp(p.y, targetPoint.y, velocityPoint.y, smooth, dt);
    p.z = SmoothDamp(p.z, targetPoint.z, velocityPoint.z, smooth, dt);
    transform().SetPosition(p);
    Vec3 a = transform().eulerAngles();
    a.x = SmoothDampAngle(a.x, targetAngles.x, velocityRotate.x, smooth, dt);
    a.y = SmoothDampAngle(a.y, targetAngles.y, velocityRotate.y, smooth, dt);
    a.z = SmoothDampAngle(a.z, targetAngles.z, velocityRotate.z, smooth, dt);
    transform().SetEulerAngles(a);
}

}  // namespace glacier
