// Start-up work of the track: reading, checking and sanitising the track files, and building both
// scenes (the loading scene with its segment pool, built one instance per physics step behind the
// progress bar, then "MainGame"). The CPU time is what the benchmark measures; the counters say
// how many frames the scripted loading took (at 60 frames per second) and how many segment
// instances the pool built.
#include <benchmark/benchmark.h>

#include <string>

#include "content/Scenes.h"
#include "content/TrackData.h"
#include "content/TrackPassability.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "track/CreatePoolTerrains.h"

namespace glacier {
namespace {

void BM_LoadTrackFiles(benchmark::State& state) {
    const std::string dir = std::string(GLACIER_SOURCE_DIR) + "/data";
    size_t segments = 0;
    for (auto _ : state) {
        TrackData d;
        std::string error;
        if (!LoadTrackData(dir, d, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(SanitizeTrackData(d));
        segments = d.segments.size();
    }
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_LoadTrackFiles)->Unit(benchmark::kMillisecond);

// The way-through check alone (part of the load above): every laid segment, each lane, three speeds.
void BM_CheckPassability(benchmark::State& state) {
    TrackData d;
    std::string error;
    if (!LoadTrackData(std::string(GLACIER_SOURCE_DIR) + "/data", d, error)) state.SkipWithError(error.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(ValidatePassability(d));
}
BENCHMARK(BM_CheckPassability)->Unit(benchmark::kMillisecond);

void BM_BuildBothScenes(benchmark::State& state) {
    MemoryStore store;
    FakeDevice device;
    int frames = 0, instances = 0;
    for (auto _ : state) {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        Services::store = &store;
        Services::device = &device;
        RegisterGameScenes();
        Random::Seed(1);
        Engine& engine = Engine::Get();
        engine.LoadSceneNow(kLoadingSceneName);
        frames = 0;
        while (frames < 3000 && engine.sceneName() != kMainGameSceneName) {
            engine.Frame(1.0 / 60);
            ++frames;
        }
        engine.Frame(1.0 / 60);  // the main scene's first frame: every object started
        if (engine.sceneName() != kMainGameSceneName) state.SkipWithError("the main scene never loaded");
        if (GameObject* pool = Modules::poolTerrains.get())
            if (auto* p = pool->GetComponent<CreatePoolTerrains>()) instances = p->instancesCreated();
    }
    Engine::Get().Reset();
    Services::store = nullptr;
    Services::device = nullptr;
    state.counters["loadingFrames"] = frames;
    state.counters["instances"] = instances;
}
BENCHMARK(BM_BuildBothScenes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace glacier

BENCHMARK_MAIN();
