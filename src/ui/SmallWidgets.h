#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/UI.h"

namespace glacier {

// Small components used throughout the menus and dialogs. The opening effect of panels is
// RunEffectPanel (core/startup).

/// Hooks for a dialog's animations: the end of its closing animation switches it off, its opening
/// animation plays the dialog sound.
class DeactiveMessageBox : public Behaviour<DeactiveMessageBox> {
public:
    void DeactiveBox();
    void PlayAudioShow();
    /// Animator events of the same names call the operations.
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

/// Marks a dialog or page root whose content is built. The main page opens only marked screens and
/// hides the buttons that lead to unmarked ones, so an empty shell never shows and traps the player.
/// Whoever builds a screen adds this to its root.
class ScreenBuilt : public Behaviour<ScreenBuilt> {};

/// True when `screen` exists and carries a ScreenBuilt marker.
inline bool IsScreenBuilt(const GameObject* screen) {
    return screen && !screen->IsDestroyed() && screen->GetComponent<ScreenBuilt>() != nullptr;
}

/// A waiting indicator over an avatar: switches its object off once `imageCheck` shows a picture.
class AutoDisableMe : public Behaviour<AutoDisableMe> {
public:
    Ref<Image> imageCheck;
    void FixedUpdate() override;
    void RemapReferences(const CloneMap& map) override { imageCheck = map.Remap(imageCheck); }
};

/// Enabled and disabled looks of a button: interactivity and the colours of its background, text
/// and icon.
class ButtonStatus : public Behaviour<ButtonStatus> {
public:
    Ref<Image> myBackground;
    Ref<Label> myText;  // optional
    Ref<Image> myIcon;  // optional
    Color enableColorBackground = Color::white();
    Color disableColorBackground{0.5f, 0.5f, 0.5f, 1};
    Color enableColorText = Color::white();
    Color disableColorText{0.75f, 0.75f, 0.75f, 1};

    void Enable() { Apply(true); }
    void Disable() { Apply(false); }
    void RemapReferences(const CloneMap& map) override;

private:
    void Apply(bool on);
};

/// Switches its own object off (an animation hook).
class DisableMe : public Behaviour<DisableMe> {
public:
    void DisableObjects();
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace glacier
