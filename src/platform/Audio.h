#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace glacier {

/// A named sound. The samples are made by the audio backend from the name (sounds are
/// synthesized at load); the game only needs the name and the length.
struct AudioClip {
    std::string name;
    float length = 0.3f;  // seconds at pitch 1
    bool music = false;
};

/// The process-wide clip registry: clips live as long as the game.
class AudioLibrary {
public:
    /// The clip of that name, created on first use.
    static const AudioClip* Get(const std::string& name, float length = 0.3f, bool music = false);
    static const std::vector<std::unique_ptr<AudioClip>>& all();
};

/// Process-wide listening state: while `pause` is set the audio backend holds every voice where it
/// is and plays silence (an advert covering the game).
struct AudioListener {
    static inline bool pause = false;
};

/// A sound player on an object: clip, pitch, volume, loop. It plays in unscaled time; the mixer
/// backend reads every playing source after each frame.
class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource();
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = default;
    ~AudioSource() override;

    /// Every sound player that exists, live or destroyed but not yet freed, in creation order: the
    /// mixer backend reads these each frame instead of walking the whole scene.
    static const std::vector<AudioSource*>& All();

    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    /// Seconds into the clip (unscaled time times pitch).
    float playTime() const;
    /// Bumped on every Play, so the mixer can tell a restart from a sound still playing.
    unsigned playSerial() const { return serial_; }

    void OnDisable() override { Stop(); }

private:
    double startTime_ = 0;
    bool playing_ = false;
    unsigned serial_ = 0;
};

}  // namespace glacier
