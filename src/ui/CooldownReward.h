#pragma once
#include <functional>
#include <string>

#include "i18n/AllLanguages.h"
#include "platform/Component.h"
#include "platform/UI.h"

namespace glacier {

/// A free-reward dialog of the main page: once its cooldown has run out, the player may watch a
/// rewarded video for the reward (paid by the advert controller when the video completes).
/// CooldownKey and CooldownSkis differ only in what they are for.
class CooldownReward : public Behaviour<CooldownReward> {
public:
    int secondsCooldown = 15;
    Ref<Image> runProgress;   // the cooldown bar, filled 0 to 1
    Ref<Label> textNumMenu;   // the owned count on the main page's button
    Ref<GameObject> messageBox;
    bool allowClick = false;
    Ref<Label> textTitle, textInfo, textStatus;
    /// Asks for a rewarded video to play at once (the advert controller's request).
    std::function<void()> requestRewardedVideo;

    /// Fills the texts (the screen's own in the current language, and the status line) and starts
    /// UpdateTime now and every second; runs each time the main page's button shows the dialog.
    void ShowMessageBox();
    /// The cooldown: bar and status from the seconds since the saved time; a clock set back empties
    /// the owned count and closes the dialog.
    void UpdateTime();
    void ButtonViewAdsClick();
    void ButtonCloseClick();

    void OnEnable() override { ShowMessageBox(); }
    /// The back key closes the dialog.
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    // What the dialog is for.
    const char* savedTimeName = "GetKey";
    const char* rewardKind = "Key";
    int32_t* ownedCount = nullptr;
    void (*saveOwned)() = nullptr;
};

/// The free-key dialog: a video for one key.
class CooldownKey : public CooldownReward {
public:
    CooldownKey();
};

/// The free-boards dialog: a video for one or two boards.
class CooldownSkis : public CooldownReward {
public:
    CooldownSkis();
};

}  // namespace glacier
