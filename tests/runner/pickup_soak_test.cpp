// Ten simulated minutes of the whole game played by the autoplay bot: the shipped track with its
// pickups, the pickup pool, the power-ups and their timer panels. Every frame the track keeps its
// invariants and the pools keep their size; the runs collect coins and power-ups.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "runner/HeroController.h"
#include "runner/pickups/HighItemsController.h"
#include "runner/pickups/PickupHooks.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "online/PageAchievement.h"
#include "ui/PageMainGame.h"

namespace glacier {
namespace {

constexpr int kTenMinutes = 36000;

struct SoakStats {
    int runs = 0;
    long coins = 0;
    int powerUps = 0;
    std::set<int> kinds;
    int flightFrames = 0, balloonFrames = 0, bonusFrames = 0;
};

class PickupSoak : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Modules::RestoreDefaults();
        Services::store = &store;
        Services::device = &device;
        // The contributors are registered once per process; start from exactly one set of them.
        RegisterGameScenes();
        ContentRegistry::Clear();
        RegisterSubsystemContent();
        EnableAutoplay();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        Services::store = nullptr;
        Services::device = nullptr;
        Modules::RestoreDefaults();
    }
    MemoryStore store;
    FakeDevice device;
};

TEST_F(PickupSoak, TenMinutesOfAutoplayCollectCoinsAndPowerUps) {
    Random::Seed(3);
    Engine& engine = Engine::Get();
    engine.LoadSceneNow(kLoadingSceneName);
    int frame = 0;
    for (; frame < 1200 && engine.sceneName() != kMainGameSceneName; ++frame) engine.Frame(1.0 / 60);
    ASSERT_EQ(engine.sceneName(), kMainGameSceneName);
    for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60);
    PageMainGame* page = PageMainGame::Current();
    ASSERT_NE(page, nullptr);
    Modules::gameGuide = "NO";  // a player who has done the tutorial
    // Each end of a run goes straight back to the main page (the soak restarts runs itself rather
    // than tapping through the leaderboard page).
    if (GameObject* board = Modules::containAchievement.get())
        if (Component* c = board->Find("MainCamera")->GetComponent<PageAchievement>()) GameObject::Destroy(c);

    SoakStats stats;
    const auto panelHook = PickupHooks::setPanelShowItem.target();
    ASSERT_TRUE(panelHook);
    PickupHooks::setPanelShowItem = [&](TypeItems code, std::string_view icon) {
        ++stats.powerUps;
        stats.kinds.insert(static_cast<int>(code));
        panelHook(code, icon);
    };
    HighItemsController* pool = HighItemsController::Current();
    ASSERT_NE(pool, nullptr);
    const size_t airCoins = pool->listCoins.size(), airItems = pool->listItems.size();
    const auto* terrains = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
    const int instances = terrains->instancesCreated();

    int32_t lastCoins = 0;
    int idle = 0;
    page->ClickPlayGame(false);
    for (int i = 0; i < kTenMinutes; ++i) {
        engine.Frame(1.0 / 60);
        TerrainController* tc = FindTerrainController();
        ASSERT_NE(tc, nullptr);
        ASSERT_EQ(tc->CheckShownWindow(), "") << "frame " << i;
        if (Modules::coinPlayer < lastCoins) lastCoins = 0;  // a new run
        stats.coins += Modules::coinPlayer - lastCoins;
        lastCoins = Modules::coinPlayer;
        stats.flightFrames += Modules::useRocket || Modules::useCable || Modules::useJumper;
        stats.balloonFrames += Modules::statusGame == StatusGame::flyScene;
        stats.bonusFrames += Modules::useBonus;
        // Now and then the player calls a board (double tap) or spends a head start (its button).
        if (Modules::statusGame == StatusGame::play)
            if (HeroController* hero = Modules::mainCharacter->GetComponent<HeroController>()) {
                if (i % 3600 == 600) hero->UseSkis();
                if (i % 3600 == 2400) hero->RunFunctionItem(TypeItems::hoverbike, hero->transform().position().x, true);
            }
        // A run that has ended starts again from the main page, as a player would.
        const bool running = Modules::statusGame == StatusGame::play || Modules::statusGame == StatusGame::flyScene ||
                             Modules::statusGame == StatusGame::bonusEffect || Modules::statusGame == StatusGame::start;
        idle = running ? 0 : idle + 1;
        if (idle == 240) {
            ++stats.runs;
            page->ResetGame();
            Modules::gameGuide = "NO";
            page->ClickPlayGame(false);
            idle = 0;
        }
    }
    // Nothing was created for the pickups or the track after loading.
    EXPECT_EQ(pool->listCoins.size(), airCoins);
    EXPECT_EQ(pool->listItems.size(), airItems);
    for (const auto& r : pool->listCoins) EXPECT_NE(r.get(), nullptr);
    EXPECT_EQ(terrains->instancesCreated(), instances);

    std::printf("pickup soak: %d restarts, %ld coins, %d power-ups of %zu kinds, %d flight frames, %d balloon "
                "frames, %d bonus-road frames, %.0f best score\n",
                stats.runs, stats.coins, stats.powerUps, stats.kinds.size(), stats.flightFrames, stats.balloonFrames,
                stats.bonusFrames, Modules::totalScore);
    for (int k : stats.kinds) std::printf("  power-up kind %d\n", k);
    EXPECT_GT(stats.coins, 300);
    EXPECT_GE(stats.powerUps, 3);
    EXPECT_GT(stats.flightFrames, 0);  // the head starts flew, with the air stream under way
}

}  // namespace
}  // namespace glacier
