#pragma once
#include <array>
#include <cstdint>

#include "backends/audio/Synth.h"

namespace glacier {

/// Fixed-size software mixer: up to kMaxVoices sounds, each resampled by its pitch and scaled by its
/// volume, summed into interleaved float frames. It never allocates and takes no lock: the owner
/// serialises calls (AudioBackend holds the SDL audio-device lock around every change).
class Mixer {
public:
    using VoiceId = uint32_t;  // 0 is "no voice"
    static constexpr int kMaxVoices = 32;

    explicit Mixer(int sampleRate = 48000, int channels = 2);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    /// Starts `sound` (which must outlive the voice); a full mixer replaces its oldest voice.
    /// Returns 0 for an empty sound.
    VoiceId Play(const SoundBuffer* sound, float volume, float pitch, bool loop);
    /// Fades the voice out over a few milliseconds (no click); IsPlaying is false from now on.
    void Stop(VoiceId id);
    void StopAll();
    /// New volume and pitch for a playing voice (volume changes glide, so they do not click).
    void Set(VoiceId id, float volume, float pitch, bool loop);
    /// True while the voice sounds and has not been stopped.
    bool IsPlaying(VoiceId id) const;
    /// Voices still producing samples (fading ones included).
    int activeVoices() const;

    /// Writes `frames` interleaved frames (overwriting `out`), advancing every voice.
    void Render(float* out, int frames);

    float masterVolume = 1.0f;

private:
    struct Voice {
        const SoundBuffer* sound = nullptr;
        VoiceId id = 0;
        double position = 0;  // in source samples
        float volume = 0;     // target
        float gain = 0;       // current, glides toward volume
        float pitch = 1;
        bool loop = false;
        bool stopping = false;
        bool active = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    std::array<Voice, kMaxVoices> voices_{};
    int sampleRate_;
    int channels_;
    VoiceId nextId_ = 1;
    float glidePerFrame_;
};

}  // namespace glacier
