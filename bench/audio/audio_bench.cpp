// Cost of the mixer per audio callback and of synthesizing the game's sounds at load.
#include <benchmark/benchmark.h>

#include <vector>

#include "backends/audio/AudioBackend.h"
#include "backends/audio/Mixer.h"
#include "backends/audio/Synth.h"
#include "platform/Engine.h"

using namespace glacier;

namespace {

// Google Benchmark may call this several times per Arg while it settles the iteration count, so
// the clips are static and synthesized once, while the mixer is built anew on every call.
void BM_MixCallback(benchmark::State& state) {
    // One 1024-frame stereo callback at 48 kHz with `voices` sounds at assorted pitches.
    static const SoundBuffer coin = SynthesizeClip("EatCoin", false, 48000);
    static const SoundBuffer music = SynthesizeClip("audioBackgrond", true, 48000);
    Mixer m(48000);
    const int voices = static_cast<int>(state.range(0));
    m.Play(&music, 0.6f, 1.0f, true);
    // Every voice loops, coins included, so none should run out while the timing goes on. The
    // pitch rises by 0.04 per voice: the first coin plays at 0.79 and, with 32 voices, the last at
    // 1.99.
    for (int v = 1; v < voices; ++v) m.Play(&coin, 0.8f, 0.75f + 0.04f * v, true);
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        m.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    // An item is a stereo frame, not a float, so items per second divided by 48000 tells how many
    // times faster than playback the mixer runs.
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixCallback)->Arg(1)->Arg(8)->Arg(16)->Arg(32);

void BM_SynthesizeAllGameClips(benchmark::State& state) {
    for (auto _ : state) {
        size_t samples = 0;
        for (std::string_view name : GameClipNames()) {
            const bool music = name == "audioBackgrond" || name == "audioRoadBonus";
            samples += SynthesizeClip(name, music, 48000).samples.size();
        }
        benchmark::DoNotOptimize(samples);
        // Each pass assigns the counter again, so it holds the size of one full set of clips, not
        // a sum over the iterations.
        state.counters["MiB"] = static_cast<double>(samples * sizeof(float)) / (1024 * 1024);
    }
}
BENCHMARK(BM_SynthesizeAllGameClips)->Unit(benchmark::kMillisecond);

class Marker : public Behaviour<Marker> {};

void BM_BackendUpdate(benchmark::State& state) {
    // The per-frame scene walk: `objects` objects with a component each, 8 sound players, 3 playing.
    Engine::Get().Reset();
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        GameObject* go = GameObject::Create("Object");
        go->AddComponent<Marker>();
    }
    GameObject* players = GameObject::Create("Players");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i) {
        auto* s = players->AddComponent<AudioSource>();
        s->clip = AudioLibrary::Get(i == 0 ? "audioBackgrond" : "EatCoin", i == 0 ? 32.0f : 0.3f, i == 0);
        s->loop = i == 0;
        if (i < 3) s->Play();
        sources.push_back(s);
    }
    AudioBackend backend(48000);
    backend.Preload();
    // One pass before the timing, so the work of first picking up the three started players stays
    // out of the figures.
    backend.Update();
    for (auto _ : state) {
        backend.Update();
        benchmark::DoNotOptimize(backend.playingVoices());
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_BackendUpdate)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
