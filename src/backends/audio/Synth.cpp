/*
 * Builds mono sounds from nothing but a clip's name, its music flag and a sample rate.
 * SynthesizeClip normalises and hashes the name, ClassifyClip picks a family, and that family's
 * generator sizes and fills the buffer through a Writer. The hash seeds the noise and sets small
 * pitch or chord differences, so no random state survives from one call to the next. Finish then
 * sets the level and fades the tail, except for music, which MusicPad levels itself so that its
 * end still meets its start.
 */
#include "backends/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace glacier {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The prefix goes only when something follows it: "audioCoin" becomes "coin", while "audio" stays
// whole. Both the hash and the test for a leading "po" work on this shortened form, so "audioCoin"
// and "coin" sound the same.
std::string Lowered(std::string_view name) {
    std::string s(name);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s.rfind("audio", 0) == 0 && s.size() > 5) s.erase(0, 5);
    return s;
}

// Matches a part anywhere in the string and is case-sensitive, so `s` must already have gone
// through Lowered.
bool Has(const std::string& s, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
        if (s.find(p) != std::string::npos) return true;
    return false;
}

// 32-bit FNV-1a. The unsigned cast keeps bytes above 127 from being sign-extended, which would
// make the result depend on the platform's char type.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ? h : 1u;
}

// Small deterministic noise source, so the same name always gives the same sound.
class Noise {
public:
    // A zero state would stay zero through every shift and xor, so it is replaced.
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
    float operator()() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Maps the 32-bit state to roughly -1 to 1; a state of 2147483648 gives 0.
        return static_cast<float>(s_) / 2147483648.0f - 1.0f;
    }
    // Takes one step of the same sequence as operator(), so adding or reordering draws changes
    // everything generated after them.
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (0.5f + 0.5f * (*this)()); }

private:
    uint32_t s_;
};

// State-variable filter; band() and low() outputs after each step.
struct Svf {
    // Filter memory carried from one sample to the next; each signal path needs its own instance,
    // stepped once per sample.
    float low = 0, band = 0;
    float Step(float in, float cutoffHz, float q, int sr) {
        // This filter form can become unstable as the coefficient grows, so the cutoff is held to
        // a fifth of the sample rate: 9600 Hz at 48000.
        const float f = 2.0f * std::sin(static_cast<float>(kTwoPi * 0.5) * std::min(cutoffHz, sr * 0.2f) / sr);
        const float high = in - low - band / q;
        band += f * high;
        // Uses the band value just updated above; swapping the two updates would change the
        // filter's response and stability.
        low += f * band;
        return band;
    }
};

// A partial-rich tone table: one period of a sine with soft 2nd and 3rd harmonics.
class ToneTable {
public:
    static constexpr int kSize = 4096;
    ToneTable() {
        // The loop includes kSize itself, one entry past the period, so At can read i + 1 for the
        // last index without wrapping. Dividing by 1.35, the sum of the three amplitudes, keeps
        // the table within -1 to 1.
        for (int i = 0; i <= kSize; ++i) {
            const double x = kTwoPi * i / kSize;
            t_[i] = static_cast<float>((std::sin(x) + 0.25 * std::sin(2 * x) + 0.1 * std::sin(3 * x)) / 1.35);
        }
    }
    // `phase` in cycles, [0, 1).
    float At(double phase) const {
        const double p = phase * kSize;
        const int i = static_cast<int>(p);
        const float f = static_cast<float>(p - i);
        return t_[i] + (t_[i + 1] - t_[i]) * f;
    }

private:
    std::array<float, kSize + 1> t_{};
};

// Passed by value, but `out` is a reference: generators resize and fill the caller's sample vector
// directly.
struct Writer {
    int sr;
    std::vector<float>& out;
    float T(size_t i) const { return static_cast<float>(i) / sr; }
};

// Scales the sound so its loudest sample reaches `peak`, and fades the last few milliseconds so a
// one-shot never ends on a click.
void Finish(std::vector<float>& s, float peak, int sr) {
    float maxAbs = 0;
    for (float v : s) maxAbs = std::max(maxAbs, std::abs(v));
    // A silent buffer has no peak to scale by and would divide by zero.
    if (maxAbs > 0) {
        const float g = peak / maxAbs;
        for (float& v : s) v *= g;
    }
    // At 48000 Hz this is 192 samples. The loop below walks back from the end, so the last sample
    // is multiplied by 0 and the 192nd from the end by 191/192. The min keeps very short sounds in
    // bounds.
    const size_t fade = std::min(s.size(), static_cast<size_t>(sr * 0.004));
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
}

// Adds two partials at non-integer ratios, which give the metallic colour and die away quickly.
// The fundamental has no decay of its own, so callers multiply the result by an envelope.
float Bell(double f, float t) {
    return static_cast<float>(std::sin(kTwoPi * f * t) + 0.35 * std::sin(kTwoPi * f * 2.76 * t) * std::exp(-t * 30.0) +
                              0.12 * std::sin(kTwoPi * f * 5.4 * t) * std::exp(-t * 60.0));
}

// Linear ramp from 0 to 1 that keeps a sound from starting on a step.
float Attack(float t, float seconds) { return t < seconds ? t / seconds : 1.0f; }

void Coin(Writer w, float vary) {
    // Two quick bell notes, the second a fourth up: the classic bright pickup.
    const double f1 = 987.77 * vary, f2 = 1318.51 * vary;
    const float step = 0.06f;
    w.out.resize(static_cast<size_t>(w.sr * 0.32));
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float t = w.T(i);
        // The second note runs on its own clock, t - step, so its sine starts at zero and its
        // decay at full level.
        float v = t < step ? Bell(f1, t) * std::exp(-t * 14.0f) : Bell(f2, t - step) * std::exp(-(t - step) * 11.0f);
        w.out[i] = v * Attack(t, 0.002f);
    }
}

void Whoosh(Writer w, Noise& rnd, float seconds, float fromHz, float toHz) {
    w.out.resize(static_cast<size_t>(w.sr * seconds));
    Svf a, b;
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float u = static_cast<float>(i) / w.out.size();
        // Sweeps by equal ratios, which the ear hears as an even glide: from 500 to 2800 Hz the
        // midpoint is about 1183 Hz, not 1650. Both ends must be above zero.
        const float hz = fromHz * std::pow(toHz / fromHz, u);
        const float env = std::pow(std::sin(static_cast<float>(kTwoPi * 0.5) * u), 2.0f);
        // Two band filters in series narrow the noise more than one would; the squared sine window
        // brings both ends to silence.
        w.out[i] = b.Step(a.Step(rnd(), hz, 1.2f, w.sr), hz, 1.2f, w.sr) * env;
    }
}

void Thud(Writer w, Noise& rnd, float seconds, bool heavy) {
    w.out.resize(static_cast<size_t>(w.sr * seconds));
    Svf lp;
    double phase = 0;
    const float decay = heavy ? 5.0f : 9.0f;
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float t = w.T(i);
        const double hz = 45.0 + 75.0 * std::exp(-t * 18.0);
        // Phase is summed step by step because the pitch drops from 120 towards 45 Hz; multiplying
        // the current hz by t would bend the pitch wrongly.
        phase += hz / w.sr;
        float v = static_cast<float>(std::sin(kTwoPi * phase)) * std::exp(-t * decay);
        // The returned band output is ignored on purpose; the call is made to advance lp.low, used
        // on the next line.
        lp.Step(rnd(), 900.0f, 0.7f, w.sr);
        v += lp.low * 1.5f * std::exp(-t * 45.0f);
        if (heavy && t > 0.18f) {
            // A second, lower knock and a falling moan: the run is over.
            const float u = t - 0.18f;
            v += 0.7f * static_cast<float>(std::sin(kTwoPi * (38.0 * u + 20.0 * u * u))) * std::exp(-u * 7.0f);
            // The squared term makes the pitch slide: its frequency is 330 - 320u Hz, so it falls
            // from 330 to about 164 Hz by the end of a 0.7 s sound. Both added tones start at u =
            // 0, where their sines are zero.
            v += 0.25f * static_cast<float>(std::sin(kTwoPi * (330.0 * u - 160.0 * u * u))) * std::exp(-u * 4.0f);
        }
        w.out[i] = v * Attack(t, 0.003f);
    }
}

void Glass(Writer w, Noise& rnd, float seconds) {
    w.out.assign(static_cast<size_t>(w.sr * seconds), 0.0f);
    Svf hp;
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float t = w.T(i);
        const float n = rnd();
        hp.Step(n, 3500.0f, 0.8f, w.sr);
        // Subtracting the low-pass output from the input leaves the bright part of the noise.
        w.out[i] = (n - hp.low) * 0.8f * std::exp(-t * 22.0f);
    }
    // Shards: short high pings scattered over the first half.
    for (int k = 0; k < 9; ++k) {
        // These draws follow one draw per sample in the loop above, so changing the length or
        // sample rate also moves and retunes the shards.
        const float start = rnd.Uniform(0.0f, seconds * 0.5f);
        const double hz = rnd.Uniform(2800.0f, 6200.0f);
        for (size_t i = static_cast<size_t>(start * w.sr); i < w.out.size(); ++i) {
            const float u = w.T(i) - start;
            w.out[i] += 0.35f * static_cast<float>(std::sin(kTwoPi * hz * u)) * std::exp(-u * 35.0f);
        }
    }
}

void Jingle(Writer w, uint32_t h, float vary) {
    // A rising arpeggio whose chord and length depend on the name.
    static constexpr double kChords[4][4] = {{1046.5, 1318.5, 1568.0, 2093.0},
                                             {880.0, 1108.7, 1318.5, 1760.0},
                                             {1174.7, 1480.0, 1760.0, 2349.3},
                                             {784.0, 987.8, 1174.7, 1568.0}};
    // Chord, note count and step read different parts of the hash, so they vary largely
    // independently. The shortest jingle is 3 notes at 0.075 s plus a 0.3 s tail, 0.525 s; the
    // longest is 4 at 0.095 s plus the tail, 0.68 s.
    const double* notes = kChords[h % 4];
    const int count = 3 + static_cast<int>((h >> 4) % 2);
    const float step = 0.075f + 0.01f * ((h >> 8) % 3);
    w.out.assign(static_cast<size_t>(w.sr * (step * count + 0.3f)), 0.0f);
    for (int k = 0; k < count; ++k) {
        const float start = step * k;
        // Each note rings on to the end of the buffer, so notes overlap and must be added to it,
        // hence the zero fill above.
        for (size_t i = static_cast<size_t>(start * w.sr); i < w.out.size(); ++i) {
            const float u = w.T(i) - start;
            w.out[i] += 0.5f * Bell(notes[k] * vary, u) * std::exp(-u * 9.0f) * Attack(u, 0.003f);
        }
    }
}

void Rocket(Writer w, Noise& rnd, float seconds) {
    w.out.resize(static_cast<size_t>(w.sr * seconds));
    Svf lp, bp;
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float t = w.T(i);
        // Rises over 0.12 s and falls over the last 0.4 s; for a 1.5 s sound the level is full
        // from 0.12 to 1.1 s.
        const float env = Attack(t, 0.12f) * std::min(1.0f, (seconds - t) / 0.4f);
        const float n = rnd();
        lp.Step(n, 260.0f, 0.7f, w.sr);
        const float hiss = bp.Step(n, 1400.0f + 900.0f * t, 0.9f, w.sr);
        w.out[i] = (lp.low * 2.2f + hiss * 0.5f) * env;
    }
}

void Zip(Writer w, float seconds) {
    w.out.resize(static_cast<size_t>(w.sr * seconds));
    Svf lp;
    double phase = 0;
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float t = w.T(i);
        // Climbs from 180 to 500 Hz over the sound, with a 3 percent wobble seven times a second.
        const double hz = (180.0 + 320.0 * t / seconds) * (1.0 + 0.03 * std::sin(kTwoPi * 7.0 * t));
        phase += hz / w.sr;
        const float saw = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
        lp.Step(saw, 1800.0f, 0.8f, w.sr);
        w.out[i] = lp.low * Attack(t, 0.05f) * std::min(1.0f, (seconds - t) / 0.3f);
    }
}

void Boing(Writer w, float seconds) {
    w.out.resize(static_cast<size_t>(w.sr * seconds));
    double phase = 0;
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float t = w.T(i);
        // Starts at 160 Hz and settles towards 420 Hz, while a 14 Hz wobble of up to 60 Hz fades
        // out.
        const double hz = 160.0 + 260.0 * (1.0 - std::exp(-t * 6.0)) + 60.0 * std::exp(-t * 5.0) * std::sin(kTwoPi * 14.0 * t);
        phase += hz / w.sr;
        w.out[i] = static_cast<float>(std::sin(kTwoPi * phase)) * std::exp(-t * 5.0f) * Attack(t, 0.004f);
    }
}

void Voice(Writer w, const std::string& s, float seconds, float vary) {
    // A buzzy throat tone through two vowel formants; the pitch contour tells the three calls apart.
    w.out.resize(static_cast<size_t>(w.sr * seconds));
    Svf f1, f2;
    double phase = 0;
    const bool near = Has(s, {"near"}), far = Has(s, {"far"});
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float t = w.T(i);
        const float u = t / seconds;
        double hz = 150.0 * vary;
        // With `vary` at 1, far falls from 187.5 to 120 Hz, near rises to 202.5 Hz a quarter of
        // the way in and is back at 150 by the middle, and the remaining case climbs from 135 to
        // 210 Hz.
        if (far) hz *= 1.25 - 0.45 * u;                       // falling: the chaser drops back
        else if (near) hz *= 1.0 + 0.35 * std::sin(kTwoPi * 0.5 * std::min(1.0f, u * 2.0f));  // "hey!"
        else hz *= 0.9 + 0.5 * u;                             // rising: the chase starts
        phase += hz / w.sr;
        const float saw = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
        float env = std::sin(static_cast<float>(kTwoPi * 0.5) * u);
        // Dips to a fifth of the level at one quarter and three quarters of the sound, which
        // breaks the call into pulses.
        if (near) env *= 0.6f + 0.4f * std::cos(static_cast<float>(kTwoPi) * 2.0f * u);
        w.out[i] = (f1.Step(saw, 700.0f, 4.0f, w.sr) + 0.6f * f2.Step(saw, 1150.0f, 5.0f, w.sr)) * env;
    }
}

// A hero's greeting on the heroes page ("voicehero" and its three-digit code): each hero has a
// voice of its own (pitch, vowels, two or three syllables), so the heroes sound apart.
void HeroVoice(Writer w, int code) {
    struct Call {
        float hz;            // voice pitch
        float f1, f2;        // vowel formants
        int syllables;
        float rise;          // pitch change over each syllable (+ rising, - falling)
    };
    static constexpr Call kCalls[] = {
        {200, 650, 1700, 2, 0.25f},  {145, 560, 1050, 2, -0.2f}, {250, 750, 2100, 3, 0.3f},
        {220, 420, 2200, 2, 0.4f},   {105, 500, 850, 2, -0.3f},  {130, 720, 1200, 3, -0.15f},
        {290, 380, 2400, 3, 0.35f},
    };
    // Codes 1 to 7 pick entries 0 to 6 and 8 starts over at 0. Zero and negative codes take the
    // first entry, so the index stays in range.
    const Call& c = kCalls[static_cast<size_t>((code > 0 ? code - 1 : 0) % 7)];
    const float seconds = 0.62f;
    w.out.resize(static_cast<size_t>(w.sr * seconds));
    Svf f1, f2;
    double phase = 0;
    const float syl = seconds / static_cast<float>(c.syllables);
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float t = w.T(i);
        const float local = std::fmod(t, syl) / syl;  // 0..1 within the syllable
        const bool last = t >= syl * static_cast<float>(c.syllables - 1);
        double hz = c.hz * (1.0 + c.rise * local) * (last ? 1.12 : 1.0);
        phase += hz / w.sr;
        const float saw = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
        // The factor 1.15 ends the sine hump at about 0.87 of the syllable; the rest is held
        // silent to separate it from the next one.
        const float env = std::sin(static_cast<float>(kTwoPi * 0.5) * std::min(1.0f, local * 1.15f)) *
                          (local < 0.87f ? 1.0f : 0.0f);
        w.out[i] = (f1.Step(saw, c.f1, 4.0f, w.sr) + 0.55f * f2.Step(saw, c.f2, 6.0f, w.sr)) * env;
    }
}

void Blip(Writer w, const std::string& s, float vary) {
    const bool tap = Has(s, {"tap", "play"}), message = Has(s, {"message", "show"});
    const float seconds = tap ? 0.22f : message ? 0.28f : 0.09f;
    w.out.resize(static_cast<size_t>(w.sr * seconds));
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float t = w.T(i);
        double hz = 880.0 * vary;
        if (tap) hz = t < 0.07f ? 660.0 * vary : 990.0 * vary;
        if (message) hz = t < 0.1f ? 784.0 * vary : 1046.5 * vary;
        // Time since the last strike. It restarts the attack and decay, so a tap strikes at 0 s
        // with 660 Hz and again from 0.07 s on with 990 Hz, before `vary`.
        const float local = tap ? std::fmod(t, 0.07f) : message ? std::fmod(t, 0.1f) : t;
        const float decay = message ? 10.0f : tap ? 16.0f : 38.0f;
        w.out[i] = static_cast<float>(std::sin(kTwoPi * hz * t)) * std::exp(-local * decay) * Attack(local, 0.002f);
    }
}

void Click(Writer w, Noise& rnd) {
    w.out.resize(static_cast<size_t>(w.sr * 0.045));
    for (size_t i = 0; i < w.out.size(); ++i) {
        const float t = w.T(i);
        // The decay is down to about 2 percent after 45 ms, so the short buffer holds practically
        // the whole click.
        w.out[i] = (static_cast<float>(std::sin(kTwoPi * 1200.0 * t)) + 0.3f * rnd()) * std::exp(-t * 90.0f);
    }
}

// A calm chord pad that repeats seamlessly: every oscillator does a whole number of cycles in the
// loop and the chords cross-fade on a periodic window, so the last sample runs into the first.
void MusicPad(Writer w, bool lively) {
    constexpr double kLoop = 16.0;
    constexpr int kChordCount = 4;
    constexpr double kChordSeconds = kLoop / kChordCount;
    // Am, F, C, G (and a brighter D, Bm, G, A for the bonus road).
    static constexpr double kCalm[kChordCount][4] = {
        {110.0, 220.0, 261.63, 329.63}, {87.31, 174.61, 220.0, 261.63},
        {130.81, 196.0, 261.63, 329.63}, {98.0, 196.0, 246.94, 293.66}};
    static constexpr double kBright[kChordCount][4] = {
        {146.83, 293.66, 369.99, 440.0}, {123.47, 246.94, 293.66, 369.99},
        {98.0, 196.0, 246.94, 293.66}, {110.0, 220.0, 277.18, 329.63}};
    const auto& chords = lively ? kBright : kCalm;
    // Built on first use and only read afterwards; C++ guarantees that concurrent first calls
    // initialise it once.
    static const ToneTable table;
    const size_t n = static_cast<size_t>(kLoop * w.sr);
    w.out.assign(n, 0.0f);
    // Rounds to a multiple of 1/16 Hz, so 16 s holds whole cycles: 261.63 becomes 261.625 Hz,
    // exactly 4186 cycles.
    auto loopHz = [](double hz) { return std::round(hz * kLoop) / kLoop; };
    std::vector<float> weight(n);
    for (int c = 0; c < kChordCount; ++c) {
        const double centre = kChordSeconds * (c + 0.5);
        for (size_t i = 0; i < n; ++i) {
            double dist = std::abs(static_cast<double>(i) / w.sr - centre);
            // Distance around the loop, not along it: at 15 s the first chord, centred on 2 s, is
            // 3 s away rather than 13. Its weight there is 0.146 and the last chord's is 0.854, so
            // neighbouring chords sum to 1 even across the seam.
            dist = std::min(dist, kLoop - dist);
            const double cw = std::cos(kTwoPi * 0.25 * dist / kChordSeconds);
            weight[i] = dist < kChordSeconds ? static_cast<float>(cw * cw) : 0.0f;
        }
        for (int k = 0; k < 4; ++k) {
            // Three copies, 0.25 Hz apart, beat slowly against each other and thicken the note.
            // Each is rounded separately so that all of them still close the loop.
            for (int d = -1; d <= 1; ++d) {
                const double hz = loopHz(chords[c][k] + 0.25 * d);
                const float gain = (k == 0 ? 0.5f : 0.32f) * (d == 0 ? 1.0f : 0.6f);
                const double inc = hz / w.sr;
                double phase = 0;
                // Phase advances even where the weight is zero, so a chord returning across the
                // seam continues in step. One subtraction is enough because `inc` is far below 1.
                for (size_t i = 0; i < n; ++i, phase += inc) {
                    if (phase >= 1.0) phase -= 1.0;
                    if (weight[i] > 0) w.out[i] += gain * weight[i] * table.At(phase);
                }
            }
        }
    }
    if (lively) {
        // Eighth-note plucks of the current chord; each dies before the next, so the loop stays seamless.
        constexpr double kStep = 0.25;
        for (int p = 0; p < static_cast<int>(kLoop / kStep); ++p) {
            const int c = static_cast<int>(p * kStep / kChordSeconds);
            // Cycles through the chord's upper three notes an octave up, leaving out the bass at
            // index 0.
            const double hz = loopHz(chords[c][1 + p % 3] * 2.0);
            const size_t start = static_cast<size_t>(p * kStep * w.sr);
            const size_t len = static_cast<size_t>(kStep * w.sr);
            for (size_t j = 0; j < len && start + j < n; ++j) {
                const double u = static_cast<double>(j) / w.sr;
                // The linear factor reaches zero at the end of the step, which the exponential
                // alone would not; the last factor is a 4 ms attack.
                const double env = std::exp(-u * 14.0) * (1.0 - u / kStep) * std::min(1.0, u / 0.004);
                w.out[start + j] += static_cast<float>(0.35 * env * table.At(std::fmod(hz * u, 1.0)));
            }
        }
    }
    float maxAbs = 0;
    for (float v : w.out) maxAbs = std::max(maxAbs, std::abs(v));
    if (maxAbs > 0)
        for (float& v : w.out) v *= 0.45f / maxAbs;
}

}  // namespace

// The first match wins, so the order of the tests is part of the result: "roadbonus" must meet the
// music test before "bonus" makes it a jingle, and "parcolskis" must meet "colskis" before "skis".
// Check new patterns against the earlier lists.
SoundKind ClassifyClip(std::string_view name, bool music) {
    const std::string s = Lowered(name);
    if (music || Has(s, {"backgr", "music", "roadbonus", "theme"})) return SoundKind::Music;
    if (Has(s, {"coin"})) return SoundKind::Coin;
    if (Has(s, {"swipe", "whoosh", "move"})) return SoundKind::Whoosh;
    if (Has(s, {"glass", "broken", "colskis", "shatter"})) return SoundKind::Glass;
    if (Has(s, {"collider", "crash", "hit", "die", "thud", "fall"})) return SoundKind::Thud;
    if (Has(s, {"rocket", "jet"})) return SoundKind::Rocket;
    if (Has(s, {"cable", "zip", "bike"})) return SoundKind::Zip;
    if (Has(s, {"trapoline", "trampoline", "spring", "jump"})) return SoundKind::Boing;
    if (s.rfind("po", 0) == 0 || Has(s, {"voice", "hero"})) return SoundKind::Voice;
    if (Has(s, {"bonus", "surprise", "box", "skis", "reborn", "eat", "pickup", "item", "power", "key", "buy"}))
        return SoundKind::Jingle;
    if (Has(s, {"button", "tap", "message", "click", "show", "menu"})) return SoundKind::Blip;
    return SoundKind::Click;
}

SoundBuffer SynthesizeClip(std::string_view name, bool music, int sampleRate) {
    SoundBuffer sound;
    sound.sampleRate = sampleRate > 0 ? sampleRate : 48000;
    const std::string s = Lowered(name);
    const uint32_t h = Hash(s);
    Noise rnd(h);
    // Sounds of one family differ by a few percent in pitch, so the game's clips stay distinct.
    const float vary = 0.96f + 0.08f * static_cast<float>(h % 1000) / 1000.0f;
    Writer w{sound.sampleRate, sound.samples};
    float peak = 0.8f;
    switch (ClassifyClip(name, music)) {
        case SoundKind::Coin: Coin(w, vary); peak = 0.6f; break;
        case SoundKind::Whoosh: {
            const bool up = Has(s, {"up"}), down = Has(s, {"down"});
            Whoosh(w, rnd, up || down ? 0.26f : 0.2f, up ? 500.0f : down ? 2600.0f : 900.0f,
                   up ? 2800.0f : down ? 450.0f : 1900.0f);
            peak = 0.55f;
            break;
        }
        case SoundKind::Thud: {
            const bool heavy = Has(s, {"die", "dead"});
            Thud(w, rnd, heavy ? 0.7f : 0.35f, heavy);
            peak = 0.9f;
            break;
        }
        case SoundKind::Glass: Glass(w, rnd, 0.6f); peak = 0.6f; break;
        case SoundKind::Jingle: Jingle(w, h, vary); peak = 0.6f; break;
        case SoundKind::Rocket: Rocket(w, rnd, 1.5f); peak = 0.6f; break;
        case SoundKind::Zip: Zip(w, 1.0f); peak = 0.5f; break;
        case SoundKind::Boing: Boing(w, 0.5f); peak = 0.7f; break;
        case SoundKind::Voice:
            // Skips the nine letters of "voicehero": "voicehero003" gives code 3. Without digits
            // atoi returns 0, which HeroVoice maps to its first voice.
            if (const size_t at = s.find("voicehero"); at != std::string::npos)
                HeroVoice(w, std::atoi(s.c_str() + at + 9));
            else
                Voice(w, s, Has(s, {"start"}) ? 0.8f : 0.55f, vary);
            peak = 0.6f;
            break;
        case SoundKind::Blip: Blip(w, s, vary); peak = 0.5f; break;
        case SoundKind::Music:
            // "backgr" forces the calm pad even when "bonus" or "road" also appears.
            MusicPad(w, !Has(s, {"backgr"}) && Has(s, {"bonus", "road"}));
            sound.loops = true;
            // Returns before Finish, whose closing fade would leave a dip at every repeat.
            return sound;
        case SoundKind::Click: Click(w, rnd); peak = 0.4f; break;
    }
    Finish(sound.samples, peak, sound.sampleRate);
    return sound;
}

// The views point at string literals and the vector is static, so both stay valid after the call.
// Spelling matters: it feeds the hash and the patterns, and "audioBackgrond" still matches
// "backgr".
const std::vector<std::string_view>& GameClipNames() {
    static const std::vector<std::string_view> names = {
        "audioBackgrond", "audioRoadBonus",   "audioButton",      "audioTapPlay",     "audioOpenBox",
        "audioSwipeMove", "audioSwipeUp",     "audioSwipeDown",   "audioUpSkis",      "audioCollider",
        "audioColliderDie", "audioSurprise",  "audioShowMessage", "audioRocket",      "audioCable",
        "audioTrapoline", "audioBrokenGlass", "audioParReborn",   "audioParColSkis",  "audioBonusText",
        "audioEatBonusBox", "audioPoStart",   "audioPoNear",      "audioPoFar"};
    return names;
}

}  // namespace glacier
