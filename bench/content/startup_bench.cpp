// Start-up: reading the shipped data files and building both scenes ("loading", with the
// segment pool, then "MainGame"), as the game does before the main page can be tapped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "content/TrackData.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#if __has_include("content/CatalogData.h")
#include "content/CatalogData.h"
#define GLACIER_HAS_DATA_FILES 1
#endif

namespace glacier {
namespace {

const std::string kData = std::string(GLACIER_SOURCE_DIR) + "/data";

// The language table: read from its eleven files where it is data; where it is compiled in,
// its cost is building the same strings, measured as a copy of every text.
void BM_LanguageTable(benchmark::State& state) {
    for (auto _ : state) {
#ifdef GLACIER_HAS_DATA_FILES
        if (!LoadLanguageTable(kData).empty()) std::abort();
#else
        size_t bytes = 0;
        for (const TextKeyEntry& k : AllTextKeys()) {
            LangText copy = *k.texts;
            bytes += copy[0].size();
            benchmark::DoNotOptimize(copy);
        }
        for (const TextListEntry& l : AllTextLists()) {
            std::vector<LangText> copy = *l.items;
            benchmark::DoNotOptimize(copy);
        }
        benchmark::DoNotOptimize(bytes);
#endif
    }
}
BENCHMARK(BM_LanguageTable)->Unit(benchmark::kMicrosecond);

#ifdef GLACIER_HAS_DATA_FILES
void BM_Catalog(benchmark::State& state) {
    for (auto _ : state) {
        CatalogData d;
        if (!LoadCatalog(kData, d).empty()) std::abort();
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_Catalog)->Unit(benchmark::kMicrosecond);
#endif

void BM_TrackData(benchmark::State& state) {
    for (auto _ : state) {
        TrackData d;
        std::string error;
        if (!LoadTrackData(kData, d, error)) std::abort();
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_TrackData)->Unit(benchmark::kMicrosecond);

// Both scenes from nothing: the loading scene (resources, pools, the segment pool) and the main
// scene (page, run screen, rosters, track controller, pickups).
void BM_BuildBothScenes(benchmark::State& state) {
    MemoryStore store;
    FakeDevice device;
    Services::store = &store;
    Services::device = &device;
    RegisterGameScenes();
    for (auto _ : state) {
        Engine::Get().LoadSceneNow(kLoadingSceneName);
        Engine::Get().LoadSceneNow(kMainGameSceneName);
        state.PauseTiming();
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        RegisterGameScenes();
        state.ResumeTiming();
    }
    Engine::Get().Reset();
    Services::store = nullptr;
    Services::device = nullptr;
}
BENCHMARK(BM_BuildBothScenes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glacier

BENCHMARK_MAIN();
