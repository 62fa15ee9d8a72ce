#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace glacier {

/// Keeps a run from going on while nobody watches. When the window loses the focus (alt-tab,
/// minimising, a screen lock, the app sent to the background) during a run, the game's clock
/// stops at once and the pause dialog opens when the game has one; without it, the resume
/// countdown of `countDialog` runs when the player comes back and restarts the clock. A countdown that was running when the focus went is stopped and starts
/// again on the return.
class FocusPause : public Behaviour<FocusPause> {
public:
    Ref<GameObject> countDialog;  // the resume countdown's dialog (with a MessageTimeCount)

    void Update() override;
    void RemapReferences(const CloneMap& map) override { countDialog = map.Remap(countDialog); }

    /// True while the clock stands because the focus went.
    bool pausedByFocus() const { return pausedByFocus_; }

private:
    void Pause();
    void Resume();
    bool pausedByFocus_ = false;
    bool pauseDialogOpen_ = false;
};

/// A run is going on: the start, play, the flight and bonus scenes, or the save-me offer.
bool RunInProgress();

}  // namespace glacier
