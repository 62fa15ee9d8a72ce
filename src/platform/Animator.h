#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace glacier {

/// One state of a data-driven animator: a named stretch of time that may loop, hand over to a
/// next state at its end, raise named events at given times, and animate its object's scale
/// (panels pop in and out this way).
struct AnimatorState {
    std::string name;
    float length = 0.0f;       // seconds at speed 1
    bool loop = false;
    std::string next;          // state entered when a non-looping state ends ("" = stay)
    std::vector<std::pair<std::string, float>> events;  // (event name, time into the state)
    bool animateScale = false;
    Vec3 scaleFrom{1, 1, 1}, scaleTo{1, 1, 1};
    bool deactivateAtEnd = false;  // hide the object when the state ends (closing panels)
    float alphaFrom = 1.0f, alphaTo = 1.0f;  // fraction of the fade image's alpha over the state
};

/// A transition taken when `trigger` is set while in `from` ("" = from any state).
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;
};

/// A small state machine with named triggers, states and events ("TriOpen", "TriClose", ...).
/// Triggers are consumed by the first matching transition; an unmatched trigger stays set until
/// ResetTrigger or a state that takes it.
class Animator : public Behaviour<Animator> {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string entryState;
    float speed = 1.0f;
    bool unscaledTime = false;  // dialogs animate while the game's time is stopped
    /// Called with the event name when a state passes an event time or ends ("<state>.end").
    std::function<void(std::string_view)> onEvent;
    /// The object whose scale the states animate (empty: this one), so a dialog's panel can pop
    /// in while its full-screen backdrop stays in place.
    Ref<GameObject> scaleTarget;
    /// An image faded by the states' alpha fractions; its alpha when fully shown is taken when it
    /// is set through SetFadeImage or at the first pose.
    Ref<Image> fadeImage;

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    /// Enters a state at once (time 0); false when no state has that name.
    bool Play(std::string_view state);
    bool IsInState(std::string_view state) const { return current_ == state; }
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    /// Time through the current state, 0 to 1 (looping states wrap).
    float normalizedTime() const;
    bool HasTrigger(std::string_view trigger) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

    /// Builds the usual open/close panel machine: "Closed" -TriOpen-> "Open" -TriClose-> "Close".
    static void SetupPanel(Animator& a, float openSeconds = 0.25f, float closeSeconds = 0.2f,
                           bool hideWhenClosed = true);

private:
    const AnimatorState* Find(std::string_view name) const;
    void Enter(const std::string& name);
    void ApplyPose();
    bool TryTransitions();
    std::string current_;
    float time_ = 0.0f;
    float fadeAlpha_ = -1.0f;  // the fade image's full alpha, taken at the first pose
    std::vector<std::string> triggers_;
};

}  // namespace glacier
