#pragma once
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace glacier {

/// True while a dialog is on screen and not already closing (its animator left "Close").
bool DialogShown(const GameObject* box);
/// Plays "TriClose" on the dialog's own animator (the end of the animation hides it).
void CloseDialog(GameObject* box);

/// The settings dialog: the language row (opens the language list), music and sound, the effect
/// level, the sky effect (shown only), the swipe sensitivity slider, the competitors, the curved
/// world, the privacy page and quitting the game. Every change is saved at once.
class MessageSetting : public Behaviour<MessageSetting> {
public:
    Ref<Label> valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect, valueCountryEnemy,
        valueCurvedWorld;
    Ref<Image> iconFlag;
    Ref<Slider> sliderSensitivity;
    Ref<GameObject> listLanguages;  // the language list dialog
    Ref<GameObject> curvedWorld;    // the object that bends the world

    /// Fills the flag, every label and every value; the slider shows valueSensitivity / 100.
    void StartShowMessage();
    void ButtonLanguageClick();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    /// The slider moved to `value` (0..1).
    void SliderSensitivity(float value);
    void ButtonCountryEnemy();
    void ButtonCurvedWorld();
    void ButtonPrivacyPolicy();
    void ButtonQuitGame();
    void ButtonCloseMessage();

    /// The back key closes the dialog while it is the topmost one shown.
    void Update() override;
    /// "StartShowMessage" (sent by the language list after a switch).
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void ShowValues();
};

/// The pause dialog of a run: the game clock stands while it is shown; resume goes through the
/// countdown, home ends the run and goes back to the main page.
class MessagePauseGame : public Behaviour<MessagePauseGame> {
public:
    Ref<GameObject> countTimeResume;  // the resume countdown's dialog
    Ref<GameObject> settingBox;       // the settings dialog, opened over this one
    Ref<Label> textSetting, textGoHome, textResume;
    Ref<GameObject> butShareVideo;  // a button that only carries its label, kept hidden
    Ref<Label> textButUpVideo;      // its label

    /// Fills the labels and stops the game clock.
    void ShowMessageBox();
    /// Re-labels in the current language (after a switch of language).
    void UpdateLanguages();
    /// Resume: closes the dialog and starts the resume countdown, unless one already runs.
    void ButtonCloseClick();
    /// Home: ends the run here, keeping its coins and a new best score, and resets the main page.
    void ButtonHomeClick();
    /// Opens the settings over the pause dialog.
    void ButtonSettingClick();
    /// True while the resume countdown runs.
    bool CountdownRunning() const;

    void Update() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void RemapReferences(const CloneMap& map) override;
};

/// The rate dialog: the rate button opens the game's store page (or, on a device with nothing
/// that opens store links, the store's web page) and remembers that the player acted on it.
class MessageRate : public Behaviour<MessageRate> {
public:
    void StartShowMessage();
    void ButtonRateClick();
    void ButtonCloseClick();
    void Update() override;
};

/// The share dialog: the share button hands the share texts on (Modules::ClickShareFB).
class MessageShareFB : public Behaviour<MessageShareFB> {
public:
    void StartShowMessage();
    void ButtonShareClick();
    void ButtonCloseClick();
    void Update() override;
};

/// The line that tells the player the share texts are on the clipboard; shown for a few seconds.
class ShareCopiedNote : public Behaviour<ShareCopiedNote> {
public:
    static constexpr float kShowSeconds = 2.5f;
    /// Shows the note (re-labelled in the current language) and hides it after kShowSeconds.
    void Show();
    void Hide();
    /// The note of the scene (set by whoever builds it), or none.
    static inline Ref<ShareCopiedNote> current;
};

/// The share texts of the best score in the current language.
struct ShareTexts {
    std::string shortText;  // menuInforStart, the best score, menuInforEnd
    std::string longText;   // menuInforDetail, ". ", the short text
};
ShareTexts ComposeShareTexts();

/// `text` percent-encoded whole for a query value: every byte but the unreserved letters, digits
/// and "-._~" as %XX (UTF-8 bytes one by one).
std::string PercentEncode(std::string_view text);

/// The social network's feed dialog for the share texts: `dialogAddress` + "/dialog/feed" with
/// app_id, link, picture, name, caption, description and redirect_uri, every value encoded whole.
std::string ShareFeedLink(std::string_view dialogAddress, std::string_view appId, const ShareTexts& texts);

}  // namespace glacier
