#include "backends/audio/AudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/Engine.h"

namespace glacier {

AudioBackend::AudioBackend(int sampleRate) : mixer_(sampleRate, 2) {}

AudioBackend::~AudioBackend() { Close(); }

bool AudioBackend::Open() {
    Preload();
    if (device_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;  // no audio: stay silent
        subsystemStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mixer_.channels());
    want.samples = 1024;
    want.callback = &AudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our float stereo to whatever the device wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    devicePaused_ = false;
    return true;
}

void AudioBackend::Close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void AudioBackend::Callback(void* self, unsigned char* stream, int len) {
    auto* backend = static_cast<AudioBackend*>(self);
    const int frames = len / static_cast<int>(sizeof(float) * backend->mixer_.channels());
    // SDL holds the device lock while it calls us, so the voice list cannot change underneath.
    backend->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

void AudioBackend::Lock() const {
    if (device_) SDL_LockAudioDevice(device_);
}

void AudioBackend::Unlock() const {
    if (device_) SDL_UnlockAudioDevice(device_);
}

std::string AudioBackend::Key(const AudioClip& clip) { return clip.music ? clip.name + "\x01" : clip.name; }

const SoundBuffer& AudioBackend::SoundFor(const AudioClip& clip) {
    std::string key = Key(clip);
    auto it = sounds_.find(key);
    if (it == sounds_.end()) {
        auto sound = std::make_unique<SoundBuffer>(SynthesizeClip(clip.name, clip.music, mixer_.sampleRate()));
        it = sounds_.emplace(std::move(key), std::move(sound)).first;
    }
    return *it->second;
}

void AudioBackend::Preload() {
    for (const auto& clip : AudioLibrary::all()) SoundFor(*clip);
    knownClips_ = AudioLibrary::all().size();
}

void AudioBackend::MakeNewClips() {
    if (batch_.valid()) {
        if (batch_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        std::vector<SoundBuffer> made = batch_.get();
        // A clip that played before the worker got to it was made then; that sound stays.
        for (size_t i = 0; i < made.size(); ++i)
            if (!sounds_.count(batchKeys_[i])) sounds_.emplace(batchKeys_[i], std::make_unique<SoundBuffer>(std::move(made[i])));
        batchKeys_.clear();
    }
    const auto& all = AudioLibrary::all();
    if (knownClips_ >= all.size()) return;
    struct Job {
        std::string name;
        bool music;
    };
    std::vector<Job> jobs;
    for (; knownClips_ < all.size(); ++knownClips_) {
        const AudioClip& clip = *all[knownClips_];
        if (sounds_.count(Key(clip))) continue;
        batchKeys_.push_back(Key(clip));
        jobs.push_back({clip.name, clip.music});
    }
    if (jobs.empty()) return;
    const int rate = mixer_.sampleRate();
    batch_ = std::async(std::launch::async, [jobs = std::move(jobs), rate] {
        std::vector<SoundBuffer> made;
        made.reserve(jobs.size());
        for (const Job& j : jobs) made.push_back(SynthesizeClip(j.name, j.music, rate));
        return made;
    });
}

void AudioBackend::StartVoice(Tracked& t, const AudioSource& s) {
    const SoundBuffer& sound = SoundFor(*s.clip);  // made outside the lock: synthesis takes time
    Lock();
    if (t.voice) mixer_.Stop(t.voice);
    t.voice = mixer_.Play(&sound, s.volume, s.pitch, s.loop);
    Unlock();
    t.clip = s.clip;
    t.serial = s.playSerial();
}

void AudioBackend::Update() {
    // Clips registered since (the loading scene publishes them) are made on a worker thread while
    // the frames go on, so none is made on its first play in the middle of a run and no frame
    // waits for them; one that plays before the worker is done is made when it starts.
    MakeNewClips();
    // An advert over the game holds the sound where it is; the device plays silence meanwhile.
    if (device_ && AudioListener::pause != devicePaused_) {
        devicePaused_ = AudioListener::pause;
        SDL_PauseAudioDevice(device_, devicePaused_ ? 1 : 0);
    }
    // The players that sound: on objects shown in the scene, not destroyed.
    scratch_.clear();
    for (AudioSource* s : AudioSource::All()) {
        const GameObject* go = s->IsDestroyed() ? nullptr : s->gameObject();
        if (go && !go->IsDestroyed() && go->activeInHierarchy()) scratch_.push_back(s);
    }

    for (Tracked& t : tracked_) t.seen = false;
    for (AudioSource* s : scratch_) {
        if (!s->enabled()) continue;
        auto it = std::find_if(tracked_.begin(), tracked_.end(),
                               [s](const Tracked& t) { return t.raw == s && t.source.get() == s; });
        if (s->isPlaying()) {
            if (it == tracked_.end()) {
                tracked_.push_back(Tracked{Ref<AudioSource>(s), s});
                it = std::prev(tracked_.end());
                StartVoice(*it, *s);
            } else if (it->serial != s->playSerial() || it->clip != s->clip) {
                StartVoice(*it, *s);
            } else {
                Lock();
                mixer_.Set(it->voice, s->volume, s->pitch, s->loop);
                Unlock();
            }
            it->seen = true;
        } else if (it != tracked_.end()) {
            // A one-shot whose time ran out keeps its voice to the sound's own end (no cut tail);
            // one stopped early, or restarted and stopped, is cut now.
            const bool ranOut = !s->loop && it->serial == s->playSerial() && it->clip == s->clip && s->clip &&
                                s->playTime() >= s->clip->length;
            if (ranOut) {
                it->voice = 0;  // forget it: the voice ends by itself
            } else {
                Lock();
                mixer_.Stop(it->voice);
                Unlock();
                it->voice = 0;
            }
        }
    }
    // Sources gone from the graph (destroyed, deactivated, disabled): their voices stop.
    Lock();
    for (Tracked& t : tracked_)
        if (!t.seen && t.voice) {
            mixer_.Stop(t.voice);
            t.voice = 0;
        }
    Unlock();
    std::erase_if(tracked_, [](const Tracked& t) { return !t.seen; });
}

void AudioBackend::RenderOffline(float* out, int frames) { mixer_.Render(out, frames); }

int AudioBackend::playingVoices() const {
    int n = 0;
    Lock();
    for (const Tracked& t : tracked_)
        if (mixer_.IsPlaying(t.voice)) ++n;
    Unlock();
    return n;
}

void AudioBackend::SetMasterVolume(float volume) {
    Lock();
    mixer_.masterVolume = std::clamp(volume, 0.0f, 1.0f);
    Unlock();
}

}  // namespace glacier
