// Adverts and the launch reminder in the game's scenes: the reminder runs once per launch in the
// loading scene; the advert controller lives in the main scene, where game over counts towards the
// next interstitial and the main page asks for one to be loaded for each new run.
#include "content/AdsContent.h"

#include "ads/ADSController.h"
#include "ads/CallNotifications.h"
#include "content/ContentRegistry.h"
#include "core/Modules.h"
#include "platform/Services.h"
#include "ui/MainGameHooks.h"
#include "ui/gameover/GameOverHooks.h"

namespace glacier {

void WireAdsConnections() {
    GameOverHooks::checkShowAds = [] { Modules::CheckShowAds(); };
    MainGameHooks::loadInterstitial = [] {
        if (ADSController* ads = ADSController::Instance.get()) ads->RequestInterstitial(false);
    };
}

void RegisterAdsContent() {
    ContentRegistry::AddLoadingBuilder([](LoadingSceneParts&) {
        auto* reminder = GameObject::Create("CallNotifications")->AddComponent<CallNotifications>();
        reminder->dayOfWeek = CallNotifications::DefaultWeek();
    });
    ContentRegistry::AddMainGameBuilder([](MainGameParts&) {
        GameObject::Create("ADSController")->AddComponent<ADSController>();
    });
}

}  // namespace glacier
