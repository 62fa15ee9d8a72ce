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

// One frame of a run that has been going for a while (the warm-up fills every pool and list).
void BM_AutoplayFrame(benchmark::State& state) {
    const TrackData data = Shipped();
    AutoplayHarness run(data, 11);
    for (int i = 0; i < 3600; ++i) run.Frame();
    g_allocations = 0;
    long long frames = 0;
    g_counting = true;
    for (auto _ : state) {
        run.Frame();
        ++frames;
    }
    g_counting = false;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load()) / static_cast<double>(frames));
    state.counters["crashes"] = run.stats.crashes;
}
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The same frames with nothing but the engine's own frame (no referee, digest or checks).
void BM_EngineFrameOnly(benchmark::State& state) {
    const TrackData data = Shipped();
    AutoplayHarness run(data, 11);
    for (int i = 0; i < 3600; ++i) run.Frame();
    g_allocations = 0;
    long long frames = 0;
    g_counting = true;
    for (auto _ : state) {
        Engine::Get().Frame(1.0 / 60.0);
        ++frames;
    }
    g_counting = false;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load()) / static_cast<double>(frames));
}
BENCHMARK(BM_EngineFrameOnly)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
}  // namespace glacier::testing

BENCHMARK_MAIN();
