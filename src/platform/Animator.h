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
    bool IsInState(std::string_view state) const { return current_.text == state; }
    const std::string& currentState() const { return current_.text; }
    float stateTime() const { return time_; }
    /// Time through the current state, 0 to 1 (looping states wrap).
    float normalizedTime() const;
    bool HasTrigger(std::string_view trigger) const;
    /// Back to no state and no triggers, as a copy of an unplayed template is: the entry state
    /// is entered again when the object is next shown (for pooled objects taken out again).
    void Rewind() {
        current_.text.clear();
        time_ = 0.0f;
        triggers_.clear();
    }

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
    /// A state name with room kept for the longest names, in copies too: entering a state or
    /// noting one in a frame copies into it without allocating.
    struct StateName {
        std::string text;
        StateName() { text.reserve(48); }
        StateName(const StateName& o) : StateName() { text.assign(o.text); }
        StateName& operator=(const StateName& o) {
            text.assign(o.text);
            return *this;
        }
    };
    StateName current_;
    float time_ = 0.0f;
    float fadeAlpha_ = -1.0f;  // the fade image's full alpha, taken at the first pose
    /// The triggers set and not yet taken, with room for a few kept in copies too.
    struct Triggers : std::vector<std::string> {
        Triggers() { reserve(4); }
        Triggers(const Triggers& o) : Triggers() { assign(o.begin(), o.end()); }
        Triggers& operator=(const Triggers& o) {
            assign(o.begin(), o.end());
            return *this;
        }
    };
    Triggers triggers_;
    StateName stateName_, next_, endEvent_;  // scratch of Update
};

}  // namespace glacier
