/*
 * Runs the clock of one named clip at a time. Play copies the clip's name and length into the
 * object, LateUpdate moves the time on, and normalizedTime turns it into a fraction for posing.
 * Because of those copies, replacing a clip through AddClip leaves a run already started as it is
 * until the next Play.
 */
#include "platform/Animation.h"

#include <cmath>

#include "platform/Engine.h"

namespace glacier {

void Animation::AddClip(const AnimationClip& clip) {
    for (auto& c : clips)
        if (c.name == clip.name) { c = clip; return; }
    clips.push_back(clip);
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

float Animation::ClipLength(std::string_view name) const {
    const AnimationClip* c = GetClip(name);
    return c ? c->length : 0.0f;
}

bool Animation::Play(std::string_view name, float speed, float startTime, WrapMode wrap) {
    const AnimationClip* c = GetClip(name);
    if (!c) return false;
    current_ = c->name;
    length_ = c->length;
    speed_ = speed;
    time_ = startTime;
    wrap_ = wrap;
    playing_ = true;
    ++serial_;
    return true;
}

bool Animation::Play(std::string_view name) {
    const AnimationClip* c = GetClip(name);
    return c && Play(name, 1.0f, 0.0f, c->wrapMode);
}

void Animation::Stop() { playing_ = false; }

float Animation::normalizedTime() const {
    // A clip without length counts as finished, while 0 is kept for an object that has played
    // nothing yet.
    if (length_ <= 0.0f) return current_.empty() ? 0.0f : 1.0f;
    float n = time_ / length_;
    if (wrap_ == WrapMode::Loop) {
        // floor rounds down for negative values too, so -0.25 becomes 0.75 and a loop played
        // backwards wraps correctly.
        n -= std::floor(n);
        return n;
    }
    return n < 0 ? 0 : (n > 1 ? 1 : n);
}

void Animation::LateUpdate() {
    if (!playing_) return;
    time_ += Engine::Get().time.deltaTime * speed_;
    if (wrap_ == WrapMode::Loop) {
        if (length_ > 0.0f) time_ -= std::floor(time_ / length_) * length_;  // stays within one cycle
        return;
    }
    // A clip played once ends at its far end (its start when played backwards).
    if ((speed_ >= 0 && time_ >= length_) || (speed_ < 0 && time_ <= 0)) {
        // Overshoot is cut off: a clip of length 1 that steps to 1.03 is held at exactly 1. A
        // backwards run needs a start time above 0, or it ends in its first step.
        time_ = speed_ >= 0 ? length_ : 0.0f;
        playing_ = false;
    }
}

}  // namespace glacier
