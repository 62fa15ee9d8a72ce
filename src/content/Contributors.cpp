#include "content/ContentRegistry.h"
#include "content/Scenes.h"

namespace glacier {

// Each subsystem that puts objects into a scene declares its registration function here and
// calls it below; the function adds builders with ContentRegistry::AddLoadingBuilder or
// ContentRegistry::AddMainGameBuilder.

void RegisterLanguageContent();  // i18n: the language list dialog
void RegisterRosterContent();    // rosters: the hero and board templates from data/rosters
void RegisterHeroPageContent();  // heroes and boards page: strips, thumbnails, buying and choosing
void RegisterTrackContent();     // track: the segment pool and the track controller
void RegisterMenuContent();      // ui: the main page, the run screen, dialog shells, page roots
void RegisterGameOverContent();  // game over: save-me offer, high-score page, banners, countdown
void RegisterPickupContent();    // runner: pickups, the pickup pool, worn power-up models
void RegisterSceneryContent();   // track scenery: the swaying bend, the turning sky, blob shadows
void RegisterOnlineContent();    // online: the leaderboard page, opponents, country, pictures
void RegisterRaceContent();      // online: the race controller, the finder, the race result
void RegisterLiveViewContent();  // online: the race camera and the opponent's live picture
void RegisterMissionsContent();  // missions: the day's mission and challenge controllers
void RegisterEffectsContent();   // effects: the lost board's and the revival's particles, the crash flash
void RegisterAdsContent();       // ads: the advert controller and the launch reminder
void RegisterFreeRewardsContent();  // the free-key and free-boards dialogs (rewarded videos)
void RegisterDialogsContent();      // the settings, pause, rate and share dialogs
void RegisterShopContent();      // the shop, the mystery box, not enough keys, the welcome gift

void RegisterSubsystemContent() {
    RegisterLanguageContent();
    RegisterRosterContent();
    RegisterHeroPageContent();
    RegisterTrackContent();
    RegisterMenuContent();
    RegisterPickupContent();
    RegisterGameOverContent();
    RegisterSceneryContent();
    RegisterOnlineContent();
    RegisterRaceContent();
    RegisterLiveViewContent();
    RegisterMissionsContent();
    RegisterEffectsContent();
    RegisterAdsContent();
    RegisterFreeRewardsContent();
    RegisterDialogsContent();
    RegisterShopContent();
}

}  // namespace glacier
