// The whole game scene, headless: one 60 Hz frame of a run in progress (track, hero with its
// collision handling, chaser, camera, pickups, run screen, with the autoplay bot steering) with the
// heap allocations of those frames, and the end of a run: the game over with its saves and the
// rebuild of the main page's world for the next run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include <cstdlib>
#include <new>

#include "backends/store/SqliteStore.h"
#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "ui/PageMainGame.h"

#include "AllocationCounter.h"

namespace glacier {
namespace {

/// The game's scenes on an in-memory store, loaded up to a run the bot is playing. The scenes'
/// contributors are registered once per process, so a second scene is built the same way.
struct GameScene {
    MemoryStore store;
    FakeDevice device;

    GameScene() {
        Engine::Get().Reset();
        Input::Reset();
        Modules::RestoreDefaults();
        Services::store = &store;
        Services::device = &device;
        Random::Seed(9);
        EnableAutoplay();
        RegisterGameScenes();
        Engine::Get().LoadSceneNow(kLoadingSceneName);
        for (int i = 0; i < 3600 && Engine::Get().sceneName() != kMainGameSceneName; ++i) Frame();
        Modules::gameGuide = "NO";
        for (int i = 0; i < 600; ++i) Frame();  // the bot taps Play; the run gets going
    }
    ~GameScene() {
        Engine::Get().Reset();
        Services::store = nullptr;
        Services::device = nullptr;
    }
    static void Frame() {
        Input::BeginFrame();
        Engine::Get().Frame(1.0 / 60);
    }
    /// The run has just ended below the best score: fold it in, save, and back to the main page,
    /// whose world is rebuilt in the next frame.
    static void EndRunAndFrame() {
        Modules::statusGame = StatusGame::over;
        Modules::gameOverHandled = false;
        Modules::coinPlayer = 12;
        Modules::scorePlayer = 1.0f;
        Modules::HandleGameOver();
        Frame();
    }
};

void BM_GameRunFrame(benchmark::State& state) {
    GameScene scene;
    for (int i = 0; i < 1800 && Modules::statusGame != StatusGame::play; ++i) GameScene::Frame();
    long long frames = 0, inRun = 0;
    bench::gAllocations = 0;
    bench::gCounting = true;
    for (auto _ : state) {
        GameScene::Frame();
        ++frames;
        inRun += Modules::statusGame == StatusGame::play ? 1 : 0;
    }
    bench::gCounting = false;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::gAllocations.load()) / static_cast<double>(frames);
    state.counters["share_in_run"] = static_cast<double>(inRun) / static_cast<double>(frames);
}
BENCHMARK(BM_GameRunFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_RunEndToNextRun(benchmark::State& state) {
    GameScene scene;
    long long rebuilds = 0;
    for (auto _ : state) {
        const GameObject* before = Modules::mainCharacter.get();
        GameScene::EndRunAndFrame();
        rebuilds += Modules::mainCharacter.get() != before ? 1 : 0;
    }
    state.counters["rebuilt"] = static_cast<double>(rebuilds) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunEndToNextRun)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A frame of a run as the drawn game meets it: between frames the caches are filled with other
// data (a buffer larger than the last-level cache is streamed through, as drawing a frame does),
// so the game's objects come from memory. Reports the frames' logic time p50 and p99.
void BM_GameRunFrameColdCache(benchmark::State& state) {
    GameScene scene;
    for (int i = 0; i < 1800 && Modules::statusGame != StatusGame::play; ++i) GameScene::Frame();
    std::vector<uint64_t> flood(static_cast<size_t>(state.range(0)) * 1024 * 1024 / sizeof(uint64_t), 1);
    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    uint64_t sink = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < flood.size(); i += 8) sink += flood[i]++;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        GameScene::Frame();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    benchmark::DoNotOptimize(sink);
    std::sort(us.begin(), us.end());
    auto pct = [&](double p) { return us.empty() ? 0.0 : us[std::min(us.size() - 1, static_cast<size_t>(p * static_cast<double>(us.size() - 1) + 0.5))]; };
    state.counters["p50_us"] = pct(0.50);
    state.counters["p99_us"] = pct(0.99);
    state.counters["max_us"] = us.empty() ? 0.0 : us.back();
}
BENCHMARK(BM_GameRunFrameColdCache)->Arg(64)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The end of a run with the saves on a real store file: the game-over frame (the run's result
// folded in and saved in several groups of keys, the main page's world rebuilt). With Arg 1 the
// frame's saves commit once at its end, as the game does; with Arg 0 every flush commits.
void BM_RunEndSavesOnDisk(benchmark::State& state) {
    GameScene scene;
    const auto dir = std::filesystem::temp_directory_path() / ("glacier-bench-saves-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    SqliteStore disk;
    if (!disk.Open((dir / "store.db").string())) {
        state.SkipWithError("no store file");
        return;
    }
    disk.SetCommitOncePerFrame(state.range(0) != 0);
    Services::store = &disk;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        GameScene::EndRunAndFrame();
        disk.EndFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Services::store = &scene.store;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    disk.Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunEndSavesOnDisk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
}  // namespace glacier

BENCHMARK_MAIN();
