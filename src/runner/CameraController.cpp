#include "runner/CameraController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Input.h"
#include "runner/HeroController.h"
#include "runner/HeroModel.h"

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

namespace {

/// Widens [low, high] to the heights the shown meshes of `obj` and its children reach (their
/// boxes upright; the ride's parts are). Walks the tree in place, without a list.
void HeightExtent(const GameObject& obj, float& low, float& high) {
    if (!obj.activeInHierarchy()) return;
    if (const MeshRenderer* r = obj.GetComponent<MeshRenderer>(); r && r->enabled()) {
        const Transform& t = obj.transform();
        const float centre = t.TransformPoint(r->offset).y;
        const float half = 0.5f * std::fabs(r->size.y * t.lossyScale().y);
        low = std::min(low, centre - half);
        high = std::max(high, centre + half);
    }
    for (int i = 0; i < obj.childCount(); ++i)
        if (const GameObject* c = obj.GetChild(i)) HeightExtent(*c, low, high);
}

bool IsFigureBone(const std::string& name) {
    for (std::string_view b : kHeroFigureBones)
        if (b == name) return true;
    return false;
}

/// The figure's bone objects under `obj` (inactive ones too: whether they show is read each frame).
template <class Bones>
void CollectBones(const GameObject& obj, Bones& out) {
    if (IsFigureBone(obj.name)) out.push_back({const_cast<GameObject*>(&obj), obj.GetComponent<MeshRenderer>()});
    for (int i = 0; i < obj.childCount(); ++i)
        if (const GameObject* c = obj.GetChild(i)) CollectBones(*c, out);
}

/// Widens the box [low, high] to the corners of the bone mesh `r` of `obj`.
void BoneExtent(const GameObject& obj, const MeshRenderer& r, Vec3& low, Vec3& high) {
    const Mat4 toWorld = obj.transform().localToWorld();  // once per bone, not per corner
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{(i & 1 ? 0.5f : -0.5f) * r.size.x, (i & 2 ? 0.5f : -0.5f) * r.size.y,
                     (i & 4 ? 0.5f : -0.5f) * r.size.z};
        const Vec3 w = toWorld.MultiplyPoint(r.offset + c);
        low = {std::min(low.x, w.x), std::min(low.y, w.y), std::min(low.z, w.z)};
        high = {std::max(high.x, w.x), std::max(high.y, w.y), std::max(high.z, w.z)};
    }
}

/// The shift along one camera axis that brings every point's coordinate `along` (at depth
/// `depth`) between -`below` x depth and `above` x depth, or 0 when they all are; when the points
/// cannot all fit, the shift centres them.
struct AxisFit {
    float needLow = -1e9f;  // the shift must be at least this
    float needHigh = 1e9f;  // and at most this
    void Add(float along, float depth, float below, float above) {
        needLow = std::max(needLow, along - above * depth);
        needHigh = std::min(needHigh, along + below * depth);
    }
    float Shift() const {
        if (needLow > needHigh) return 0.5f * (needLow + needHigh);
        if (needLow > 0.0f) return needLow;
        if (needHigh < 0.0f) return needHigh;
        return 0.0f;
    }
};

}  // namespace

const CameraController::FollowParts& CameraController::Parts() const {
    const GameObject* followed = objectFollow.get();
    const uint64_t version = Engine::Get().sceneVersion();
    if (parts_.followed == followed && parts_.version == version) return parts_;
    parts_.followed = followed;
    parts_.version = version;
    parts_.hero = followed ? followed->GetComponent<HeroController>() : nullptr;
    parts_.camera = gameObject()->GetComponent<Camera>();
    parts_.bones.clear();
    if (followed) CollectBones(*followed, parts_.bones);
    return parts_;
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

void CameraController::LowerPitch(float degrees) {
    // A push on the camera itself, not on the follow's angle offset: the follow pulls the pitch back
    // towards the offset, so the camera looks level while the hero climbs and looks down on the
    // hero again once the climb is over (also after the flight, for the rest of the run).
    Vec3 a = transform().eulerAngles();
    float pitch = std::fmod(a.x, 360.0f);
    if (pitch > 180.0f) pitch -= 360.0f;
    if (pitch < -180.0f) pitch += 360.0f;
    if (pitch <= 0.0f) return;
    a.x = std::max(0.0f, pitch - degrees);
    transform().SetEulerAngles(a);
}

void CameraController::SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow) {
    SetTimeFollow(newTimeFollow);
    allowFollow = false;
    transform().SetPosition(newPoint);
    transform().SetEulerAngles(newAngle);
    velocityPoint = velocityRotate = Vec3::zero();
    Invoke("StartAllowFollow", &CameraController::StartAllowFollow, timeStay);
}

void CameraController::FollowTarget(Vec3& point, Vec3& angles) const {
    FollowOffset(point, angles);
    BalloonPitch(transform().position(), angles.x);
}

void CameraController::FollowOffset(Vec3& point, Vec3& angles) const {
    const GameObject* followed = objectFollow.get();
    if (!followed) return;
    Vec3 offset = deltaPoint;
    const Vec3 pos = followed->transform().position();
    const bool flying = Modules::useJumper || Modules::useRocket || Modules::useCable;
    const HeroController* hero = Parts().hero.get();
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

bool CameraController::BalloonPitch(Vec3 cam, float& pitch) const {
    // On a balloon ride the hero climbs and drops faster than the follow keeps up, so the camera
    // may be well above or below its place; from wherever it is it looks at the middle of the hero
    // and what it carries (basket, ropes, envelope), which keeps all of the ride in the picture.
    const GameObject* followed = objectFollow.get();
    if (!followed || Modules::statusGame != StatusGame::flyScene || !Parts().hero) return false;
    const Vec3 pos = followed->transform().position();
    const float ahead = pos.z - cam.z;
    if (ahead <= 0.1f) return false;
    float low = pos.y, high = pos.y;
    HeightExtent(*followed, low, high);
    const float downLow = std::atan2(cam.y - low, ahead), downHigh = std::atan2(cam.y - high, ahead);
    pitch = 0.5f * (downLow + downHigh) * kRad2Deg;
    return true;
}

void CameraController::KeepHeroInFrame() {
    const FollowParts& parts = Parts();
    const HeroController* hero = parts.hero.get();
    const Camera* cam = parts.camera.get();
    if (!hero || hero->hideMeshBonus || !cam) return;
    Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const Bone& bone : parts.bones) {
        const GameObject* obj = bone.object.get();
        if (!obj || !obj->activeInHierarchy()) continue;
        if (const MeshRenderer* r = bone.renderer.get(); r && r->enabled()) BoneExtent(*obj, *r, low, high);
    }
    if (low.x > high.x) return;
    Transform& t = transform();
    const Vec3 pos = t.position(), right = t.right(), up = t.up(), forward = t.forward();
    const float aspect = static_cast<float>(Screen::width) / static_cast<float>(std::max(Screen::height, 1));
    const float tanY = std::tan(0.5f * cam->fieldOfView * kDeg2Rad), tanX = tanY * aspect;
    AxisFit sideways, upward;
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
        const Vec3 rel = c - pos;
        const float depth = Dot(rel, forward);
        if (depth <= cam->nearClip) return;  // the figure is at the camera: no framing helps
        sideways.Add(Dot(rel, right), depth, frameMarginSide * tanX, frameMarginSide * tanX);
        upward.Add(Dot(rel, up), depth, frameMarginBottom * tanY, frameMarginTop * tanY);
    }
    const float dx = sideways.Shift(), dy = upward.Shift();
    if (dx == 0.0f && dy == 0.0f) return;
    t.SetPosition(pos + right * dx + up * dy);
}

void CameraController::CrashShot(float seconds, float amplitude) {
    shakeSeconds_ = shakeLeft_ = std::max(seconds, 0.0f);
    shakeAmplitude_ = amplitude;
}

void CameraController::UndoShake() {
    if (shakeOffset_ == Vec3::zero()) return;
    transform().SetPosition(transform().position() - shakeOffset_);
    shakeOffset_ = Vec3::zero();
}

void CameraController::ApplyShake(float dt) {
    Image* flash = flashImage.get();
    if (shakeLeft_ <= 0.0f) {
        if (flash && flash->color.a > 0.0f) flash->color.a = 0.0f;
        return;
    }
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    const float k = shakeSeconds_ > 0.0f ? shakeLeft_ / shakeSeconds_ : 0.0f;  // 1 at the hit, 0 at the end
    // Two unrelated wobbles across and up, dying away; the same every run.
    const float t = shakeSeconds_ - shakeLeft_;
    const float a = shakeAmplitude_ * k * k;
    shakeOffset_ = transform().right() * (a * std::sin(t * 71.0f)) + transform().up() * (a * std::sin(t * 53.0f + 1.3f));
    transform().SetPosition(transform().position() + shakeOffset_);
    if (flash) flash->color.a = flashAlpha * k * k * k;
}

void CameraController::LateUpdate() {
    const float dt = Engine::Get().time.deltaTime;
    UndoShake();
    Follow(dt);
    ApplyShake(dt);
}

void CameraController::Follow(float dt) {
    if (!mesStartFollow || !allowFollow || !objectFollow) return;
    Vec3 targetPoint = transform().position(), targetAngles = transform().eulerAngles();
    FollowOffset(targetPoint, targetAngles);
    const float smooth = std::max(kMinTimeFollow, timeFollow);
    Vec3 p = transform().position();
    p.x = SmoothDamp(p.x, targetPoint.x, velocityPoint.x, smooth, dt);
    p.y = SmoothDamp(p.y, targetPoint.y, velocityPoint.y, smooth, dt);
    p.z = SmoothDamp(p.z, targetPoint.z, velocityPoint.z, smooth, dt);
    transform().SetPosition(p);
    Vec3 a = transform().eulerAngles();
    // The balloon look is aimed from where the camera now is, not smoothed: a lagging pitch would
    // let the ride drift out of the picture while the camera drops after it.
    if (float pitch = 0.0f; BalloonPitch(p, pitch)) {
        a.x = pitch;
        velocityRotate.x = 0.0f;
    } else {
        a.x = SmoothDampAngle(a.x, targetAngles.x, velocityRotate.x, smooth, dt);
    }
    a.y = SmoothDampAngle(a.y, targetAngles.y, velocityRotate.y, smooth, dt);
    a.z = SmoothDampAngle(a.z, targetAngles.z, velocityRotate.z, smooth, dt);
    transform().SetEulerAngles(a);
    // The follow lags quick moves by design (a lane change, the top of a jump, the drop after a
    // flight); it may never lag so far that the hero leaves the picture.
    KeepHeroInFrame();
}

}  // namespace glacier
