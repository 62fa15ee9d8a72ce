/*
 * Keeps a fixed table of voices that Play, Stop and Set edit and Render consumes, so a change is
 * heard from the next Render call. Callers hold ids rather than slots: once a slot is reused, the
 * old id finds nothing and calls with it have no effect. Stop merely sets the target volume to
 * zero; the fade runs inside Render, which then frees the slot, so a stopped voice occupies it
 * until enough frames have been rendered.
 */
#include "backends/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace glacier {

namespace {
constexpr float kGlideSeconds = 0.005f;  // volume glides and stop fades take this long
constexpr float kMaxPitch = 8.0f;
constexpr float kMinPitch = 0.01f;

// The finite test comes first because clamp would let NaN through. The positive lower bound keeps
// a voice moving forward through its samples.
float SafePitch(float p) { return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f; }
float SafeVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 4.0f) : 0.0f; }
}  // namespace

Mixer::Mixer(int sampleRate, int channels)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      channels_(std::clamp(channels, 1, 8)),
      glidePerFrame_(1.0f / (kGlideSeconds * static_cast<float>(sampleRate_))) {}

Mixer::Voice* Mixer::Find(VoiceId id) {
    if (id == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.active && v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

Mixer::VoiceId Mixer::Play(const SoundBuffer* sound, float volume, float pitch, bool loop) {
    // An empty sound must not get a slot: Render would take a looping position modulo zero.
    if (!sound || sound->samples.empty()) return 0;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.active) { slot = &v; break; }
    if (!slot) {
        // Every voice busy: the oldest one (smallest id) gives way.
        slot = &voices_[0];
        for (Voice& v : voices_)
            if (v.id < slot->id) slot = &v;
    }
    // Gain starts at the target, so the attack of the sound is not softened by a glide.
    const float vol = SafeVolume(volume);
    *slot = Voice{sound, nextId_++, 0.0, vol, vol, SafePitch(pitch), loop, false, true};
    // Skips 0 when the counter wraps, since 0 means no voice.
    if (nextId_ == 0) nextId_ = 1;
    return slot->id;
}

void Mixer::Stop(VoiceId id) {
    if (Voice* v = Find(id)) {
        v->stopping = true;
        v->volume = 0;
    }
}

void Mixer::StopAll() {
    for (Voice& v : voices_) v.active = false;
}

void Mixer::Set(VoiceId id, float volume, float pitch, bool loop) {
    Voice* v = Find(id);
    // A late Set must not raise the target again and revive a voice that is fading out.
    if (!v || v->stopping) return;
    v->volume = SafeVolume(volume);
    v->pitch = SafePitch(pitch);
    v->loop = loop;
}

bool Mixer::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    return v && !v->stopping;
}

int Mixer::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::Render(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const float* s = v.sound->samples.data();
        const size_t n = v.sound->samples.size();
        // Source samples per output frame: a 24000 Hz sound at pitch 2 on a 48000 Hz mixer
        // advances 1.0.
        const double step = v.pitch * v.sound->sampleRate / static_cast<double>(sampleRate_);
        float* o = out;
        for (int f = 0; f < frames; ++f, o += channels_) {
            if (v.position >= static_cast<double>(n)) {
                if (!v.loop) { v.active = false; break; }
                // Keeps the overshoot so the loop stays in time: with 100 samples, position 100.5
                // becomes 0.5.
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
            // Linear interpolation between neighbours; a loop reads across its seam.
            const size_t i = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float next = i + 1 < n ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float sample = s[i] + (next - s[i]) * frac;
            // The min and max stop the glide exactly on the target, which lets a fade reach the
            // zero tested below.
            if (v.gain < v.volume) v.gain = std::min(v.volume, v.gain + glidePerFrame_);
            else if (v.gain > v.volume) v.gain = std::max(v.volume, v.gain - glidePerFrame_);
            if (v.stopping && v.gain <= 0.0f) { v.active = false; break; }
            const float value = sample * v.gain * masterVolume;
            for (int c = 0; c < channels_; ++c) o[c] += value;
            v.position += step;
        }
    }
    for (size_t i = 0, total = static_cast<size_t>(frames) * channels_; i < total; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace glacier
