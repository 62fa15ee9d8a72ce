// Ten simulated minutes of the whole game played by the autoplay bot: the shipped track with its
// pickups, the pickup pool, the power-ups and their timer panels. Every frame the track keeps its
// invariants and the pools keep their size; the runs collect coins and power-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <map>
#include <set>
#include <vector>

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
#include "runner/pickups/ItemInformation.h"
#include "runner/pickups/PickupHooks.h"
#include "track/AutoplayBot.h"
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


// What the hero meets on the track: every pickup of the pool's segments and of the air stream,
// watched frame by frame. A pickup counts as met when it was live near the hero and is gone the
// next frame (collected, or pulled in by a magnet), and a marker across the road (camera gate,
// tunnel ends) when the hero passes its line while it is live.
class PickupWatch {
public:
    void Learn() {
        items_.clear();
        const auto* terrains = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
        std::vector<ItemInformation*> found;
        for (const ListUseTerrain& scene : terrains->listUseTerrain)
            for (const Ref<TerrainInformation>& seg : scene.listTerrain)
                if (seg) seg->gameObject()->GetComponentsInChildren(found, true);
        if (HighItemsController* air = HighItemsController::Current())
            for (const auto* list : {&air->listCoins, &air->listItems})
                for (const Ref<GameObject>& o : *list)
                    if (o) o->GetComponentsInChildren(found, true);
        for (ItemInformation* it : found) items_.push_back({it, false, 0, 0});
    }
    void Frame(float heroX, std::map<TypeItems, int>& met) {
        for (Seen& s : items_) {
            ItemInformation* it = s.item.get();
            if (!it) continue;
            const Vec3 p = it->transform().position();
            const bool marker = it->typeItem == TypeItems::nextGate || it->typeItem == TypeItems::startTunner ||
                                it->typeItem == TypeItems::endTunner;
            const bool live = it->startNow && it->gameObject()->activeInHierarchy() &&
                              (it->typeItem != TypeItems::coin || it->BodyShown());
            const bool near = s.z > -2.0f && s.z < 3.0f && (marker || std::fabs(s.x - heroX) < 2.0f);
            if (s.live && near && (marker ? s.z > 0.0f && p.z <= 0.0f : !live)) ++met[it->typeItem];
            s.live = live;
            s.z = p.z;
            s.x = p.x;
        }
    }

private:
    struct Seen {
        Ref<ItemInformation> item;
        bool live;
        float z, x;
    };
    std::vector<Seen> items_;
};

// The coverage run: the bot plays ten minutes on each of several seeds, each starting in another
// of the normal scenes, with a mission and a challenge in progress so that their tokens are out
// on the track. Every pickup kind is met and every power-up starts at least once; how often each
// came up is printed per ten minutes.
TEST_F(PickupSoak, CoverageRunMeetsEveryPickupAndPowerUp) {
    const uint64_t seeds[] = {3, 11, 29};
    int scene = 0;
    std::map<TypeItems, int> met;
    std::map<std::string, int> started;
    int minutes = 0;
    for (uint64_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        RegisterGameScenes();
        Random::Seed(seed);
        Engine& engine = Engine::Get();
        engine.LoadSceneNow(kLoadingSceneName);
        for (int f = 0; f < 1200 && engine.sceneName() != kMainGameSceneName; ++f) engine.Frame(1.0 / 60);
        ASSERT_EQ(engine.sceneName(), kMainGameSceneName);
        for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60);
        PageMainGame* page = PageMainGame::Current();
        ASSERT_NE(page, nullptr);
        auto inProgress = [] {
            // A player past the tutorial with a mission and a long challenge word under way.
            Modules::gameGuide = "NO";
            Modules::dataMissionsUse = "collect tokens";
            Modules::totalItemMissions = 100000;
            Modules::dataChallengeUse = "spell the word";
            Modules::listTextColect.clear();
            Modules::listTextRequire.clear();
            for (int i = 0; i < 400; ++i) Modules::listTextRequire.push_back(std::string(1, "GLACIER"[i % 7]));
        };
        inProgress();
        // The run starts at the head of this seed's scene.
        Modules::indexTypeTerrain = scene++;
        Modules::indexRunTerrain = 0;
        Modules::pointRunTerrain = 0;
        Modules::listCodeTerrain.clear();
        page->ResetGame();
        inProgress();
        PickupWatch watch;
        watch.Learn();
        bool was[8] = {};
        page->ClickPlayGame(false);
        for (int i = 0; i < kTenMinutes; ++i) {
            engine.Frame(1.0 / 60);
            GameObject* hero = Modules::mainCharacter.get();
            if (hero && Modules::statusGame == StatusGame::play) watch.Frame(hero->transform().position().x, met);
            // Power-ups as they start (a rising edge of their flag).
            const bool now[8] = {Modules::usePower,  Modules::useMagnet, Modules::useRocket,
                                 Modules::useJumper, Modules::xPointPlayer > 1, Modules::useCable,
                                 Modules::statusGame == StatusGame::flyScene, Modules::useBonus};
            static const char* kNames[8] = {"sneaker", "magnet", "jetpack", "trampoline",
                                            "xpoint", "hoverbike", "balloon", "bonus road"};
            for (int k = 0; k < 8; ++k) {
                if (now[k] && !was[k]) ++started[kNames[k]];
                was[k] = now[k];
            }
            // The bot moves on through the pages after a run and starts the next one, which
            // goes on from where the last one ended.
            if (Modules::statusGame == StatusGame::menu) inProgress();
        }
        minutes += 10;
        if (GameObject* b = engine.FindObject("Autoplay"))
            if (auto* bot = b->GetComponent<AutoplayBot>())
                std::printf("seed %llu: the bot made %d detours for pickups, %d lane changes, %d jumps, %d rolls\n",
                            static_cast<unsigned long long>(seed), bot->detours, bot->laneChanges, bot->jumps, bot->rolls);
    }
    static const char* kKinds[] = {"coin",      "key",        "sneaker",     "magnet",    "jetpack",
                                   "trampoline", "xpoint",    "hoverboard",  "scoreBooster", "headStart",
                                   "mysteryBox", "hoverbike", "balloon",     "missions",  "challenge",
                                   "nextGate",  "roadBonus",  "boxBonus",    "startTunner", "endTunner"};
    const double per10 = 10.0 / minutes;
    std::printf("coverage run: %d minutes over %zu seeds; met per ten minutes:\n", minutes, std::size(seeds));
    for (int k = 0; k <= static_cast<int>(TypeItems::endTunner); ++k) {
        const TypeItems kind = static_cast<TypeItems>(k);
        std::printf("  pickup %2d %-12s %8.1f\n", k, kKinds[k], met[kind] * per10);
        EXPECT_GE(met[kind], 1) << "pickup kind " << k << " never met";
    }
    for (const auto& [name, n] : started) std::printf("  power-up %-12s %8.1f\n", name.c_str(), n * per10);
    for (const char* name : {"sneaker", "magnet", "jetpack", "trampoline", "xpoint", "hoverbike", "balloon", "bonus road"})
        EXPECT_GE(started[name], 1) << name << " never started";
}

}  // namespace
}  // namespace glacier
