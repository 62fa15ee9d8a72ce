// The save-me offer and the revival it buys.
#include "runner/MessageSaveMe.h"

#include <cstdint>
#include <string>

#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/Animator.h"
#include "runner/ChaserController.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"

namespace glacier {

namespace {

// Sets text and matching font together. A language index outside the font list keeps the present
// font, while the text is still looked up.
void SetLine(Label* label, const LangText& key) {
    if (!label) return;
    const auto& fonts = label->fontList == 0 ? AllLanguages::listFontLangA : AllLanguages::listFontLangB;
    const int lang = Modules::indexLanguage;
    if (lang >= 0 && lang < static_cast<int>(fonts.size())) label->font = fonts[static_cast<size_t>(lang)];
    label->text = Text(key, lang);
}

void EndRun() {
    HeroHooks::handleGameOver();
}

// Gives null when there is no main character or it has no controller, so callers test the result.
HeroController* Hero() {
    GameObject* h = Modules::mainCharacter.get();
    return h ? h->GetComponent<HeroController>() : nullptr;
}

}  // namespace

// Each object reference used by this class passes through the map; a new reference field needs its
// own line here to be remapped with the others.
void MessageSaveMe::RemapReferences(const CloneMap& map) {
    iconCooldown = map.Remap(iconCooldown);
    textKey = map.Remap(textKey);
    totalTextKey = map.Remap(totalTextKey);
    butShareVideo = map.Remap(butShareVideo);
    textSaveMe = map.Remap(textSaveMe);
    textButUpVideo = map.Remap(textButUpVideo);
}

// The result tells the sender whether the name was handled. ButtonSaveMeClick relies on such a
// result when it opens the other dialog.
bool MessageSaveMe::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "ButtonSaveMeClick") ButtonSaveMeClick();
    else if (name == "PanelOutsideClick") PanelOutsideClick();
    else if (name == "StartShowMessage") StartShowMessage();
    else return false;
    return true;
}

void MessageSaveMe::StartShowMessage() {
    SetLine(textSaveMe.get(), AllLanguages::playSaveMe);
    SetLine(textButUpVideo.get(), AllLanguages::menuUpVideo);
    if (GameObject* share = butShareVideo.get()) share->SetActive(false);
    if (Label* l = totalTextKey.get()) l->text = std::to_string(Modules::totalKey);
    if (Label* l = textKey.get()) l->text = std::to_string(Modules::PriceSaveMe());
    if (Image* icon = iconCooldown.get()) icon->fillAmount = 1.0f;
    // The cooldown is turned into a number of ticks because FixedUpdate counts calls, not seconds.
    totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;
}

// Empties the icon tick by tick: at 50 of 250 it shows 0.8. The tick that reaches the total shows
// an empty icon and the next one ends the offer. A total of zero ends it on the first tick,
// without reaching the division.
void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    if (tunTime < totalTime) {
        tunTime += 1;
        if (Image* icon = iconCooldown.get())
            icon->fillAmount = 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime);
        return;
    }
    EndOffer();
}

void MessageSaveMe::EndOffer() {
    // Cleared first, so neither a later tick nor a tap can end the same offer twice.
    mesShow = false;
    gameObject()->SetActive(false);
    if (Modules::bonusFirst >= 1) EndRun();
    else HeroHooks::showBonusFirst();
}

void MessageSaveMe::ButtonSaveMeClick() {
    // The second test covers the short gap in which the countdown is full but EndOffer has not run
    // yet.
    if (!mesShow || tunTime >= totalTime) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // The offer closes before anything else happens, so a second tap finds it closed.
    mesShow = false;
    tunTime = 0;
    if (Animator* a = gameObject()->GetComponent<Animator>()) a->SetTrigger("TriClose");
    // False means there were too few keys and nothing was changed, so the dialog below can take
    // over.
    if (Modules::HandleReborn()) return;
    GameObject* notEnough = Modules::mesNotEnoughKey.get();
    if (notEnough) {
        notEnough->SetActive(true);
        if (notEnough->SendMessage("StartShowMessage")) {
            if (Animator* a = notEnough->GetComponent<Animator>()) a->SetTrigger("TriOpen");
            return;
        }
        notEnough->SetActive(false);  // a dialog nobody runs would only block the screen
    }
    EndRun();  // without a not-enough-keys dialog to take over, the run ends here
}

void MessageSaveMe::PanelOutsideClick() {
    if (!mesShow) return;
    EndOffer();
}

// ---- The revival ----

int64_t Modules::PriceSaveMe() {
    // The price doubles with each revival: 0 costs 1, 1 costs 2, 3 costs 8. The limit of 62 keeps
    // the shift below the sign bit of the 64-bit result.
    const int32_t n = timeSaveMe < 0 ? 0 : (timeSaveMe > 62 ? 62 : timeSaveMe);
    return int64_t{1} << n;
}

// Pays and saves before anything is revived. ResetItemUse has to precede RebornGame, which clears
// the useXPoint flag it reads, and the hero restarts only once the run state is back in play.
bool Modules::HandleReborn() {
    const int64_t price = PriceSaveMe();
    if (static_cast<int64_t>(totalKey) < price) return false;
    totalKey = static_cast<int32_t>(static_cast<int64_t>(totalKey) - price);
    SaveKey();
    HeroController* hero = Hero();
    if (hero) {
        hero->ResetItemUse();
        hero->listCollCheck.clear();  // the obstacles of the crash are history
    }
    RebornGame();
    if (hero) hero->ReStart();
    if (GameObject* e = parReborn.get()) {
        e->SetActive(true);
        e->SendMessage("Play");
    }
    PlayAudioClipFree(audioParReborn, false);
    // The cleared range grows with speed: a rangeReborn of 2 at speed 10 clears 20.
    if (hero) hero->ClearAround(rangeReborn * speedGame);
    if (EnemyController* chaser = EnemyController::Current()) chaser->ReStart(false);
    if (hero) hero->statusHero = StatusHero::run;
    return true;
}

// Resets flags and state only; the worn models were already taken off by ResetItemUse. Raising
// timeSaveMe here makes the next offer cost twice as much.
void Modules::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1.0f;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    distanceEnemy = 2;
    timeSaveMe += 1;
    if (GameObject* crack = panelCrackGlass.get()) crack->SetActive(false);
    runGameOverEffect = false;
    getPointFirst = false;
    gameOverHandled = false;  // the run goes on: its end is still to come
}

}  // namespace glacier
