// The whole game scene in a headless autoplay run with its pickups: the time of one 60 Hz frame of
// game logic (track, pickups, magnets, timer panels, hero, chaser, camera, run screen) and the heap
// allocations made in steady-state frames, counted by a global operator new. One case runs on
// foot, one through a head-start flight with the air stream.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "runner/HeroController.h"
#include "ui/PageMainGame.h"

#include "AllocationCounter.h"

namespace glacier {
namespace {

MemoryStore g_store;
FakeDevice g_device;

HeroController* Hero() {
    GameObject* h = Modules::mainCharacter.get();
    return h ? h->GetComponent<HeroController>() : nullptr;
}

/// The game from its loading scene to a run in play, with the bot steering.
void StartGame() {
    static bool registered = false;
    Engine::Get().Reset();
    Modules::RestoreDefaults();
    Services::store = &g_store;
    Services::device = &g_device;
    if (!registered) {
        registered = true;
        EnableAutoplay();
    }
    RegisterGameScenes();  // the scenes again after every engine reset
    Random::Seed(9);
    Engine& engine = Engine::Get();
    engine.LoadSceneNow(kLoadingSceneName);
    for (int i = 0; i < 1200 && engine.sceneName() != kMainGameSceneName; ++i) engine.Frame(1.0 / 60);
    for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60);
    Modules::gameGuide = "NO";
    if (PageMainGame* page = PageMainGame::Current()) page->ClickPlayGame(false);
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) engine.Frame(1.0 / 60);
    if (Modules::statusGame != StatusGame::play) {
        std::fprintf(stderr, "pickup_bench: no run started (scene \"%s\")\n", engine.sceneName().c_str());
        std::abort();
    }
}

/// One frame; a run that ends is started again from the main page.
void Frame(int& idle) {
    Engine::Get().Frame(1.0 / 60);
    idle = Modules::statusGame == StatusGame::play ? 0 : idle + 1;
    if (idle > 240) {
        idle = 0;
        if (PageMainGame* page = PageMainGame::Current()) {
            page->ResetGame();
            Modules::gameGuide = "NO";
            page->ClickPlayGame(false);
        }
    }
}

template <class Before>
void Measure(benchmark::State& state, Before beforeEach) {
    StartGame();
    int idle = 0;
    for (int i = 0; i < 3600; ++i) Frame(idle);  // a minute of play: every pool and list at size
    bench::gAllocations = 0;
    long long frames = 0, allocating = 0;
    bench::gCounting = true;
    for (auto _ : state) {
        beforeEach(frames);
        const long long before = bench::gAllocations.load(std::memory_order_relaxed);
        Frame(idle);
        allocating += bench::gAllocations.load(std::memory_order_relaxed) != before;
        ++frames;
    }
    bench::gCounting = false;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::gAllocations.load()) / static_cast<double>(frames));
    // Frames that allocated at all: the events (a power-up taken or ending, a run restarted).
    state.counters["allocating_frames_pct"] =
        benchmark::Counter(100.0 * static_cast<double>(allocating) / static_cast<double>(frames));
    state.counters["coins"] = Modules::coinPlayer;
    Engine::Get().Reset();
}

void BM_GameFrameOnFoot(benchmark::State& state) {
    Measure(state, [](long long) {});
}
BENCHMARK(BM_GameFrameOnFoot)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// A head start every ten seconds, so most measured frames fly with the air stream running.
void BM_GameFrameFlying(benchmark::State& state) {
    Measure(state, [](long long frame) {
        if (frame % 600 != 0 || Modules::statusGame != StatusGame::play || Modules::useCable) return;
        bench::gCounting = false;  // the take-off itself (its timer panel) is not a steady-state frame
        if (HeroController* h = Hero()) h->RunFunctionItem(TypeItems::hoverbike, h->transform().position().x, true);
        bench::gCounting = true;
    });
}
BENCHMARK(BM_GameFrameFlying)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
}  // namespace glacier

BENCHMARK_MAIN();
