#pragma once
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/audio/Mixer.h"
#include "backends/audio/Synth.h"
#include "platform/Audio.h"

namespace glacier {

/// Plays the scene graph's sound players through the SDL audio device. The front end calls
/// Update() after each frame; with no device (SDL_AUDIODRIVER=dummy on a machine without one, or a
/// failed open) everything still works and stays silent.
class AudioBackend {
public:
    /// A backend with no device yet; the mixer runs at `sampleRate`, stereo.
    explicit AudioBackend(int sampleRate = 48000);
    ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    /// Opens the default output device and synthesizes every clip known so far; false when there is
    /// no device (the backend then keeps tracking sources silently).
    bool Open();
    void Close();
    bool deviceOpen() const { return device_ != 0; }

    /// Brings the voices in line with every AudioSource in the scene graph: starts a voice when a
    /// source plays anew (new playSerial or clip), stops voices whose source stopped, was disabled
    /// or destroyed, and applies volume, pitch and loop changes.
    void Update();

    /// The synthesized sound of a clip, made the first time it is asked for.
    const SoundBuffer& SoundFor(const AudioClip& clip);
    /// Synthesizes every clip in the AudioLibrary that has no sound yet (done at Open; clips
    /// added later are made by Update on a worker thread, away from the frames).
    void Preload();
    /// Clips whose sound has been made and handed over.
    size_t soundsMade() const { return sounds_.size(); }

    /// Mixes `frames` frames into `out` (interleaved stereo floats) without a device: tests and
    /// offline rendering. Never call it while a device is open.
    void RenderOffline(float* out, int frames);

    /// Voices playing now (not fading out).
    int playingVoices() const;
    Mixer& mixer() { return mixer_; }
    /// Overall gain applied to every voice.
    void SetMasterVolume(float volume);

private:
    struct Tracked {
        Ref<AudioSource> source;
        const AudioSource* raw = nullptr;
        const AudioClip* clip = nullptr;
        unsigned serial = 0;
        Mixer::VoiceId voice = 0;
        bool seen = false;
    };
    static void Callback(void* self, unsigned char* stream, int len);
    void Lock() const;
    void Unlock() const;
    void StartVoice(Tracked& t, const AudioSource& s);
    static std::string Key(const AudioClip& clip);
    /// Starts making the clips registered since, on the worker; takes its sounds once done.
    void MakeNewClips();

    Mixer mixer_;
    std::map<std::string, std::unique_ptr<SoundBuffer>> sounds_;  // by clip name; "\x01" marks music
    std::vector<Tracked> tracked_;
    std::vector<AudioSource*> scratch_;
    size_t knownClips_ = 0;  // clips of the AudioLibrary made or handed to the worker so far
    // The worker's batch: the keys of the clips it makes, and their sounds once it is done.
    std::vector<std::string> batchKeys_;
    std::future<std::vector<SoundBuffer>> batch_;
    unsigned device_ = 0;    // SDL_AudioDeviceID
    bool subsystemStarted_ = false;
    bool devicePaused_ = false;
};

}  // namespace glacier
