// The free-key and free-boards dialogs: a cooldown bar, then a rewarded video.
#include "ui/CooldownReward.h"

#include "content/ScreenData.h"
#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Input.h"

namespace glacier {

namespace {
const Font* FontA() {
    const auto& fonts = AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    return i >= 0 && i < static_cast<int>(fonts.size()) ? &fonts[static_cast<size_t>(i)] : nullptr;
}
void Say(const Ref<Label>& label, const LangText& text) {
    if (Label* l = label.get()) {
        l->text = Text(text, Modules::indexLanguage);
        if (const Font* f = FontA()) l->font = *f;
    }
}
}  // namespace

CooldownKey::CooldownKey() {
    savedTimeName = "GetKey";
    rewardKind = "Key";
    ownedCount = &Modules::totalKey;
    saveOwned = &Modules::SaveKey;
}

CooldownSkis::CooldownSkis() {
    savedTimeName = "GetSkis";
    rewardKind = "Skis";
    ownedCount = &Modules::totalSkis;
    saveOwned = &Modules::SaveSkis;
}

void CooldownReward::ShowMessageBox() {
    // The title and the note are the screen's, in the current language; so is the bar's direction.
    RelabelScreenTexts(messageBox.get());
    CancelInvoke("UpdateTime");
    UpdateTime();
    InvokeRepeating("UpdateTime", &CooldownReward::UpdateTime, 1.0f, 1.0f);
}

void CooldownReward::UpdateTime() {
    // Absolute seconds: the local clock going back an hour for daylight saving is no time travel.
    const int64_t elapsed = Modules::SecondsSinceDateTime(savedTimeName);
    if (elapsed < 0) {
        // The device's clock was set back before the saved time: the free rewards it gave go.
        if (ownedCount) *ownedCount = 0;
        if (saveOwned) saveOwned();
        if (Label* n = textNumMenu.get()) n->text = "0";
        Modules::SaveNewDateTime(savedTimeName);
        ButtonCloseClick();
        return;
    }
    const float progress = secondsCooldown > 0 ? static_cast<float>(elapsed) / static_cast<float>(secondsCooldown) : 1.0f;
    allowClick = progress >= 1.0f;
    Say(textStatus, allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
    if (Image* bar = runProgress.get()) bar->fillAmount = allowClick ? 1.0f : progress;
}

void CooldownReward::ButtonViewAdsClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!allowClick) return;
    // Disarmed at once: a second press before the next tick asks for no second video.
    allowClick = false;
    Modules::SaveNewDateTime(savedTimeName);  // the next cooldown starts at the press
    Modules::itemBonusViewAds = rewardKind;
    if (requestRewardedVideo) requestRewardedVideo();
    // The new cooldown shows from empty; the next tick may arm the button again.
    Say(textStatus, AllLanguages::menuPleaseWait);
    if (Image* bar = runProgress.get()) bar->fillAmount = 0.0f;
}

void CooldownReward::Update() {
    if (Input::TakeKeyDown(KeyCode::Escape)) ButtonCloseClick();
}

void CooldownReward::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    CancelInvoke("UpdateTime");
    if (GameObject* box = messageBox.get())
        if (auto* a = box->GetComponent<Animator>()) a->SetTrigger("TriClose");
}

void CooldownReward::RemapReferences(const CloneMap& map) {
    runProgress = map.Remap(runProgress);
    textNumMenu = map.Remap(textNumMenu);
    messageBox = map.Remap(messageBox);
    textTitle = map.Remap(textTitle);
    textInfo = map.Remap(textInfo);
    textStatus = map.Remap(textStatus);
    requestRewardedVideo = nullptr;
}

}  // namespace glacier
