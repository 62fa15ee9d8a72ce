/*
 * Keeps the process-wide lists of clips and sound players, and works out playback from the clock
 * instead of stepping it. Play notes the unscaled start time; playTime and isPlaying compare it
 * with the present.
 */
#include "platform/Audio.h"

#include "platform/Engine.h"

namespace glacier {

// Holding clips by unique_ptr keeps their addresses steady while the vector grows, so pointers
// from Get stay valid.
static std::vector<std::unique_ptr<AudioClip>>& Clips() {
    static std::vector<std::unique_ptr<AudioClip>> clips;
    return clips;
}

// Length and music count just on the first request for a name; later calls get the existing clip
// unchanged.
const AudioClip* AudioLibrary::Get(const std::string& name, float length, bool music) {
    for (auto& c : Clips())
        if (c->name == name) return c.get();
    Clips().push_back(std::make_unique<AudioClip>(AudioClip{name, length, music}));
    return Clips().back().get();
}

const std::vector<std::unique_ptr<AudioClip>>& AudioLibrary::all() { return Clips(); }

static std::vector<AudioSource*>& Sources() {
    // Never destroyed: players still alive when the program ends unregister into a live list.
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}

AudioSource::AudioSource() { Sources().push_back(this); }

AudioSource::AudioSource(const AudioSource& other) : Behaviour<AudioSource>(other) { Sources().push_back(this); }

AudioSource::~AudioSource() { std::erase(Sources(), this); }

const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

void AudioSource::Play() {
    if (!clip) return;
    startTime_ = Engine::Get().time.unscaledTime;
    playing_ = true;
    ++serial_;
}

void AudioSource::Stop() { playing_ = false; }

float AudioSource::playTime() const {
    return static_cast<float>((Engine::Get().time.unscaledTime - startTime_) * pitch);
}

bool AudioSource::isPlaying() const {
    // playing_ stays true after a one-shot runs out, so the time check below decides.
    if (!playing_ || !clip) return false;
    return loop || playTime() < clip->length;
}

}  // namespace glacier
