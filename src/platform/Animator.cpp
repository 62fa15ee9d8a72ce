/*
 * Steps a state machine described by tables of states and transitions. Each Update takes at most
 * one transition, advances the time, raises the events it passed, applies the pose and then
 * handles the state's end. Enter puts a state in place, resets its time and poses the object at
 * once. Event callbacks may switch the state themselves, so Update compares state names after
 * calling them and stops if the state changed.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace glacier {

const AnimatorState* Animator::Find(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Awake() {
    if (current_.text.empty() && !entryState.empty()) Enter(entryState);
}

// Awake runs once, so this is what enters the entry state again after Rewind. Without a Rewind the
// name is still set, and a reshown object keeps its state.
void Animator::OnEnable() {
    if (current_.text.empty() && !entryState.empty()) Enter(entryState);
}

void Animator::Enter(const std::string& name) {
    current_.text.assign(name);
    time_ = 0.0f;
    ApplyPose();
}

bool Animator::Play(std::string_view state) {
    const AnimatorState* s = Find(state);
    if (!s) return false;
    Enter(s->name);
    return true;
}

void Animator::SetTrigger(std::string_view trigger) {
    // A trigger is held at most once, so setting it twice before it is taken causes one
    // transition.
    if (!HasTrigger(trigger)) triggers_.emplace_back(trigger);
    // A trigger acts in the frame it is set, so a panel opened by code shows its first pose at once.
    if (gameObject() && gameObject()->activeInHierarchy()) TryTransitions();
}

void Animator::ResetTrigger(std::string_view trigger) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), trigger), triggers_.end());
}

bool Animator::HasTrigger(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

// Table order decides: the first transition whose source state and trigger both match wins. Other
// triggers stay set for a later call.
bool Animator::TryTransitions() {
    for (auto& tr : transitions) {
        if (!tr.from.empty() && tr.from != current_.text) continue;
        auto it = std::find(triggers_.begin(), triggers_.end(), tr.trigger);
        if (it == triggers_.end()) continue;
        triggers_.erase(it);
        Enter(tr.to);
        return true;
    }
    return false;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = Find(current_.text);
    // A state without length counts as finished, so it is posed at its end values.
    if (!s || s->length <= 0) return 1.0f;
    float t = time_ / s->length;
    // At time 2.5 with length 2 the ratio is 1.25: a looping state gives 0.25, any other gives 1.
    return s->loop ? t - std::floor(t) : std::min(t, 1.0f);
}

void Animator::ApplyPose() {
    const AnimatorState* s = Find(current_.text);
    if (!s || !gameObject()) return;
    const float t = normalizedTime();
    if (Image* fade = fadeImage.get()) {
        // Taken once, while the value is still negative. Later the image holds an already faded
        // alpha, and reading that again would multiply the fades together.
        if (fadeAlpha_ < 0.0f) fadeAlpha_ = fade->color.a;
        fade->color.a = fadeAlpha_ * (s->alphaFrom + (s->alphaTo - s->alphaFrom) * t);
    }
    if (!s->animateScale) return;
    // Fast at first, slow at the end: t = 0.5 gives 0.75, so a scale from 0.6 to 1 already stands
    // at 0.9.
    float e = 1 - (1 - t) * (1 - t);  // ease out
    GameObject* target = scaleTarget.get();
    (target ? target->transform() : transform()).localScale = Lerp(s->scaleFrom, s->scaleTo, e);
}

void Animator::RemapReferences(const CloneMap& map) {
    // The copied callback may still refer to the original's owner, so a clone starts without one
    // and must be given its own.
    onEvent = nullptr;
    scaleTarget = map.Remap(scaleTarget);
    fadeImage = map.Remap(fadeImage);
}

void Animator::Update() {
    TryTransitions();
    const AnimatorState* s = Find(current_.text);
    if (!s) return;
    const Time& clock = Engine::Get().time;
    float dt = (unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime) * speed;
    float before = time_;
    time_ += dt;
    // Callbacks may change the state; the names are copied into kept buffers, so a frame
    // builds no text.
    stateName_.text.assign(s->name);
    // An event fires in the step where before < at <= time_. Going from 0.20 to 0.25 fires one set
    // at 0.25, and the next step does not repeat it.
    for (auto& [ev, at] : s->events)
        if (before < at && time_ >= at && onEvent) onEvent(ev);
    if (current_.text != stateName_.text) return;
    ApplyPose();
    // True just in the step that crosses the length, so the end is handled once although time_
    // keeps growing. A state of length 0 has no end.
    if (!s->loop && s->length > 0 && before < s->length && time_ >= s->length) {
        bool hide = s->deactivateAtEnd;
        next_.text.assign(s->next);
        if (onEvent) {
            endEvent_.text.assign(stateName_.text).append(".end");
            onEvent(endEvent_.text);
        }
        if (current_.text != stateName_.text) return;
        if (!next_.text.empty()) Enter(next_.text);
        // Comes after the next state is entered, so a closed panel is already in "Closed" when it
        // is hidden.
        if (hide && gameObject()) gameObject()->SetActive(false);
    }
}

void Animator::SetupPanel(Animator& a, float openSeconds, float closeSeconds, bool hideWhenClosed) {
    a.states = {
        {"Closed", 0.0f, false, "", {}, false, {1, 1, 1}, {1, 1, 1}, false},
        {"Open", openSeconds, false, "", {}, true, {0.6f, 0.6f, 1}, {1, 1, 1}, false, 0.0f, 1.0f},
        {"Close", closeSeconds, false, "Closed", {}, true, {1, 1, 1}, {0.6f, 0.6f, 1}, hideWhenClosed, 1.0f, 0.0f},
    };
    // The empty source lets each trigger act from any state, so a panel can be reopened while it
    // is still closing.
    a.transitions = {{"", "TriOpen", "Open"}, {"", "TriClose", "Close"}, {"", "TriReset", "Closed"},
                     {"", "TriPlay", "Open"}};
    a.entryState = "Closed";
    a.unscaledTime = true;
}

}  // namespace glacier
