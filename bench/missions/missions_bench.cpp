// The run's mission and challenge panels as tokens are picked up: the time of refreshing each
// panel and the heap allocations of those refreshes (the challenge word's letters are labels that
// the panel keeps from one refresh, and one run, to the next).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "content/ScreenData.h"
#include "core/Modules.h"
#include "missions/DailyRecords.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/UI.h"

namespace glacier {
namespace {

using bench::gAllocations;
using bench::gCounting;

MemoryStore gStore;

// The run screen of data/ui/run_hud.json with a mission and a challenge under way.
void BuildRunScreen() {
    Engine::Get().Reset();
    Services::store = &gStore;
    Modules::RestoreDefaults();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIRect>()->Stretch();
    GameObject* play = BuildScreen("run_hud", canvas);
    Modules::panelMissions = Modules::GetChildObject(play, "PanelMissions");
    Modules::panelChallenge = Modules::GetChildObject(play, "PanelChallenge");
    Modules::panelMissions->SetActive(true);
    Modules::panelChallenge->SetActive(true);
    Modules::dataMissionsUse = "2027-01-05;s3;2;40;0;500";
    Modules::dataChallengeUse = "2027-01-05;s2;GLACIER;0;800,1500";
    missions::ResetMissions();
    missions::ResetChallenge();
}

// One run's letters: the panel at the run's start, then a refresh for each letter collected.
void BM_ChallengeLetters(benchmark::State& state) {
    BuildRunScreen();
    for (int warm = 0; warm < 3; ++warm) {
        Modules::listTextColect.clear();
        missions::UpdateValueChallenge();
        Engine::Get().Frame(1.0 / 60);
    }
    long allocs = 0, refreshes = 0;
    for (auto _ : state) {
        Modules::listTextColect.clear();
        for (const std::string& letter : std::vector<std::string>(Modules::listTextRequire)) {
            gCounting = true;
            const long before = gAllocations.load(std::memory_order_relaxed);
            missions::UpdateValueChallenge();
            Engine::Get().Frame(1.0 / 60);
            allocs += gAllocations.load(std::memory_order_relaxed) - before;
            gCounting = false;
            ++refreshes;
            Modules::listTextColect.push_back(letter);
        }
    }
    state.counters["allocs_per_refresh"] = static_cast<double>(allocs) / static_cast<double>(refreshes ? refreshes : 1);
    state.counters["letters"] = static_cast<double>(Modules::listTextRequire.size());
    Engine::Get().Reset();
}
BENCHMARK(BM_ChallengeLetters)->Unit(benchmark::kMicrosecond);

// A mission token: the count refreshed in the panel.
void BM_MissionToken(benchmark::State& state) {
    BuildRunScreen();
    long allocs = 0, refreshes = 0;
    for (auto _ : state) {
        Modules::runItemMissions = (Modules::runItemMissions + 1) % Modules::totalItemMissions;
        gCounting = true;
        const long before = gAllocations.load(std::memory_order_relaxed);
        missions::UpdateValueMissions();
        allocs += gAllocations.load(std::memory_order_relaxed) - before;
        gCounting = false;
        ++refreshes;
    }
    state.counters["allocs_per_refresh"] = static_cast<double>(allocs) / static_cast<double>(refreshes ? refreshes : 1);
    Engine::Get().Reset();
}
BENCHMARK(BM_MissionToken);

}  // namespace
}  // namespace glacier

BENCHMARK_MAIN();
