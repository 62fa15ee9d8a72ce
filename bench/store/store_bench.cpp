// What saving costs on the device store, and how long the start-up takes to reach the main scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "backends/store/SqliteStore.h"
#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "platform/Engine.h"

namespace glacier {
namespace {

std::string TempStore(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("glacier-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = dir / name;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

// One protected save as the game does it: a value and its scrambled copy, then a durable commit.
void BM_SaveAndFlush(benchmark::State& state) {
    SqliteStore store;
    store.Open(TempStore("save.db"));
    int i = 0;
    for (auto _ : state) {
        store.SetString("SaveCoin", std::to_string(i));
        store.SetString("SaveCoinmh", std::to_string(i++));
        store.Flush();
    }
}
BENCHMARK(BM_SaveAndFlush)->Unit(benchmark::kMicrosecond);

// Opening a store of a played game (a few hundred keys): the start-up's read of the save.
void BM_OpenStore(benchmark::State& state) {
    const std::string path = TempStore("open.db");
    {
        SqliteStore store;
        store.Open(path);
        for (int k = 0; k < 300; ++k) store.SetString("Key" + std::to_string(k), "value-" + std::to_string(k));
        store.Flush();
    }
    for (auto _ : state) {
        SqliteStore store;
        store.Open(path);
        benchmark::DoNotOptimize(store.GetString("Key7"));
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

// Frames from the loading scene to "MainGame", and the real time the simulation spends on them
// (the scripted delays themselves are game time, 2.22 s).
void BM_LoadingToMainGame(benchmark::State& state) {
    MemoryStore store;
    FakeDevice device;
    Services::store = &store;
    Services::device = &device;
    int frames = 0;
    for (auto _ : state) {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        RegisterGameScenes();
        Engine::Get().LoadSceneNow(kLoadingSceneName);
        frames = 0;
        while (Engine::Get().sceneName() != kMainGameSceneName && frames < 1000) {
            Engine::Get().Frame(1.0 / 60);
            ++frames;
        }
    }
    state.counters["frames"] = frames;
    Engine::Get().Reset();
    Services::store = nullptr;
    Services::device = nullptr;
}
BENCHMARK(BM_LoadingToMainGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glacier

BENCHMARK_MAIN();
