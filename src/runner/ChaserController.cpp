/*
 * Replays the hero's recorded path on a second figure. FixedUpdate queues the hero's place and
 * action and, once the queue is long enough, hands the oldest entry to Update, which blends the
 * figure sideways and vertically towards it and picks the clip. The forward distance takes another
 * path: Update compares Modules::distanceEnemy with the value it last acted on and slides the
 * figure between its near and far spots. ReStart has to run first, because it looks up the hero
 * and measures the offset the replay subtracts. The figure itself is built from tables, with its
 * clips wired by name.
 */
#include "runner/ChaserController.h"

#include <algorithm>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "runner/HeroController.h"

namespace glacier {

namespace {

float FrameTime() { return Engine::Get().time.deltaTime; }

}  // namespace

void EnemyController::RemapReferences(const CloneMap& map) {
    aniEnemy = map.Remap(aniEnemy);
    myHero = map.Remap(myHero);
}

void EnemyController::Awake() {
    current_ = this;
    // Both recordings hold at most timeDelayFollow entries: room for them now, none per step.
    stepHero.reserve(static_cast<size_t>(std::max(timeDelayFollow, 1)) + 1);
    // The floor of 1 keeps a negative delay from turning into a huge size_t; the default delay of
    // 10 reserves 11.
    aniHero.reserve(static_cast<size_t>(std::max(timeDelayFollow, 1)) + 1);
}

void EnemyController::Start() { CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0.0f, -1.0f); }

// Update and FixedUpdate both stop on this. The over and stop states do not count as paused, so
// the chaser can still close in and react to the crash.
bool EnemyController::Paused() const {
    const StatusGame s = Modules::statusGame;
    return Engine::Get().time.timeScale == 0.0f || s == StatusGame::menu || s == StatusGame::start ||
           s == StatusGame::pause;
}

void EnemyController::ReStart(bool firstStart) {
    current_ = this;
    overGame = false;
    stepHero.clear();
    aniHero.clear();
    SetNearFarPoint(true);
    GameObject* heroObj = Modules::mainCharacter.get();
    myHero = heroObj ? heroObj->GetComponent<HeroController>() : nullptr;
    // Measured after SetNearFarPoint has moved the chaser, or the offset would come from its old
    // place. With the hero at x 0 and pointX at -1 the offset is 1, so a recorded x of 0 later
    // gives -1 again.
    if (heroObj) detalPoint = heroObj->transform().position() - transform().position();
    if (!firstStart) CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    const GameObject* heroObj = Modules::mainCharacter.get();
    const Vec3 cur = transform().position();
    const float y = heroObj ? heroObj->transform().position().y : cur.y;
    const float z = Modules::distanceEnemy > 1 ? pointZFar : pointZNear;
    const Vec3 p{newPointX ? pointX : cur.x, y, z};
    transform().SetPosition(p);
    // Update blends towards this point, so a target left over from before would drag the chaser
    // away from the spot it was just given.
    pointNewEnemy = p;
    if (Modules::distanceEnemy < 2) ShowMesh();
    else HideMesh();
}

void EnemyController::ShowMesh() {
    if (Modules::useBonus) return;  // the bonus road is the hero's alone
    GameObject* self = gameObject();
    for (int i = 0; i < self->childCount(); ++i)
        if (GameObject* c = self->GetChild(i)) c->SetActive(true);
}

// Switches off the direct children and leaves the root active: this component sits on the root and
// must go on recording and moving while the figure is hidden.
void EnemyController::HideMesh() {
    GameObject* self = gameObject();
    for (int i = 0; i < self->childCount(); ++i)
        if (GameObject* c = self->GetChild(i)) c->SetActive(false);
}

// Unlike CallAniNew, this keeps the clip's own wrap mode, skips numEditSpeed and leaves
// mesRunAniNow alone. A 2 second clip at speed 0.5 returns 4; speed 0 is refused because the
// length is divided by it.
float EnemyController::CallAniMenu(std::string_view clip, float speedAni) {
    Animation* a = aniEnemy.get();
    if (!a || !a->GetClip(clip) || speedAni == 0.0f) return 0.0f;
    a->Play(clip, speedAni, 0.0f, a->GetClip(clip)->wrapMode);
    return a->ClipLength(clip) / speedAni;
}

void EnemyController::CallAniNew(std::string_view clip, StatusHero typeAni, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
    Animation* a = aniEnemy.get();
    if (!a || !a->GetClip(clip)) return;
    mesRunAniNow = typeAni;
    float speed = numEditSpeed * speedMore + speedAdd;
    if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
    a->Play(clip, speed, 0.0f, loopAni ? WrapMode::Loop : WrapMode::Once);
}

Vec3 EnemyController::StartRunPoint() {
    CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
    return {pointX, transform().position().y, pointZNear};
}

void EnemyController::FixedUpdate() {
    if (Paused()) return;
    const HeroController* hero = myHero.get();
    if (!hero) return;
    stepHero.push_back(hero->transform().position());
    aniHero.push_back(hero->statusHero);
    // With the default delay of 10, steps 1 to 9 only record; step 10 takes the entry of step 1,
    // and from then on one entry goes in and one comes out per step.
    if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
    Vec3 p = stepHero.front() - detalPoint;
    // Once the run is over the chaser closes in behind the hero, in the lane it was in, but still
    // its step to the side: right behind, it would stand over the fallen hero and hide the crash.
    if (Modules::statusGame == StatusGame::over) p.x = hero->oldPointBefore.x - detalPoint.x;
    // The forward coordinate stays as it is, since Update alone slides it between near and far.
    pointNewEnemy = {p.x, p.y, transform().position().z};
    mesRunAniNow = aniHero.front();
    // Both lists lose their front together, so a position stays paired with the action recorded in
    // the same step.
    stepHero.erase(stepHero.begin());
    aniHero.erase(aniHero.begin());
}

void EnemyController::StartMoveNearFar() {
    speedMove = Modules::speedGame * static_cast<float>(speedMoveNearFar);
    if (Modules::distanceEnemy == 1) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
        pointFinalMove = pointZNear;
        sightCheckMove = 1;
        ShowMesh();
    } else {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
        pointFinalMove = pointZFar;
        sightCheckMove = -1;
    }
    mesMoveNearFar = true;
}

// Only the run clip speeds up with the game; a state without a case leaves the current clip
// playing.
void EnemyController::PlayClipFor(StatusHero state) {
    switch (state) {
        case StatusHero::run:
            CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
            break;
        case StatusHero::jump: CallAniNew(aniJump, StatusHero::jump, false, 1.0f, 0.0f, -1.0f); break;
        case StatusHero::fall: CallAniNew(aniFall, StatusHero::fall, false, 1.0f, 0.0f, -1.0f); break;
        default: break;
    }
}

void EnemyController::Update() {
    if (Paused()) return;
    const StatusGame status = Modules::statusGame;
    const HeroController* hero = myHero.get();

    // Reacts once per run: overGame blocks a repeat until ReStart clears it. While the hero shows
    // none of the three fall states it stays unset, and the next frame tries again.
    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame && hero) {
        switch (hero->statusHero) {
            case StatusHero::fallA:
                CallAniNew(aniStan, StatusHero::fallA, false, 1.0f, 0.0f, -1.0f);
                overGame = true;
                break;
            case StatusHero::fallB:
                CallAniNew(aniStan, StatusHero::fallB, false, 1.0f, 0.0f, -1.0f);
                overGame = true;
                break;
            case StatusHero::fallC:
                CallAniNew(aniAttack, StatusHero::fallC, false, 1.0f, 0.0f, -1.0f);
                overGame = true;
                break;
            default: break;
        }
    }

    // Distance 0 is the catch, where ColliderWithBarrier places the chaser itself through
    // SetNearFarPoint, so no slide starts for it.
    if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
        oldDistanceEnemy = Modules::distanceEnemy;
        StartMoveNearFar();
    }

    const float dt = FrameTime();
    Vec3 p = transform().position();
    if (mesMoveNearFar) {
        p.z = MoveTowards(p.z, pointFinalMove, speedMove * dt);
        // The sign makes one test serve both directions: going near from -30 to -3 gives 27 x 1,
        // going far gives -27 x -1, both positive until the goal is reached.
        if ((pointFinalMove - p.z) * static_cast<float>(sightCheckMove) <= 0.0f) {
            mesMoveNearFar = false;
            if (sightCheckMove < 0) HideMesh();
        }
    }
    // A long frame must not carry the chaser past its target: the blend factor stops at 1.
    const float blend = std::min(1.0f, 20.0f * dt);
    // In a frame of 1/60 second this covers a third of the remaining gap; from 0.05 seconds up it
    // covers the whole gap.
    p.x = Lerp(p.x, pointNewEnemy.x, blend);
    p.y = Lerp(p.y, pointNewEnemy.y, blend);
    transform().SetPosition(p);

    if (status == StatusGame::play && mesRunAniNow != mesRunAniOld) {
        PlayClipFor(mesRunAniNow);
        mesRunAniOld = mesRunAniNow;
    }
    if (status != StatusGame::over) {
        const Animation* a = aniEnemy.get();
        // Restarts a clip that has run out while its action still lasts. A finished fall is not
        // started again, and after the run is over the stand or attack clip chosen above must not
        // be replaced.
        if (a && !a->IsPlaying() && mesRunAniNow != StatusHero::fall) PlayClipFor(mesRunAniNow);
    }
}

// ---- The chaser's figure ----

namespace {

// The joint is relative to the parent bone: "Band" at 0.5 on "Body" at 1.0 pivots 1.5 above the
// root, before the root's scale.
struct BoneDef {
    const char* name;
    const char* parent;  // nullptr: the root
    Vec3 joint;
    MeshShape shape;
    Vec3 offset, size;
    Color color;
};

constexpr Color kCoat{0.12f, 0.16f, 0.3f, 1};
constexpr Color kStripe{0.98f, 0.82f, 0.1f, 1};
constexpr Color kSkinTone{0.86f, 0.66f, 0.52f, 1};
constexpr Color kHelmet{0.92f, 0.94f, 0.97f, 1};
constexpr Color kBoots{0.08f, 0.08f, 0.1f, 1};

// The ice patrol: dark coat with a bright band, white helmet, a little taller than the hero.
constexpr BoneDef kChaserBones[] = {
    {"Body", nullptr, {0, 1.0f, 0}, MeshShape::Box, {0, 0.45f, 0}, {0.82f, 0.92f, 0.48f}, kCoat},
    {"Band", "Body", {0, 0.5f, 0}, MeshShape::Box, {}, {0.84f, 0.12f, 0.5f}, kStripe},
    {"Head", nullptr, {0, 1.92f, 0}, MeshShape::Sphere, {0, 0.25f, 0}, {0.5f, 0.52f, 0.5f}, kSkinTone},
    {"Helmet", "Head", {0, 0.36f, 0}, MeshShape::Sphere, {}, {0.56f, 0.34f, 0.56f}, kHelmet},
    {"ArmL", nullptr, {-0.52f, 1.82f, 0}, MeshShape::Capsule, {0, -0.4f, 0}, {0.22f, 0.82f, 0.24f}, kCoat},
    {"ArmR", nullptr, {0.52f, 1.82f, 0}, MeshShape::Capsule, {0, -0.4f, 0}, {0.22f, 0.82f, 0.24f}, kCoat},
    {"LegL", nullptr, {-0.2f, 1.0f, 0}, MeshShape::Capsule, {0, -0.48f, 0}, {0.28f, 0.96f, 0.3f}, kBoots},
    {"LegR", nullptr, {0.2f, 1.0f, 0}, MeshShape::Capsule, {0, -0.48f, 0}, {0.28f, 0.96f, 0.3f}, kBoots},
};

// The wrap mode here counts for CallAniMenu only, as CallAniNew passes its own.
struct ChaserClip {
    const char* name;
    float length;
    WrapMode wrap;
};

// Named after the figure's pose families (run, jump, fall, idle, action), so the limbs move.
constexpr ChaserClip kChaserClips[] = {
    {"chaserRun", 1.0f, WrapMode::Loop},      {"chaserJump", 2.0f, WrapMode::Once},
    {"chaserFall", 1.0f, WrapMode::Once},     {"chaserStand", 2.0f, WrapMode::Once},
    {"chaserActionGrab", 1.5f, WrapMode::Once}, {"chaserIdleMenu", 2.0f, WrapMode::Loop},
};

}  // namespace

GameObject* BuildChaserModel(const std::string& name, GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    auto* anim = root->AddComponent<Animation>();
    for (const ChaserClip& c : kChaserClips) anim->AddClip({c.name, c.length, c.wrap});
    for (const BoneDef& b : kChaserBones) {
        // The parent is looked up among bones already created, so it must stand above its children
        // in the table; otherwise the bone hangs on the root.
        GameObject* up = b.parent ? root->Find(b.parent) : root;
        GameObject* g = GameObject::Create(b.name, up ? up : root);
        g->transform().localPosition = b.joint;
        auto* mr = g->AddComponent<MeshRenderer>();
        mr->shape = b.shape;
        mr->offset = b.offset;
        mr->size = b.size;
        mr->material.name = std::string("chaser-") + b.name;
        mr->material.color = b.color;
    }
    auto* chaser = root->AddComponent<EnemyController>();
    chaser->aniEnemy = anim;
    // These names must match kChaserClips exactly, because CallAniNew skips an unknown clip
    // without a sign.
    chaser->aniRun = "chaserRun";
    chaser->aniJump = "chaserJump";
    chaser->aniFall = "chaserFall";
    chaser->aniStan = "chaserStand";
    chaser->aniAttack = "chaserActionGrab";
    chaser->aniIdleStart = "chaserIdleMenu";
    // Near, the chaser runs three steps behind the hero and a little to its left, at the hero's
    // height: seen from the camera (7.5 behind the hero and above it) its head stays below the
    // hero's waist, so a lane change that takes the hero past it never hides the hero, and its
    // feet are still on the screen.
    root->transform().localScale = {0.85f, 0.85f, 0.85f};
    chaser->pointZNear = -3.0f;
    chaser->pointX = -1.0f;
    return root;
}

}  // namespace glacier
