#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace glacier {

/// The save-me offer after a crash: pay 2^n keys (n = save-mes bought in this run) to go on, before
/// a radial countdown counted in fixed steps runs out. Expiry or a tap outside ends the run (or
/// opens the first-time bonus offer).
class MessageSaveMe : public Behaviour<MessageSaveMe> {
public:
    Ref<Image> iconCooldown;    // radial countdown, fill 1 to 0
    Ref<Label> textKey;         // price in keys
    Ref<Label> totalTextKey;    // keys owned
    int timeCooldown = 3;       // seconds the offer stays open
    bool mesShow = false;       // the countdown runs
    int totalTime = 0;          // countdown length, fixed steps
    int tunTime = 0;            // fixed steps elapsed
    Ref<GameObject> butShareVideo;  // kept hidden
    Ref<Label> textSaveMe;      // title line
    Ref<Label> textButUpVideo;  // caption of the video button

    /// Opens the offer: texts, price, keys owned and a full countdown.
    void StartShowMessage();
    /// The price button: pays and revives, or hands over to the not-enough-keys dialog. Only
    /// while the offer is open; a second tap does nothing.
    void ButtonSaveMeClick();
    /// A tap outside the dialog declines the offer (once).
    void PanelOutsideClick();

    void FixedUpdate() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void EndOffer();
};

}  // namespace glacier
