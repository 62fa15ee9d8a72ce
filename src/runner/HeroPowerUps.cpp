// The power-ups on the hero: what starting each one does (worn model, flags, timer panel, lane
// snap, launch), the animation families they switch between, what a start cancels, how each one
// ends, the balloon ride and the bonus road. Timed power-ups are clocked by the run screen's timer
// panels, which end them through EndPowerUpByPanel; the flights end themselves at the top.
#include <cmath>
#include <cstdio>

#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/pickups/HighItemsController.h"
#include "runner/pickups/MagnetController.h"
#include "runner/pickups/PickupHooks.h"
#include "track/TerrainController.h"

namespace glacier {

namespace {

// Must equal the state name in the transition's animator: BonusTransitionCovers compares against
// it, and with another name a transition that has an animator would hold the hero forever.
constexpr const char* kBonusShowState = "BGEffectBonusRoadShow";

float FrameTime() { return Engine::Get().time.deltaTime; }

// Covers the three flights that have a flag. The balloon ride has none; it is told apart by
// statusGame.
bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

/// The timer-panel icon of a power-up: 0 board, 1 shoes, 2 magnet, 3 jetpack, 4 multiplier,
/// 5 hoverbike.
std::string_view Icon(int index) {
    const auto& icons = Modules::listIconItem;
    // An index outside the list gives an empty view instead of reading past the end, so a short
    // icon list does not stop the power-up from starting.
    return index >= 0 && index < static_cast<int>(icons.size()) ? std::string_view(icons[static_cast<size_t>(index)])
                                                                  : std::string_view();
}


void ShowPanel(TypeItems code, int icon) {
    PickupHooks::setPanelShowItem(code, Icon(icon));
}

void SetXPointLabel() {
    Label* label = Modules::textXPointPlay.get();
    if (!label) return;
    // Sixteen bytes hold the longest case: the letter, eleven characters of a negative 32-bit
    // number and the terminator make thirteen.
    char buf[16];
    std::snprintf(buf, sizeof buf, "x%d", Modules::xPointPlayer);
    label->text.assign(buf);
}

// Shows the gain only; the caller has already changed the multiplier. StartPowerUp delays the
// label by the same 0.3 passed here, so the number changes after the effect has had its time.
void ShowAddPoint(int32_t amount) {
    PickupHooks::showPanelEffectAddPoint(amount, Vec3::zero(), Modules::containEffectAddPoint.get(), 0.3f);
}

GameObject* CameraObject() {
    Camera* cam = Camera::main();
    return cam ? cam->gameObject() : nullptr;
}

/// True once the bonus-road transition covers the screen; a transition without an animator
/// (or no transition at all) never holds the hero.
bool BonusTransitionCovers() {
    const GameObject* panel = Modules::panelBGEffectBonus.get();
    const Animator* anim = panel ? panel->GetComponent<Animator>() : nullptr;
    return !anim || anim->IsInState(kBonusShowState);
}

void TriggerBonusPanel(std::string_view trigger) {
    GameObject* panel = Modules::panelBGEffectBonus.get();
    if (!panel) return;
    // Opening also switches the panel on, so its animator is active when the trigger arrives.
    // Other triggers go to the panel as it stands, and nothing here switches it off again.
    if (trigger == "TriOpen") panel->SetActive(true);
    if (auto* anim = panel->GetComponent<Animator>()) anim->SetTrigger(trigger);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The worn copies
// ---------------------------------------------------------------------------------------------

GameObject* HeroController::WearModel(const Ref<GameObject>& model, std::string_view name) {
    // Reuses a parked copy of the same template if there is one, otherwise builds a new copy and
    // records it. The name matters beyond display: TakeOffModel finds the worn item by it, so both
    // calls must use the same text. A missing or destroyed template gives null.
    const GameObject* templ = model.get();
    if (!templ || templ->IsDestroyed()) return nullptr;
    for (WornCopy& w : wornCopies) {
        GameObject* item = w.item.get();
        // The template pointer identifies what a copy was made from. A slot whose item was
        // destroyed is passed over here and becomes free for the recording loop below.
        if (w.model != templ || !w.parked || !item || item->IsDestroyed()) continue;
        // Back as a fresh copy would come: on its bone, in its place there, the template's state.
        const ItemAddHero* setup = templ->GetComponent<ItemAddHero>();
        // The placement depends on the hero's body code, so bone and offsets are looked up again
        // on each reuse rather than kept from the last time.
        const SetupItemBody* record = setup ? setup->Find(codeBody) : nullptr;
        GameObject* bone = record ? Modules::GetChildObject(gameObject(), record->nameBoneAdd) : nullptr;
        if (!bone) break;  // no place for it on this hero: a copy is made as before
        item->SetParent(bone, false);
        Transform& t = item->transform();
        t.localPosition = record->localPoint;
        t.localEulerAngles = record->localAngle;
        // Computed from the template and the record, never from the item's present scale, so
        // wearing and parking a copy many times cannot make it grow or shrink.
        t.localScale = Scale(templ->transform().localScale, record->localScale);
        if (auto* magnet = item->GetComponent<MagnetController>())
            if (const auto* fresh = templ->GetComponent<MagnetController>()) {
                // TakeOffModel switches the magnet off when it parks the copy. Without taking the
                // enabled flag and time back from the template, a reused magnet would be worn but
                // pull nothing.
                magnet->oldTime = fresh->oldTime;
                magnet->SetEnabled(fresh->enabled());
            }
        item->name.assign(name);
        w.parked = false;
        // Switched on last, once bone, placement, magnet state and name are set, so the item is
        // never active half prepared.
        item->SetActive(true);
        return item;
    }
    GameObject* item = Modules::SetModelUseItem(gameObject(), codeBody, templ, name, true);
    if (!item) return nullptr;
    item->SetActive(true);
    // Takes the first slot that is empty or holds a destroyed item. When all slots are in use the
    // copy is still worn, but unrecorded, and TakeOffModel will destroy it instead of parking it.
    for (WornCopy& w : wornCopies)
        if (!w.item.get() || w.item->IsDestroyed()) {
            w = {templ, item, false};
            break;
        }
    return item;
}

// Removes the worn item of that name. A recorded copy is parked for the next WearModel, an
// unrecorded one is destroyed. Nothing happens when the hero wears no such item, so callers need
// not check first.
void HeroController::TakeOffModel(std::string_view name) {
    GameObject* item = Modules::GetChildObject(gameObject(), name);
    if (!item) return;
    for (WornCopy& w : wornCopies)
        if (w.item.get() == item) {
            // Its magnet lets go at once, as a destroyed copy's would: the coins it pulls return.
            if (auto* magnet = item->GetComponent<MagnetController>()) magnet->SetEnabled(false);
            item->SetActive(false);
            // Off the hero while parked: looking for a part of the hero by name (a bone, a worn
            // item) finds what it found before the pool, never a part of a parked copy.
            if (!wornShelf.get()) {
                // The shelf is made when the first copy is parked and stays inactive, which keeps
                // everything below it inactive as well.
                GameObject* shelf = GameObject::Create("WornCopies", Modules::poolOthers.get());
                shelf->SetActive(false);
                wornShelf = shelf;
            }
            item->SetParent(wornShelf.get(), false);
            item->name.assign("(parked)");
            w.parked = true;
            return;
        }
    GameObject::Destroy(item);
}

// ---------------------------------------------------------------------------------------------
// A. Starting a power-up
// ---------------------------------------------------------------------------------------------

void HeroController::StartPowerUp(TypeItems codeItem, float pointXItems, bool useBuy) {
    // The cases that wear a model test their flag before setting it. Picking up a second magnet
    // while one is active therefore adds no second model, but still calls the panel again.
    switch (codeItem) {
        case TypeItems::sneaker:
            // Shoes have no run family of their own, so this case changes no animation.
            if (!Modules::usePower) {
                WearModel(Modules::itemShoeLeft, "ShoeLeft");
                WearModel(Modules::itemShoeRight, "ShoeRight");
            }
            Modules::usePower = true;
            ShowPanel(TypeItems::sneaker, 1);
            break;
        case TypeItems::magnet:
            if (!Modules::useMagnet) WearModel(Modules::itemMagnet, "Magnet");
            Modules::useMagnet = true;
            ShowPanel(TypeItems::magnet, 2);
            SetAniAddMagnet();
            break;
        case TypeItems::jetpack:
            if (!Modules::useRocket) WearModel(Modules::itemRocket, "Rocket");
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useRocket = true;
            ShowPanel(TypeItems::jetpack, 3);
            CreateEffectItemFly(1.0f);
            SetAniAddRocket();
            JumpHero();
            break;
        case TypeItems::trampoline:
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useJumper = true;
            // Three quarters of the flight boost: with speedAddUseRocket at 4 this gives 3. It
            // lasts only if no jetpack or hoverbike was active, because SetAniAddJumper ends those
            // through RemoveEffectItemFly, which sets the factor to 1.
            CreateEffectItemFly(0.75f);
            SetAniAddJumper();
            JumpHero();
            break;
        case TypeItems::xpoint:
            // The guard keeps a second pickup from doubling again and overwriting the stored
            // amount. For example, 3 stores 3 and becomes 6; a bought booster makes it 7; at the
            // end 7 minus 3 leaves 4, so the booster's point survives.
            if (!Modules::useXPoint) {
                // Doubles the multiplier by adding its current value; the end takes exactly that off.
                Modules::numberXpoint = Modules::xPointPlayer;
                Modules::xPointPlayer += Modules::numberXpoint;
                ShowAddPoint(Modules::numberXpoint);
                Invoke("UpdateXPoint", &HeroController::UpdateXPoint, 0.3f);
            }
            Modules::useXPoint = true;
            ShowPanel(TypeItems::xpoint, 4);
            break;
        case TypeItems::scoreBooster:
            // Counts only when bought. It sets no flag and shows no panel, so the extra point is
            // not part of what RemoveXPointItem takes off.
            if (!useBuy) break;
            Modules::xPointPlayer += 1;
            ShowAddPoint(1);
            Invoke("UpdateXPoint", &HeroController::UpdateXPoint, 0.3f);
            break;
        case TypeItems::hoverbike:
            if (!Modules::useCable) WearModel(Modules::itemCable, "Cable");
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useCable = true;
            ShowPanel(TypeItems::hoverbike, 5);
            CreateEffectItemFly(1.0f);
            SetAniAddCable();
            JumpHero();
            break;
        case TypeItems::balloon:
            SetLaneFollowItem(pointXItems);
            // SetAniAddBalloon clears the flight flags directly and does not restore speed or
            // collider width, so a jetpack or hoverbike boost has to be undone here.
            RemoveEffectItemFly();
            // Drops any side move, jump or step back in progress and marks it finished, so no
            // half-done move pulls at the hero during the ride.
            mesStartMove = mesStartJump = mesStartBack = false;
            doneMoveLeftRight = doneJumpHero = doneBackHero = true;
            Modules::distanceEnemy = 2;
            // Leaving the play state also makes UseSkis refuse a board for as long as this status
            // lasts.
            Modules::statusGame = StatusGame::flyScene;
            SetAniAddBalloon();
            PickupHooks::updateDeltaPoint({0, 3, 0});
            if (HighItemsController* pool = HighItemsController::Current()) pool->ResetAllItems();
            break;
        case TypeItems::roadBonus:
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useBonus = true;
            // Blocked for the whole bonus road; CheckEffectBonusDone allows the hoverbike again on
            // the way back.
            SetAllowHoverbike(false);
            Modules::statusGame = StatusGame::bonusEffect;
            // Cleared on entry and set again by CheckEffectBonusDone once the hero has been put
            // back above the normal track.
            Modules::runAffterDownBonus = false;
            SetAniAddBonus();
            JumpHero();
            break;
        default: break;
    }
}

// Turns an x position into a lane and puts the hero there at once. The rounded value must lie
// beyond 1 to leave the middle: 1.4 rounds to 1 and gives lane 0, 1.6 rounds to 2 and gives lane
// 1, and -2.3 gives lane -1. Values further out still end in the outer lanes.
void HeroController::SetLaneFollowItem(float x) {
    const long r = std::lround(x);
    const int lane = r < -1 ? -1 : (r > 1 ? 1 : 0);
    // Old and new lane are made equal so that no lane change remains pending after the snap.
    numberLaneOld = numberLaneNew = lane;
    const Vec3 p{LaneX(lane), transform().position().y, transform().position().z};
    transform().SetPosition(p);
    oldPointBefore = p;
}

// Starts the speed factor, the particles and the wider collider of a flight. The width is taken
// from originScaleX, not from the current scale, so a second flight begun during the first still
// gives double width and not four times.
void HeroController::CreateEffectItemFly(float speedMore) {
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
    if (GameObject* fx = Modules::parSpeedFly.get()) fx->SendMessage("Play");
    // A wider catch: a flying hero sweeps up the pickups of a broad band.
    if (GameObject* c = myCollider.get()) c->transform().localScale.x = 2.0f * originScaleX;
}

// Undoes CreateEffectItemFly by writing fixed values, so it can run repeatedly or with no flight
// active and end in the same state.
void HeroController::RemoveEffectItemFly() {
    Modules::speedAddMoreUse = 1.0f;
    if (GameObject* fx = Modules::parSpeedFly.get()) fx->SendMessage("Stop");
    if (GameObject* c = myCollider.get()) c->transform().localScale.x = originScaleX;
}

// Takes away only the timer panel. The flag and the worn model stay until the matching Remove
// method or the SetAniAdd method clears them.
void HeroController::RemoveProgress(TypeItems code) {
    PickupHooks::removeProgress(code);
}

// Target of the delayed calls in StartPowerUp. It reads the multiplier when it fires, so a
// power-up that ended within the delay still leaves the correct number on the label.
void HeroController::UpdateXPoint() { SetXPointLabel(); }

// Flag and panel must both be present. The trampoline is left out because its start shows no
// panel.
bool HeroController::FlightTimerShown() const {
    return (Modules::useRocket && PickupHooks::timerShown(TypeItems::jetpack)) ||
           (Modules::useCable && PickupHooks::timerShown(TypeItems::hoverbike));
}

// ---------------------------------------------------------------------------------------------
// B. Animation families and J. cancellations
// ---------------------------------------------------------------------------------------------

void HeroController::SetAniAddMagnet() {
    // Moves the current run family to its magnet twin, for example runSkis to runSkisMagnet, and
    // keeps board or flight as they are. A family already with magnet falls to the default, so a
    // second pickup does not restart the clip.
    switch (typeAniRun) {
        case TypeAniRun::runNormal: typeAniRun = TypeAniRun::runMagnet; PlayRunClip(aniRunMagnet); break;
        case TypeAniRun::runSkis: typeAniRun = TypeAniRun::runSkisMagnet; PlayRunClip(aniRunSkisMagnet); break;
        case TypeAniRun::runRocket: typeAniRun = TypeAniRun::runRocketMagnet; PlayRunClip(aniRunRocketMagnet); break;
        case TypeAniRun::runCable: typeAniRun = TypeAniRun::runCableMagnet; PlayRunClip(aniRunCableMagnet); break;
        default: break;  // recomputed when the current family ends
    }
    ResetDown(false, false);
}

// The reverse of SetAniAddMagnet. During a trampoline launch no case matches, and the later
// SetAniAfterFall finds useMagnet already cleared.
void HeroController::SetAniRemoveMagnet() {
    switch (typeAniRun) {
        case TypeAniRun::runMagnet: typeAniRun = TypeAniRun::runNormal; PlayRunClip(aniRunNormal); break;
        case TypeAniRun::runSkisMagnet: typeAniRun = TypeAniRun::runSkis; PlayRunClip(aniRunSkis); break;
        case TypeAniRun::runRocketMagnet: typeAniRun = TypeAniRun::runRocket; PlayRunClip(aniRunRocket); break;
        case TypeAniRun::runCableMagnet: typeAniRun = TypeAniRun::runCable; PlayRunClip(aniRunCable); break;
        default: break;
    }
    ResetDown(false, false);
}

// Takes the board out of the family but keeps the magnet. If the board runs out during a flight,
// the flight clip stays; the cleared useSkis then keeps SetAniAfterFall from choosing a board
// family.
void HeroController::SetAniRemoveSkis() {
    switch (typeAniRun) {
        case TypeAniRun::runSkis: typeAniRun = TypeAniRun::runNormal; PlayRunClip(aniRunNormal); break;
        case TypeAniRun::runSkisMagnet: typeAniRun = TypeAniRun::runMagnet; PlayRunClip(aniRunMagnet); break;
        default: break;
    }
    ResetDown(false, false);
}

void HeroController::SetAniAddRocket() {
    // The jetpack takes over from a hoverbike or a trampoline launch; the board waits hidden.
    RemoveProgress(TypeItems::hoverbike);
    // Cleared by hand rather than through RemoveCableItem, because that would call
    // RemoveEffectItemFly and cancel the boost StartPowerUp has just set for the jetpack.
    Modules::useCable = false;
    TakeOffModel("Cable");
    Modules::useJumper = false;
    // Stored only when a board was returned, so going from one flight straight to another does not
    // replace the reference to a board already hidden.
    if (GameObject* board = Modules::HideModelUseItem(gameObject(), "Skis")) skisHide = board;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    PlayRunClip(Modules::useMagnet ? aniRunRocketMagnet : aniRunRocket);
}

// Mirror of SetAniAddRocket with the two flights exchanged. It too leaves speed and collider
// alone, as StartPowerUp has already set them for the hoverbike.
void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    Modules::useRocket = false;
    TakeOffModel("Rocket");
    Modules::useJumper = false;
    if (GameObject* board = Modules::HideModelUseItem(gameObject(), "Skis")) skisHide = board;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    PlayRunClip(Modules::useMagnet ? aniRunCableMagnet : aniRunCable);
}

void HeroController::SetAniAddJumper() {
    // A launch ends a jetpack or hoverbike flight without its fall clip; that also puts the
    // flight speed back to normal for this launch.
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    if (GameObject* board = Modules::HideModelUseItem(gameObject(), "Skis")) skisHide = board;
    // The launch has one family, with or without magnet. useMagnet keeps its value meanwhile, and
    // SetAniAfterFall uses it to pick the right run afterwards.
    typeAniRun = TypeAniRun::runJumper;
    CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1.0f, 0.0f, -1.0f);
    ResetDown(false, false);
}

void HeroController::SetAniAddBalloon() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    if (GameObject* board = Modules::HideModelUseItem(gameObject(), "Skis")) skisHide = board;
    Modules::useCable = false;
    TakeOffModel("Cable");
    Modules::useRocket = false;
    TakeOffModel("Rocket");
    Modules::useJumper = false;
    // Chooses the run family to return to after the ride before the climbing clip starts. Board
    // and magnet keep their flags, so they still count in that choice.
    SetAniAfterFall();
    CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false, 1.0f, 0.0f, -1.0f);
}

// Ends the timed power-ups before the bonus road, panels first, then flags and models. The Remove
// methods get false because a run or fall clip started by them would be replaced at once by the
// bonus clip below.
void HeroController::SetAniAddBonus() {
    for (TypeItems code : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                           TypeItems::jetpack, TypeItems::hoverbike})
        RemoveProgress(code);
    RemoveSkisItem(false);
    RemovePowerItem();
    RemoveMagnetItem(false);
    RemoveXPointItem();
    RemoveCableItem(false);
    RemoveRocketItem(false);
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1.0f, 0.0f, -1.0f);
}

// Picks the fall clip from the family still stored in typeAniRun and only then lets
// SetAniAfterFall overwrite it. In the other order no flight case would match and no fall clip
// would play. With board and magnet active, runRocketMagnet plays the rocket fall and leaves
// runSkisMagnet for the landing.
void HeroController::SetAniRemoveJumperRocketCable() {
    switch (typeAniRun) {
        case TypeAniRun::runRocket:
        case TypeAniRun::runRocketMagnet:
            CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, 1.0f, 0.0f, -1.0f);
            break;
        case TypeAniRun::runJumper: CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, 1.0f, 0.0f, -1.0f); break;
        case TypeAniRun::runCable:
        case TypeAniRun::runCableMagnet:
            CallAniNew(aniFallCable, TypeAniRun::fallCable, false, 1.0f, 0.0f, -1.0f);
            break;
        default: break;
    }
    SetAniAfterFall();
}

// Derives the run family from the board and magnet flags alone, so those must be up to date before
// the call. It sets the field and plays nothing.
void HeroController::SetAniAfterFall() {
    if (Modules::useSkis && Modules::useMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
    else if (Modules::useSkis) typeAniRun = TypeAniRun::runSkis;
    else if (Modules::useMagnet) typeAniRun = TypeAniRun::runMagnet;
    else typeAniRun = TypeAniRun::runNormal;
}

// ---------------------------------------------------------------------------------------------
// D. Ending a power-up
// ---------------------------------------------------------------------------------------------

void HeroController::RemoveSkisItem(bool setAni) {
    Modules::useSkis = false;
    TakeOffModel("Skis");
    skisNow = nullptr;
    // Forgetting the hidden board as well keeps a board that ran out during a flight from being
    // brought back through this reference.
    skisHide = nullptr;
    if (setAni) SetAniRemoveSkis();
}

void HeroController::RemovePowerItem() {
    Modules::usePower = false;
    TakeOffModel("ShoeLeft");
    TakeOffModel("ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::useMagnet = false;
    TakeOffModel("Magnet");
    if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveXPointItem() {
    // Without this guard a second end, such as SetAniAddBonus after the panel has run out, would
    // subtract the stored amount twice.
    if (!Modules::useXPoint) return;
    Modules::xPointPlayer -= Modules::numberXpoint;
    SetXPointLabel();
    Modules::useXPoint = false;
}

// Clears the flag, takes off the model and restores speed and collider. Pass false when another
// animation takes over directly, as SetAniAddJumper and SetAniAddBonus do.
void HeroController::RemoveRocketItem(bool setAni) {
    Modules::useRocket = false;
    TakeOffModel("Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    Modules::useCable = false;
    TakeOffModel("Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

// The trampoline has neither a worn model nor a panel, so only flag, clip and flight effects need
// undoing.
void HeroController::RemoveJumperItem(bool setAni) {
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

// Magnet and board get true because the hero runs on and needs a new clip. Jetpack and hoverbike
// codes reach the default and change nothing here.
void HeroController::EndPowerUpByPanel(TypeItems code) {
    switch (code) {
        case TypeItems::sneaker: RemovePowerItem(); break;
        case TypeItems::magnet: RemoveMagnetItem(true); break;
        case TypeItems::xpoint: RemoveXPointItem(); break;
        case TypeItems::hoverboard: RemoveSkisItem(true); break;
        default: break;
    }
}

// Strips the hero for a revival but leaves the use flags set; HandleReborn has RebornGame clear
// them right after. The order matters: the multiplier is corrected only while useXPoint is still
// true, and a second call before the flags are cleared would subtract again.
void HeroController::ResetItemUse() {
    for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
        TakeOffModel(name);
    skisNow = skisHide = nullptr;
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        SetXPointLabel();
    }
    RemoveEffectItemFly();
    // A revival during a balloon ride must not carry the hero back up to the balloon's height.
    EndBalloonRide();
}

// ---------------------------------------------------------------------------------------------
// E. Hoverboard
// ---------------------------------------------------------------------------------------------

void HeroController::UseSkis() {
    // All refusals come before the board is counted and saved, so a call that is turned down costs
    // nothing. No board starts outside play, on the bonus road, on top of another board or in
    // flight.
    if (Modules::statusGame != StatusGame::play || Modules::useBonus) return;
    if (Modules::useSkis || Flying() || Modules::totalSkis < 1) return;
    if (Modules::gameGuide == "YES") {
        // Advancing the tutorial can change both the step and gameGuide, so both are read again
        // below instead of relying on the first test.
        if (Modules::stepGuide == 4) SetNextStepGuide();
        // During the tutorial a board comes only at its own step.
        if (Modules::gameGuide == "YES" && Modules::stepGuide != 5) return;
    }
    Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
    ShowPanel(TypeItems::hoverboard, 0);
    Modules::useSkis = true;
    Modules::totalSkis -= 1;
    Modules::SaveSkis();
    skisNow = WearModel(mySkis, "Skis");
    const bool magnet = typeAniRun == TypeAniRun::runMagnet;
    // The family is set before the calling clip starts, so the run that follows already belongs to
    // the board, with or without magnet.
    if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
    else if (magnet) typeAniRun = TypeAniRun::runSkisMagnet;
    Animation* a = aniHero.get();
    // A hero without the calling clip goes straight to the board's run clip.
    if (a && a->GetClip(aniCallSkis)) {
        CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1.0f, 0.0f, -1.0f);
    } else {
        RemoveSpeedSlow();
        PlayRunClip(typeAniRun == TypeAniRun::runSkisMagnet ? aniRunSkisMagnet : aniRunSkis);
    }
    ResetDown(false, false);
}

// ---------------------------------------------------------------------------------------------
// G. Balloon ride
// ---------------------------------------------------------------------------------------------

void HeroController::UpdateBalloon() {
    if (mesFlyBalloon) RunFlyBalloon();
}

void HeroController::StartBalloonFlight() { FlyBalloon(); }

// Takes the hero out of physics for the ride, since RunFlyBalloon writes the position itself and
// gravity or leftover velocity would work against it. The ride ends through SetFallBalloon, or
// through EndBalloonRide when it is cut short.
void HeroController::FlyBalloon() {
    checkFalling = false;
    ResetTimeFollow();
    speedFlying = numSpeedAct * speedBalloonFly;
    if (Rigidbody* rb = GetRigidbody()) {
        rb->isKinematic = true;
        rb->useGravity = false;
        rb->interpolation = false;
        rb->velocity = {};
    }
    mesFlyBalloon = true;
    PickupHooks::startHeightFog();
    runTimeFlying = 0.0f;
}

// Runs in two phases, the climb and the stay at the top. With 30 units to climb at speed 10 the
// climb takes three seconds, and only then does runTimeFlying begin to count towards timeFlying.
void HeroController::RunFlyBalloon() {
    const float dt = FrameTime();
    Vec3 p = transform().position();
    p.y = MoveTowards(p.y, balloonHeight, speedFlying * dt);
    p.z = 0.0f;
    transform().SetPosition(p);
    // MoveTowards stops exactly at its target, so this test turns false on the frame of arrival
    // and the top phase starts in that same frame.
    if (p.y < balloonHeight) {
        HeroHooks::lowerCameraPitch(70.0f * dt);
        return;
    }
    // isFlying makes this a single step; otherwise a new scene would be requested on each frame
    // spent at the top.
    if (!isFlying) {
        // At the top: a new scenery streams in below.
        if (TerrainController* tc = FindTerrainController()) tc->SetNewScene(-1);
        isFlying = true;
    }
    runTimeFlying += dt;
    if (runTimeFlying >= timeFlying) SetFallBalloon();
}

// Clearing mesFlyBalloon stops the position writes before the body goes back to physics, so the
// hero can fall. The offset set when the ride began is reset too.
void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    isFlying = mesFlyBalloon = false;
    checkFalling = true;
    SetRigibodyNormal();
    PickupHooks::resetDeltaPoint();
}

void HeroController::EndBalloonRide() {
    // Read before the flags are cleared. ResetItemUse calls this on revivals without a ride as
    // well, and then the body and the offset must be left alone while a leftover balloon object is
    // still removed.
    const bool riding = mesFlyBalloon || isFlying;
    mesFlyBalloon = isFlying = false;
    runTimeFlying = 0.0f;
    if (GameObject* balloon = myHotAirBalloon.get()) GameObject::Destroy(balloon);
    myHotAirBalloon = nullptr;
    if (!riding) return;
    SetRigibodyNormal();
    PickupHooks::resetDeltaPoint();
}

// ---------------------------------------------------------------------------------------------
// H. Bonus road
// ---------------------------------------------------------------------------------------------

bool HeroController::BonusTransitionHolds() {
    // Returns true while the hero must be held in the air. The first calls wait for the screen to
    // be covered, one call then hides the hero and builds the stage, and later calls go on holding
    // until startBonusRoad is set.
    GameObject* hero = gameObject();
    if (Modules::startBonusRoad) {
        // The bonus stage is ready: show the hero and drop onto it.
        Modules::statusGame = StatusGame::play;
        // Used up here, so the next bonus road waits for its own signal.
        Modules::startBonusRoad = false;
        mesStartMove = mesStartBack = false;
        doneMoveLeftRight = doneBackHero = true;
        hideMeshBonus = false;
        PickupHooks::heroShadow(hero, true);
        for (int i = 0; i < hero->childCount(); ++i)
            if (GameObject* ch = hero->GetChild(i)) ch->SetActive(true);
        SetAniFalling();
        ResetTimeFollow();
        return false;
    }
    Vec3 p = transform().position();
    // hideMeshBonus lets this block run once per bonus road, although the transition may stay in
    // its covering state for many frames.
    if (!hideMeshBonus && BonusTransitionCovers()) {
        // Behind the covered screen: the hero vanishes and the bonus stage is built.
        hideMeshBonus = true;
        PickupHooks::heroShadow(hero, false);
        for (int i = 0; i < hero->childCount(); ++i)
            if (GameObject* ch = hero->GetChild(i)) ch->SetActive(false);
        numberLaneOld = numberLaneNew = 0;
        p.x = 0.0f;
        oldPointBefore = {0.0f, p.y, 0.0f};
        PickupHooks::chaserMesh(false);
        if (TerrainController* tc = FindTerrainController()) tc->SetBonusScene();
        PickupHooks::setPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, Modules::timeShowChest, 1.0f);
        if (GameObject* cam = CameraObject()) Modules::PlayAudioClipLoop(Modules::audioRoadBonus, cam);
        TriggerBonusPanel("TriClose");
    }
    // Written on each held call, so nothing else can move the hero down or along the track. The x
    // position is kept until the screen is covered and is 0 from then on.
    transform().SetPosition({p.x, jumpBonusHeight, 0.0f});
    return true;
}

void HeroController::SetDownBonusRoad(int typeAni) {
    // The status set below makes a second call return at once, so only one chain of delayed checks
    // runs. It also blocks the call while the road is still being entered.
    if (Modules::statusGame == StatusGame::bonusEffect) return;
    overBonusRoad = true;
    Modules::statusGame = StatusGame::bonusEffect;
    // Only the closing animation depends on the value: 0 falls, 1 plays the backward death clip, 2
    // stands idle. In each case the hero returns to the normal track afterwards.
    switch (typeAni) {
        case 0: SetAniFalling(); break;
        case 1: CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1.0f, 0.0f, -1.0f); break;
        case 2: CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f); break;
        default: break;
    }
    TriggerBonusPanel("TriOpen");
    Invoke("CheckEffectBonusDone", &HeroController::CheckEffectBonusDone, 0.1f);
}

// Calls itself again every 0.1 seconds until the screen is covered, so the jump back to the normal
// track is not seen. Without a panel or animator the first check already passes.
void HeroController::CheckEffectBonusDone() {
    if (!BonusTransitionCovers()) {
        Invoke("CheckEffectBonusDone", &HeroController::CheckEffectBonusDone, 0.1f);
        return;
    }
    RemoveSpeedSlow();
    Modules::useBonus = false;
    SetAllowHoverbike(true);
    numberLaneOld = numberLaneNew = 0;
    const Vec3 drop{0.0f, jumpCableHeight, 0.0f};
    transform().SetPosition(drop);
    oldPointBefore = drop;
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneBackHero = true;
    // The jump counts as unfinished and the fall check is on because the hero is placed in the air
    // at jumpCableHeight and still has to land.
    doneJumpHero = false;
    checkFalling = true;
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(7.0f);
    // The chaser was hidden when the bonus stage was built. It reappears only if it was close, and
    // UpdateFarEnemy follows after timeFarEnemy.
    if (Modules::distanceEnemy <= 1) {
        PickupHooks::chaserMesh(true);
        Invoke("UpdateFarEnemy", &HeroController::UpdateFarEnemy, static_cast<float>(Modules::timeFarEnemy));
    }
    ResetTimeFollow();
    if (TerrainController* tc = FindTerrainController()) tc->SetNewScene(-1);
    Modules::runAffterDownBonus = true;
    if (GameObject* cam = CameraObject()) Modules::PlayAudioClipLoop(Modules::audioBackgrond, cam);
    TriggerBonusPanel("TriClose");
    // Play resumes only after position, physics and scenery are set up again; it also lets
    // SetDownBonusRoad accept its next call.
    Modules::statusGame = StatusGame::play;
    overBonusRoad = false;
}

}  // namespace glacier
