#include "track/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"
#include "track/SegmentItem.h"
#include "track/TerrainController.h"

namespace glacier {

namespace {
constexpr float kHeroHalfDepth = 0.5f;  // the hero's box along z
constexpr float kHeroHalfWidth = 0.7f;  // a little more than the hero's box, for safety
constexpr float kNever = 1e9f;
// Far more than places worked out from a segment's can be off by rounding: what lies this much
// beyond the scan's reach is passed over unread.
constexpr float kSlack = 0.5f;

/// True when a box reaching [nearRel, farRel] along a segment at `segZ` (less or more the hero's
/// half depth) lies wholly behind the hero or beyond `reach`.
bool OutOfReach(float segZ, float nearRel, float farRel, float reach) {
    return segZ + farRel + kHeroHalfDepth < -kSlack || segZ + nearRel - kHeroHalfDepth > reach + kSlack;
}
}  // namespace

AutoplayBot::Threat AutoplayBot::Classify(float minY, float maxY, float feet) {
    const float lo = minY - feet, hi = maxY - feet;
    if (hi <= 0.25f) return Threat::None;   // below the feet: a roof the hero runs on
    if (lo >= 2.3f) return Threat::None;    // above a standing hero
    if (lo >= 1.2f) return Threat::Roll;    // above a rolling hero
    if (hi <= 1.7f) return Threat::Jump;    // low enough to jump
    return Threat::Solid;
}

bool AutoplayBot::Covers(const Seen& s, int lane) const {
    const float x = laneWidth * static_cast<float>(lane);
    return s.maxX > x - kHeroHalfWidth && s.minX < x + kHeroHalfWidth;
}

const AutoplayBot::Learned& AutoplayBot::PartsOf(const TerrainInformation& seg) {
    auto it = parts_.find(&seg);
    if (it != parts_.end()) return it->second;
    Learned& learned = parts_[&seg];
    std::vector<Part>& parts = learned.parts;
    std::vector<Collider*> found;
    std::vector<BarrierController*> movers;
    // Display and alternate objects are put back at their authored places each time the segment
    // is laid, so their places relative to the segment are the same on every laying.
    const float segZ = TrackForwardZ(seg.transform());
    for (const auto* list : {&seg.listDisplays, &seg.listInsteads}) {
        for (const auto& objRef : *list) {
            GameObject* obj = objRef.get();
            if (!obj) continue;
            Part part;
            part.object = obj;
            part.controller = obj->GetComponent<BarrierController>();
            found.clear();
            obj->GetComponentsInChildren(found, true);
            for (Collider* c : found)
                if (!c->isTrigger && c->gameObject()->GetComponent<BarrierInformation>()) part.colliders.emplace_back(c);
            movers.clear();
            obj->GetComponentsInChildren(movers, true);
            part.fixed = std::none_of(movers.begin(), movers.end(), [](const BarrierController* b) { return b->speedMove != 0.0f; });
            part.nearRel = kNever;
            part.farRel = -kNever;
            for (const auto& cref : part.colliders) {
                const Bounds b = cref->bounds();
                part.nearRel = std::min(part.nearRel, b.min().z - segZ);
                part.farRel = std::max(part.farRel, b.max().z - segZ);
            }
            if (!part.colliders.empty()) parts.push_back(std::move(part));
            else if (!part.controller && isPickup && isPickup(obj))
                learned.pickups.push_back({obj, obj->transform().position().z - segZ});
        }
    }
    return learned;
}

const std::vector<AutoplayBot::ShownSegment>& AutoplayBot::Shown(const TerrainController& tc) {
    const auto& list = tc.listShowTerrain;
    bool same = shown_.size() == list.size();
    for (size_t i = 0; same && i < list.size(); ++i) same = shown_[i].segment == list[i].get();
    if (same) return shown_;
    shown_.clear();
    for (const auto& segRef : list) {
        const TerrainInformation* seg = segRef.get();
        shown_.push_back({seg, seg ? &PartsOf(*seg) : nullptr});
    }
    return shown_;
}

int AutoplayBot::PickupLane(const TerrainController& tc, int lane) {
    if (!isLive) return -2;
    float best = pickupReach;
    int target = -2;
    for (const ShownSegment& shown : Shown(tc)) {
        const TerrainInformation* seg = shown.segment;
        if (!seg || !seg->gameObject()->activeInHierarchy()) continue;
        const float segZ = TrackForwardZ(seg->transform());
        for (const Pickup& pickup : shown.learned->pickups) {
            // Too near or too far to be taken (see the test of its time below), without reading it.
            const float z = segZ + pickup.rel;
            if (z < 0.25f * closing_ - kSlack || z > best * closing_ + kSlack) continue;
            const GameObject* obj = pickup.object.get();
            if (!obj || !obj->activeInHierarchy() || !isLive(obj)) continue;
            const Vec3 p = obj->transform().position();
            const float t = p.z / closing_;
            if (t <= 0.25f || t >= best) continue;
            const int l = std::clamp(static_cast<int>(std::lround(p.x / laneWidth)), -1, 1);
            // Only what the hero can be in the lane of well before it gets there, with the lane
            // free of anything solid until then.
            const int step = l > lane ? 1 : (l < lane ? -1 : 0);
            if (step != 0) {
                const int n = lane + step;
                if (!SideClear(n, closing_ * 0.3f + 1.5f) || FreeTime(n, closing_) < std::min(horizon, t + 0.6f))
                    continue;
                // Nothing to jump in that lane shortly before the pickup (the jump would carry the
                // hero over it); a bar is rolled under with the pickup taken on the way.
                const Seen* first = FirstIn(n);
                if (first && first->threat == Threat::Jump &&
                    std::max(0.0f, first->nearZ) / (closing_ + first->speed) < t + 0.3f)
                    continue;
            }
            best = t;
            target = l;
        }
    }
    return target;
}

void AutoplayBot::Scan(const TerrainController& tc, float feet) {
    seenCount_ = 0;
    const float reach = closing_ * horizon + 40.0f;
    for (const ShownSegment& shown : Shown(tc)) {
        const TerrainInformation* seg = shown.segment;
        if (!seg || !seg->gameObject()->activeInHierarchy()) continue;
        const float segZ = TrackForwardZ(seg->transform());
        for (const Part& part : shown.learned->parts) {
            // Wholly behind the hero or beyond the reach: none of its boxes would be seen.
            if (part.fixed && OutOfReach(segZ, part.nearRel, part.farRel, reach)) continue;
            GameObject* obj = part.object.get();
            if (!obj || !obj->activeInHierarchy()) continue;
            const BarrierController* bc = part.controller;
            float speed = 0.0f;
            if (bc && bc->startNow && bc->speedMove < 0 &&
                obj->transform().position().z - 0.5f * bc->lengthBarrier <= Modules::rangeRunObj)
                speed = -bc->speedMove * Modules::speedGame * static_cast<float>(Time::stepsPerSecond);
            for (const auto& cref : part.colliders) {
                const Collider* c = cref.get();
                if (!c || !c->isActiveAndEnabled()) continue;
                const Bounds b = c->bounds();
                const Vec3 mn = b.min(), mx = b.max();
                const float nearZ = mn.z - kHeroHalfDepth, farZ = mx.z + kHeroHalfDepth;
                if (farZ < 0.0f || nearZ > reach) continue;
                const Threat t = Classify(mn.y, mx.y, feet);
                if (t == Threat::None || seenCount_ >= static_cast<int>(seen_.size())) continue;
                seen_[static_cast<size_t>(seenCount_++)] = {nearZ, farZ, mn.x, mx.x, t, speed};
            }
        }
    }
}

const AutoplayBot::Seen* AutoplayBot::FirstIn(int lane) const {
    const Seen* best = nullptr;
    float bestT = kNever;
    for (int i = 0; i < seenCount_; ++i) {
        const Seen& s = seen_[static_cast<size_t>(i)];
        if (!Covers(s, lane)) continue;
        const float t = std::max(0.0f, s.nearZ) / (closing_ + s.speed);
        if (t < bestT) {
            bestT = t;
            best = &s;
        }
    }
    return best;
}

float AutoplayBot::FreeTime(int lane, float closing) const {
    float t = horizon;
    for (int i = 0; i < seenCount_; ++i) {
        const Seen& s = seen_[static_cast<size_t>(i)];
        if (s.threat != Threat::Solid || !Covers(s, lane)) continue;
        t = std::min(t, std::max(0.0f, s.nearZ) / (closing + s.speed));
    }
    return t;
}

// Nothing beside the hero in that lane, nor arriving there while the hero crosses over.
bool AutoplayBot::SideClear(int lane, float reach) const {
    for (int i = 0; i < seenCount_; ++i) {
        const Seen& s = seen_[static_cast<size_t>(i)];
        if (Covers(s, lane) && s.nearZ < reach + s.speed * 0.3f && s.farZ > -0.5f) return false;
    }
    return true;
}

void AutoplayBot::PlayGuide(float dt, float heroX) {
    // The tutorial track carries no obstacles; the hint says what to do next, and the step only
    // advances when that is done, so an action the hero refused is simply tried again.
    targetLane_ = std::clamp(static_cast<int>(std::lround(heroX / laneWidth)), -1, 1);
    guideTime_ += dt;
    if (guideTime_ < guideWait) return;
    guideTime_ = 0;
    switch (Modules::stepGuide) {
        case 0: if (controls.moveLeft) controls.moveLeft(true); break;
        case 1: if (controls.moveRight) controls.moveRight(true); break;
        case 2: if (controls.moveUp) controls.moveUp(true); break;
        case 3: if (controls.moveDown) controls.moveDown(true); break;
        case 4: if (controls.useSkis) controls.useSkis(); break;
        case 5: if (controls.useHeadStart) controls.useHeadStart(); break;
        default: return;
    }
    ++guideActions;
}

void AutoplayBot::Update() {
    // An advert over the game is closed as a player would, a moment after it may be.
    if (closeAdvert) {
        advertTime_ += Engine::Get().time.unscaledDeltaTime;
        if (advertTime_ >= overWait) {
            advertTime_ = 0;
            if (closeAdvert()) return;
        }
    }
    // Like a player, it does nothing while the game's clock stands (a pause, the resume countdown).
    if (Engine::Get().time.timeScale == 0.0f) return;
    GameObject* h = hero ? hero.get() : Modules::mainCharacter.get();
    TerrainController* tc = FindTerrainController();
    const float dt = Engine::Get().time.deltaTime;
    jumpCooldown_ -= dt;
    rollCooldown_ -= dt;
    laneCooldown_ -= dt;
    // Like a player, it waits a moment on a page before it taps.
    const float unscaled = Engine::Get().time.unscaledDeltaTime;
    auto after = [unscaled](float& waited, bool on, float wait, const std::function<void()>& tap) {
        waited = on && tap ? waited + unscaled : 0.0f;
        if (waited < wait || !tap) return;
        waited = 0;
        tap();
    };
    after(menuTime_, Modules::statusGame == StatusGame::menu, menuWait, startRun);
    // A race ends in "stop" for the one who stays: its result screen waits for a tap too.
    after(overTime_, Modules::statusGame == StatusGame::over || Modules::statusGame == StatusGame::stop, overWait,
          continueAfterRun);
    if (Modules::statusGame == StatusGame::menu) runTime_ = 0;
    if (Modules::statusGame == StatusGame::play) runTime_ += dt;
    if (steerFor >= 0 && runTime_ > steerFor) return;
    if (!h || !tc || Modules::statusGame != StatusGame::play) {
        if (h) targetLane_ = std::clamp(static_cast<int>(std::lround(h->transform().position().x / laneWidth)), -1, 1);
        return;
    }
    const Vec3 p = h->transform().position();
    if (Modules::gameGuide == "YES") {
        PlayGuide(dt, p.x);
        return;
    }
    guideTime_ = 0;
    const float feet = p.y;
    // A lane change is over once the hero stands on its lane's centre.
    const float targetX = laneWidth * static_cast<float>(targetLane_);
    if (std::fabs(p.x - targetX) < 0.3f) laneCooldown_ = std::min(laneCooldown_, 0.0f);
    if (laneCooldown_ < -0.6f && std::fabs(p.x - targetX) > 0.3f)  // the move was refused or undone
        targetLane_ = std::clamp(static_cast<int>(std::lround(p.x / laneWidth)), -1, 1);

    // Obstacles are judged from the ground the hero runs on, not from the top of a jump: the
    // ground is where its feet stay for a while (the road, or a train's roof).
    const bool rising = feet > lastFeet_ + 1e-4f;
    steadyFrames_ = std::fabs(feet - lastFeet_) < 1e-4f ? steadyFrames_ + 1 : 0;
    lastFeet_ = feet;
    if (feet < 0.05f || steadyFrames_ >= 18) groundFeet_ = feet;

    // Learn every pooled segment at once, so that no later frame has to allocate for it.
    if (!learned_ && tc->poolTerrains) {
        learned_ = true;
        shown_.reserve(32);
        for (const auto& scene : tc->poolTerrains->listUseTerrain)
            for (const auto& inst : scene.listTerrain)
                if (const TerrainInformation* t = inst.get()) PartsOf(*t);
    }
    closing_ = std::max(1.0f, tc->numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse);
    Scan(*tc, groundFeet_);

    const int lane = targetLane_;
    const Seen* first = FirstIn(lane);
    const float firstT = first ? std::max(0.0f, first->nearZ) / (closing_ + first->speed) : kNever;
    const float freeHere = FreeTime(lane, closing_);

    // A lane change ends a roll: never under a bar, nor just before one.
    const bool underBar = first && first->threat == Threat::Roll && first->nearZ < closing_ * (rollLead + 0.1f);

    // Leave a lane that is blocked ahead for a neighbour that stays free longer.
    if (laneCooldown_ <= 0.0f && freeHere < changeLead && !underBar) {
        const float reach = closing_ * 0.3f + 1.5f;
        int best = lane;
        float bestFree = freeHere;
        for (int d : {-1, 1}) {
            const int n = lane + d;
            if (n < -1 || n > 1 || !SideClear(n, reach)) continue;
            float f = FreeTime(n, closing_);
            // A blocked neighbour can still lead to the far lane.
            const int far = n + d;
            if (f < 0.45f || far < -1 || far > 1) {
            } else if (SideClear(far, reach * 2.0f)) {
                f = std::max(f, std::min(FreeTime(far, closing_), f + 0.4f));
            }
            if (f > bestFree + 0.05f || (f >= bestFree - 0.05f && f > freeHere && n == 0)) {
                best = n;
                bestFree = f;
            }
        }
        if (best != lane) {
            const auto& move = best < lane ? controls.moveLeft : controls.moveRight;
            if (move) move(true);
            targetLane_ = best;
            laneCooldown_ = 0.05f;
            ++laneChanges;
            return;
        }
    }

    // Nothing to dodge in this lane for a while: go for a pickup in the next one.
    if (laneCooldown_ <= 0.0f && freeHere >= changeLead && !underBar && feet < groundFeet_ + 0.5f) {
        const int want = PickupLane(*tc, lane);
        if (want != -2 && want != lane) {
            const int step = want > lane ? 1 : -1;
            const auto& move = step < 0 ? controls.moveLeft : controls.moveRight;
            if (move) move(true);
            targetLane_ = lane + step;
            laneCooldown_ = 0.05f;
            ++laneChanges;
            ++detours;
            return;
        }
    }

    // Coming down from a jump with the next low obstacle close: a roll in the air drops the hero
    // at once, so it lands in time to jump again.
    if (first && first->threat == Threat::Jump && feet > groundFeet_ + 1.0f && !rising && first->nearZ > 0.5f &&
        firstT < 0.45f && rollCooldown_ <= 0.0f) {
        if (controls.moveDown) controls.moveDown(false);
        rollCooldown_ = 0.3f;
        ++rolls;
        return;
    }

    // Jump what is low, roll under what is high.
    if (first && first->threat == Threat::Jump && firstT <= jumpLead && jumpCooldown_ <= 0.0f) {
        if (controls.moveUp) controls.moveUp(true);
        jumpCooldown_ = 0.45f;
        ++jumps;
    } else if (first && first->threat == Threat::Roll && firstT <= rollLead && rollCooldown_ <= 0.0f) {
        if (controls.moveDown) controls.moveDown(true);
        rollCooldown_ = 0.5f;
        ++rolls;
    }
}

}  // namespace glacier
