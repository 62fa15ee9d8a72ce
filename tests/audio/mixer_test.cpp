/*
 * Tests the Mixer without an audio device: sounds are built in memory, started with Play and
 * pulled out by Render as interleaved stereo floats. The checks combine that output with the voice
 * ids and the count of active voices. Voices advance only as frames are rendered, so each test
 * sets the passage of time by how many frames it asks for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/audio/Mixer.h"

using namespace glacier;

namespace {

// Sounds and mixers share this rate, so at pitch 1 one sample fills one output frame and the frame
// counts need no conversion.
constexpr int kRate = 8000;

// A constant-level mono sound: easy to tell how many output frames it covered.
SoundBuffer Flat(int samples, float level = 0.5f) {
    SoundBuffer s;
    s.sampleRate = kRate;
    s.samples.assign(samples, level);
    return s;
}

// Renders `frames` stereo frames and returns how many of them carry sound.
int SoundingFrames(Mixer& m, int frames, std::vector<float>* out = nullptr) {
    // Prefilled with 123 so that a frame Render leaves unwritten counts as sounding: silence has
    // to be written too.
    std::vector<float> buf(static_cast<size_t>(frames) * 2, 123.0f);
    m.Render(buf.data(), frames);
    int n = 0;
    for (int f = 0; f < frames; ++f)
        if (std::abs(buf[2 * f]) > 1e-6f) ++n;
    if (out) *out = buf;
    return n;
}

TEST(Mixer, PitchResamplesTheClip) {
    const SoundBuffer sound = Flat(1000);
    // The expected count is 1000 samples divided by the pitch. Rendering 4000 frames outlasts even
    // the 2000 of pitch 0.5, so the voice must have ended by itself.
    struct Case { float pitch; int frames; } cases[] = {{1.0f, 1000}, {2.0f, 500}, {0.5f, 2000}};
    for (const Case& c : cases) {
        Mixer m(kRate);
        ASSERT_NE(m.Play(&sound, 1.0f, c.pitch, false), 0u);
        EXPECT_NEAR(SoundingFrames(m, 4000), c.frames, 2) << "pitch " << c.pitch;
        EXPECT_EQ(m.activeVoices(), 0);
    }
}

TEST(Mixer, PitchRaisesTheFrequency) {
    // One cycle every 40 samples; at pitch 2 the output crosses zero twice as often.
    SoundBuffer sine;
    sine.sampleRate = kRate;
    // 4000 samples are enough for pitch 2, which uses up about 3200 of them in 1600 frames.
    for (int i = 0; i < 4000; ++i) sine.samples.push_back(static_cast<float>(std::sin(2 * M_PI * i / 40.0)));
    auto crossings = [&](float pitch) {
        Mixer m(kRate);
        m.Play(&sine, 1.0f, pitch, false);
        std::vector<float> out;
        SoundingFrames(m, 1600, &out);
        int n = 0;
        // Compares the left samples of neighbouring frames, leaving out the first 200 frames so
        // the start of the voice does not affect the count.
        for (int f = 201; f < 1600; ++f) n += (out[2 * f - 2] < 0) != (out[2 * f] < 0);
        return n;
    };
    EXPECT_NEAR(crossings(2.0f), 2 * crossings(1.0f), 2);
}

TEST(Mixer, VolumeScalesAndZeroIsSilent) {
    const SoundBuffer sound = Flat(2000, 0.5f);
    Mixer m(kRate);
    m.Play(&sound, 0.0f, 1.0f, false);
    EXPECT_EQ(SoundingFrames(m, 1000), 0);

    Mixer half(kRate);
    half.Play(&sound, 0.5f, 1.0f, false);
    std::vector<float> out;
    SoundingFrames(half, 1000, &out);
    // Level 0.5 times volume 0.5 gives 0.25, read at frame 500, well away from both ends of the
    // sound.
    EXPECT_NEAR(out[2 * 500], 0.25f, 1e-4f);
    EXPECT_EQ(out[2 * 500], out[2 * 500 + 1]);  // mono sound on both channels
}

TEST(Mixer, LoopKeepsGoingAndStopFadesOut) {
    const SoundBuffer sound = Flat(100);
    Mixer m(kRate);
    const auto id = m.Play(&sound, 1.0f, 1.0f, true);
    // 5000 frames are 50 passes over the 100 samples, so a single silent frame at a loop seam
    // would fail this.
    EXPECT_EQ(SoundingFrames(m, 5000), 5000);
    EXPECT_TRUE(m.IsPlaying(id));
    m.Stop(id);
    // The id stops counting as playing at once, while the voice may still sound for fewer than 80
    // frames (10 ms) of fade.
    EXPECT_FALSE(m.IsPlaying(id));
    // A short fade (no click), then nothing.
    EXPECT_LT(SoundingFrames(m, 1000), kRate / 100);
    EXPECT_EQ(SoundingFrames(m, 1000), 0);
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, VoicesSumAndClampAndAFullMixerDropsTheOldest) {
    const SoundBuffer sound = Flat(10000, 0.3f);
    Mixer m(kRate);
    std::vector<Mixer::VoiceId> ids;
    // One voice more than the mixer holds: the last Play takes the place of the first.
    for (int i = 0; i < Mixer::kMaxVoices + 1; ++i) ids.push_back(m.Play(&sound, 1.0f, 1.0f, false));
    EXPECT_FALSE(m.IsPlaying(ids.front()));
    EXPECT_TRUE(m.IsPlaying(ids.back()));
    EXPECT_EQ(m.activeVoices(), Mixer::kMaxVoices);
    std::vector<float> out;
    SoundingFrames(m, 100, &out);
    EXPECT_FLOAT_EQ(out[100], 1.0f);  // 32 x 0.3 clamps to full scale

    const SoundBuffer empty;
    // Id 0 means that no voice was started.
    EXPECT_EQ(m.Play(&empty, 1, 1, false), 0u);
    EXPECT_EQ(m.Play(nullptr, 1, 1, false), 0u);
}

TEST(Mixer, BadPitchAndVolumeAreClampedNotPropagated) {
    const SoundBuffer sound = Flat(1000);
    Mixer m(kRate);
    // Voices are summed into one output, so a NaN from this one would spoil the other's samples as
    // well.
    m.Play(&sound, NAN, NAN, false);
    // Used as given, -3 would step backwards off the start of the sound; the voice must still be
    // playing after 100 frames.
    const auto id = m.Play(&sound, 1.0f, -3.0f, false);
    std::vector<float> out;
    SoundingFrames(m, 100, &out);
    for (float v : out) EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(m.IsPlaying(id));
}

}  // namespace
