// What touching a pickup does: the hero's trigger decides by kind, and RunFunctionItem applies
// the effect (counters, inventory, tokens, the bonus chest, and the power-ups of HeroPowerUps).
#include <algorithm>

#include "core/Modules.h"
#include "platform/Random.h"
#include "runner/HeroController.h"
#include "runner/pickups/HighItemsController.h"
#include "runner/pickups/ItemInformation.h"
#include "runner/pickups/PickupHooks.h"

namespace glacier {

namespace {

void PlayEatCoins(Vec3 at) {
    if (HighItemsController* pool = HighItemsController::Current()) pool->PlayEffectEatCoins(at);
}

void PlayEatItems(Vec3 at) {
    if (HighItemsController* pool = HighItemsController::Current()) pool->PlayEffectEatItems(at);
}

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->SetActive(on);
}

/// A reward of a mission, a challenge or the bonus chest, granted by the missions subsystem.
void Reward(int32_t index, int32_t amount) { PickupHooks::bonusMissionsChallenge(index, "", amount, Vec3::zero()); }

}  // namespace

void GrantInventoryReward(int32_t index, int32_t amount) {
    switch (index) {
        case 1: Modules::totalKey = AddSaturated(Modules::totalKey, amount); Modules::SaveKey(); break;
        case 2:
            Modules::totalSkis = std::min(AddSaturated(Modules::totalSkis, amount), Modules::maxHoverboard);
            Modules::SaveSkis();
            break;
        case 3:
            Modules::totalHeadStart = std::min(AddSaturated(Modules::totalHeadStart, amount), Modules::maxHeadstart);
            Modules::SaveHeadStart();
            break;
        case 4:
            Modules::totalScoreBooster = std::min(AddSaturated(Modules::totalScoreBooster, amount), Modules::maxScorebooster);
            Modules::SaveScoreBooster();
            break;
        default: break;
    }
}

namespace {

/// Adds one to an inventory count up to its maximum; true when the count changed.
bool AddCapped(int32_t& count, int32_t max) {
    const int32_t before = count;
    count = std::min(count + 1, max);
    if (count < before) count = before;  // a count already above its maximum is left alone
    return count != before;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// D. Collection
// ---------------------------------------------------------------------------------------------

void HeroController::OnTriggerEnter(Collider* other) {
    if (onlyShowMenu > 0 || !other || Modules::statusGame != StatusGame::play) return;
    GameObject* obj = other->gameObject();
    auto* item = obj ? obj->GetComponent<ItemInformation>() : nullptr;
    if (!item) return;
    const Vec3 at = obj->transform().position();
    // The hero never moves along the track: a snap onto a pickup takes its x and height only.
    const Vec3 onto{at.x, at.y, transform().position().z};
    switch (item->typeItem) {
        case TypeItems::trampoline:
        case TypeItems::roadBonus:
            // The trampoline or ramp is scenery: it stays where it is.
            transform().SetPosition(onto);
            PlayEatItems(at);
            item->ResetItem();
            RunFunctionItem(item->typeItem, at.x, false);
            return;
        case TypeItems::balloon: {
            transform().SetPosition(onto);
            if (GameObject* old = myHotAirBalloon.get()) GameObject::Destroy(old);
            GameObject* copy = GameObject::Instantiate(obj, at, obj->transform().eulerAngles(), gameObject());
            if (copy) {
                if (auto* col = copy->GetComponent<Collider>()) col->SetEnabled(false);
                if (auto* rec = copy->GetComponent<ItemInformation>()) {
                    rec->ResetItem();
                    rec->SetEnabled(false);
                }
                copy->SetActive(true);
            }
            myHotAirBalloon = copy;
            item->ResetAndHide();
            RunFunctionItem(TypeItems::balloon, at.x, false);
            return;
        }
        case TypeItems::nextGate:
            if (GameObject* point = item->pointFllow.get()) {
                // The camera looks at the gate's point for a moment. The point is marked by a
                // stand-in that does not scroll; the gate itself stays under its segment, hidden,
                // so the segment still has it when it is laid again.
                GameObject* mark = itemCamera.get();
                if (!mark) mark = cameraGateMark.get();
                if (!mark) mark = GameObject::Create("CameraGatePoint", Modules::poolOthers.get());
                cameraGateMark = mark;
                mark->transform().SetPosition(point->transform().position());
                mark->SetActive(true);
                itemCamera = mark;
                itemCameraGate = obj;
                item->ResetAndHide();
                PickupHooks::cameraFollow(mark, 0.5f);
                Invoke("SetBackObjectFollow", &HeroController::SetBackObjectFollow, 2.0f);
            } else {
                RunFunctionItem(TypeItems::nextGate, at.x, false);
            }
            return;
        case TypeItems::startTunner: SetAllowHoverbike(false); return;
        case TypeItems::endTunner: SetAllowHoverbike(true); return;
        case TypeItems::coin:
            // A coin on its way to a magnet, or not yet revealed, is not there to be touched.
            if (item->Pulled() || !item->BodyShown()) return;
            PlayEatCoins(at);
            item->ResetAndHide();
            RunFunctionItem(TypeItems::coin, at.x, false);
            return;
        case TypeItems::challenge:
            valueChallenge = item->valueText;
            indexChallenge = item->indexText;
            [[fallthrough]];
        default:
            PlayEatItems(at);
            item->ResetAndHide();
            RunFunctionItem(item->typeItem, at.x, false);
            return;
    }
}

void HeroController::ReturnItemCamera() {
    if (GameObject* mark = itemCamera.get()) mark->SetActive(false);
    itemCamera = nullptr;
    itemCameraGate = nullptr;
}

void HeroController::AudoHideChallenge() { Show(Modules::panelChallenge, false); }

// ---------------------------------------------------------------------------------------------
// E. Effects
// ---------------------------------------------------------------------------------------------

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    switch (codeItem) {
        case TypeItems::coin:
            Modules::coinPlayer = AddSaturated(Modules::coinPlayer, 1);
            HighItemsController::ShowCoins();
            break;
        // Inventory goods are saved as soon as they are collected, so quitting mid-run keeps them.
        case TypeItems::key:
            Modules::totalKey = AddSaturated(Modules::totalKey, 1);
            Modules::SaveKey();
            break;
        case TypeItems::hoverboard:
            if (AddCapped(Modules::totalSkis, Modules::maxHoverboard)) Modules::SaveSkis();
            break;
        case TypeItems::scoreBooster:
            if (useBuy) {
                StartPowerUp(codeItem, pointXItems, true);
            } else if (AddCapped(Modules::totalScoreBooster, Modules::maxScorebooster)) {
                Modules::SaveScoreBooster();
            }
            break;
        case TypeItems::headStart:
            if (AddCapped(Modules::totalHeadStart, Modules::maxHeadstart)) Modules::SaveHeadStart();
            break;
        case TypeItems::mysteryBox: Modules::totalMysteryBox += 1; break;
        case TypeItems::sneaker:
        case TypeItems::magnet:
        case TypeItems::jetpack:
        case TypeItems::trampoline:
        case TypeItems::xpoint:
        case TypeItems::hoverbike:
        case TypeItems::balloon:
        case TypeItems::roadBonus: StartPowerUp(codeItem, pointXItems, useBuy); break;
        case TypeItems::missions:
            Modules::runItemMissions += 1;
            if (Modules::runItemMissions == Modules::totalItemMissions) {
                Modules::newMissions = false;
                Modules::dataMissionsOld = Modules::dataMissionsUse;
                Modules::SaveDataMissionsOld();
                Modules::dataMissionsUse.clear();
                Modules::SaveDataMissions();
                Show(Modules::panelMissions, false);
                Reward(Modules::indexBonusMissions, Modules::totalBonusMissions);
            } else if (!Modules::dataMissionsUse.empty()) {
                PickupHooks::updateValueMissions();
                Show(Modules::panelMissions, true);
            }
            break;
        case TypeItems::challenge: {
            auto& collected = Modules::listTextColect;
            // A letter armed for an earlier position, still lying on the track, counts for nothing.
            if (indexChallenge != static_cast<int>(collected.size())) break;
            collected.push_back(valueChallenge);
            if (collected.size() == Modules::listTextRequire.size()) {
                Modules::newChallenge = false;
                Modules::dataChallengeOld = Modules::dataChallengeUse;
                Modules::SaveDataChallengeOld();
                Modules::dataChallengeUse.clear();
                Modules::SaveDataChallenge();
                Show(Modules::panelChallenge, false);
                Reward(Modules::indexBonusChallenge, Modules::totalBonusChallenge);
            } else if (!Modules::dataChallengeUse.empty()) {
                PickupHooks::updateValueChallenge();
                Show(Modules::panelChallenge, true);
                Invoke("AudoHideChallenge", &HeroController::AudoHideChallenge, 2.0f);
            }
            break;
        }
        case TypeItems::boxBonus: {
            if (!Modules::useBonus) break;
            Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
            static constexpr int32_t kAmounts[4] = {15, 15, 10, 7};  // keys, boards, head starts, boosters
            const int index = Random::Range(1, 5);
            Reward(index, kAmounts[index - 1]);
            SetDownBonusRoad(2);
            break;
        }
        default: break;  // nextGate and the tunnel markers
    }
}

}  // namespace glacier
