// Placeholder bodies of the hero operations that belong to the power-up, collision and pickup
// files. Each one moves out of here, with its real behaviour, when its own file is written; the
// few that are already complete are marked so.
#include "core/Modules.h"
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
void HeroController::ResetItemUse() {}

// ---- Pickups ----
void HeroController::OnTriggerEnter(Collider*) {}

}  // namespace glacier
