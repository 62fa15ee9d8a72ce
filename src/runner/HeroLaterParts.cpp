// Placeholder bodies of the hero operations that belong to the power-up, collision and pickup
// files. Each one moves out of here, with its real behaviour, when its own file is written; the
// few that are already complete are marked so.
#include "core/Modules.h"
#include "platform/Layers.h"
#include "runner/HeroController.h"

namespace glacier {

// ---- Power-ups ----
void HeroController::UseSkis() {}
void HeroController::SetDownBonusRoad(int) {}
void HeroController::RemoveJumperItem(bool) {}
void HeroController::RemoveRocketItem(bool) {}
void HeroController::RemoveCableItem(bool) {}
void HeroController::UpdateBalloon() {}
void HeroController::StartBalloonFlight() {}
bool HeroController::FlightTimerShown() const { return false; }
// With no bonus road built yet, a bonus launch simply holds at its top.
bool HeroController::BonusTransitionHolds() { return true; }

// ---- Collisions ----
void HeroController::OnCollisionEnter(const Collision&) {}
void HeroController::OnCollisionExit(const Collision&) {}
void HeroController::RebornSkis() {}
void HeroController::ColliderWithBarrier(TypeFalling) {}
void HeroController::ShowCrackedScreen() {}

// Complete: a stumble's slow-down ends; faster speed factors are left alone.
void HeroController::RemoveSpeedSlow() {
    if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

// Complete: every obstacle collider within 15 of the hero.
void HeroController::GetCollWhenBack() {
    static std::vector<Collider*> found;
    found.clear();
    Physics::OverlapSphere(transform().position(), 15.0f, found, Layers::Mask(Layers::Barrier));
    listCollCheck.clear();
    for (Collider* c : found) listCollCheck.emplace_back(c);
}

// Complete: the chaser falls back one step, never beyond 2.
void HeroController::UpdateFarEnemy() {
    Modules::distanceEnemy += 1;
    if (Modules::distanceEnemy >= 3) Modules::distanceEnemy = 2;
}

// ---- Pickups ----
void HeroController::OnTriggerEnter(Collider*) {}

}  // namespace glacier
