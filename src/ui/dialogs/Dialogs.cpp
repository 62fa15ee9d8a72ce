/*
 * Runs the settings, pause, rate and share dialogs and carries out what their buttons do. A dialog
 * is filled with current texts and values when it opens, its buttons change the shared state in
 * Modules and save it, and CloseDialog starts its closing. DialogShown is the common gate: the
 * Update methods ask it before taking the back key, and several buttons ask it so that a closing
 * dialog ignores further presses. Pausing stops the clock through the time scale, so each way out
 * of the pause has to get it running again. Sharing ends in Modules::ClickShareFB, which also
 * unlocks the reward hero.
 */
#include "ui/dialogs/Dialogs.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ScreenData.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Services.h"
#include "platform/SystemApps.h"
#include "ui/PageMainGame.h"
#include "ui/gameover/GameOverHooks.h"
#include "ui/gameover/LabelText.h"
#include "ui/gameover/MessageTimeCount.h"

namespace glacier {

namespace {

using gameover::SetLangText;

void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// Only 1 reads as on; any other stored value shows as off, and Toggled then turns it into 1.
void SetOnOff(const Ref<Label>& label, int32_t value) {
    SetLangText(label.get(), value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff, 0);
}

// 1 becomes 0, anything else 1.
int32_t Toggled(int32_t value) { return value == 1 ? 0 : 1; }

// The language list and the settings are stacked over the pause dialog: the back key belongs to
// the topmost one shown.
bool CoveredBy(const GameObject* over) { return DialogShown(over); }

}  // namespace

// A dialog playing its "Close" state is still active but already counts as not shown. Without an
// Animator, being active in the hierarchy decides alone.
bool DialogShown(const GameObject* box) {
    if (!box || box->IsDestroyed() || !box->activeInHierarchy()) return false;
    const Animator* animator = box->GetComponent<Animator>();
    return !animator || !animator->IsInState("Close");
}

// With an Animator this only starts the closing animation: the object stays active after the call,
// and an event such as DeactiveMessageBox's "DeactiveBox" has to switch it off at the end. Without
// one it goes off at once.
void CloseDialog(GameObject* box) {
    if (!box) return;
    if (Animator* animator = box->GetComponent<Animator>())
        animator->SetTrigger("TriClose");
    else
        box->SetActive(false);
}

// ---- Settings -------------------------------------------------------------------------------------

void MessageSetting::StartShowMessage() {
    // An index outside the icon list leaves the flag as it was instead of reading past the end.
    const int lang = Modules::indexLanguage;
    if (Image* flag = iconFlag.get(); flag && lang >= 0 && lang < static_cast<int>(AllLanguages::listIconLang.size()))
        flag->sprite = AllLanguages::listIconLang[static_cast<size_t>(lang)];
    RelabelScreenTexts(gameObject());
    ShowValues();
    // The setting is kept as 0 to 100 and the slider runs from 0 to 1, so 75 is shown as 0.75.
    // Setting it without notification keeps merely opening the dialog from running
    // SliderSensitivity and saving.
    if (Slider* s = sliderSensitivity.get()) s->SetValueWithoutNotify(static_cast<float>(Modules::valueSensitivity) / 100.0f);
}

// Rewrites every value label from Modules, so it can be called after any change. For the effects 2
// reads as low, 1 as medium and anything else as high.
void MessageSetting::ShowValues() {
    if (Label* l = valueLanguage.get()) {
        gameover::SetLangFont(l, 0);
        l->text = Text(AllLanguages::listLangShort, Modules::indexLanguage);
    }
    SetOnOff(valueVolumeBG, Modules::volumeBackground);
    SetOnOff(valueVolumeAT, Modules::volumeAction);
    SetLangText(valueReducedEffect.get(),
                Modules::reducedEffect == 2   ? AllLanguages::menuLow
                : Modules::reducedEffect == 1 ? AllLanguages::menuMedium
                                              : AllLanguages::menuHigh,
                0);
    SetOnOff(valueSkyEffect, Modules::skyEffect);
    SetLangText(valueCountryEnemy.get(), Modules::countryEnemy == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend,
                0);
    SetOnOff(valueCurvedWorld, Modules::curvedWorld);
}

void MessageSetting::ButtonLanguageClick() {
    ButtonSound();
    GameObject* list = listLanguages.get();
    if (!list) return;
    // The list is switched on before it gets its trigger and message. The settings stay active
    // beneath it, and Update leaves the back key alone while the list is shown.
    list->SetActive(true);
    if (Animator* animator = list->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
    list->SendMessage("StartShowMessage");
}

void MessageSetting::ButtonVolumeBGClick() {
    Modules::volumeBackground = Toggled(Modules::volumeBackground);
    SetOnOff(valueVolumeBG, Modules::volumeBackground);
    // The music starts again at its new volume (silent when off).
    if (Camera* cam = Camera::main()) Modules::PlayAudioClipLoop(Modules::audioBackgrond, cam->gameObject());
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonVolumeATClick() {
    Modules::volumeAction = Toggled(Modules::volumeAction);
    // The label, the save and the click sound all come after the toggle, so they work with the new
    // value.
    SetOnOff(valueVolumeAT, Modules::volumeAction);
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonReducedEffects() {
    // Low (2), Medium (1), High (0), Low again.
    Modules::reducedEffect = Modules::reducedEffect == 2 ? 1 : Modules::reducedEffect == 1 ? 0 : 2;
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::SliderSensitivity(float value) {
    // Rounding matters because a float such as 0.29 times 100 comes out just under 29, and a plain
    // cast would store 28. The next line then clamps the result, so 1.2 would be stored as 100.
    const int32_t v = static_cast<int32_t>(RoundHalfEven(static_cast<double>(value) * 100.0));
    Modules::valueSensitivity = v < 0 ? 0 : v > 100 ? 100 : v;
    Modules::UpdateValueSensitivity();
    Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
    Modules::countryEnemy = Toggled(Modules::countryEnemy);
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonCurvedWorld() {
    Modules::curvedWorld = Toggled(Modules::curvedWorld);
    SetOnOff(valueCurvedWorld, Modules::curvedWorld);
    // The bend object follows the setting at once; without one the setting is still changed and
    // saved.
    if (GameObject* bend = curvedWorld.get()) bend->SetActive(Modules::curvedWorld == 1);
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonPrivacyPolicy() {
    ButtonSound();
    // With no configured address, or no browser service, the press only makes its sound.
    const std::string address = Services::Config().Get("privacyPolicyAddress");
    if (Browser* browser = Services::browser; browser && !address.empty()) browser->Open(address);
}

void MessageSetting::ButtonQuitGame() {
    ButtonSound();
    // This only raises a request; the call returns normally and the object stays valid.
    Engine::Get().quitRequested = true;
}

void MessageSetting::ButtonCloseMessage() {
    ButtonSound();
    CloseDialog(gameObject());
}

void MessageSetting::Update() {
    // Both tests come before TakeKeyDown, which takes the press: asking for the key first would
    // swallow it while the language list on top should have it. Once that list is in its closing
    // state, the key belongs to the settings again.
    if (!DialogShown(gameObject()) || CoveredBy(listLanguages.get())) return;
    if (Input::TakeKeyDown(KeyCode::Escape)) ButtonCloseMessage();
}

bool MessageSetting::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "StartShowMessage") return false;
    StartShowMessage();
    return true;
}

void MessageSetting::RemapReferences(const CloneMap& map) {
    // The list holds pointers to the members, so the assignment below changes the references
    // themselves and not copies. A newly added label has to be entered here, or a clone would keep
    // pointing at the original's label.
    for (Ref<Label>* l : {&valueLanguage, &valueVolumeBG, &valueVolumeAT, &valueReducedEffect, &valueSkyEffect,
                          &valueCountryEnemy, &valueCurvedWorld})
        *l = map.Remap(*l);
    iconFlag = map.Remap(iconFlag);
    sliderSensitivity = map.Remap(sliderSensitivity);
    listLanguages = map.Remap(listLanguages);
    curvedWorld = map.Remap(curvedWorld);
}

// ---- Pause ----------------------------------------------------------------------------------------

void MessagePauseGame::ShowMessageBox() {
    UpdateLanguages();
    // The game stands still from here on. ButtonHomeClick sets the scale back to 1, and
    // ButtonCloseClick either starts the countdown that does so or, without one, sets it directly.
    Engine::Get().time.timeScale = 0.0f;
}

void MessagePauseGame::UpdateLanguages() {
    SetLangText(textSetting.get(), AllLanguages::playSetting, 0);
    SetLangText(textGoHome.get(), AllLanguages::playGoHome, 0);
    SetLangText(textResume.get(), AllLanguages::menuPlay, 0);
    SetLangText(textButUpVideo.get(), AllLanguages::menuUpVideo, 0);
}

// A running count is recognised by an UpdateCountTime component under the countdown dialog. One
// whose object is already marked destroyed does not count, so a finished countdown does not block
// the next resume.
bool MessagePauseGame::CountdownRunning() const {
    const GameObject* dialog = countTimeResume.get();
    if (!dialog || dialog->IsDestroyed()) return false;
    std::vector<UpdateCountTime*> counting;
    // The cast only satisfies the non-const search; nothing in the dialog is changed.
    const_cast<GameObject*>(dialog)->GetComponentsInChildren(counting, true);
    for (const UpdateCountTime* c : counting)
        if (!c->gameObject()->IsDestroyed()) return true;
    return false;
}

void MessagePauseGame::ButtonCloseClick() {
    // A second press while the dialog pops out, or while the count runs, would start a second
    // countdown: the first to reach 0 would restart the clock early and leave the other behind.
    if (CountdownRunning() || !DialogShown(gameObject())) return;
    CloseDialog(gameObject());
    if (GameObject* dialog = countTimeResume.get()) {
        // The time scale stays at 0 on this path: the clock starts again when the count ends, not
        // when the button is pressed.
        dialog->SetActive(true);
        if (Animator* animator = dialog->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
        if (auto* count = dialog->GetComponent<MessageTimeCount>()) count->StartCount();
    } else {
        Engine::Get().time.timeScale = 1.0f;  // no countdown to go through
    }
    ButtonSound();
}

// Ends the run from the pause: books its score and coins, then resets the page. The guard at the
// top keeps a press on a dialog that is already closing from doing this.
void MessagePauseGame::ButtonHomeClick() {
    if (!DialogShown(gameObject())) return;
    ButtonSound();
    GameOverHooks::checkShowAds();
    // Without this the main page would come up with the clock still stopped.
    Engine::Get().time.timeScale = 1.0f;
    Modules::UpdateIndexRunTerrain();
    // The total score is a best value, so only a higher score replaces it and causes a save.
    if (static_cast<double>(Modules::scorePlayer) > Modules::totalScore) {
        Modules::totalScore = static_cast<double>(Modules::scorePlayer);
        Modules::SaveScore();
    }
    // Only the coins not yet counted: a run revived after a game over counted its coins then.
    Modules::totalCoin =
        AddSaturated(Modules::totalCoin, static_cast<int64_t>(Modules::coinPlayer) - Modules::coinPlayerFolded);
    // Marks every coin of the run as counted. With 120 collected and 80 counted before, the sum
    // above adds 40, and counting again would add 0.
    Modules::coinPlayerFolded = Modules::coinPlayer;
    Modules::SaveCoin();
    // Switched off directly and not through CloseDialog, so no closing animation runs while the
    // page resets.
    gameObject()->SetActive(false);
    Modules::autoTapPlay = false;
    if (PageMainGame* page = PageMainGame::Current()) page->ResetGame();
}

void MessagePauseGame::ButtonSettingClick() {
    GameObject* box = settingBox.get();
    if (!box || !DialogShown(gameObject())) return;
    ButtonSound();
    // Filled before it is switched on, so the dialog never appears with old values.
    if (auto* settings = box->GetComponent<MessageSetting>()) settings->StartShowMessage();
    box->SetActive(true);
    if (Animator* animator = box->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
}

void MessagePauseGame::Update() {
    // Checking the settings is enough to cover the language list too, since the settings stay
    // active under it.
    if (!DialogShown(gameObject()) || CoveredBy(settingBox.get())) return;
    if (Input::TakeKeyDown(KeyCode::Escape)) ButtonCloseClick();
}

bool MessagePauseGame::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "UpdateLanguages") return false;
    UpdateLanguages();
    return true;
}

void MessagePauseGame::RemapReferences(const CloneMap& map) {
    countTimeResume = map.Remap(countTimeResume);
    settingBox = map.Remap(settingBox);
    textSetting = map.Remap(textSetting);
    textGoHome = map.Remap(textGoHome);
    textResume = map.Remap(textResume);
    butShareVideo = map.Remap(butShareVideo);
    textButUpVideo = map.Remap(textButUpVideo);
}

// ---- Rate -----------------------------------------------------------------------------------------

void MessageRate::StartShowMessage() { RelabelScreenTexts(gameObject()); }

void MessageRate::ButtonRateClick() {
    if (!DialogShown(gameObject())) return;
    ButtonSound();
    // The package name from the configuration identifies the game in the store link.
    const std::string market = "market://details?id=" + Services::Config().Get("packageId");
    if (Browser* browser = Services::browser) {
        // A desktop has no store application for "market:" links: the store's web page instead.
        if (browser->CanOpen(market))
            browser->Open(market);
        else if (const std::string page = Services::Config().Get("storePageAddress"); !page.empty())
            browser->Open(page);
    }
    // The press itself is recorded, whether or not a page could be opened.
    Modules::clickRate = 1;
    Modules::SaveRateGame();
    CloseDialog(gameObject());
}

void MessageRate::ButtonCloseClick() {
    CloseDialog(gameObject());
    ButtonSound();
}

void MessageRate::Update() {
    if (DialogShown(gameObject()) && Input::TakeKeyDown(KeyCode::Escape)) ButtonCloseClick();
}

// ---- Share ----------------------------------------------------------------------------------------

void MessageShareFB::StartShowMessage() { RelabelScreenTexts(gameObject()); }

void MessageShareFB::ButtonShareClick() {
    // Closing takes a moment; without this check a second press during it would share twice.
    if (!DialogShown(gameObject())) return;
    Modules::ClickShareFB();
    CloseDialog(gameObject());
}

void MessageShareFB::ButtonCloseClick() {
    CloseDialog(gameObject());
    ButtonSound();
}

void MessageShareFB::Update() {
    if (DialogShown(gameObject()) && Input::TakeKeyDown(KeyCode::Escape)) ButtonCloseClick();
}

void ShareCopiedNote::Show() {
    RelabelScreenTexts(gameObject());
    gameObject()->SetActive(true);
    // A second share restarts the time the note stays.
    CancelInvoke("Hide");
    // The note hides itself after kShowSeconds.
    Invoke("Hide", &ShareCopiedNote::Hide, kShowSeconds);
}

void ShareCopiedNote::Hide() { gameObject()->SetActive(false); }

// Builds both texts in the current language. The long one contains the short one, so the score
// appears in each.
ShareTexts ComposeShareTexts() {
    const int lang = Modules::indexLanguage;
    ShareTexts t;
    char score[32];
    // The floor comes first because "%.0f" rounds: 1999.7 would otherwise be announced as 2000 and
    // not 1999. snprintf keeps the text within the buffer whatever the score.
    std::snprintf(score, sizeof score, "%.0f", std::floor(Modules::totalScore));
    t.shortText = Text(AllLanguages::menuInforStart, lang) + " " + score + " " + Text(AllLanguages::menuInforEnd, lang);
    t.longText = Text(AllLanguages::menuInforDetail, lang) + ". " + t.shortText;
    return t;
}

// Works on bytes, not characters, so a UTF-8 letter becomes several escapes: é, stored as C3 A9,
// turns into %C3%A9, and a space into %20.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three output characters for each input byte.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // A plain char may be negative for bytes from 0x80 up, which would give a negative index
        // into kHex below.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // The high half of the byte comes first, then the low half: 0xC3 gives 12 and 3,
            // written as "C" and "3".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Trailing slashes are dropped so that the path joins with exactly one. Each value is encoded
// separately, because an & or = inside a text would otherwise be read as the start of another
// parameter.
std::string ShareFeedLink(std::string_view dialogAddress, std::string_view appId, const ShareTexts& texts) {
    std::string base(dialogAddress);
    while (!base.empty() && base.back() == '/') base.pop_back();
    const std::string link = Modules::linkChange + Modules::linkStoreGame;
    return base + "/dialog/feed?app_id=" + PercentEncode(appId) + "&link=" + PercentEncode(link) +
           "&picture=" + PercentEncode(Modules::linkIconGame) + "&name=" + PercentEncode(texts.shortText) +
           "&caption=" + PercentEncode("Orchard Rally Crew") + "&description=" + PercentEncode(texts.longText) +
           "&redirect_uri=" + PercentEncode(base);
}

// The unlock list itself is the record of the reward, so no separate flag has to be kept in step
// with it.
bool Modules::CheckReceivedFB() {
    for (const std::string& code : listHeroUnlock)
        if (code == codeHeroReward) return true;
    return false;
}

void Modules::ClickShareFB() {
    const ShareTexts texts = ComposeShareTexts();
    bool copied = false;
    // Without a clipboard service copied stays false: no note appears and nothing is unlocked, but
    // the feed page below may still open.
    if (Clipboard* clipboard = Services::clipboard) copied = clipboard->SetText(texts.longText);
    if (copied) {
        if (ShareCopiedNote* note = ShareCopiedNote::current.get()) note->Show();
        // The share dialog promises the share hero: the first share that reached the player's
        // clipboard unlocks it (later ones share at once, without the dialog).
        if (!CheckReceivedFB() && !codeHeroReward.empty()) {
            // The check above keeps repeated shares from adding the code twice, and an empty code
            // is never added. Saving right away keeps the stored list in step.
            listHeroUnlock.push_back(codeHeroReward);
            SaveListHeroUnlock();
        }
    }
    // A feed dialog is the social network's own page: the player posts there, or not.
    const std::string feed = Services::Config().Get("shareDialogAddress");
    if (Browser* browser = Services::browser; browser && !feed.empty())
        browser->Open(ShareFeedLink(feed, Services::Config().Get("shareAppId"), texts));
}

}  // namespace glacier
