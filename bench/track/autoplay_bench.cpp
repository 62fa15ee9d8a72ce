// A headless autoplay run on the shipped track: the time of one 60 Hz frame of game logic (track,
// segment content, obstacles, physics-lite, the bot and a stand-in hero), and the heap
// allocations made in steady-state frames, counted by a global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AutoplayHarness.h"
#include "platform/Engine.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    g_allocations = 0;
    long long frames = 0;
    g_counting = true;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    g_counting = false;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load()) / static_cast<double>(frames));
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
