// The connections between the subsystems, bound when a scene is built. Each subsystem's content
// file binds the calls it answers (WirePickupHooks, WireGameOverConnections); the few that belong
// to no content file of their own are bound here. NotBuiltYet.cpp binds the rest.
#include "content/Wiring.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "content/AdsContent.h"
#include "content/GameOverContent.h"
#include "content/LeaderboardContent.h"
#include "content/LiveViewContent.h"
#include "content/PickupContent.h"
#include "content/RaceContent.h"
#include "core/Modules.h"
#include "i18n/ui/MessageListLanguage.h"
#include "platform/Connection.h"
#include "platform/Render.h"
#include "runner/HeroHooks.h"
#include "track/BonusRoadDown.h"
#include "track/TerrainController.h"
#include "track/scenery/ChangeHeightFog.h"
#include "track/scenery/ShadowFixed.h"
#include "ui/MainGameHooks.h"
#include "ui/PageMainGame.h"
#include "ui/gameover/GameOverHooks.h"

namespace glacier {

namespace {

/// The balloon's height fog on the main camera back to the normal fog, and switched off.
void ResetHeightFog() {
    Camera* cam = Camera::main();
    if (auto* fog = cam ? cam->gameObject()->GetComponent<ChangeHeightFog>() : nullptr) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
}

void WireSceneryConnections() {
    // A hero model that goes (the main page's old hero, a display copy) takes its shadow copy
    // with it: the copy lives under the page, not under the hero.
    HeroHooks::removeBlobShadow = [](GameObject* hero) {
        if (auto* shadow = hero ? hero->GetComponent<ShadowFixed>() : nullptr) {
            shadow->RemoveShadow();
            GameObject::Destroy(shadow);
        }
    };
    HeroHooks::resetHeightFog = ResetHeightFog;
    MainGameHooks::resetHeightFog = ResetHeightFog;
}

void WireTrackConnections() {
    // The hero's ground test asks whether a road piece it stands on has begun to drop.
    HeroHooks::bonusPieceDropped = [](GameObject* hit) -> std::optional<bool> {
        for (GameObject* o = hit; o; o = o->parent())
            if (auto* piece = o->GetComponent<BonusRoadDown>()) return piece->GetStatusTrap();
        return std::nullopt;
    };
    // The state hub asks the track where the next run starts when a run ends.
    Modules::trackRestartHook = [] { return TerrainController::CurrentRestartRecord(); };
}

void WireMenuConnections() {
    // The hero reaches the run screen, and the run screen the hero.
    HeroHooks::setAllowHoverbike = [](bool allow) { Modules::SetAllowHoverbike(allow); };
    HeroHooks::showMissionsChallenge = [] {
        if (PageMainGame* page = PageMainGame::Current()) page->ShowMissionsChallenge();
    };
    GameOverHooks::openPauseDialog = [] {
        PageMainGame* page = PageMainGame::Current();
        return page && page->OpenPauseDialog();
    };
    // An offer of the save-me that runs out the first time ever brings the welcome gift.
    HeroHooks::showBonusFirst = [] { Modules::ShowBonusFirst(); };
    MainGameHooks::heroMove = PageMainGame::MoveHero;
    MainGameHooks::heroUseSkis = PageMainGame::HeroUseSkis;
    // A switch of language re-labels the main page.
    MessageListLanguage::changeAllLanguageHook = [] {
        if (PageMainGame* p = PageMainGame::Current()) p->ChangeAllLanguage();
    };
}

}  // namespace

void WireConnections() {
    WireMenuConnections();
    WireTrackConnections();
    WireSceneryConnections();
    WirePickupHooks();
    WireGameOverConnections();
    WireOnlineConnections();
    WireRaceConnections();
    WireLiveViewConnections();
    WireMissionsConnections();
    WireAdsConnections();
    WireDialogsConnections();
    BindNotBuiltYet();
}

void RequireConnections(const char* scene) {
    if (Connections::Check(scene)) return;
    std::fprintf(stderr, "Bind them in src/content/Wiring.cpp (or name them in src/content/NotBuiltYet.cpp).\n");
    std::abort();
}

}  // namespace glacier
