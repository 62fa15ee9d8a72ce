// What a contact between the hero and the track means: a landing, a stumble with its bounce-back,
// a board ride along a wall, a slow-down, or a crash; the chase distance that stumbles shorten;
// the board that absorbs one crash; the crash itself with its death clip and the save-me offer
// that follows it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Layers.h"
#include "runner/CameraController.h"
#include "runner/ChaserController.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/MessageSaveMe.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"
#include "track/SegmentItem.h"

namespace glacier {

namespace {

bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

bool InGuide() { return Modules::gameGuide == "YES"; }

bool IsSide(TypeCollider c) { return c == TypeCollider::left || c == TypeCollider::right; }

/// The obstacle stands in the lane the hero is in or leaving.
bool InHeroLane(const GameObject& other, const HeroController& hero) {
    // Measured from the lane position kept in oldPointBefore, not from where the hero is now: with
    // 0 there, an obstacle at x 1.4 is in the lane and one at 1.5 is not.
    return std::fabs(other.transform().position().x - hero.oldPointBefore.x) < 1.5f;
}

// With the hook bound, useSkis is not touched here; ending the ride is left to the hook.
void EndSkis() {
    if (HeroHooks::endSkisTimers.bound()) HeroHooks::endSkisTimers();
    else Modules::useSkis = false;
}

void PlayEffect(const Ref<GameObject>& effect) {
    if (GameObject* e = effect.get()) {
        e->SetActive(true);
        e->SendMessage("Play");
    }
}

/// The track's pickup spots, when no pickup subsystem takes over: every kind but the markers.
bool HideTrackPickup(GameObject* obj) {
    const PickupSpot* spot = obj->GetComponent<PickupSpot>();
    if (!spot) return false;
    const TypeItems t = spot->typeItem;
    // The markers stay active, yet the result is still true: it tells the caller that the object
    // was a pickup spot, not that it was hidden.
    if (t != TypeItems::nextGate && t != TypeItems::startTunner && t != TypeItems::endTunner) obj->SetActive(false);
    return true;
}

}  // namespace

// ---- Classification ----

TypeCollider HeroController::ClassifyContact(Vec3 point, const GameObject& other, const BarrierInformation* r,
                                             bool& recordGround) const {
    // Geometry gives a first answer and the obstacle's record may then overrule it. The flag is
    // cleared up front because the slow-down, side and wall results return early and must not be
    // remembered as ground.
    recordGround = false;
    const Transform& ot = other.transform();
    const Vec3 objPos = ot.position();
    TypeCollider type = TypeCollider::front;
    const GameObject* volume = myCollider.get();
    // The limits below apply in the collider's own space, so they follow its scale and rotation;
    // without a collider the plain offset from the hero is used.
    const Vec3 l = volume ? volume->transform().InverseTransformPoint(point) : point - transform().position();
    // A contact at local height -0.3 is ground only for a hero that is down; an upright one needs
    // it below -0.4.
    if (l.y < (isDown ? -0.1f : -0.4f)) {
        type = TypeCollider::bottom;
        // Low on the hero but well below the obstacle's top: its face, not its roof.
        const float top = ot.lossyScale().y * 0.5f + objPos.y;
        // For an obstacle centred at height 2 with a vertical scale of 4 the top is 4: a contact
        // at 3.8 is a landing, one at 2 lies below 2.5 and is head-on.
        if (r && r->typeBarrier != TypeBarrier::neverFall && point.y < top - 1.5f) type = TypeCollider::front;
    } else if (l.x < -0.05f || l.x > 0.05f) {
        type = l.x < 0 ? TypeCollider::left : TypeCollider::right;
        // A sideways contact with something in the hero's own lane is a head-on hit, not a brush
        // against the next lane.
        if (InHeroLane(other, *this)) type = TypeCollider::front;
    } else {
        // Something that reaches back under the hero is ground.
        if (objPos.z < transform().position().z ||
            (r && r->typeBarrier == TypeBarrier::neverFall && InHeroLane(other, *this)))
            type = TypeCollider::bottom;
    }

    if (!r) {
        recordGround = type == TypeCollider::bottom;
        return type;
    }
    // The order decides: a slow-down obstacle wins over any geometry, alwaysFall turns even a
    // landing into a head-on hit, and a geometric side hit returns before the wall flags are read.
    // The flags then turn what is left, ground included, into a side hit.
    if (r->typeBarrier == TypeBarrier::slowSpeed) return TypeCollider::slower;
    if (r->typeBarrier == TypeBarrier::alwaysFall) type = TypeCollider::front;
    else if (IsSide(type)) return type;
    if (r->isWallLeft) return TypeCollider::left;
    if (r->isWallRight) return TypeCollider::right;
    recordGround = type == TypeCollider::bottom;
    return type;
}

// ---- Contacts ----

void HeroController::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (onlyShowMenu > 0 || !other || !collision.collider || collision.collider->isTrigger) return;
    const StatusGame status = Modules::statusGame;
    if (status != StatusGame::play && status != StatusGame::flyScene) {
        // Outside play the contact is only remembered, so that OnCollisionExit can recognise the
        // hero's ground once the run is on.
        checkEnterExitCol = other;
        return;
    }
    doneJumpHero = true;
    // The clip state survives in the fly scene, where the landing below checks for balloonDriver,
    // and during a wall ride, which further contacts must not end.
    if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;

    const BarrierInformation* r = other->GetComponent<BarrierInformation>();
    bool recordGround = false;
    // Stays head-on when there is neither a contact point nor a deciding record. Without a record
    // and without a board the front case then does nothing.
    typeCollider = TypeCollider::front;
    if (collision.contactCount > 0) {
        typeCollider = ClassifyContact(collision.GetContact(0).point, *other, r, recordGround);
    } else if (r) {
        // No contact point: the record's adjustments alone.
        if (r->typeBarrier == TypeBarrier::slowSpeed) typeCollider = TypeCollider::slower;
        else if (r->isWallLeft) typeCollider = TypeCollider::left;
        else if (r->isWallRight) typeCollider = TypeCollider::right;
    }
    // Remembered before the flying check, so ground touched in flight is known to OnCollisionExit
    // as well.
    if (recordGround) checkEnterExitCol = other;
    if (Flying()) return;  // a flying hero ignores contacts

    switch (typeCollider) {
        case TypeCollider::bottom:
            // Only a falling hero lands; a further ground contact while it already runs would
            // restart the landing for nothing.
            if (!checkFalling) break;
            if (status == StatusGame::flyScene) {
                if (mesAniRunNow == TypeAniRun::balloonDriver) {
                    // The balloon sets the hero down and stays behind on whatever it landed on.
                    HandleOnTerrain();
                    CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1.0f, 0, -1);
                    if (GameObject* balloon = myHotAirBalloon.get()) balloon->SetParent(other, true);
                    Invoke("DestroyBalloon", &HeroController::DestroyBalloon, 3.0f);
                    HeroHooks::resetHeightFog();
                }
                break;
            }
            HandleOnTerrain();
            // A hero that is down keeps its pose through the landing.
            if (!isDown) SetReturnRunBasic(false);
            AutoControlLast();
            break;
        case TypeCollider::left:
        case TypeCollider::right: {
            const bool left = typeCollider == TypeCollider::left;
            if (!doneBackHero) {
                // Hit again while already bouncing back.
                if (Modules::useSkis) RebornSkis();
                else ColliderWithBarrier(TypeFalling::backScene);
            } else if (handleJumpSkisWall != 0) {
                // Riding a wall already.
            } else if (r && r->supportSkis && Modules::useSkis) {
                JumpHero();
                // 1 is a ride on the left wall, 2 on the right, 0 none. While it is not 0, further
                // side contacts are ignored.
                handleJumpSkisWall = left ? 1 : 2;
                if (Modules::useMagnet)
                    CallAniNew(left ? aniLeftSkisWallMagnet : aniRightSkisWallMagnet,
                               left ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallRightSkisMagnet, false, 1.0f, 0, -1);
                else
                    CallAniNew(left ? aniLeftSkisWall : aniRightSkisWall,
                               left ? TypeAniRun::wallLeftSkis : TypeAniRun::wallRightSkis, false, 1.0f, 0, -1);
                HeroHooks::playSparksSkis(left);
                doneMoveLeftRight = stopMoveLeftRight = true;
            } else {
                // The stumble comes first because it may end the run: at distance 1 and without a
                // board it goes on to ColliderWithBarrier.
                ColliderObjectSlowSpeed();
                GetCollWhenBack();
                // Checked again because a catch in the stumble above calls BackHero itself, and a
                // second bounce must not be started on top of it.
                if (doneBackHero) {
                    BackHero(1.0f);
                    doneMoveLeftRight = stopMoveLeftRight = true;
                }
            }
            break;
        }
        case TypeCollider::front:
            // A board is spent in place of the crash, whatever kind of fall the record names.
            if (Modules::useSkis) {
                RebornSkis();
            } else if (r) {
                Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
                ColliderWithBarrier(r->typeFalling);
            }
            break;
        case TypeCollider::slower: ColliderObjectSlowSpeed(); break;
        case TypeCollider::top: break;
    }
}

void HeroController::OnCollisionExit(const Collision& collision) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
    // Only the ground recorded last counts. When the hero steps onto the next piece before leaving
    // the previous one, the late exit no longer matches and causes no fall.
    if (!collision.gameObject || collision.gameObject != checkEnterExitCol) return;
    if (mesStartMove || mesStartJump || mesStartBack) return;
    // Running off the end of what the hero stood on: a fall when there is no ground near.
    SetRigibodyNormal();
    AddForceHero(7.0f);
    if (isDown || CheckNearGround(5.5f)) return;
    // Without this the next ground contact would not count as a landing, since OnCollisionEnter
    // skips ground while checkFalling is false.
    checkFalling = true;
    SetAniFalling();
    ResetTimeFollow();
}

// ---- Stumble and the chase distance ----

void HeroController::ColliderObjectSlowSpeed() {
    // From distance 2 the first stumble gives 1: the hero slows and UpdateFarEnemy is due after
    // timeFarEnemy seconds. A second one before that gives 0, which costs the board or, without
    // one, the run.
    if (Modules::statusGame != StatusGame::play || InGuide()) return;
    Modules::distanceEnemy -= 1;
    if (Modules::distanceEnemy > 0) {
        if (!Flying()) {
            Modules::speedAddMoreUse = Modules::speedSlowCollider;
            Invoke("UpdateFarEnemy", &HeroController::UpdateFarEnemy, static_cast<float>(Modules::timeFarEnemy));
        }
    } else if (Modules::useSkis) {
        // Caught with a board: the board is lost instead of the run.
        EndSkis();
        Modules::distanceEnemy = 2;
        statusHero = StatusHero::run;
    } else {
        ColliderWithBarrier(TypeFalling::policeCatch);
    }
    Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

void HeroController::UpdateFarEnemy() {
    Modules::distanceEnemy += 1;
    // The cap matters when the distance was restored in the meantime: a board lost after a stumble
    // sets 2, and the recovery still pending would make it 3.
    if (Modules::distanceEnemy >= 3) Modules::distanceEnemy = 2;
}

void HeroController::RemoveSpeedSlow() {
    // Lifts only a slow-down: 0.6 becomes 1, while a boost of 1.5 stays.
    if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

// Gathers the barriers within 15 units for the bounce-back. RebornSkis and ColliderWithBarrier
// empty the list again, so that a spent obstacle cannot cause a second hit.
void HeroController::GetCollWhenBack() {
    static std::vector<Collider*> found;
    found.clear();
    Physics::OverlapSphere(transform().position(), 15.0f, found, Layers::Mask(Layers::Barrier));
    listCollCheck.clear();
    for (Collider* c : found) listCollCheck.emplace_back(c);
}

// ---- The board absorbs a crash ----

void HeroController::ClearAround(float radius) {
    static std::vector<Collider*> found;
    found.clear();
    Physics::OverlapSphere(transform().position(), radius, found, Layers::AllLayers, true);
    for (Collider* c : found) {
        GameObject* obj = c ? c->gameObject() : nullptr;
        // An earlier turn of this loop may have switched off the whole obstacle this collider
        // belongs to, so its state is read again here.
        if (!obj || obj->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        // The first test keeps a collider without a body from matching a hero that has none
        // either.
        if (c->attachedRigidbody() && c->attachedRigidbody() == body()) continue;  // the hero itself
        if (const BarrierInformation* r = obj->GetComponent<BarrierInformation>()) {
            GameObject* whole = r->parentBarrier.get();
            if (!whole || r->neverDestroy) continue;
            // Reset first, then hidden: the obstacle is put away, not destroyed.
            if (BarrierController* bc = whole->GetComponent<BarrierController>()) bc->ResetBarrier();
            whole->SetActive(false);
            continue;
        }
        // A bound hook decides alone; HideTrackPickup is used only when there is none.
        if (HeroHooks::clearPickup.bound()) {
            if (HeroHooks::clearPickup(obj)) continue;
        } else if (HideTrackPickup(obj)) {
            continue;
        }
    }
}

void HeroController::RebornSkis() {
    // A run that is over has nothing left to save; and the obstacles that made this happen are
    // spent, so a hero still inside one (one that is never cleared) loses only this one board.
    if (Modules::statusGame == StatusGame::over || Modules::statusGame == StatusGame::stop) return;
    listCollCheck.clear();
    PlayEffect(Modules::parSkisCollider);
    Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
    // The cleared radius grows with the game's speed: a range of 20 at speed 1.5 clears 30 units.
    ClearAround(Modules::rangeReborn * Modules::speedGame);
    EndSkis();
    // Back to far, which makes the chaser slide away in its next Update.
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
}

// ---- Crash ----

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    // Once the run is over (or stopped) a second crash, say through the obstacles collected for
    // an earlier bounce-back, must not restart the death or the save-me offer.
    if (Modules::statusGame == StatusGame::stop || Modules::statusGame == StatusGame::over) return;
    // On the bonus road a crash does not end the run; it only calls for the way down.
    if (Modules::useBonus) {
        SetDownBonusRoad(1);
        return;
    }
    listCollCheck.clear();
    mesStartJump = false;
    doneJumpHero = true;
    // Must come before the switch: it resets the camera's smoothing time, which would undo the
    // short one set for backScene.
    SetBackObjectFollow();
    if (doneBackHero) {
        BackHero(1.0f);
        doneMoveLeftRight = stopMoveLeftRight = true;
    }
    // Drops delayed calls such as UpdateFarEnemy, which would change the distance after the crash.
    // It has to precede the Invoke at the end, or the save-me offer would be cancelled too.
    CancelInvoke();
    float delay = 3.0f;
    switch (typeDie) {
        case TypeFalling::front:
            statusHero = StatusHero::fallA;
            CallAniNew(aniDieFront, TypeAniRun::dieFront, false, 1.0f, 0, -1);
            delay = 1.0f;
            break;
        case TypeFalling::back:
            statusHero = StatusHero::fallA;
            CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1.0f, 0, -1);
            delay = 1.0f;
            break;
        case TypeFalling::backScene:
            statusHero = StatusHero::fallB;
            CallAniNew(aniDieBackScene, TypeAniRun::dieBackScene, false, 1.0f, 0, -1);
            if (CameraController* cam = CameraController::Main()) cam->SetTimeFollow(0.01f);
            delay = 2.0f;
            break;
        default:
            statusHero = StatusHero::fallC;
            CallAniNew(aniDieCatch, TypeAniRun::dieCatch, false, 1.0f, 0, -1);
            // Set before SetNearFarPoint, which reads it to choose the near spot and show the
            // figure; passing false keeps the chaser's sideways place.
            Modules::distanceEnemy = 0;
            if (EnemyController* chaser = EnemyController::Current()) chaser->SetNearFarPoint(false);
            delay = 3.0f;
            break;
    }
    if (GameObject* panel = Modules::panelChallenge.get()) panel->SetActive(false);
    if (CameraController* cam = CameraController::Main()) cam->CrashShot();
    // Set once statusHero holds its fall state, which the chaser reads to pick its reaction. From
    // here on the check at the top turns further crashes away.
    Modules::statusGame = StatusGame::over;
    Invoke("ShowBoxSaveMe", &HeroController::ShowBoxSaveMe, delay);
}

void HeroController::ShowBoxSaveMe() {
    // This runs one to three seconds after the crash, so the state is read anew: the run may have
    // been stopped since.
    if (Modules::statusGame == StatusGame::stop) return;
    if (Modules::startViewOnline) {
        HeroHooks::cancelOnlineRoom();
        return;
    }
    if (Modules::statusGame != StatusGame::over) return;
    GameObject* box = Modules::mesSaveMeBox.get();
    MessageSaveMe* offer = box ? box->GetComponent<MessageSaveMe>() : nullptr;
    if (!offer) {
        // No offer to make: the run ends here.
        HeroHooks::handleGameOver();
        return;
    }
    box->SetActive(true);
    if (Animator* a = box->GetComponent<Animator>()) a->SetTrigger("TriOpen");
    offer->StartShowMessage();
}

void HeroController::ShowCrackedScreen() {
    GameObject* crack = Modules::panelCrackGlass.get();
    // An overlay that is already showing ends the call, so the glass sound is not played over
    // itself.
    if (!crack || crack->activeSelf()) return;
    crack->SetActive(true);
    Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
    ResetTimeFollow();
}

void HeroController::SetBackObjectFollow() {
    ResetTimeFollow();
    if (CameraController* cam = CameraController::Main()) {
        cam->ResetTimeFollow();
        cam->SetObjectFollow(Modules::mainCharacter.get());
    }
    if (GameObject* marker = itemCamera.get()) {
        // The kept stand-in waits hidden for the next gate; any other goes.
        if (marker == cameraGateMark.get()) marker->SetActive(false);
        else GameObject::Destroy(marker);
    }
    itemCamera = nullptr;
}

// The fallB state lets the chaser play its standing clip in the stop state, and cancelling the
// delayed calls takes back a save-me offer still waiting.
void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0, 1.0f);
    statusHero = StatusHero::fallB;
    Modules::statusGame = StatusGame::stop;
    CancelInvoke();
}

void HeroController::DestroyBalloon() {
    if (GameObject* balloon = myHotAirBalloon.get()) GameObject::Destroy(balloon);
    // Cleared so that a later call finds no balloon and does nothing.
    myHotAirBalloon = nullptr;
}

// Casts down the line x 0, z 0 from the probe's height, not under the hero's own lane. A hit that
// is not ground is passed by starting again 0.1 below it: an obstacle hit at height 3 continues
// from 2.9. After six such hits, or when a ray meets nothing, the result is 0, which a caller
// cannot tell from ground at height 0.
float HeroController::GetGroundNear() const {
    const GameObject* probe = pointCheckRay.get();
    Vec3 origin{0, probe ? probe->transform().position().y : transform().position().y, 0};
    for (int i = 0; i < 6; ++i) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, Vec3::down(), hit)) return 0.0f;
        const GameObject* obj = hit.gameObject();
        const BarrierInformation* r = obj ? obj->GetComponent<BarrierInformation>() : nullptr;
        if ((hit.layer == Layers::Terrain && !r) || (r && r->neverDestroy)) return hit.point.y;
        origin = {0, hit.point.y - 0.1f, 0};
    }
    return 0.0f;
}

}  // namespace glacier
