#pragma once
// The small banner that tells the player their progress is not being saved.
#include "platform/Component.h"
#include "platform/Services.h"
#include "platform/UI.h"

namespace glacier {

/// Shows its object's "Text" label, on its dark pill, while the device's store does not take the
/// game's saves (a full disk, a read-only file, another copy of the game holding the store), in
/// the player's language; hidden again once the saves that waited have landed.
class SaveWarning : public Behaviour<SaveWarning> {
public:
    Ref<GameObject> banner;  // the pill with its label; shown and hidden
    Ref<Label> label;

    void Update() override;

private:
    SaveStatus shown_ = SaveStatus::saving;
    int language_ = -1;
};

/// Tells the player, on the main page and in their language, that the saved progress did not
/// match this device's id and was kept aside in a copy (a new game begins); gone once the first
/// run starts.
class ProgressKeptNotice : public Behaviour<ProgressKeptNotice> {
public:
    Ref<GameObject> panel;
    Ref<Label> label;

    void Update() override;

private:
    bool done_ = false;
    int language_ = -1;
};

/// Builds the notice under the save banner of `canvas` (hidden unless it is needed).
ProgressKeptNotice* BuildProgressKeptNotice(GameObject* canvas);

/// Builds the banner at the top of `canvas`, under the run screen's score column and clear of the
/// main page's buttons, and returns its controller.
SaveWarning* BuildSaveWarning(GameObject* canvas);

}  // namespace glacier
