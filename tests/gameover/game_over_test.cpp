// The end of a run: what is folded in and saved, which page follows, and the new-high-score page.
#include <gtest/gtest.h>

#include "gameover/GameOverFixture.h"
#include "i18n/AllLanguages.h"
#include "platform/UI.h"
#include "runner/HeroController.h"
#include "runner/HeroModel.h"
#include "runner/pickups/EffectUpScore.h"
#include "ui/gameover/PageHighScore.h"

using namespace glacier;
using namespace glacier::test;

namespace {

// Fixture for the end-of-run tests. It wires a real high-score page and two stub pages into
// Modules, then sets a best score of 1000 and a purse of 50 coins. The expected figures below are
// worked out from those two numbers, so changing either one breaks them.
class GameOverTest : public GameOverFixture {
protected:
    void SetUp() override {
        GameOverFixture::SetUp();
        highScore = GameObject::Create("HighScore");
        GameObject* cam = GameObject::Create("MainCamera", highScore);
        page = cam->AddComponent<PageHighScore>();
        page->textHighScore = GameObject::Create("Score", highScore)->AddComponent<Label>();
        page->textTitleHighScore = GameObject::Create("Title", highScore)->AddComponent<Label>();
        page->textTapToContinue = GameObject::Create("Tap", highScore)->AddComponent<Label>();
        // The two points lie 3 units apart along x. The walk-in test derives its timing from that
        // distance.
        page->pointBeginHero = {-3, 0, 6};
        page->pointShowHero = {0, 0, 6};
        // The root starts hidden, so finding it active later shows that the game-over flow opened
        // it.
        highScore->SetActive(false);
        openBox = StubPageRoot("OpenBox");
        achievement = StubPageRoot("Achievement");
        Modules::containHighScore = highScore;
        Modules::containOpenBox = openBox;
        Modules::containAchievement = achievement;
        // The hero roster: one inactive template per hero.
        GameObject* templ = BuildHeroModel("Hero001");
        templ->SetActive(false);
        Modules::listHeroUse = {templ};
        Modules::totalScore = 1000;
        Modules::totalCoin = 50;
    }

    GameObject* highScore = nullptr;
    PageHighScore* page = nullptr;
    GameObject* openBox = nullptr;
    GameObject* achievement = nullptr;
};

// One row of the flow table: the run's score and box count going in, the page and the saving of
// the best expected to come out.
struct FlowCase {
    const char* name;
    float score;
    int boxes;
    const char* firstPage;  // the page that opens
    bool bestSaved;
};

TEST_F(GameOverTest, NextPageFollowsScoreAndBoxes) {
    const FlowCase cases[] = {
        {"beaten best", 1500, 0, "HighScore", true},
        {"beaten best with boxes", 1500, 2, "HighScore", true},
        {"equal best with boxes", 1000, 1, "OpenBox", false},
        {"below best", 400, 0, "Achievement", false},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up and torn down by hand for every row, so a best saved by one row
        // can't decide the next. The framework makes its own calls around the test as well, so
        // both methods must stand running twice in a row.
        SetUp();
        Modules::scorePlayer = c.score;
        Modules::totalMysteryBox = c.boxes;
        Modules::nextPageOpenBox = "";
        Modules::HandleGameOver();
        // The high-score page is the real one and leaves no entry in pageLog, so it is recognised
        // by its active root. The stubs are recognised by the last name logged.
        const std::string opened = highScore->activeSelf() ? "HighScore" : (pageLog.empty() ? "" : pageLog.back());
        EXPECT_EQ(opened, c.firstPage);
        EXPECT_FALSE(mainPage->activeSelf());
        // A score equal to the best doesn't count as beating it: 1000 against 1000 leaves the
        // store without a SaveScore entry.
        EXPECT_EQ(Plain("SaveScore") != "<absent>", c.bestSaved);
        EXPECT_DOUBLE_EQ(Modules::totalScore, c.bestSaved ? c.score : 1000.0);
        // The page to follow the boxes is set when the box page opens straight away. In the row
        // with 1500 points and two boxes it is still empty, because the high-score page comes
        // first and its tap sets it.
        EXPECT_EQ(Modules::nextPageOpenBox, std::string(c.firstPage) == "OpenBox" ? "ShowAchievement" : "");
        EXPECT_TRUE(Modules::showScorePlay);
        TearDown();
    }
}

TEST_F(GameOverTest, AdvertsTrackCoinsThenPageInThatOrder) {
    std::vector<std::string> order;
    GameOverHooks::checkShowAds = [&] { order.push_back("ads"); };
    Modules::trackRestartHook = [&]() -> std::optional<TrackRestartRecord> {
        order.push_back("track");
        return std::nullopt;
    };
    Modules::coinPlayer = 30;
    // Ten points is under the best of 1000, which keeps the high-score page out and leads to the
    // achievement stub.
    Modules::scorePlayer = 10;
    achievement->Find("MainCamera")->GetComponent<StubPage>()->pageName = "page";
    Modules::HandleGameOver();
    for (const std::string& p : pageLog) order.push_back(p);
    EXPECT_EQ(order, (std::vector<std::string>{"ads", "track", "page"}));
    EXPECT_EQ(Modules::totalCoin, 80);
    EXPECT_EQ(Plain("SaveCoin"), "80");
}

// A repeated call for the same run end must change neither purse nor page: 50 + 30 gives 80, not
// 110, and one page is logged. ResetGame makes the next call count again, so 5 more coins give 85.
TEST_F(GameOverTest, RunTakingsFoldInOncePerRun) {
    Modules::coinPlayer = 30;
    Modules::scorePlayer = 10;
    Modules::HandleGameOver();
    Modules::HandleGameOver();  // a second caller (double tap, a second dialog) of the same run end
    EXPECT_EQ(Modules::totalCoin, 80);
    EXPECT_EQ(pageLog.size(), 1u);

    // The next run folds its own coins in again.
    Modules::ResetGame();
    Modules::coinPlayer = 5;
    Modules::HandleGameOver();
    EXPECT_EQ(Modules::totalCoin, 85);
    EXPECT_EQ(Plain("SaveCoin"), "85");
    EXPECT_EQ(pageLog.size(), 2u);
}

// coinPlayer keeps running through a revival, so the second game over may add just the difference:
// 50 + 30 = 80, then 45 - 30 = 15 more makes 95. Adding the full 45 again would give 125.
TEST_F(GameOverTest, RevivalAfterAGameOverCountsOnlyNewCoins) {
    Modules::coinPlayer = 30;
    Modules::HandleGameOver();
    Modules::RebornGame();
    Modules::coinPlayer = 45;  // 15 more in the revived run
    Modules::HandleGameOver();
    EXPECT_EQ(Modules::totalCoin, 95);
}

// The purse starts 10 below the largest 32-bit signed value and the run brings 66, so a plain sum
// would overflow by 56. The capped value is also what must reach the store.
TEST_F(GameOverTest, CoinsAtTheTopOfTheCountStayThereInsteadOfWrapping) {
    Modules::totalCoin = 2147483647 - 10;
    Modules::coinPlayer = 66;
    Modules::HandleGameOver();
    EXPECT_EQ(Modules::totalCoin, 2147483647);
    EXPECT_EQ(Plain("SaveCoin"), "2147483647");
}

TEST_F(GameOverTest, MissingPagesFallThroughToTheMainPage) {
    int returns = 0;
    GameOverHooks::returnToMainPage = [&] { ++returns; };
    Modules::containAchievement = nullptr;
    Modules::containOpenBox = nullptr;
    // A box is waiting but its page is null, so the flow has to pass over two missing pages before
    // it reaches the hook.
    Modules::totalMysteryBox = 1;
    Modules::scorePlayer = 10;
    Modules::HandleGameOver();
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(pageLog.empty());

    // Without the hook the main page's root is simply shown again; a page root with no
    // controller is skipped rather than left showing.
    SetUp();
    GameObject* empty = GameObject::Create("Achievement");
    GameObject::Create("MainCamera", empty);
    empty->SetActive(false);
    Modules::containAchievement = empty;
    Modules::scorePlayer = 10;
    Modules::HandleGameOver();
    EXPECT_TRUE(mainPage->activeSelf());
    EXPECT_FALSE(empty->activeSelf());
}

TEST_F(GameOverTest, HighScorePageShowsBestAndWalksTheHeroIn) {
    Modules::indexLanguage = kLangFR;
    // Floats of this size are 8 apart, so 123456789 is held as 123456792, the number the label is
    // expected to show.
    Modules::scorePlayer = 123456789.0f;
    Modules::HandleGameOver();
    ASSERT_TRUE(highScore->activeSelf());
    EXPECT_EQ(page->textTitleHighScore->text, Text(AllLanguages::otherNewHighScore, kLangFR));
    EXPECT_EQ(page->textTapToContinue->text, Text(AllLanguages::otherTapContinue, kLangFR));
    EXPECT_EQ(page->textHighScore->text, "123456792");  // the float score, kept whole
    GameObject* hero = page->myHero.get();
    ASSERT_NE(hero, nullptr);
    HeroController* hc = hero->GetComponent<HeroController>();
    EXPECT_EQ(hc->onlyShowMenu, 1);
    EXPECT_EQ(hero->transform().localPosition, page->pointBeginHero);
    // 3 units at 3 units per second: there after one second, and no further.
    Engine::Get().RunFrames(30);
    EXPECT_NEAR(hero->transform().localPosition.x, -1.5f, 0.06f);
    // That makes 70 frames where 60 cover the distance. The exact match shows that the hero stops
    // on the point instead of overshooting.
    Engine::Get().RunFrames(40);
    EXPECT_EQ(hero->transform().localPosition, page->pointShowHero);

    // A second visit replaces the model; with a count-up effect on the label, the number counts
    // up to the best score.
    auto* up = page->textHighScore->gameObject()->AddComponent<EffectUpScore>();
    Modules::totalScore = 5000;
    // A Ref turns false once its object is destroyed, so it can tell that the old model is gone.
    // The raw pointer must not be used after CallStart.
    const Ref<GameObject> first = hero;
    page->CallStart();
    EXPECT_FALSE(first);
    EXPECT_NE(page->myHero.get(), nullptr);
    // Two frames in, the count must still be on its way; after 60 more it must have reached the
    // best and cleared mesEffect.
    Engine::Get().RunFrames(2);
    EXPECT_NE(page->textHighScore->text, "5000");
    Engine::Get().RunFrames(60);
    EXPECT_EQ(page->textHighScore->text, "5000");
    EXPECT_FALSE(up->mesEffect);
}

TEST_F(GameOverTest, DoubleTapOnHighScoreMovesOnOnce) {
    Modules::scorePlayer = 5000;
    Modules::totalMysteryBox = 1;
    Modules::HandleGameOver();
    ASSERT_TRUE(highScore->activeSelf());
    // Cleared so that the value checked below can have come from the tap alone.
    Modules::nextPageOpenBox = "";
    page->TapToContinue();
    page->TapToContinue();
    EXPECT_EQ(pageLog, (std::vector<std::string>{"OpenBox"}));
    EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
    EXPECT_FALSE(highScore->activeSelf());
    EXPECT_TRUE(openBox->activeSelf());

    // Opened again (the next run's high score), it takes a tap again.
    page->CallStart();
    // With no boxes left, the same tap now leads to the achievement page.
    Modules::totalMysteryBox = 0;
    page->TapToContinue();
    EXPECT_EQ(pageLog, (std::vector<std::string>{"OpenBox", "Achievement"}));
}

// Escape must act like a tap. One frame without a key comes first, to show that the page doesn't
// move on by itself, and the frames after the press check that it opens a single page.
TEST_F(GameOverTest, BackKeyOnHighScoreContinues) {
    Modules::scorePlayer = 5000;
    Modules::HandleGameOver();
    Engine::Get().RunFrames(1);
    EXPECT_TRUE(pageLog.empty());
    Input::KeyDown(KeyCode::Escape);
    Engine::Get().RunFrames(1);
    Input::BeginFrame();
    Engine::Get().RunFrames(2);
    EXPECT_EQ(pageLog, (std::vector<std::string>{"Achievement"}));
}

}  // namespace
