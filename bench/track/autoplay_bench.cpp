// A headless autoplay run on the shipped track: the time of one 60 Hz frame of game logic (track,
// segment content, obstacles, physics-lite, the bot and a stand-in hero), and the heap
// allocations made in steady-state frames, counted by a global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AutoplayHarness.h"
#include "platform/Engine.h"

#include "AllocationCounter.h"

namespace glacier::testing {
namespace {

TrackData Shipped() {
    TrackData d;
    std::string error;
    if (!LoadTrackData(std::string(GLACIER_SOURCE_DIR) + "/data", d, error)) std::abort();
    return d;
}

// Runs `frame` once per iteration on a run that has been going for a minute (the warm-up fills
// every pool and list), counting the heap allocations of the measured frames.
template <class F>
void MeasureFrames(benchmark::State& state, AutoplayHarness& run, F frame) {
    for (int i = 0; i < 3600; ++i) run.Frame();
    bench::gAllocations = 0;
    long long frames = 0;
    bench::gCounting = true;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    bench::gCounting = false;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::gAllocations.load()) / static_cast<double>(frames));
    state.counters["crashes"] = run.stats.crashes;
}

// A whole frame of the run: the engine's frame, the referee and the state digest.
void BM_AutoplayFrame(benchmark::State& state) {
    AutoplayHarness run(Shipped(), 11);
    MeasureFrames(state, run, [&run] { run.Frame(); });
}
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The engine's frame alone: what the game itself costs.
void BM_EngineFrameOnly(benchmark::State& state) {
    AutoplayHarness run(Shipped(), 11);
    MeasureFrames(state, run, [] { Engine::Get().Frame(1.0 / 60.0); });
}
BENCHMARK(BM_EngineFrameOnly)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
}  // namespace glacier::testing

BENCHMARK_MAIN();
