#include "runner/pickups/MagnetController.h"

#include <cmath>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "runner/pickups/HighItemsController.h"
#include "runner/pickups/ItemInformation.h"

namespace glacier {

namespace {

// Scratch list of the searches; its capacity stays, so a search does not allocate.
// The finds of a search, with room made at start-up: a search in the middle of a run grows nothing.
std::vector<Collider*> gFound = [] {
    std::vector<Collider*> v;
    v.reserve(1024);
    return v;
}();

std::vector<Collider*>& Found() {
    return gFound;
}

Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    const Vec3 d = target - cur;
    const float dist = Length(d);
    if (dist <= maxDelta || dist < 1e-7f) return target;
    return cur + d * (maxDelta / dist);
}

}  // namespace

// ---- MagnetController ----

bool MagnetController::Working() const {
    switch (typeMagnet) {
        case TypeMagnet::magnet: return true;
        case TypeMagnet::sneaker: return !Modules::useMagnet;
        case TypeMagnet::hoverboard: return !Modules::useMagnet && !Modules::usePower;
    }
    return false;
}

void MagnetController::FixedUpdate() {
    const float now = static_cast<float>(Engine::Get().time.time);
    if (now - oldTime < 0.1f) return;
    oldTime = now;
    if (!Working()) return;
    Search();
}

void MagnetController::Search() {
    std::vector<Collider*>& found = Found();
    found.clear();
    const Vec3 centre = transform().position();
    Physics::OverlapSphere(centre, radiusMagnet, found, Layers::AllLayers, true);
    GameObject* hero = Modules::mainCharacter.get();
    for (Collider* c : found) {
        GameObject* coin = c->gameObject();
        auto* item = coin->GetComponent<ItemInformation>();
        if (!item || item->typeItem != TypeItems::coin || item->Pulled() || !item->BodyShown()) continue;
        if (typeMagnet == TypeMagnet::magnet) {
            SetupCoins(coin, gameObject());
            continue;
        }
        // Shoes and board catch only the coins the hero has just passed over in its own lane.
        if (!hero) continue;
        const Vec3 h = hero->transform().position();
        const Vec3 p = coin->transform().position();
        if (std::fabs(h.x - p.x) <= 0.5f && p.y < h.y && p.z < h.z) SetupCoins(coin, hero);
    }
    found.clear();
}

void MagnetController::SetupCoins(GameObject* coin, GameObject* objectFollow) const {
    if (!coin) return;
    auto* pull = coin->GetComponent<MoveToMagnet>();
    if (!pull) pull = coin->AddComponent<MoveToMagnet>();  // a coin built without its pull
    pull->Begin(objectFollow, speedMove, radiusEnd);
}

// ---- MoveToMagnet ----

void MoveToMagnet::RemapReferences(const CloneMap& map) {
    myMagnet = map.Remap(myMagnet);
    oldParent = map.Remap(oldParent);
}

void MoveToMagnet::Begin(GameObject* target, float speed, float endRadius) {
    if (pulling) return;
    myMagnet = target;
    speedMove = speed;
    radiusEnd = endRadius;
    GameObject* coin = gameObject();
    oldParent = coin->parent();
    // Off the segment: under the pickup pool, which stands still at the origin.
    if (auto* item = coin->GetComponent<ItemInformation>()) item->LeaveSegment();
    coin->SetParent(Modules::poolOthers.get(), true);
    if (auto* col = coin->GetComponent<Collider>()) col->SetEnabled(false);
    pulling = true;
}

void MoveToMagnet::FixedUpdate() {
    if (!pulling) return;
    GameObject* target = myMagnet.get();
    // A worn magnet taken off (parked, its search switched off) has let go, as a gone one has.
    const MagnetController* magnet = target ? target->GetComponent<MagnetController>() : nullptr;
    if (!target || (magnet && !magnet->enabled()) || Modules::statusGame == StatusGame::over) {
        DestroyMe();
        return;
    }
    Transform& t = transform();
    const Vec3 goal = target->transform().position();
    const Vec3 p = t.position();
    if (Distance(p, goal) > radiusEnd) {
        // Never past the magnet, so a fast pull cannot overshoot and circle it.
        t.SetPosition(MoveTowards(p, goal, speedMove));
        return;
    }
    if (HighItemsController* pool = HighItemsController::Current()) pool->PlayEffectEatCoins(p);
    Modules::coinPlayer = AddSaturated(Modules::coinPlayer, 1);
    HighItemsController::ShowCoins();
    DestroyMe();
}

void MoveToMagnet::DestroyMe() {
    GameObject* coin = gameObject();
    pulling = false;
    myMagnet = nullptr;
    coin->SetParent(oldParent.get(), true);
    oldParent = nullptr;
    if (auto* col = coin->GetComponent<Collider>()) col->SetEnabled(true);
    if (auto* item = coin->GetComponent<ItemInformation>()) item->ResetItem();
    coin->SetActive(false);
}

}  // namespace glacier
