// The whole game scene, headless: one 60 Hz frame of a run in progress (track, hero with its
// collision handling, chaser, camera, pickups, run screen, with the autoplay bot steering) with the
// heap allocations of those frames, and the end of a run: the game over with its saves and the
// rebuild of the main page's world for the next run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "ui/PageMainGame.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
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
};

void BM_GameRunFrame(benchmark::State& state) {
    GameScene scene;
    for (int i = 0; i < 1800 && Modules::statusGame != StatusGame::play; ++i) GameScene::Frame();
    long long frames = 0, inRun = 0;
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        GameScene::Frame();
        ++frames;
        inRun += Modules::statusGame == StatusGame::play ? 1 : 0;
    }
    g_counting = false;
    state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load()) / static_cast<double>(frames);
    state.counters["share_in_run"] = static_cast<double>(inRun) / static_cast<double>(frames);
}
BENCHMARK(BM_GameRunFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_RunEndToNextRun(benchmark::State& state) {
    GameScene scene;
    long long rebuilds = 0;
    for (auto _ : state) {
        const GameObject* before = Modules::mainCharacter.get();
        // The run has just ended below the best score: fold it in, save, and back to the main page,
        // whose world is rebuilt in the next frame.
        Modules::statusGame = StatusGame::over;
        Modules::gameOverHandled = false;
        Modules::coinPlayer = 12;
        Modules::scorePlayer = 1.0f;
        Modules::HandleGameOver();
        GameScene::Frame();
        rebuilds += Modules::mainCharacter.get() != before ? 1 : 0;
    }
    state.counters["rebuilt"] = static_cast<double>(rebuilds) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunEndToNextRun)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
}  // namespace glacier

BENCHMARK_MAIN();
