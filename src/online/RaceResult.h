#pragma once
// The end of a race: the result recorded once per race on the live-view panel (with the win
// counters and the bonus ladder), the result screen after the panel's result animation, and the
// result box's OK.
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace glacier {

/// What a counted win pays.
struct WinReward {
    int bonusCoins = 0;
    std::string titleCount;  // "3", "10", "30", or empty when nothing is paid
};

/// The win accounting: winNow + 1, and unless totalWin is already above 99, totalWin + 1 and the
/// bonus ladder (1000 at 3 wins, 5000 at 10 and 10000 at 30, whatever was not paid yet, in one
/// sum); the win counters are saved.
WinReward RecordWin();

/// On the live-view panel (Modules.panelViewEnemy).
class RunEffectViewEnemy : public Behaviour<RunEffectViewEnemy> {
public:
    Ref<Label> textMessage;
    Color colorWin{0.2f, 0.9f, 0.3f, 1}, colorLose{0.95f, 0.25f, 0.2f, 1};
    const AudioClip* audioEffect = nullptr;
    Ref<Image> avatarEnemy, imageCheck;
    Ref<GameObject> imageLoading;
    bool statusRun = false;  // a result is recorded for this race
    Ref<GameObject> modelResultOnline;
    bool mesWin = false;
    std::string stringTitle;
    int bonusCoins = 0;
    /// Seconds the result shows on the panel before the result screen opens (the length of the
    /// panel's result animation).
    float resultSeconds = 1.5f;

    /// At the start of a run in a race.
    void ResetView();
    /// Records the race's one result; later calls in the same race change nothing.
    void StartView(bool gameWin);
    /// The result animation has ended: the result screen opens.
    void HideEffect();

    /// The one on the scene's live-view panel, or nullptr.
    static RunEffectViewEnemy* Current();
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

/// The result screen's stage on Modules.parentResultOnline: its own camera draws what stands on
/// the result layer under it (the hero's pose, the backdrop and the glow) into a picture that
/// `view` shows over the run. The picture is made the first time the stage shows and drawn only
/// while it shows (the camera hides with it).
class ResultStage : public Behaviour<ResultStage> {
public:
    static constexpr const char* kTextureName = "raceResultStage";
    Ref<Camera> camera;
    Ref<Image> view;
    int width = 480, height = 800;

    void OnEnable() override;
    const RenderTexture* texture() const { return texture_.get(); }

private:
    std::shared_ptr<RenderTexture> texture_;
};

/// Puts every object of the subtree on `layer`.
void SetLayerInChildren(GameObject* root, int layer);

/// The result box after a race.
class MessageResultOnline : public Behaviour<MessageResultOnline> {
public:
    Ref<Label> textButtonOk;
    /// Labels the OK button in the current language.
    void ShowMessageBox();
    /// Banks the run and goes back to the main page.
    void ButtonOkayClick();
};

}  // namespace glacier
