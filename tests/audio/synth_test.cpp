/*
 * Checks the clip synthesizer through SynthesizeClip, which returns a buffer of samples, and
 * ClassifyClip, which sorts clip names into sound kinds. One helper measures loudness, and the
 * tests compare lengths, peaks and raw samples directly. The tests keep no state between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "backends/audio/Synth.h"

using namespace glacier;

namespace {

// The squares are summed in double so that a long clip of small samples keeps its precision. An
// empty buffer gives 0 instead of dividing by zero, and so fails the loudness checks below.
float Rms(const SoundBuffer& s) {
    double sum = 0;
    for (float v : s.samples) sum += double(v) * v;
    return s.samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.samples.size()));
}

TEST(Synth, EveryGameClipSoundsForASensibleTime) {
    ASSERT_EQ(GameClipNames().size(), 24u);
    for (std::string_view name : GameClipNames()) {
        const bool music = name == "audioBackgrond" || name == "audioRoadBonus";
        const SoundBuffer s = SynthesizeClip(name, music, 22050);
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(s.sampleRate, 22050);
        EXPECT_GT(Rms(s), 0.02f);
        float peak = 0;
        for (float v : s.samples) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, 1.0f);
        if (music) {
            EXPECT_TRUE(s.loops);
            EXPECT_GE(s.seconds(), 8.0f);
        } else {
            EXPECT_FALSE(s.loops);
            EXPECT_GE(s.seconds(), 0.04f);
            EXPECT_LE(s.seconds(), 2.0f);
            EXPECT_LT(std::abs(s.samples.back()), 0.01f);  // one-shots end without a click
        }
    }
}

TEST(Synth, NamesPickTheirFamily) {
    // "audioBackgrond" and "audioRoadBonus" must come out as Music by name alone, with the flag
    // off. "Horn2" and the empty name land on Click.
    struct Case { const char* name; bool music; SoundKind kind; } cases[] = {
        {"audioBackgrond", false, SoundKind::Music},  {"Background", true, SoundKind::Music},
        {"audioRoadBonus", false, SoundKind::Music},  {"EatCoin", false, SoundKind::Coin},
        {"audioSwipeUp", false, SoundKind::Whoosh},   {"SwipeMove", false, SoundKind::Whoosh},
        {"audioCollider", false, SoundKind::Thud},    {"audioColliderDie", false, SoundKind::Thud},
        {"audioBrokenGlass", false, SoundKind::Glass}, {"audioEatBonusBox", false, SoundKind::Jingle},
        {"audioOpenBox", false, SoundKind::Jingle},   {"audioPoNear", false, SoundKind::Voice},
        {"Trampoline", false, SoundKind::Boing},      {"audioButton", false, SoundKind::Blip},
        {"Horn2", false, SoundKind::Click},           {"", false, SoundKind::Click},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyClip(c.name, c.music), c.kind) << c.name;
}

TEST(Synth, DeterministicAndDistinctWithinAFamily) {
    const SoundBuffer a = SynthesizeClip("audioSwipeMove", false, 16000);
    // Two separate calls must agree sample for sample, so any noise in a clip has to be
    // repeatable.
    EXPECT_EQ(a.samples, SynthesizeClip("audioSwipeMove", false, 16000).samples);
    EXPECT_NE(a.samples, SynthesizeClip("audioSwipeUp", false, 16000).samples);
    const SoundBuffer click = SynthesizeClip("somethingUnknown", false, 16000);
    EXPECT_GT(Rms(click), 0.01f);
    EXPECT_LT(click.seconds(), 0.1f);
}

TEST(Synth, MusicLoopHasNoSeam) {
    const SoundBuffer s = SynthesizeClip("audioBackgrond", true, 16000);
    // The jump from the last sample to the first is no bigger than a typical step inside the pad.
    double typical = 0;
    // This ends as the largest step between neighbours, not an average. It must be above 0, since
    // a constant buffer would pass the seam check with 0 <= 0.
    for (size_t i = 1; i < s.samples.size(); ++i) typical = std::max(typical, double(std::abs(s.samples[i] - s.samples[i - 1])));
    EXPECT_LE(std::abs(s.samples.front() - s.samples.back()), typical);
    EXPECT_GT(typical, 0.0);
}

}  // namespace
