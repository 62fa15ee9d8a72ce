#pragma once
#include <string_view>
#include <vector>

namespace glacier {

/// Mono samples of one sound at a sample rate, in [-1, 1].
struct SoundBuffer {
    int sampleRate = 48000;
    std::vector<float> samples;
    bool loops = false;  // made to repeat seamlessly (music pads)

    float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

/// The family of sound a clip name asks for.
enum class SoundKind { Coin, Whoosh, Thud, Glass, Jingle, Rocket, Zip, Boing, Voice, Blip, Music, Click };

/// Picks the family from the clip's name (case-insensitive patterns, an "audio" prefix ignored);
/// `music` clips are always a music pad; a name that matches nothing is a neutral click.
SoundKind ClassifyClip(std::string_view name, bool music);

/// Synthesizes the clip's sound. Deterministic: the same name always gives the same samples;
/// names of one family differ a little (pitch, length) so that two sounds never blur into one.
SoundBuffer SynthesizeClip(std::string_view name, bool music, int sampleRate);

/// The clip names the game's resource registry uses for its 24 shared sounds.
const std::vector<std::string_view>& GameClipNames();

}  // namespace glacier
