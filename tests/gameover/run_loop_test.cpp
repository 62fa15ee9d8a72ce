// Whole single-player loops in the game's own scenes: main page, tap, run (the autoplay bot
// steers), crash, save-me paid or declined, game over, high score, back to the main page; many
// runs in a row, after which the store holds exactly the coins and the best score they earned.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <string>

#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputScript.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "runner/HeroHooks.h"
#include "runner/MessageSaveMe.h"
#include "track/AutoplayBot.h"
#include "ui/PageMainGame.h"
#include "ui/gameover/PageHighScore.h"

namespace glacier {
namespace {

class RunLoop : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Modules::RestoreDefaults();
        ContentRegistry::Clear();
        Services::store = &store;
        Services::device = &device;
        Random::Seed(5);
        EnableAutoplay();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        ContentRegistry::Clear();
        HeroHooks::Clear();
        Services::store = nullptr;
        Services::device = nullptr;
        Modules::RestoreDefaults();
    }

    void Frame() {
        Input::BeginFrame();
        script.Apply(frame);
        const int32_t keys = Modules::totalKey;
        Engine::Get().Frame(1.0 / 60);
        ++frame;
        // Keys on the track and rewards add to the purse; a save-me takes from it.
        if (Modules::totalKey > keys) keysGained += Modules::totalKey - keys;
    }
    int keysGained = 0;
    /// Runs frames until `done` holds; false when `seconds` pass first.
    template <class F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Wait(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    /// A tap on the reference screen in the next frame, through the scene's own event system.
    void Tap(Vec2 p) {
        std::string error;
        ASSERT_TRUE(script.Parse(std::to_string(frame) + " tap " + std::to_string(static_cast<int>(p.x)) + " " +
                                     std::to_string(static_cast<int>(p.y)) + "\n",
                                 error))
            << error;
        Wait(0.2f);
    }
    static Vec2 CentreOf(const GameObject* obj) { return obj->GetComponent<UIRect>()->WorldRect().center(); }
    static bool Shown(const Ref<GameObject>& obj) { return obj && obj->activeInHierarchy(); }
    static bool OnMainPage() { return Modules::statusGame == StatusGame::menu && Shown(Modules::containMainGame); }

    MemoryStore store;
    FakeDevice device;
    InputScript script;
    int64_t frame = 0;
};

TEST_F(RunLoop, ManyRunsInARowSaveExactlyWhatTheyEarned) {
    RegisterGameScenes();
    Engine::Get().LoadSceneNow(kLoadingSceneName);
    ASSERT_TRUE(RunUntil([] { return Engine::Get().sceneName() == kMainGameSceneName; }, 30));
    Wait(1.5f);  // the opening transition uncovers the page
    ASSERT_TRUE(OnMainPage());
    // A player past the tutorial and its welcome gift, with a few keys to spend on save-mes.
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    Modules::bonusFirst = 1;
    Modules::SaveBonusWinFirst();
    Modules::totalKey = 4;
    Modules::SaveKey();
    Modules::totalScore = 0;  // so that the first run sets a new best
    Modules::SaveScore();

    // Every end of a run goes through this hook; the run's takings are counted as it ends.
    const int coinsBefore = Modules::totalCoin;
    double best = Modules::totalScore;
    int expectedCoins = coinsBefore, endings = 0;
    auto endRun = HeroHooks::handleGameOver.target();
    ASSERT_TRUE(endRun);
    HeroHooks::handleGameOver = [&, endRun] {
        if (!Modules::gameOverHandled) {
            expectedCoins += Modules::coinPlayer;
            best = std::max(best, static_cast<double>(Modules::scorePlayer));
            ++endings;
        }
        endRun();
    };
    GameObject* botObj = Engine::Get().FindObject("Autoplay");
    ASSERT_NE(botObj, nullptr);
    AutoplayBot* bot = botObj->GetComponent<AutoplayBot>();

    constexpr int kRuns = 6;
    int paid = 0, declined = 0, expired = 0, highScores = 0, keysSpent = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(RunUntil(OnMainPage, 10));
        Wait(0.5f);
        Tap({240, 400});
        ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 10));
        for (int life = 0;; ++life) {
            // Let the bot play for a while, then let the hero run into whatever comes.
            bot->SetEnabled(true);
            RunUntil([] { return Modules::statusGame != StatusGame::play; }, 6.0f + 4.0f * static_cast<float>(run % 3));
            bot->SetEnabled(false);
            ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::over; }, 60));
            ASSERT_TRUE(RunUntil([] { return Shown(Modules::mesSaveMeBox); }, 4));
            Wait(0.4f);
            MessageSaveMe* offer = Modules::mesSaveMeBox->GetComponent<MessageSaveMe>();
            ASSERT_TRUE(offer->mesShow);
            const int64_t price = Modules::PriceSaveMe();
            // Even runs buy their way on while the keys last; odd runs decline or let it run out.
            if (run % 2 == 0 && Modules::totalKey >= price && life < 2) {
                Tap(CentreOf(Modules::GetChildObject(Modules::mesSaveMeBox.get(), "ButtonSaveMe")));
                ASSERT_EQ(Modules::statusGame, StatusGame::play);
                keysSpent += static_cast<int>(price);
                ++paid;
                continue;
            }
            if (run % 4 == 1) {
                Tap({240, 60});
                ++declined;
            } else {
                ASSERT_TRUE(RunUntil([&] { return !offer->mesShow; }, 4));
                ++expired;
            }
            break;
        }
        ASSERT_TRUE(RunUntil([&] { return endings == run + 1; }, 2));
        Wait(0.5f);
        if (Shown(Modules::containHighScore)) {
            ++highScores;
            Tap({240, 400});
            Tap({240, 400});  // a double tap moves on once
        }
        // Mystery boxes picked up in the run open one tap at a time; what they pay adds to the purse.
        for (int tap = 0; tap < 20 && Shown(Modules::containOpenBox); ++tap) {
            const int before = Modules::totalCoin;
            Tap({240, 400});
            Wait(1.1f);
            expectedCoins += Modules::totalCoin - before;
        }
        // The leaderboard follows; its home button leads to the next run.
        ASSERT_TRUE(RunUntil([] { return Shown(Modules::containAchievement) || OnMainPage(); }, 4));
        if (Shown(Modules::containAchievement))
            Tap(CentreOf(Modules::GetChildObject(Modules::containAchievement.get(), "ButtonGoHome")));
    }
    ASSERT_TRUE(RunUntil(OnMainPage, 10));

    EXPECT_EQ(endings, kRuns);
    EXPECT_GT(paid, 0);
    EXPECT_GT(declined, 0);
    EXPECT_GT(expired, 0);
    EXPECT_GT(highScores, 0);
    EXPECT_EQ(Modules::totalCoin, expectedCoins);
    EXPECT_DOUBLE_EQ(Modules::totalScore, best);
    EXPECT_EQ(Modules::totalKey, 4 + keysGained - keysSpent);
    // What a restart would read back.
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), std::to_string(expectedCoins));
    // The best is saved as a whole number, halves to even.
    EXPECT_EQ(SaveLoadData::LoadData("SaveScore", true), std::to_string(static_cast<long long>(std::nearbyint(best))));
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), std::to_string(4 + keysGained - keysSpent));
    std::printf("runs %d, save-mes paid %d, declined %d, run out %d, high scores %d, coins %d, best %.0f\n", kRuns,
                paid, declined, expired, highScores, expectedCoins - coinsBefore, best);
}

}  // namespace
}  // namespace glacier
