#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace glacier {

enum class WrapMode { Once, Loop };

/// A named stretch of animation. The poses themselves belong to the renderer, which reads the
/// playing clip's name and normalized time and poses the figure from them.
struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    WrapMode wrapMode = WrapMode::Once;
};

/// Plays one clip at a time by name, with a speed, a start time and a wrap mode. A clip played
/// once stops at its end (IsPlaying turns false) and holds its last time, so a figure keeps its
/// final pose until the next clip starts. Time advances in scaled game time after Update.
class Animation : public Behaviour<Animation> {
public:
    std::vector<AnimationClip> clips;

    /// Adds a clip, or replaces the one of the same name.
    void AddClip(const AnimationClip& clip);
    /// The clip of that name, nullptr when there is none (or the name is empty).
    const AnimationClip* GetClip(std::string_view name) const;
    /// Length of the named clip in seconds, 0 when it is missing.
    float ClipLength(std::string_view name) const;

    /// Starts the named clip, replacing whatever played; false (and nothing changes) when missing.
    bool Play(std::string_view name, float speed, float startTime, WrapMode wrap);
    /// Starts the named clip at speed 1 from its start with the clip's own wrap mode.
    bool Play(std::string_view name);
    void Stop();
    /// True while any clip is playing.
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const { return playing_ && current_ == name; }

    /// Name of the clip that plays or played last ("" before the first Play).
    const std::string& currentClip() const { return current_; }
    float time() const { return time_; }
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    WrapMode wrapMode() const { return wrap_; }
    /// Time through the current clip, 0 to 1 (a looping clip wraps round).
    float normalizedTime() const;
    /// Number of Play calls so far, so a viewer can tell a restart of the same clip.
    unsigned playSerial() const { return serial_; }

    void LateUpdate() override;

private:
    std::string current_;
    float length_ = 0.0f;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    WrapMode wrap_ = WrapMode::Once;
    bool playing_ = false;
    unsigned serial_ = 0;
};

}  // namespace glacier
