#include "content/TrackContent.h"

#include "backends/ads/HouseAdNetwork.h"
#include "content/ContentRegistry.h"
#include "content/TrackBuilder.h"
#include "core/Modules.h"
#include "runner/HeroController.h"
#include "runner/pickups/ItemInformation.h"
#include "runner/HeroHooks.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Rooms.h"
#include "track/AutoplayBot.h"
#include "ui/ButtonItemBuy.h"
#include "ui/MessageBuyKeys.h"
#include "ui/PageMainGame.h"
#include "platform/UI.h"
#include "track/BonusRoadDown.h"
#include "track/TerrainController.h"

namespace glacier {

void RegisterTrackContent() {
    ContentRegistry::AddLoadingBuilder([](LoadingSceneParts& parts) {
        SetUpTerrainPool(GameTrackData(), parts.poolTerrains);
    });
    ContentRegistry::AddMainGameBuilder([](MainGameParts& parts) {
        if (!parts.camera) return;
        auto* tc = parts.camera->AddComponent<TerrainController>();
        ConfigureTerrainController(GameTrackData(), *tc);
    });
    // The heroes get the scene's movement values once the roster exists (the main page builds it).
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts&) {
            for (const Ref<GameObject>& h : Modules::listHeroUse)
                if (auto* hc = h ? h->GetComponent<HeroController>() : nullptr) ApplyHeroTuning(*hc, GameTrackData().hero);
        },
        20);
}

namespace {
HeroController* Hero() {
    GameObject* h = Modules::mainCharacter.get();
    return h ? h->GetComponent<HeroController>() : nullptr;
}

// An advert over the game is closed, as a player would, once its close button takes a press;
// true while one is on the screen. The card is always a root of its own (it outlives scene loads).
bool CloseAdvert() {
    GameObject* advert = Engine::Get().FindRoot(HouseAdNetwork::kCardName);
    if (!advert) return false;
    if (GameObject* close = advert->Find("ButtonClose"))
        if (auto* b = close->GetComponent<Button>(); b && b->interactable && b->onClick) b->onClick();
    return true;
}
}  // namespace

namespace {
// Presses a button as a player would, when it takes presses.
void Press(GameObject* button) {
    if (auto* b = button ? button->GetComponent<Button>() : nullptr; b && b->interactable && b->onClick) b->onClick();
}
}  // namespace

void EnableAutoplay(AutoplayMode mode) {
    static bool added = false;
    if (added) return;
    added = true;
    ContentRegistry::AddMainGameBuilder([mode](MainGameParts&) {
        AutoplayBot* bot = AddAutoplayBot();
        bot->steerFor = mode.steerFor;
        if (!mode.race) return;
        // One race instead of solo runs: the online button, then the finder does the rest.
        bot->startRun = [raced = false]() mutable {
            if (raced) return;
            PageMainGame* page = PageMainGame::Current();
            GameObject* finder = page ? page->findOpponentsBox.get() : nullptr;
            // Not while a race is on its way (its run's start animation still shows the menu).
            if (page && finder && !finder->activeInHierarchy() && !Modules::startViewOnline &&
                !RoomServices::Rooms().inRoom()) {
                page->ButtonOnlineClick();
                raced = true;
            }
        };
        // After a race, the result box's OK.
        bot->continueAfterRun = [after = bot->continueAfterRun, wait = mode.resultWait, shownSince = -1.0] mutable {
            GameObject* box = Modules::resultOnlineBox.get();
            if (box && box->activeInHierarchy()) {
                const double now = Engine::Get().time.unscaledTime;
                if (shownSince < 0) shownSince = now;
                if (now - shownSince < wait) return;
                shownSince = -1.0;
                Press(box->Find("Panel/ButtonOk"));
                return;
            }
            after();
        };
    });
}

AutoplayBot* AddAutoplayBot() {
    auto* bot = GameObject::Create("Autoplay")->AddComponent<AutoplayBot>();
    bot->laneWidth = GameTrackData().tuning.laneWidth;
    // It goes for what a player goes for: power-ups, keys, boxes, tokens and the bonus arch.
    bot->isPickup = [](const GameObject* o) {
        const auto* item = o->GetComponent<ItemInformation>();
        if (!item) return false;
        const TypeItems k = item->typeItem;
        return k != TypeItems::coin && k != TypeItems::nextGate && k != TypeItems::startTunner &&
               k != TypeItems::endTunner;
    };
    bot->isLive = [](const GameObject* o) {
        const auto* item = o->GetComponent<ItemInformation>();
        return item && item->startNow;
    };
    bot->controls.moveLeft = [](bool b) { if (HeroController* h = Hero()) h->MoveLeft(b); };
    bot->controls.moveRight = [](bool b) { if (HeroController* h = Hero()) h->MoveRight(b); };
    bot->controls.moveUp = [](bool b) { if (HeroController* h = Hero()) h->MoveUp(b); };
    bot->controls.moveDown = [](bool b) { if (HeroController* h = Hero()) h->MoveDown(b); };
    bot->controls.useSkis = [] { if (HeroController* h = Hero()) h->UseSkis(); };
    // The head-start button of the run screen, pressed as a player would.
    bot->controls.useHeadStart = [] {
        GameObject* parent = Modules::containButtonBuy.get();
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (GameObject* b = parent->GetChild(i); b && b->activeInHierarchy())
                if (auto* buy = b->GetComponent<ButtonItemBuy>(); buy && buy->codeItem == "headStart") {
                    if (auto* button = b->GetComponent<Button>(); button && button->interactable && button->onClick)
                        button->onClick();
                    return;
                }
    };
    bot->closeAdvert = CloseAdvert;
    // After a run it taps through the pages that follow, as a player would.
    bot->continueAfterRun = [] {
        // The welcome gift is closed, a save-me without the keys declined.
        if (GameObject* gift = Modules::bonusFirstBox.get(); gift && gift->activeInHierarchy())
            if (auto* box = gift->GetComponent<MessageBonusFirst>()) box->ButtonCloseBox();
        if (GameObject* keys = Modules::mesNotEnoughKey.get(); keys && keys->activeInHierarchy())
            if (auto* dialog = keys->GetComponent<MessageBuyKeys>()) dialog->ButtonCancel();
        // Each mystery box is opened and its reward taken.
        if (GameObject* boxes = Modules::containOpenBox.get(); boxes && boxes->activeInHierarchy())
            if (GameObject* controller = boxes->Find("MainCamera")) controller->SendMessage("TapScene");
        GameObject* page = Modules::containHighScore.get();
        if (page && page->activeInHierarchy())
            if (GameObject* controller = page->Find("MainCamera")) controller->SendMessage("TapToContinue");
        // The leaderboard: home, for the next run.
        GameObject* board = Modules::containAchievement.get();
        if (board && board->activeInHierarchy())
            if (GameObject* controller = board->Find("MainCamera")) controller->SendMessage("ButtonGoHomeClick");
    };
    // In the menu it taps Play, as a player would.
    bot->startRun = [] {
        Camera* cam = Camera::main();
        if (auto* page = cam ? cam->gameObject()->GetComponent<PageMainGame>() : nullptr) page->ClickPlayGame(false);
    };
    return bot;
}

void ApplyHeroTuning(HeroController& hero, const HeroTuning& t) {
    hero.moveLeftRight = t.moveLeftRight;
    hero.speedMoveLeftRight = t.speedMoveLeftRight;
    hero.speedMoveBack = t.speedMoveBack;
    hero.jumpNormalHeight = t.jumpNormalHeight;
    hero.speedJumpNormal = t.speedJumpNormal;
    hero.jumpPowerHeight = t.jumpPowerHeight;
    hero.speedJumpPower = t.speedJumpPower;
    hero.numSpeedAct = t.numSpeedAct;
    hero.numSpeedAni = t.numSpeedAni;
}

}  // namespace glacier
