/*
 * Decides at each laying whether an obstacle shows, then runs it until it is behind the hero.
 * CallStart either arms it through startNow or switches it off, in some cases after starting a
 * replacement; FixedUpdate does nothing until it is armed and the game is in play. A replacement
 * goes through StartReplacement, which may start another obstacle whose own CallStart can pass the
 * turn on again.
 */
#include "track/BarrierController.h"

#include <cmath>

#include "core/Modules.h"
#include "platform/Random.h"
#include "track/SegmentItem.h"

namespace glacier {

void BarrierController::StartReplacement(GameObject* other) {
    if (!other) return;
    other->SetActive(true);
    if (auto* bc = other->GetComponent<BarrierController>()) {
        bc->CallStart();
        return;
    }
    if (SegmentItem* item = FindSegmentItem(other)) {
        item->CallStart();
        return;
    }
    for (int i = 0; i < other->childCount(); ++i) {
        GameObject* ch = other->GetChild(i);
        if (!ch || ch->IsDestroyed()) continue;
        ch->SetActive(true);
        if (SegmentItem* item = FindSegmentItem(ch)) item->CallStart();
    }
}

void BarrierController::CallStart() {
    GameObject* self = gameObject();
    if (Modules::gameGuide == "YES") {
        self->SetActive(false);
        return;
    }
    bool clearZone = false;
    switch (Modules::statusGame) {
        case StatusGame::play: break;
        case StatusGame::bonusEffect: clearZone = !Modules::useBonus; break;
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene: clearZone = true; break;
        default: self->SetActive(false); return;
    }
    // No obstacle close in front of a hero who is standing or taking off.
    if (clearZone && transform().position().z - 0.5f * lengthBarrier <= Modules::rangeTakeOff) {
        self->SetActive(false);
        return;
    }
    if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3.0f) {
        self->SetActive(false);
        return;
    }
    // The draw runs from 0 to 99, so percentShow 100 shows every time and 0 never. Clearing
    // statusPlay lets a pooled obstacle make its horn decision again on this laying.
    if (Random::Range(0, 100) < percentShow) {
        if (listLights) listLights->SetActive(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    if (GameObject* other = objectOther.get()) StartReplacement(other);
    self->SetActive(false);
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules::statusGame != StatusGame::play) return;
    Transform& tr = transform();
    const float z = tr.position().z;
    const float nearEnd = z - 0.5f * lengthBarrier;
    if (nearEnd <= Modules::rangeRunObj && speedMove != 0.0f)
        tr.localPosition.z += speedMove * Modules::speedGame;
    // Waits until the far end is rangeHireBack + farMoreHide behind 0: for a length of 10 with 5
    // and 0, the near end is then at -15 and the far end at -5.
    if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        gameObject()->SetActive(false);
        return;
    }
    if (!statusPlay && z <= distancePlay) {
        // Set before the tests below, so an obstacle that is too far aside or loses the draw is
        // not asked again.
        statusPlay = true;
        GameObject* hero = Modules::mainCharacter.get();
        if (!hero) return;
        const Vec3 hp = hero->transform().position();
        const Vec3 p = tr.position();
        if (std::fabs(hp.y - p.y) < 7.0f && std::fabs(hp.x - p.x) < 5.0f && Random::Range(0, 100) < percentPlay) {
            if (audioHorn) Modules::PlayAudioClipFree(audioHorn, false);
            if (listLights) listLights->SetActive(true);
        }
    }
}

}  // namespace glacier
