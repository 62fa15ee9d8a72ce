/*
 * Connects the pickups to the hero, chaser, camera and timer panels, and prepares the objects they
 * need in both scenes. The hooks look up their targets at each call and share state through
 * Modules and the current main page. The loading builder fills the pickup pool and hangs the
 * letter and token templates beneath it. Later the main-scene builder prepares the heroes first,
 * because the body codes it gathers from them are needed for the boards and the worn models, and
 * publishes the results to Modules and then to the page.
 */
#include "content/PickupContent.h"

#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/TrackData.h"
#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "core/startup/ListResourcesGame.h"
#include "platform/Animator.h"
#include "platform/Render.h"
#include "runner/CameraController.h"
#include "runner/ChaserController.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/pickups/BoardParts.h"
#include "runner/pickups/HighItemsController.h"
#include "runner/pickups/ItemInformation.h"
#include "runner/pickups/MagnetController.h"
#include "runner/pickups/PickupHooks.h"
#include "runner/pickups/PickupModels.h"
#include "track/TrackHooks.h"
#include "track/scenery/ChangeHeightFog.h"
#include "track/scenery/ShadowFixed.h"
#include "ui/MainGameHooks.h"
#include "ui/PageMainGame.h"
#include "ui/PanelShowUseItem.h"

namespace glacier {

namespace {

// Null when there is no main character or it has no HeroController, so callers test the result.
// Looked up anew at each call rather than stored, which keeps the hooks right when the main
// character is another object.
HeroController* Hero() {
    GameObject* h = Modules::mainCharacter.get();
    return h ? h->GetComponent<HeroController>() : nullptr;
}

// The chaser is reached through the main page, so without a page there is none and the hooks that
// use it do nothing.
EnemyController* Chaser() {
    PageMainGame* page = PageMainGame::Current();
    GameObject* c = page ? page->createEnemyLeft() : nullptr;
    return c ? c->GetComponent<EnemyController>() : nullptr;
}

// The bonus-road transition: it fades in, holds while the screen is covered (the state the hero
// waits for), and fades out.
void BonusTransitionAnimator(GameObject* panel) {
    // An Animator already on the panel marks it as set up, and its states are left as they are.
    if (!panel || panel->GetComponent<Animator>()) return;
    auto* a = panel->AddComponent<Animator>();
    // Open stretches the panel from 2% of its height to full in 0.35 seconds and names Show as its
    // successor, so it moves on by itself. Show names none and stays until it is triggered; Close
    // runs the same stretch backwards and ends in Hidden.
    a->states = {
        {"BGEffectBonusRoadHidden", 0.1f, true, "", {}, false, {1, 1, 1}, {1, 1, 1}, false},
        {"BGEffectBonusRoadOpen", 0.35f, false, "BGEffectBonusRoadShow", {}, true, {1, 0.02f, 1}, {1, 1, 1}, false},
        {"BGEffectBonusRoadShow", 0.1f, true, "", {}, false, {1, 1, 1}, {1, 1, 1}, false},
        {"BGEffectBonusRoadClose", 0.35f, false, "BGEffectBonusRoadHidden", {}, true, {1, 1, 1}, {1, 0.02f, 1}, true},
    };
    // TriClose is tied to Show, so closing starts from a fully open panel. The state names here
    // must match those in the list above letter for letter.
    a->transitions = {{"", "TriOpen", "BGEffectBonusRoadOpen"}, {"BGEffectBonusRoadShow", "TriClose", "BGEffectBonusRoadClose"}};
    a->entryState = "BGEffectBonusRoadHidden";
}

// The hero figures carry the board they ride on their "Board" bone, and one on the back while
// boards are owned; their flight values are the scene's.
void PrepareHero(GameObject* heroTemplate) {
    auto* hero = heroTemplate ? heroTemplate->GetComponent<HeroController>() : nullptr;
    if (!hero) return;
    // Set before the bone is looked for, so a figure without a "Board" bone still gets its flight
    // values.
    hero->speedJumpRocket = hero->speedJumpCable = 9.0f;
    hero->speedJumpJumper = 12.0f;
    hero->speedJumpBonus = 6.0f;
    hero->speedBalloonFly = 14.0f;
    hero->timeFlying = 3.0f;
    GameObject* bone = heroTemplate->Find("Board");
    // A CheckUseSkis on the bone or on the figure means the boards are already provided for; a
    // second pass would otherwise add another board to the back.
    if (bone && !bone->GetComponent<CheckUseSkis>() && !heroTemplate->GetComponent<CheckUseSkis>()) {
        // Only the bone's own mesh is switched off. The bone itself has to be active, or a board
        // hung on it would be hidden with it.
        if (auto* r = bone->GetComponent<MeshRenderer>()) r->SetEnabled(false);
        bone->SetActive(true);
        auto* check = heroTemplate->AddComponent<CheckUseSkis>();
        check->boneControllSkis = bone;
        // Without a "Body" bone the figure still gets its CheckUseSkis, but meshShowSkis is not
        // set here.
        if (GameObject* body = heroTemplate->Find("Body")) {
            GameObject* back = GameObject::Create("SkisOnBack", body);
            back->transform().localPosition = {0, 0.45f, -0.36f};
            // The quarter turn about z stands the box upright: its 0.7 side, which lies along x,
            // then points up the back.
            back->transform().localEulerAngles = {0, 0, 90};
            auto* r = back->AddComponent<MeshRenderer>();
            r->shape = MeshShape::Box;
            r->size = {0.7f, 0.08f, 0.35f};
            r->material.name = "SkisOnBack";
            r->material.color = PickupColor(TypeItems::hoverboard);
            check->meshShowSkis = back;
        }
    }
}

// A board rides on the hero's "Board" bone (posed with the board clips, and watched by the board
// carried on the back), pulls in the coins it rides over and sparks on walls. A record that hangs
// it from the body is moved to that bone at the same place.
void PrepareBoard(GameObject* board, const std::vector<std::string>& codeBodies, const GameObject* figure) {
    if (!board) return;
    const GameObject* bodyBone = figure ? figure->Find("Body") : nullptr;
    const GameObject* boardBone = figure ? figure->Find("Board") : nullptr;
    // Both bones are needed to work out the shift, so without a figure, or with one bone missing,
    // the records stay on the body.
    if (auto* rec = board->GetComponent<ItemAddHero>(); rec && bodyBone && boardBone)
        for (SetupItemBody& s : rec->setupItem)
            if (s.nameBoneAdd == "Body") {
                // The new name also keeps the shift from being applied twice: a record moved once
                // no longer matches "Body".
                s.nameBoneAdd = "Board";
                // Adds the distance between the bones. With Body at height 1.0 and Board at 0.1, a
                // point 0.2 above Body becomes 0.2 + 0.9 = 1.1 above Board, which is height 1.2
                // both times. The sum takes both bones to share a parent and to have no turn of
                // their own.
                s.localPoint += bodyBone->transform().localPosition - boardBone->transform().localPosition;
            }
    for (const std::string& code : codeBodies) AddBodyRecord(board, code, "Board", {0, 0, 0});
    if (!board->GetComponent<MagnetController>()) board->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::hoverboard;
    if (!board->GetComponent<PlaySparksSkis>()) {
        auto* sparks = board->AddComponent<PlaySparksSkis>();
        GameObject* left = BuildEffect(board, "SparksLeft", {1.0f, 0.8f, 0.3f, 1}, 5, 0.5f, "");
        GameObject* right = BuildEffect(board, "SparksRight", {1.0f, 0.8f, 0.3f, 1}, 5, 0.5f, "");
        left->transform().localPosition = {-0.45f, 0, 0};
        right->transform().localPosition = {0.45f, 0, 0};
        // The component gets the first child of each effect, while the effect's root carries the
        // offset to the board's edge. BuildEffect therefore has to give the root at least one
        // child.
        sparks->parLeft = left->GetChild(0);
        sparks->parRight = right->GetChild(0);
    }
}

}  // namespace

// None of the functions bound here captures anything, so no pointer to an object of one scene is
// carried into the next.
void WirePickupHooks() {
    PickupHooks::setPanelShowItem = [](TypeItems code, std::string_view icon) { Modules::SetPanelShowItem(code, icon); };
    PickupHooks::removeProgress = [](TypeItems code) { PanelShowUseItem::Remove(code); };
    PickupHooks::timerShown = [](TypeItems code) { return PanelShowUseItem::Shown(code); };
    PickupHooks::showPanelEffectAddPoint = [](int32_t amount, Vec3 at, GameObject* parent, float seconds) {
        Modules::ShowPanelEffectAddPoint(amount, at, parent, seconds);
    };
    PickupHooks::cameraFollow = [](GameObject* target, float timeFollow) {
        if (CameraController* cam = CameraController::Main()) {
            cam->SetObjectFollow(target);
            cam->SetTimeFollow(timeFollow);
        }
    };
    PickupHooks::updateDeltaPoint = [](Vec3 add) {
        if (CameraController* cam = CameraController::Main()) cam->UpdateDeltaPoint(add);
    };
    PickupHooks::resetDeltaPoint = [] {
        if (CameraController* cam = CameraController::Main()) cam->ResetDeltaPoint();
    };
    PickupHooks::setPointAngle = [](Vec3 point, Vec3 angles, float stay, float follow) {
        if (CameraController* cam = CameraController::Main()) cam->SetPointAngle(point, angles, stay, follow);
    };
    PickupHooks::startHeightFog = [] {
        Camera* cam = Camera::main();
        if (auto* fog = cam ? cam->gameObject()->GetComponent<ChangeHeightFog>() : nullptr) fog->SetEnabled(true);
    };
    PickupHooks::heroShadow = [](GameObject* hero, bool on) {
        if (auto* shadow = hero ? hero->GetComponent<ShadowFixed>() : nullptr) shadow->SetActiveShadow(on);
    };
    PickupHooks::chaserMesh = [](bool show) {
        if (EnemyController* e = Chaser()) show ? e->ShowMesh() : e->HideMesh();
    };

    // The timer panels end the ground power-ups on the hero.
    PanelShowUseItem::endPowerUpHook = [](TypeItems code) {
        if (HeroController* hero = Hero()) hero->EndPowerUpByPanel(code);
    };
    // A lost board ends through its timer panel; with no panel on screen it goes at once.
    HeroHooks::endSkisTimers = [] {
        if (PanelShowUseItem::Find(TypeItems::hoverboard)) {
            PanelShowUseItem::Remove(TypeItems::hoverboard);
        } else if (HeroController* hero = Hero()) {
            hero->RemoveSkisItem(true);
        }
    };
    // The result tells whether the object is a pickup at all, not whether it was hidden: gates and
    // tunnel marks stay in place and still give true.
    HeroHooks::clearPickup = [](GameObject* obj) {
        auto* item = obj ? obj->GetComponent<ItemInformation>() : nullptr;
        if (!item) return false;
        const TypeItems t = item->typeItem;
        if (t != TypeItems::nextGate && t != TypeItems::startTunner && t != TypeItems::endTunner) {
            // The pull ends before the reset, so the item is not put back while something is still
            // moving it.
            if (auto* pull = obj->GetComponent<MoveToMagnet>(); pull && pull->pulling) pull->DestroyMe();
            item->ResetAndHide();
        }
        return true;
    };
    HeroHooks::playSparksSkis = [](bool left) {
        HeroController* hero = Hero();
        GameObject* board = hero ? hero->skisNow.get() : nullptr;
        if (auto* sparks = board ? board->GetComponent<PlaySparksSkis>() : nullptr) sparks->PlayParticle(left);
    };
    Modules::resetPickupsHook = [] {
        if (HighItemsController* pool = HighItemsController::Current()) pool->ResetAllItems();
    };
    Modules::parkTimerPanels = [](GameObject* container) {
        // Six power-ups can be timed at once, all in one column at worst.
        PanelShowUseItem::ParkAll(container, 6);
        return container != nullptr;
    };
    // Every pickup spot of the track templates gets its record and model as the templates are built.
    TrackHooks::decoratePickup = [](GameObject* spot, TypeItems kind) { DecoratePickup(spot, kind); };
}

void RegisterPickupContent() {
    ContentRegistry::AddLoadingBuilder([](LoadingSceneParts& parts) {
        GameObject* poolObject = parts.poolOthers;
        if (!poolObject) return;
        if (HighItemsController* pool = BuildPickupPool(poolObject)) pool->heighItems = GameTrackData().pickups.heighItems;
        // The challenge letters, kept with the pool across the scene change.
        if (parts.resources && parts.resources->listChallenge.empty()) {
            GameObject* letters = GameObject::Create("Letters", poolObject);
            letters->SetActive(false);
            // Filled in alphabetical order into an empty list, so a letter's index is its distance
            // from 'A': 'C' lands at 2.
            for (char c = 'A'; c <= 'Z'; ++c)
                parts.resources->listChallenge.push_back({std::string(1, c), BuildLetterTile(c, letters)});
        }
        // The mission token kinds, by the index the day's mission names.
        if (parts.resources && parts.resources->listMissions.empty()) {
            // The inactive parent keeps the templates out of sight, as with the letters.
            GameObject* tokens = GameObject::Create("MissionTokens", poolObject);
            tokens->SetActive(false);
            for (int kind = 0; kind < kMissionTokenKinds; ++kind)
                parts.resources->listMissions.push_back(
                    {kMissionTokenIcons[kind], BuildMissionToken(kind, tokens)});
        }
    });

    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts& parts) {
            ReservePickupSlots(Modules::poolTerrains.get(), Modules::poolOthers.get());
            std::vector<std::string> bodies;
            // Empty entries and figures without a HeroController are passed over and add no body
            // code.
            for (const Ref<GameObject>& h : Modules::listHeroUse)
                if (auto* hc = h ? h->GetComponent<HeroController>() : nullptr) {
                    bodies.push_back(hc->codeBody);
                    PrepareHero(h.get());
                }
            // With no usable hero there is still one code, so the boards and the worn models are
            // not built for an empty list.
            if (bodies.empty()) bodies.push_back("N01");
            // The first hero is the measure for every board's shift, so the other figures need the
            // same distance between "Body" and "Board". A null figure only leaves the records
            // unmoved.
            const GameObject* figure = Modules::listHeroUse.empty() ? nullptr : Modules::listHeroUse.front().get();
            for (const Ref<GameObject>& b : Modules::listSkisUse) PrepareBoard(b.get(), bodies, figure);

            GameObject* holder = GameObject::Create("PickupModels");
            holder->SetActive(false);
            const WornModels worn = BuildWornModels(holder, bodies);
            PageMainGame* page = PageMainGame::Current();
            Modules::itemShoeLeft = worn.shoeLeft;
            Modules::itemShoeRight = worn.shoeRight;
            Modules::itemMagnet = worn.magnet;
            Modules::itemRocket = worn.rocket;
            Modules::itemCable = worn.cable;
            // Streaks that are already published are kept; the worn models above are replaced on
            // each build.
            if (parts.camera && !Modules::parSpeedFly) Modules::parSpeedFly = BuildSpeedStreaks(parts.camera);
            BonusTransitionAnimator(Modules::panelBGEffectBonus.get());
            // Modules is filled even without a page. The page gets the same objects, not copies,
            // so a change to one is seen through both.
            if (page) {
                page->itemShoeLeft = Modules::itemShoeLeft;
                page->itemShoeRight = Modules::itemShoeRight;
                page->itemMagnet = Modules::itemMagnet;
                page->itemRocket = Modules::itemRocket;
                page->itemCable = Modules::itemCable;
                page->parSpeedFly = Modules::parSpeedFly;
            }
        },
        20);  // after the main page, which publishes the rosters and the run screen
}

}  // namespace glacier
