// The day's mission and challenge in the main scene: the two controllers, and the connections
// that reach them from the main page, the run's pickups and the daily reset of a new run.
#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "content/Wiring.h"
#include "core/Modules.h"
#include "missions/DailyController.h"
#include "missions/DailyRecords.h"
#include "platform/GameObject.h"
#include "runner/pickups/PickupHooks.h"
#include "ui/MainGameHooks.h"

namespace glacier {

void WireMissionsConnections() {
    Modules::resetMissionsHook = [] { missions::ResetMissions(); };
    Modules::resetChallengeHook = [] { missions::ResetChallenge(); };
    MainGameHooks::prepareMissions = [] {
        if (MissionsController* c = MissionsController::Current()) c->StartShowMessage(false);
    };
    MainGameHooks::prepareChallenge = [] {
        if (ChallengeController* c = ChallengeController::Current()) c->StartShowMessage(false);
    };
    MainGameHooks::updateValueMissions = [] { missions::UpdateValueMissions(); };
    MainGameHooks::updateValueChallenge = [] { missions::UpdateValueChallenge(); };
    PickupHooks::updateValueMissions = [] { missions::UpdateValueMissions(); };
    PickupHooks::updateValueChallenge = [] { missions::UpdateValueChallenge(); };
    PickupHooks::bonusMissionsChallenge = [](int32_t kind, std::string_view title, int32_t amount, Vec3) {
        missions::BonusMissionsChallenge(kind, title, amount);
    };
}

void RegisterMissionsContent() {
    // Before the main page prepares its first run, which fetches the day's records.
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts&) {
            GameObject* daily = GameObject::Create("DailyMissions", nullptr);
            daily->AddComponent<MissionsController>();
            daily->AddComponent<ChallengeController>();
        },
        5);
}

}  // namespace glacier
