// The hero's movement core: lane changes, jumps, rolls, falls, the bounce-back into the lane it
// came from, the choice of clip, and the reset at the start of a run. Movement is done by moving
// the transform towards a target by at most speed x frame time; only the downward pushes go
// through the physics body.
#include <cmath>

#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"

namespace glacier {

namespace {

// Read anew in each step, so lane changes and bounces cover the same distance per second at any
// frame rate.
float FrameTime() { return Engine::Get().time.deltaTime; }

/// Moves `cur` straight towards `target` by at most `maxDelta`, never past it.
Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    // Within reach, the target itself is returned and not a rounded neighbour; the steps below
    // rely on this to notice arrival. From x 0 towards 3 with maxDelta 1 the result is 1; from 2.5
    // it is exactly 3. The tiny-distance test keeps the division away from zero.
    Vec3 d = target - cur;
    float dist = Length(d);
    if (dist <= maxDelta || dist < 1e-7f) return target;
    return cur + d * (maxDelta / dist);
}

// The three items that carry the hero at a height. While one is on, jumps and rolls are refused,
// lane changes stay on the track and no fall is started. The balloon is not among them: it runs
// under StatusGame::flyScene.
bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

bool InGuide() { return Modules::gameGuide == "YES"; }

}  // namespace

// ---- Small helpers ----

Rigidbody* HeroController::GetRigidbody() const { return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr; }

// Returns a reference into `list`, or to a static empty string when the list is empty, so the
// result is valid only as long as the list is unchanged. The index is in range because Range
// leaves out its upper bound.
const std::string& HeroController::PickClip(const std::vector<std::string>& list) const {
    static const std::string kNone;
    if (list.empty()) return kNone;
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

// Flights pass a time multiplied by the hero's height, which is 0 at ground level; the floor keeps
// the camera's time above zero.
void HeroController::SetTimeFollow(float value) const {
    HeroHooks::setTimeFollow(std::max(kMinTimeFollow, value));
}

void HeroController::ResetTimeFollow() const {
    HeroHooks::resetTimeFollow();
}

void HeroController::SetAllowHoverbike(bool allow) const {
    if (HeroHooks::setAllowHoverbike.bound())
        HeroHooks::setAllowHoverbike(allow);
    else
        Modules::allowUseHoverbike = allow;
}

// Called for a copied hero: references to the original's parts are swapped for the copy's. A new
// reference field belongs here too, otherwise the copy would move or hide objects of the hero it
// came from.
void HeroController::RemapReferences(const CloneMap& map) {
    for (auto& o : listObjectHide) o = map.Remap(o);
    modelIdelStun = map.Remap(modelIdelStun);
    modelIdelWin = map.Remap(modelIdelWin);
    modelIdelLose = map.Remap(modelIdelLose);
    aniHero = map.Remap(aniHero);
    pointCheckRay = map.Remap(pointCheckRay);
    pointShowHero = map.Remap(pointShowHero);
    mySkis = map.Remap(mySkis);
    myCollider = map.Remap(myCollider);
    skisNow = map.Remap(skisNow);
    skisHide = map.Remap(skisHide);
    myHotAirBalloon = map.Remap(myHotAirBalloon);
    for (WornCopy& w : wornCopies) w.item = map.Remap(w.item);
    wornShelf = map.Remap(wornShelf);
    itemCamera = map.Remap(itemCamera);
    cameraGateMark = map.Remap(cameraGateMark);
}

// ---- Lifecycle ----

void HeroController::Start() {
    // The upright size must be recorded before the first roll, since MoveDown and ResetDown
    // compute from these values and not from the current scale.
    if (GameObject* c = myCollider.get()) {
        originScaleY = c->transform().localScale.y;
        originScaleX = c->transform().localScale.x;
        originPointY = c->transform().localPosition.y;
    }
    // The running hero gets its worn copies now, parked until a power-up shows one.
    if (onlyShowMenu == 0 && GetRigidbody()) {
        // Each model is worn once and taken off at once, so that the copy already exists when it
        // is needed. Menu heroes, and heroes without a body, skip this.
        for (const Ref<GameObject>* model : {&Modules::itemShoeLeft, &Modules::itemShoeRight, &Modules::itemMagnet,
                                             &Modules::itemRocket, &Modules::itemCable, &mySkis})
            if (WearModel(*model, "WornCopy")) TakeOffModel("WornCopy");
        // Created only when there is no mark yet and the pool exists; it stays inactive under the
        // pool.
        if (!cameraGateMark.get() && Modules::poolOthers.get()) {
            GameObject* mark = GameObject::Create("CameraGatePoint", Modules::poolOthers.get());
            mark->SetActive(false);
            cameraGateMark = mark;
        }
    }
}

// The steps run one after another on the same transform, so a lane change and a jump add up within
// one frame: the side step aims at the current height and the jump at the current x. Menu heroes
// and a stopped game skip everything.
void HeroController::Update() {
    if (onlyShowMenu > 0 || Modules::statusGame == StatusGame::stop) return;
    StepReturnRun();
    StepMoveLeftRight();
    StepJump();
    StepBack();
    UpdateBalloon();
    // Jumps and bounces put the body to sleep to clear its motion. A sleeping body ignores
    // gravity, so it is woken each frame.
    if (Rigidbody* rb = GetRigidbody(); rb && rb->IsSleeping()) rb->WakeUp();

    if (Modules::statusGame != StatusGame::play) return;
    const Vec3 p = transform().position();
    if (Modules::useBonus && p.y < -5.0f) {
        SetDownBonusRoad(0);
        return;
    }
    if (p.y < -50.0f || p.x > 10.0f || p.x < -10.0f) {
        // Off the track: the run ends at once, with no save-me offer.
        Modules::startViewOnline = false;
        HeroHooks::cancelOnlineRoom();
        // The status changes before the hook is called, so the next Update no longer passes the
        // play test and the end is reported once.
        Modules::statusGame = StatusGame::over;
        HeroHooks::handleGameOver();
    }
}

void HeroController::ReStart() {
    if (onlyShowMenu > 0) return;
    EndBalloonRide();  // a ride cut short by the end of a run must not lift the next one
    ResetTimeFollow();
    ResetStatus();
    // With both flags false this only ends a roll: the collider is upright again, without a push
    // or a fall clip.
    ResetDown(false, false);
    numberLaneOld = numberLaneNew = 0;
    handleJumpSkisWall = 0;
    addMoreMove = 0;
    // Only x and z return to the start. The height is kept, and the push below brings the hero
    // down to the road.
    Vec3 p{0, transform().position().y, 0};
    transform().SetPosition(p);
    oldPointBefore = p;
    overBonusRoad = false;
    checkFalling = false;
    AddForceHero(7.0f);
    statusHero = StatusHero::run;
    // Must be set before PlayRunClip, which records typeAniRun as the new animation state.
    typeAniRun = TypeAniRun::runNormal;
    PlayRunClip(aniRunNormal);
    // Timers of the previous run are dropped first; otherwise each restart would add another
    // repeating ceiling check.
    CancelInvoke();
    Invoke("UpdateFarEnemy", &HeroController::UpdateFarEnemy, static_cast<float>(Modules::timeFarEnemy));
    InvokeRepeating("CheckCeintBlock", &HeroController::CheckCeintBlock, 0.5f, 0.5f);
}

// Each action has two flags. mesStart... means its step still moves the hero, done... means it is
// over and new input may start. They can differ: a fly scene clears only the first, and a jump
// that has begun to fall waits for its landing with both false.
void HeroController::ResetStatus() {
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

// 0 is the running hero, 1 and up a display hero without body and collider, 2 and up also without
// its shadow. It works one way: a later call with 0 does not bring the destroyed parts back.
void HeroController::SetupShowMenu(int indexValue) {
    onlyShowMenu = indexValue;
    if (indexValue >= 1) {
        if (Rigidbody* rb = GetRigidbody()) GameObject::Destroy(rb);
        if (GameObject* c = myCollider.get()) GameObject::Destroy(c);
    }
    if (indexValue >= 2) HeroHooks::removeBlobShadow(gameObject());
}

// Returns how many seconds the clip takes: "actionMenu", 1.5 long, at speed 2 gives 0.75. A
// missing clip gives 0. Unlike CallAniNew it leaves mesAniRunNow alone.
float HeroController::CallAniMenu(std::string_view clip, float speedAni, bool loopAni) {
    Animation* a = aniHero.get();
    if (!a || !a->GetClip(clip)) return 0.0f;
    a->Play(clip, speedAni, 0.0f, loopAni ? WrapMode::Loop : WrapMode::Once);
    // A clip held still (speed 0) has no end to wait for.
    return speedAni != 0.0f ? a->ClipLength(clip) / speedAni : 0.0f;
}

// ---- Clips ----

void HeroController::CallAniNew(std::string_view clip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    // The state below changes only when the clip exists, so a missing clip cannot leave
    // mesAniRunNow naming something that is not playing.
    Animation* a = aniHero.get();
    if (!a || !a->GetClip(clip)) return;
    mesAniRunNow = typeAni;
    // With numSpeedAni at 3 a normal jump has 3 x 1.75 = 5.25, so its 2 second clip lasts about
    // 0.38 s. A maxSpeed of -1 means no limit.
    float speed = numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
    a->Play(clip, speed, 0.0f, loopAni ? WrapMode::Loop : WrapMode::Once);
}

// Run clips alone speed up by moreSpeedAni, up to maxSpeedAni, and they take their state from
// typeAniRun, which must therefore be set first.
void HeroController::PlayRunClip(std::string_view clip) {
    CallAniNew(clip, typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

// Decides what follows when a clip has ended. Looping clips keep `playing` true, so it is the
// one-shot clips that lead on to the next state.
void HeroController::StepReturnRun() {
    const bool playing = aniHero && aniHero->IsPlaying();
    switch (Modules::statusGame) {
        case StatusGame::flyScene:
            if (playing) return;
            if (mesAniRunNow == TypeAniRun::balloonDown) {
                // Called while the status is still flyScene, so the AutoControlLast inside it
                // returns at once and no buffered swipe fires during the landing.
                SetReturnRunBasic(true);
                Modules::statusGame = StatusGame::play;
            } else if (mesAniRunNow == TypeAniRun::balloonUp) {
                // The driver clip loops and changes the state, so this branch is not entered again
                // and StartBalloonFlight is called once per ride.
                CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1.0f, 0.0f, Modules::maxSpeedAni);
                StartBalloonFlight();
            }
            return;
        case StatusGame::over:
            if (statusHero == StatusHero::fallB && !playing) ShowCrackedScreen();
            return;
        case StatusGame::play:
            // A finished jump clip gets here as well, but SetReturnRunBasic(true) leaves it in
            // place until the hero has landed.
            if (!IsRunState(mesAniRunNow) && !playing) SetReturnRunBasic(true);
            return;
        default:
            return;
    }
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
    // Ends a roll first. When that starts a fall clip, the run clip must not replace it.
    if (ResetDown(true, true)) return;
    if (overBonusRoad) return;
    // An automatic return does not break off a jump or fall in the air; a call with false does.
    if (autoReturn && IsJumpOrFallState(mesAniRunNow)) return;
    // The clip that calls the board ends here, without the buffered swipe that the normal path
    // replays at its end.
    if (mesAniRunNow == TypeAniRun::callSkis) {
        if (typeAniRun == TypeAniRun::runSkisMagnet) PlayRunClip(aniRunSkisMagnet);
        else if (typeAniRun == TypeAniRun::runSkis) PlayRunClip(aniRunSkis);
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    switch (typeAniRun) {
        case TypeAniRun::runNormal: PlayRunClip(aniRunNormal); break;
        case TypeAniRun::runMagnet: PlayRunClip(aniRunMagnet); break;
        case TypeAniRun::runSkis: PlayRunClip(aniRunSkis); break;
        case TypeAniRun::runSkisMagnet: PlayRunClip(aniRunSkisMagnet); break;
        case TypeAniRun::runRocket: PlayRunClip(aniRunRocket); break;
        case TypeAniRun::runRocketMagnet: PlayRunClip(aniRunRocketMagnet); break;
        case TypeAniRun::runCable: PlayRunClip(aniRunCable); break;
        case TypeAniRun::runCableMagnet: PlayRunClip(aniRunCableMagnet); break;
        case TypeAniRun::runJumper: PlayRunClip(aniRunJumper); break;
        default: break;
    }
    if ((typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) && skisHide)
        skisHide->SetActive(true);
    statusHero = StatusHero::run;
    // Has to come last: a buffered jump sets statusHero to jump, which the assignment above would
    // otherwise overwrite.
    AutoControlLast();
}

// There is no fall clip here for rocket, cable or jumper. SetFallingAfterAction returns early
// while one of them is in use.
void HeroController::SetAniFalling() {
    switch (typeAniRun) {
        case TypeAniRun::runNormal: CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, 1.0f, 0, -1); break;
        case TypeAniRun::runMagnet: CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, 1.0f, 0, -1); break;
        case TypeAniRun::runSkis: CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, 1.0f, 0, -1); break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 1.0f, 0, -1);
            break;
        default: break;
    }
    statusHero = StatusHero::fall;
}

void HeroController::PlaySideClip(bool left) {
    // Side clips play on the ground (or in a flight), never during a fall.
    if (!(doneJumpHero || Flying()) || checkFalling) return;
    const float s = 0.75f;
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            CallAniNew(left ? aniLeftNormal : aniRightNormal,
                       left ? TypeAniRun::moveNormalLeft : TypeAniRun::moveNormalRight, false, s, 0, -1);
            break;
        case TypeAniRun::runMagnet:
            CallAniNew(left ? aniLeftMagnet : aniRightMagnet,
                       left ? TypeAniRun::moveMagnetLeft : TypeAniRun::moveMagnetRight, false, s, 0, -1);
            break;
        case TypeAniRun::runSkis:
            CallAniNew(left ? aniLeftSkis : aniRightSkis, left ? TypeAniRun::moveSkisLeft : TypeAniRun::moveSkisRight,
                       false, s, 0, -1);
            break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(left ? aniLeftSkisMagnet : aniRightSkisMagnet,
                       left ? TypeAniRun::moveSkisMagnetLeft : TypeAniRun::moveSkisMagnetRight, false, s, 0, -1);
            break;
        case TypeAniRun::runRocket:
            CallAniNew(left ? aniLeftRocket : aniRightRocket,
                       left ? TypeAniRun::moveRocketLeft : TypeAniRun::moveRocketRight, false, s, 0, -1);
            break;
        case TypeAniRun::runRocketMagnet:
            CallAniNew(left ? aniLeftRocketMagnet : aniRightRocketMagnet,
                       left ? TypeAniRun::moveRocketMagnetLeft : TypeAniRun::moveRocketMagnetRight, false, s, 0, -1);
            break;
        case TypeAniRun::runCable:
            // The cable's clips are lists, so one is drawn for each move.
            CallAniNew(PickClip(left ? aniLeftCable : aniRightCable),
                       left ? TypeAniRun::moveCableLeft : TypeAniRun::moveCableRight, false, s, 0, -1);
            break;
        case TypeAniRun::runCableMagnet:
            CallAniNew(PickClip(left ? aniLeftCableMagnet : aniRightCableMagnet),
                       left ? TypeAniRun::moveCableMagnetLeft : TypeAniRun::moveCableMagnetRight, false, s, 0, -1);
            break;
        // runJumper ends up here: the lane change happens, but the current clip goes on.
        default: break;
    }
}

// ---- Physics body ----

void HeroController::SetRigibodyNormal() {
    // Undoes what JumpHero and BackHero switch on the body. It must run before a push, as a
    // kinematic body does not respond to forces.
    if (Rigidbody* rb = GetRigidbody()) {
        rb->isKinematic = false;
        rb->useGravity = true;
        rb->interpolation = true;
    }
}

// Stops the body dead. With `sleep` it also rests until something wakes it, at the latest the next
// Update that gets past its first test.
void HeroController::RemoveForceHero(bool sleep) {
    Rigidbody* rb = GetRigidbody();
    if (!rb) return;
    rb->velocity = {};
    rb->angularVelocity = {};
    if (sleep) rb->Sleep();
}

void HeroController::AddForceHero(float value) {
    // Earlier motion is cleared first, so repeated pushes do not add up and each has the same
    // strength.
    RemoveForceHero(false);
    Rigidbody* rb = GetRigidbody();
    if (!rb) return;
    // Downward pushes grow with the run speed.
    rb->AddForce({0, -value * Modules::speedGame * numSpeedAct, 0}, ForceMode::VelocityChange);
    rb->WakeUp();
}

// Called after a lane change or roll to bring the hero back under gravity. `addFore` adds a push
// down, `checkDown` allows the fall clip; the result is true only when that clip was started,
// which tells the caller not to play a run clip.
bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect) return false;
    // A flight or a jump still in progress controls the height itself, so the body is left as it
    // is.
    if (Flying() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7.0f);
    if (!checkDown) return false;
    // The ray starts at the probe, 0.9 above the feet, so 5.5 means that the feet are more than
    // 4.6 above the surface before the fall clip is used.
    if (CheckNearGround(5.5f) || isDown) return false;
    checkFalling = true;
    SetAniFalling();
    return true;
}

bool HeroController::CheckNearGround(float heightCheck) const {
    const GameObject* probe = pointCheckRay.get();
    const Vec3 origin = probe ? probe->transform().position() : transform().position();
    RaycastHit hit;
    if (!Physics::Raycast(origin, Vec3::down(), hit)) return true;  // no fall clip over a gap
    // For a bonus-road piece the distance does not count: it is ground until its drop has started.
    if (std::optional<bool> dropped = HeroHooks::bonusPieceDropped(hit.gameObject())) return !*dropped;
    return std::fabs(hit.point.y - origin.y) <= heightCheck;
}

// ---- Lane change ----

void HeroController::MoveLeft(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        // Only the latest swipe is remembered: 1 left, 2 right, 3 jump, 4 roll, 0 none.
        // AutoControlLast replays it when the current action ends.
        if (checkMoreMove) addMoreMove = 1;
        return;
    }
    // Past the left lane the hero heads for the side of the track, except in the tutorial and
    // while flying or on the bonus road.
    if (numberLaneOld < 0 && (InGuide() || Modules::useBonus || Flying())) return;
    // The tutorial's steps 0 to 3 wait for left, right, jump and roll in that order; only the
    // matching move advances it.
    if (InGuide() && Modules::stepGuide == 0) SetNextStepGuide();
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(true);
    PlaySideClip(true);
}

void HeroController::MoveRight(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 2;
        return;
    }
    // Mirror of the test in MoveLeft: the lanes are -1, 0 and 1, and a further swipe right from 1
    // aims at 2, beside the track.
    if (numberLaneOld >= 1 && (InGuide() || Modules::useBonus || Flying())) return;
    if (InGuide() && Modules::stepGuide == 1) SetNextStepGuide();
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(false);
    PlaySideClip(false);
}

void HeroController::MoveHero(bool moveLeft) {
    // During a board's wall ride 1 stands for a wall on the left and 2 for one on the right. A
    // swipe towards the wall is dropped; one away from it counts from the lane the hero came from.
    if (handleJumpSkisWall != 0) {
        numberLaneNew = numberLaneOld;
        if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;  // into the wall
    }
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    const int d = moveLeft ? -1 : 1;
    ResetTimeFollow();
    // The place a bounce returns to if this change hits something, so it has to be stored before
    // the hero moves.
    oldPointBefore = {LaneX(numberLaneOld), transform().position().y, 0};
    doneMoveLeftRight = false;
    numberLaneNew = numberLaneOld + d;
    // The sign of the direction of travel, with which StepMoveLeftRight recognises arrival.
    sightCheckMove = numberLaneNew >= numberLaneOld ? 1 : -1;
    stopMoveLeftRight = false;
    mesStartMove = true;
    addMoreMove = 0;
}

void HeroController::StepMoveLeftRight() {
    if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect) {
        mesStartMove = false;  // a change in progress freezes where it is
        return;
    }
    if (stopMoveLeftRight || !mesStartMove) return;
    Vec3 p = transform().position();
    // z is always aimed at 0: the hero stays put along the track, and any drift a collision caused
    // is drawn back.
    const Vec3 target{LaneX(numberLaneNew), p.y, 0};
    p = MoveTowards(p, target, speedMove * FrameTime());
    transform().SetPosition(p);
    // The remaining way times the direction is positive until arrival. Going left to -3, at -2.8
    // it is -0.2 x -1 = 0.2 and the move continues; at -3 it is 0 and the move is done.
    if ((target.x - p.x) * static_cast<float>(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    Vec3 p{LaneX(numberLaneNew), transform().position().y, 0};
    transform().SetPosition(p);
    // From here on the new lane is the one that counts, also for a bounce. A buffered swipe
    // replayed below starts from it.
    numberLaneOld = numberLaneNew;
    oldPointBefore = p;
    SetFallingAfterAction(true, true);
    // Last, because the move flags and the lane must be settled first: with doneMoveLeftRight
    // still false a buffered side swipe would only be buffered again.
    AutoControlLast();
}

// ---- Jump ----

void HeroController::MoveUp(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    // A lane change does not block a jump, as the two steps run side by side. A jump state that
    // has not yet given way to another clip does.
    if (!doneBackHero || !doneJumpHero || IsJumpState(mesAniRunNow) || Flying()) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    if (InGuide() && Modules::stepGuide == 2) SetNextStepGuide();
    Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
    JumpHero();
    const bool power = Modules::usePower;
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            // On foot the power clip loops, since the hero hovers at the top for an extra time; on
            // the board it plays once.
            if (power) CallAniNew(PickClip(aniJumpPower), TypeAniRun::jumpPower, true, 2.0f, 0, -1);
            else CallAniNew(PickClip(aniJumpNormal), TypeAniRun::jumpNormal, false, 1.75f, 0, -1);
            break;
        case TypeAniRun::runMagnet:
            if (power) CallAniNew(PickClip(aniJumpMagnetPower), TypeAniRun::jumpMagnetPower, true, 2.0f, 0, -1);
            else CallAniNew(PickClip(aniJumpMagnet), TypeAniRun::jumpMagnet, false, 1.75f, 0, -1);
            break;
        case TypeAniRun::runSkis:
            if (power) CallAniNew(PickClip(aniJumpSkisPower), TypeAniRun::jumpSkisPower, false, 1.75f, 0, -1);
            else CallAniNew(PickClip(aniJumpSkis), TypeAniRun::jumpSkis, false, 1.75f, 0, -1);
            break;
        case TypeAniRun::runSkisMagnet:
            if (power)
                CallAniNew(PickClip(aniJumpSkisMagnetPower), TypeAniRun::jumpSkisMagnetPower, false, 1.75f, 0, -1);
            else CallAniNew(PickClip(aniJumpSkisMagnet), TypeAniRun::jumpSkisMagnet, false, 1.75f, 0, -1);
            break;
        default: break;
    }
    statusHero = StatusHero::jump;
}

void HeroController::JumpHero() {
    RemoveForceHero(true);
    ResetDown(false, false);
    checkFalling = false;
    const float y = transform().position().y;
    if (doneMoveLeftRight && doneJumpHero && doneBackHero) oldPointBefore = {LaneX(numberLaneOld), y, 0};
    Rigidbody* rb = GetRigidbody();
    bool kinematic = false;

    // The values of a normal jump come first and the branches below replace them. A power jump
    // without enough room above keeps them.
    speedJump = numSpeedAct * speedJumpNormal;
    countTimeFallNormal = 0;
    timeLerpJump = 1.0f;
    maxHeightJump = y + jumpNormalHeight;
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        // The launch onto the bonus road.
        speedJump = numSpeedAct * speedJumpBonus;
        kinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpBonusHeight;
        Modules::startBonusRoad = false;
        if (GameObject* panel = Modules::panelBGEffectBonus.get()) {
            panel->SetActive(true);
            if (auto* anim = panel->GetComponent<Animator>()) anim->SetTrigger("TriOpen");
        }
    } else if (Modules::useJumper) {
        speedJump = numSpeedAct * speedJumpJumper;
        kinematic = true;
        timeLerpJump = 0.03f;
        // For flights and the bonus launch this is an absolute height, while normal and power
        // jumps add theirs to the current y.
        maxHeightJump = jumpJumperHeight;
        countTimeFallJumper = 0;
        Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
    } else if (Modules::useRocket) {
        speedJump = numSpeedAct * speedJumpRocket;
        kinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpRocketHeight;
        Modules::PlayAudioClipFree(Modules::audioRocket, false);
    } else if (Modules::useCable) {
        speedJump = numSpeedAct * speedJumpCable;
        kinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpCableHeight;
        Modules::PlayAudioClipFree(Modules::audioCable, false);
    } else if (Modules::usePower) {
        // Power shoes jump higher only with room above: nothing overhead, or a roof well clear.
        const GameObject* probe = pointCheckRay.get();
        const Vec3 origin = probe ? probe->transform().position() : transform().position();
        RaycastHit hit;
        // If jumpPowerHeight were 5 and the hero stood at 0, a roof would have to be above 8.6 for
        // the high jump; under one at 8 the hero makes a normal jump.
        if (!Physics::Raycast(origin, Vec3::up(), hit) || hit.point.y > y + jumpPowerHeight + 3.6f) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = y + jumpPowerHeight;
        }
        // Reset for the low jump too, because the extra hover depends on usePower and not on the
        // height reached.
        countTimeFallPower = 0;
    }
    if (rb) {
        // StepJump moves the transform itself, so gravity must be off or it would pull against the
        // climb. Flights also make the body kinematic, so that no force moves it.
        rb->isKinematic = kinematic;
        rb->useGravity = false;
        rb->interpolation = false;
    }
    doneJumpHero = false;
    addMoreMove = 0;
    mesStartJump = true;
    timeBeginJump = 1.0f;
    // Flights scale the time by height, and StepJump keeps raising it during the climb.
    SetTimeFollow(Flying() ? timeLerpJump * y : timeLerpJump);
}

void HeroController::StepJump() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartJump = false;
        return;
    }
    if (!mesStartJump) return;
    // The climb slows to two thirds of its start speed over its first 50 frames.
    timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
    // The target takes the current x, so the climb leaves a lane change in the same frame alone.
    Vec3 p = transform().position();
    const Vec3 target{p.x, maxHeightJump, 0};
    p = MoveTowards(p, target, (speedJump / timeBeginJump) * FrameTime());
    transform().SetPosition(p);
    // mesStartJump stays set while the hero hovers, so SetFallJumpHero runs again each frame at
    // the top. That is how its timers count.
    if (target.y - p.y <= 0) {
        SetFallJumpHero();
        return;
    }
    const bool climbing = (Modules::useJumper && p.y < jumpJumperHeight) ||
                          (Modules::useRocket && p.y < jumpRocketHeight) ||
                          (Modules::useCable && p.y < jumpCableHeight);
    if (climbing) {
        SetTimeFollow(timeLerpJump * p.y);
        HeroHooks::lowerCameraPitch(70.0f * FrameTime());
    }
}

// Runs every frame at the top of a jump until one call gets past all the waits and starts the
// fall.
void HeroController::SetFallJumpHero() {
    if (handleJumpSkisWall != 0) {
        // The top of a board wall ride's jump: back into the lane.
        handleJumpSkisWall = 0;
        GetCollWhenBack();
        // mesStartJump is still set after this, so the following frames go through the normal wait
        // below and then let the hero fall.
        if (doneBackHero) {
            BackHero(0.5f);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
        return;
    }
    RemoveSpeedSlow();
    if (FlightTimerShown()) return;  // hover at the top until the flight's timer ends
    const float dt = FrameTime();
    bool bonusReady = false;
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        if (BonusTransitionHolds()) return;
        bonusReady = true;
    }
    // The item's own hover comes first and the normal one after it. With 0.3 s for power shoes and
    // 0.1 s for the normal wait the hero would stay up about 0.4 s. A bonus launch that is ready
    // skips the first part.
    if (!bonusReady) {
        if (Modules::useJumper) {
            if (countTimeFallJumper < timeFallJumper) { countTimeFallJumper += dt; return; }
        } else if (Modules::usePower) {
            if (countTimeFallPower < timeFallPower) { countTimeFallPower += dt; return; }
        }
    }
    if (countTimeFallNormal < timeFallNormal) {
        countTimeFallNormal += dt;
        return;
    }
    // The climb is over but doneJumpHero stays false, so no new jump can start in the fall.
    // HandleOnTerrain or a roll sets it.
    mesStartJump = false;
    checkFalling = true;
    SetRigibodyNormal();
    oldPointBefore = {LaneX(numberLaneOld), transform().position().y, 0};
    AddForceHero(7.0f);
    bool ended = true;
    if (Modules::useJumper) RemoveJumperItem(true);
    else if (Modules::useRocket) RemoveRocketItem(true);
    else if (Modules::useCable) RemoveCableItem(true);
    else ended = false;
    if (ended) ResetTimeFollow();
}

// The landing: ends the jump and the fall, frees the next jump and gives the camera its usual
// follow time. It chooses no clip itself.
void HeroController::HandleOnTerrain() {
    oldPointBefore = {LaneX(numberLaneOld), transform().position().y, 0};
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = false;
    ResetTimeFollow();
    statusHero = StatusHero::run;
}

// ---- Roll ----

void HeroController::MoveDown(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    // A jump or a lane change does not block a roll. One started in the air ends the climb.
    if (!doneBackHero || isDown || Flying()) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    if (InGuide() && Modules::stepGuide == 3) SetNextStepGuide();
    Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
    // Before the push, because the jump had switched gravity off.
    SetRigibodyNormal();
    AddForceHero(20.0f);  // a roll started in the air drives the hero down fast
    switch (typeAniRun) {
        case TypeAniRun::runNormal: CallAniNew(PickClip(aniDownNormal), TypeAniRun::downNormal, false, 1.0f, 0, -1); break;
        case TypeAniRun::runMagnet: CallAniNew(PickClip(aniDownMagnet), TypeAniRun::downMagnet, false, 1.0f, 0, -1); break;
        case TypeAniRun::runSkis: CallAniNew(PickClip(aniDownSkis), TypeAniRun::downSkis, false, 1.0f, 0, -1); break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(PickClip(aniDownSkisMagnet), TypeAniRun::downSkisMagnet, false, 1.0f, 0, -1);
            break;
        default: break;
    }
    if (GameObject* c = myCollider.get()) {
        // Height and centre are halved together: a box 2.2 high centred at 1.1 becomes 1.1 high
        // centred at 0.55, with its bottom still at the feet. Halving the height alone would leave
        // it hanging from 0.55 to 1.65.
        c->transform().localScale.y = originScaleY * 0.5f;
        c->transform().localPosition.y = originPointY * 0.5f;
    }
    isDown = true;
    mesStartJump = false;
    doneJumpHero = true;  // a roll cancels a climb
    addMoreMove = 0;
    // A roll during a wall ride breaks it off and sends the hero back to its lane at full bounce
    // speed, twice that used at the top of the ride's jump.
    if (handleJumpSkisWall != 0) {
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(1.0f);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
    }
}

// Does nothing and returns false when the hero is not rolling, so callers need not check.
// Otherwise the result is true only if a fall clip has been started.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    // Cleared before SetFallingAfterAction, which refuses to start a fall while isDown is set.
    isDown = false;
    if (GameObject* c = myCollider.get()) {
        c->transform().localScale.y = originScaleY;
        c->transform().localPosition.y = originPointY;
    }
    return SetFallingAfterAction(addFore, checkDown);
}

// ---- Bounce-back ----

void HeroController::BackHero(float timeMore) {
    // Starts the slide back to oldPointBefore. The callers also set doneMoveLeftRight and
    // stopMoveLeftRight; new swipes are still held back by doneBackHero until the slide ends.
    RemoveForceHero(true);
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    numberLaneNew = numberLaneOld;  // the lane change is abandoned
    sightCheckBack = transform().position().x > oldPointBefore.x ? -1 : 1;
    doneBackHero = false;
    if (Rigidbody* rb = GetRigidbody()) {
        rb->isKinematic = false;
        // Gravity is off so that the hero keeps its height on the way back, but the body is not
        // kinematic and still collides.
        rb->useGravity = false;
        rb->interpolation = true;
    }
    mesStartBack = true;
    mesStartMove = false;
}

void HeroController::HandleBackHero(float timeMore) {
    // A second hit during a bounce is ignored; it must not restart the slide.
    if (!doneBackHero) return;
    BackHero(timeMore);
    doneMoveLeftRight = stopMoveLeftRight = true;
}

void HeroController::StepBack() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartBack = false;
        return;
    }
    if (!mesStartBack) return;
    Vec3 p = transform().position();
    // Passing back through an obstacle collected when the bounce began is a crash (or costs the
    // board). Obstacles cleared away since then are hidden and no longer count.
    for (size_t i = 0; i < listCollCheck.size(); ++i) {
        Collider* c = listCollCheck[i].get();
        // The test uses the hero's origin at its feet, not its whole box, so merely brushing an
        // obstacle does not count.
        if (!c || !c->isActiveAndEnabled() || !c->bounds().Contains(p)) continue;
        if (Modules::useSkis) {
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
            mesStartBack = false;
        }
        // One obstacle per frame is enough, and the list is not read further after a handler that
        // might change it.
        break;
    }
    // Read again in case the handling above moved the hero. This frame's slide still takes place,
    // even after a crash.
    p = transform().position();
    const Vec3 target{oldPointBefore.x, p.y, 0};
    p = MoveTowards(p, target, speedBack * FrameTime());
    transform().SetPosition(p);
    if ((target.x - p.x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    mesStartBack = false;
    handleJumpSkisWall = 0;
    doneBackHero = true;
    // In a scene or a flight the height is controlled elsewhere, so neither gravity nor a push may
    // be applied.
    if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect || Flying())
        return;
    transform().SetPosition({oldPointBefore.x, transform().position().y, 0});
    SetRigibodyNormal();
    if (Modules::statusGame == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
        // Range yields 0 or 1, so the hero looks left or right with equal chance. This happens
        // only when running without items.
        if (Random::Range(0, 2) == 0) CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 1.0f, 0, -1);
        else CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 1.0f, 0, -1);
    }
    AddForceHero(7.0f);
}

// ---- Buffered input and the ceiling probe ----

void HeroController::AutoControlLast() {
    // The buffer is not cleared here but by the move that succeeds. A move refused again stays
    // buffered for the next chance.
    if (Modules::statusGame != StatusGame::play) return;
    switch (addMoreMove) {
        // A buffered swipe never leads off the track: left is dropped in lane -1 and right in lane
        // 1, while a direct swipe may leave it.
        case 1: if (numberLaneOld != -1) MoveLeft(true); break;
        case 2: if (numberLaneOld != 1) MoveRight(true); break;
        case 3: MoveUp(true); break;
        case 4: MoveDown(true); break;
        default: break;
    }
}

// Runs every half second from ReStart on. Open sky unlocks the button and something outside the
// Default layer overhead locks it; an object in the Default layer leaves it as it was.
void HeroController::CheckCeintBlock() {
    if (Modules::statusGame != StatusGame::play || InGuide() || Modules::useBonus) return;
    const GameObject* probe = pointCheckRay.get();
    const Vec3 origin = probe ? probe->transform().position() : transform().position();
    RaycastHit hit;
    if (!Physics::Raycast(origin, Vec3::up(), hit)) SetAllowHoverbike(true);
    else if (hit.layer != Layers::Default) SetAllowHoverbike(false);
}

}  // namespace glacier
