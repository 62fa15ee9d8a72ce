#pragma once
// The twin controllers of the day's mission and challenge: each fetches its record from the score
// server, offers it (or accepts it at once at start-up), and keeps the accepted and last
// completed records under their save keys. One controller of each lives in the main scene.
#include <cstdint>
#include <string>

#include "i18n/AllLanguages.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace glacier {

class GameObject;
class Label;
class Image;

class DailyController : public Component {
public:
    /// What the controller's dialog shows.
    enum class State { Fetching, Nothing, Offered, Accepted };

    unsigned Phases() const override { return 0; }

    /// Prepares the dialog: shows the accepted record, or fetches the day's one.
    void StartShowMessage(bool updateLanguages);
    /// Sets the dialog's texts in the current language.
    void UpdateLanguage();
    /// The no-content look: nothing offered.
    void HandleFailLoad();
    /// Sends the fetch; a reply of an older fetch that arrives after a newer one is dropped.
    void GetValue();
    /// Accepts the offered record.
    void GetNew();
    /// The dialog's Apply/Cancel button.
    void ButtonApplyCancelClick();
    /// The dialog's close button.
    void ButtonCloseClick();

    State state() const { return state_; }

    // The dialog's parts, set by the screen that builds it; any may be missing.
    Ref<GameObject> messageBox, parentContent;
    Label* textTitle = nullptr;
    Label* textInfo = nullptr;
    Label* textNote = nullptr;
    Label* textNoContent = nullptr;
    Label* textApplyCancel = nullptr;
    Image* imageButApplyCancel = nullptr;
    Color colorApply = Color(0.24f, 0.72f, 0.35f, 1), colorCancel = Color(0.86f, 0.3f, 0.27f, 1);
    float requestTime = 0.1f, maxTime = 10.0f;

protected:
    struct Slot {
        const char* table;       // the "table" form value
        std::string* url;        // Modules.linkGetMissions / linkGetChallenge
        std::string* use;        // accepted record
        std::string* offered;    // last fetched record
        std::string* old;        // last completed record
        bool* isNewDay;          // newMissions / newChallenge
        bool* autoGet;           // autoGetMissions / autoGetChallenge
        void (*save)();          // saves `use`
        void (*reset)();         // Modules.ResetMissions / ResetChallenge
        bool (*valid)(const std::string& record);
        const LangText *title, *info, *note, *noContent;
    };
    explicit DailyController(Slot slot) : slot_(slot) {}
    /// Shows the record in the dialog (icons and counts, or the word).
    virtual void SetValueContent(const std::string& record) = 0;

private:
    void Receive(uint64_t fetch, const std::string& reply);
    void SetButton(bool cancel);
    Slot slot_;
    State state_ = State::Nothing;
    uint64_t fetches_ = 0;  // number of the latest fetch
    bool showingCancel_ = false;
};

/// Sits on the dialog's box: opening the dialog relabels it in the current language, and the back
/// key closes it while it is the topmost dialog shown (a dialog opened over it closes first).
class DailyDialog : public Behaviour<DailyDialog> {
public:
    Ref<DailyController> controller;
    void OnEnable() override;
    void Update() override;
};

/// A pop-up banner (the reward of a mission, a challenge or the bonus road's chest): each time it
/// is shown it pops in, stays `holdSeconds` and hides itself.
class PopBanner : public Behaviour<PopBanner> {
public:
    /// Gives `banner` its animator (`target`, when given, pops instead of the whole banner).
    static PopBanner* AddTo(GameObject* banner, GameObject* target, float holdSeconds = 2.0f);
    void OnEnable() override;
};

class MissionsController final : public DailyController {
public:
    MissionsController();
    static MissionsController* Current();
    void Awake() override;
    void OnDestroy() override;

    Image* iconRequire = nullptr;
    Label* numRequire = nullptr;
    Image* iconResult = nullptr;
    Label* numResult = nullptr;

protected:
    void SetValueContent(const std::string& record) override;
};

class ChallengeController final : public DailyController {
public:
    ChallengeController();
    static ChallengeController* Current();
    void Awake() override;
    void OnDestroy() override;

    Label* textValueText = nullptr;

protected:
    void SetValueContent(const std::string& record) override;
};

}  // namespace glacier
