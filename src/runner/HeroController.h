#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/TypeItems.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/physics/Physics.h"
#include "runner/HeroTypes.h"
#include "runner/CollisionTypes.h"
#include "track/TrackTypes.h"

namespace glacier {

class BarrierInformation;

/// The hero: the only object the player steers. It never moves along the track (the track
/// scrolls towards it); it changes lanes, jumps, rolls, falls, bounces back into its lane and
/// picks the clip that matches what it does and the power-ups it wears.
///
/// The class is split over files by concern: HeroMovement.cpp (lanes, jumps, rolls, falls,
/// bounce-back, clips, reset), HeroGuide.cpp (first-run tutorial); the power-up, collision and
/// pickup files define the operations declared in their sections below. HeroLaterParts.cpp holds
/// placeholder bodies for those until their own files exist.
///
/// Clips are named: a clip field holds the name of a clip of `aniHero`; an empty name or one the
/// animation does not have is a missing clip, which is skipped silently.
class HeroController : public Behaviour<HeroController> {
public:
    // ---- Configuration (per hero model; defaults apply when a model sets nothing) ----
    std::string idHero = "001";
    std::string codeBody = "N01";
    float costHero = 10000.0f;
    int noteHero = 0;
    std::string iconSale;
    std::vector<Ref<GameObject>> listObjectHide;
    Ref<GameObject> modelIdelStun, modelIdelWin, modelIdelLose;
    Ref<Animation> aniHero;
    float numSpeedAni = 3.0f;   // multiplier of every in-run clip speed
    float numSpeedAct = 2.0f;   // multiplier of every movement speed and downward push
    Ref<GameObject> pointCheckRay;  // origin of the ground and ceiling probes
    Ref<GameObject> pointShowHero;
    float moveLeftRight = 5.0f;  // lane width
    float speedMoveLeftRight = 1.0f;
    float speedMoveBack = 1.0f;
    float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
    float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
    float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
    float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
    float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
    float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
    float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
    Ref<GameObject> mySkis;
    Ref<GameObject> myCollider;  // carries the collision volume; squashed during a roll
    bool hideMeshBonus = false;
    StatusHero statusHero = StatusHero::idle;

    // Clips by state.
    std::string aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet,
        aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
    std::string aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket, aniRightRocket,
        aniLeftRocketMagnet, aniRightRocketMagnet, aniLeftSkis, aniRightSkis, aniLeftSkisMagnet,
        aniRightSkisMagnet, aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
    std::string aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket, aniFallJumper,
        aniFallCable;
    std::string aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
    std::string aniMoveUp, aniMoveDown, aniDriver, aniIdleMenu, aniActionMenu, aniOhNoMenu, aniSideLeft,
        aniSideRight, aniCallSkis;
    // Clip lists: one is picked at random each time.
    std::vector<std::string> aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet, aniJumpPower,
        aniJumpMagnetPower, aniJumpSkisPower, aniJumpSkisMagnetPower, aniDownNormal, aniDownMagnet,
        aniDownSkis, aniDownSkisMagnet, aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;

    // ---- Run-time state ----
    int onlyShowMenu = 0;
    float originScaleY = 1.0f, originScaleX = 1.0f, originPointY = 0.0f;
    int numberLaneOld = 0;
    int numberLaneNew = 0;
    bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
    int sightCheckMove = 1;
    float speedMove = 1.0f;
    bool mesStartJump = false, doneJumpHero = true, checkFalling = false;
    float speedJump = 1.0f, maxHeightJump = 100.0f, timeBeginJump = 1.0f, timeLerpJump = 100.0f;
    float timeFallNormal = 0.2f, countTimeFallNormal = 0.0f;
    float timeFallPower = 0.3f, countTimeFallPower = 0.0f;
    float timeFallJumper = 2.0f, countTimeFallJumper = 0.0f;
    bool isDown = false;
    bool mesStartBack = false, doneBackHero = true;
    int sightCheckBack = 1;
    float speedBack = 1.0f;
    Vec3 oldPointBefore{};
    int addMoreMove = 0;         // buffered input: 0 none, 1 left, 2 right, 3 up, 4 down
    int handleJumpSkisWall = 0;  // board wall ride: 0 none, 1 wall on the left, 2 on the right
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
    TypeAniRun typeAniRun = TypeAniRun::runNormal;
    bool overBonusRoad = false;
    // Collision bookkeeping (collisions file).
    TypeCollider typeCollider = TypeCollider::top;
    const GameObject* checkEnterExitCol = nullptr;  // identity only: the object last landed on
    std::vector<Ref<Collider>> listCollCheck;
    // Power-up bookkeeping (power-ups file).
    Ref<GameObject> skisNow, skisHide, myHotAirBalloon;
    /// The worn copies of the power-ups' models (shoes, magnet, jetpack, hoverbike, board), made
    /// once when the hero starts: a power-up shows its copy and puts it away when it ends, so a
    /// pickup clones nothing in the middle of a run.
    struct WornCopy {
        const GameObject* model = nullptr;
        Ref<GameObject> item;
        bool parked = false;
    };
    WornCopy wornCopies[6];
    Ref<GameObject> wornShelf;  // where the parked copies wait, off the hero
    /// Puts the copy of `model` on the hero under `name`, shown (a parked copy when there is one).
    GameObject* WearModel(const Ref<GameObject>& model, std::string_view name);
    /// Takes the worn item `name` off: a pooled copy is parked (hidden, nameless), any other
    /// item destroyed.
    void TakeOffModel(std::string_view name);
    float speedFlying = 1.0f, timeFlying = 0.0f, runTimeFlying = 0.0f;
    bool isFlying = false, mesFlyBalloon = false;
    // Pickup bookkeeping (pickups file).
    Ref<GameObject> itemCamera;
    Ref<GameObject> cameraGateMark;  // the one stand-in itemCamera uses, made when the hero starts
    Ref<GameObject> itemCameraGate;  // the camera gate whose point itemCamera marks
    std::string valueChallenge;
    int indexChallenge = -1;

    /// The smallest camera follow time a climb may set: the height-based value is 0 on the ground
    /// and negative below it, which would stall or invert the camera's smoothing.
    static constexpr float kMinTimeFollow = 0.01f;

    // ---- Movement (HeroMovement.cpp) ----
    /// Resets the hero for a new run (lanes, actions, clip, scheduled probes).
    void ReStart();
    /// Clears the lane-change, jump and bounce-back flags.
    void ResetStatus();
    /// Makes this model display-only: >= 1 drops its body and collision volume, >= 2 its shadow.
    void SetupShowMenu(int indexValue);
    /// Plays a clip on a display hero; returns its play time (length / speed), 0 when missing.
    float CallAniMenu(std::string_view clip, float speedAni, bool loopAni);
    /// Lane change to the left; a busy hero buffers it when `checkMoreMove`.
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    /// Jump; a busy hero buffers it when `checkMoreMove`.
    void MoveUp(bool checkMoreMove);
    /// Roll; a busy hero buffers it when `checkMoreMove`.
    void MoveDown(bool checkMoreMove);
    /// Starts a lane change one lane left or right.
    void MoveHero(bool moveLeft);
    /// Takes off: a normal or power jump, or a flight launch when a flight power-up is on.
    void JumpHero();
    /// Plays an in-run clip; nothing when the animation or the clip is missing.
    void CallAniNew(std::string_view clip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    /// Zeroes the body's velocity, then pushes it down by value x run speed x numSpeedAct.
    void AddForceHero(float value);
    /// Zeroes the body's velocity; with `sleep` also puts it to sleep.
    void RemoveForceHero(bool sleep);
    /// Body non-kinematic with gravity and interpolation.
    void SetRigibodyNormal();
    /// Ends a roll; returns whether a fall started. False when not rolling.
    bool ResetDown(bool addFore, bool checkDown);
    /// Back to the run clip of the current family (and replays the buffered input).
    void SetReturnRunBasic(bool autoReturn);
    /// Plays the fall clip of the current family; statusHero = fall.
    void SetAniFalling();
    /// After an action: normal body, optional push, and a fall when there is no ground near.
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    /// True when the ground below the probe is within `heightCheck` (or there is none at all).
    bool CheckNearGround(float heightCheck) const;
    /// Starts the bounce back into the lane the hero came from.
    void BackHero(float timeMore);
    /// BackHero unless a bounce-back already runs; freezes the lane change.
    void HandleBackHero(float timeMore);
    Vec3 GetOldPoint() const { return oldPointBefore; }
    /// The hero has landed: the jump or fall ends.
    void HandleOnTerrain();
    /// Replays the buffered input.
    void AutoControlLast();
    /// Lane change arrived.
    void SetDoneMoveLeftRight();
    /// Bounce-back arrived.
    void SetDoneBackHero();
    /// Top of a jump: hang, then start the fall.
    void SetFallJumpHero();
    /// Scheduled every 0.5 s: locks the head start under a roof.
    void CheckCeintBlock();
    /// The lane centre of `lane`.
    float LaneX(int lane) const { return moveLeftRight * static_cast<float>(lane); }

    // ---- Tutorial (HeroGuide.cpp) ----
    /// Advances the first-run tutorial from its current step (Modules::stepGuide).
    void SetNextStepGuide();
    /// Hides the tutorial panel and shows the run page's missions and challenge.
    void RemoveGuide();

    // ---- Power-ups (power-ups file) ----
    /// Double tap: calls a hoverboard.
    void UseSkis();
    /// The hero fell off (0) or leaves the bonus road.
    void SetDownBonusRoad(int value);
    void RemoveJumperItem(bool value);
    void RemoveRocketItem(bool value);
    void RemoveCableItem(bool value);
    /// Per-frame balloon flight step.
    void UpdateBalloon();
    /// The balloon has risen: its flight begins.
    void StartBalloonFlight();
    /// True while a jetpack or hoverbike timer is on screen: the hero hovers at the top.
    bool FlightTimerShown() const;
    /// True while the bonus-road transition holds the hero at the top of its launch.
    bool BonusTransitionHolds();
    /// Takes off the worn power-up models and undoes an active score multiplier (a revival).
    void ResetItemUse();
    /// Ends a balloon ride at once (a new run, a revival): the hero no longer climbs to the
    /// balloon's height and the balloon it carried is gone.
    void EndBalloonRide();
    /// Starts a power-up (the power-up kinds of RunFunctionItem; a score booster with useBuy).
    void StartPowerUp(TypeItems codeItem, float pointXItems, bool useBuy);
    /// Snaps the hero into the lane of a pickup at x.
    void SetLaneFollowItem(float x);
    /// Flight speed factor, streak effect and a wider catch for pickups.
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    /// Ends a power-up's timer panel at once (and the power-up with it).
    void RemoveProgress(TypeItems code);
    /// The multiplier label shows "x" and Modules.xPointPlayer.
    void UpdateXPoint();
    // Animation families: starting a power-up cancels what conflicts with it, then switches.
    void SetAniAddMagnet();
    void SetAniAddRocket();
    void SetAniAddJumper();
    void SetAniAddCable();
    void SetAniAddBalloon();
    void SetAniAddBonus();
    void SetAniRemoveSkis();
    void SetAniRemoveMagnet();
    void SetAniRemoveJumperRocketCable();
    /// The family from the ground power-ups (board, magnet); no clip is played.
    void SetAniAfterFall();
    // Ending one power-up: flag off, worn model off; with setAni the family is restored.
    void RemoveSkisItem(bool setAni);
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveXPointItem();
    /// Ends the power-up whose timer panel has closed (the panels' hook).
    void EndPowerUpByPanel(TypeItems code);
    // Balloon ride.
    void FlyBalloon();
    void RunFlyBalloon();
    void SetFallBalloon();
    /// Waits for the bonus-road transition to cover the screen, then returns to the normal track.
    void CheckEffectBonusDone();

    // ---- Collisions (collisions file) ----
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    /// The speed factor of a stumble returns to normal.
    void RemoveSpeedSlow();
    /// Collects the obstacles near the hero before a bounce-back.
    void GetCollWhenBack();
    /// A board absorbs a crash.
    void RebornSkis();
    /// Crash: the run stops with the given death.
    void ColliderWithBarrier(TypeFalling typeDie);
    /// The chaser falls back one step.
    void UpdateFarEnemy();
    /// The cracked-screen effect after a back-scene death clip.
    void ShowCrackedScreen();
    /// A stumble: the chaser comes one step closer and the track stops for a moment; at distance 0
    /// the chaser catches the hero (or takes the board).
    void ColliderObjectSlowSpeed();
    /// Opens the save-me offer (scheduled by the crash).
    void ShowBoxSaveMe();
    /// The camera follows the hero again; a temporary camera target is destroyed.
    void SetBackObjectFollow();
    /// The end of an online race: the hero stands still and the run stops.
    void SetStopGame();
    /// Height of the ground under the middle lane, 0 when there is none within six probes.
    float GetGroundNear() const;
    /// Destroys the balloon after its landing (scheduled).
    void DestroyBalloon();
    /// The class of a contact at `point` (world) with `other`, whose obstacle record is `record`
    /// (may be null); `recordGround` tells whether the object counts as the ground last landed on.
    TypeCollider ClassifyContact(Vec3 point, const GameObject& other, const BarrierInformation* record,
                                 bool& recordGround) const;
    /// Clears the obstacles and pickups within `radius` of the hero (a lost board, a revival).
    void ClearAround(float radius);

    // ---- Pickups (pickups file) ----
    void OnTriggerEnter(Collider* other) override;
    /// Applies the effect of a pickup kind; `pointXItems` is the pickup's x (lane snaps), `useBuy`
    /// marks a consumable spent from the run screen.
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    /// A camera gate's target goes back: hidden, under its segment, for its next laying.
    void ReturnItemCamera();
    /// Hides the challenge panel again (scheduled after a letter).
    void AudoHideChallenge();

    // ---- Lifecycle ----
    void Start() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

    /// The hero's physics body (nullptr on a display hero).
    Rigidbody* body() const { return GetRigidbody(); }

private:
    Rigidbody* GetRigidbody() const;
    void StepReturnRun();
    void StepMoveLeftRight();
    void StepJump();
    void StepBack();
    void PlayRunClip(std::string_view clip);
    void PlaySideClip(bool left);
    void SetTimeFollow(float value) const;
    void ResetTimeFollow() const;
    void SetAllowHoverbike(bool allow) const;
    const std::string& PickClip(const std::vector<std::string>& list) const;
};

}  // namespace glacier
