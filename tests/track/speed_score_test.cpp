// The speed ramp and its cap, the distance score and its label, the rival marker, the crash slide.
#include "TrackFixture.h"

#include <cstdio>

#include "i18n/AllLanguages.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier::testing {
namespace {

// Runs a real controller over one scene of six segments and checks the values it derives from
// motion: speed, score, label, rival marker and crash offset. The pool is built from the templates
// and the controller is made after it. A test then sets its Modules values, calls ResetTerrain to
// lay the window and start the ramp, and changes statusGame to let the frames take effect.
// RivalMarkerTest adds the panel and effect objects on top, while the ScoreLabel test needs no
// track and calls the formatter directly.
class RunTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        // Templates come before the pool, since a code without a template leaves an empty slot in
        // it.
        for (const char* c : {"A", "B", "C", "D", "E", "F"}) MakeTemplate({c});
        MakePool({{"A", "B", "C", "D", "E", "F"}});
        MakeController({0});
        // At speedGame 1 this makes 30 units a second, 0.5 per frame at 60 fps; the distances and
        // scores expected below rest on it.
        tc_->numEditSpeed = 30.0f;
    }
};

TEST_F(RunTest, SpeedRampStepsWhilePlayingAndEndsAtTheCap) {
    tc_->timeChangeSpeed = 1.0f;
    tc_->stepSpeedMove = 0.25f;
    Modules::speedGame = 0.78f;
    Modules::maxSpeedGame = 1.5f;
    tc_->ResetTerrain();
    Modules::statusGame = StatusGame::menu;
    // 150 frames are 2.5 seconds, time for two steps if the ramp counted outside play. The call
    // stays scheduled meanwhile, so play can pick it up.
    Engine::Get().RunFrames(150);  // not playing: the ramp waits
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
    EXPECT_TRUE(tc_->IsInvoking("UpdateSpeedMap"));
    Modules::statusGame = StatusGame::play;
    std::vector<float> seen;
    for (int i = 0; i < 60 * 8; ++i) {
        Engine::Get().Frame(1.0 / 60.0);
        if (seen.empty() || seen.back() != Modules::speedGame) seen.push_back(Modules::speedGame);
    }
    // The distinct speeds are 0.78, 1.03, 1.28, 1.53 and 1.5. The step that crosses the cap is not
    // clipped, so the speed exceeds it for one interval.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[1], 1.03f, 1e-5f);
    EXPECT_NEAR(seen[3], 1.53f, 1e-5f);  // first above the cap
    EXPECT_FLOAT_EQ(seen[4], 1.5f);      // one step later: exactly the cap, and the ramp is over
    EXPECT_FALSE(tc_->IsInvoking("UpdateSpeedMap"));
}

TEST_F(RunTest, ResetTerrainRestartsTheRamp) {
    tc_->ResetTerrain();
    tc_->ResetTerrain();
    // The second reset must replace the pending call; with two of them the speed would climb twice
    // as fast.
    EXPECT_EQ(tc_->PendingInvokes("UpdateSpeedMap"), 1);
}

TEST_F(RunTest, ScoreGrowsWithDistanceMultiplierAndLabel) {
    auto* labelObj = GameObject::Create("TextScore");
    auto* label = labelObj->AddComponent<Label>();
    Modules::textScorePlay = label;
    tc_->pointBySpeed = 2.0f;
    Modules::xPointPlayer = 3;
    Modules::speedGame = 1.0f;
    tc_->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    // Both readings must come from the same segment. 15 units of travel are less than the 25 after
    // which the first one is retired and the list shifts.
    const float z0 = tc_->listShowTerrain[0]->transform().localPosition.z;
    Engine::Get().RunFrames(30);
    const float moved = z0 - tc_->listShowTerrain[0]->transform().localPosition.z;
    EXPECT_NEAR(moved, 15.0f, 1e-3f);
    // Each unit is worth pointBySpeed times xPointPlayer, 2 * 3 = 6, so 15 units give the 90 on
    // the label.
    EXPECT_NEAR(Modules::scorePlayer, moved * 6.0f, 1e-2f);
    EXPECT_EQ(label->text, "0000090");
}

TEST(ScoreLabel, PadsToSevenDigitsAndRounds) {
    struct Case { double score; const char* text; };
    // Seven digits are a minimum width, not a limit: 12345678 keeps all eight.
    const Case cases[] = {{42, "0000042"}, {0, "0000000"}, {12345678, "12345678"}, {41.6, "0000042"},
                          {9999999.4, "9999999"}};
    // One string is reused throughout, so each call must replace the old text, also when a shorter
    // one follows a longer.
    std::string out;
    for (const Case& c : cases) {
        TerrainController::FormatScore(c.score, out);
        EXPECT_EQ(out, c.text) << c.score;
    }
    // The label is written every frame without printf; it must read as printf writes it, halves
    // to even, below zero and past the digits of a whole run included.
    char want[64];
    // To even means 0.5 gives 0 while 1.5 and 2.5 both give 2. 1e7 - 0.5 rounds up to 10000000 and
    // so gains an eighth digit, and -7 is shown as zero.
    for (double v : {0.5, 1.5, 2.5, -0.3, -7.0, 0.49999, 1e7 - 0.5, 123456789012.5, 1e15, 3e18}) {
        std::snprintf(want, sizeof want, "%07.0f", RoundHalfEven(v) < 0 ? 0.0 : RoundHalfEven(v));
        TerrainController::FormatScore(v, out);
        EXPECT_EQ(out, want) << v;
    }
    // The uneven step visits about 3000 values with changing fractions and digit counts; the
    // assertion stops at the first mismatch.
    for (double v = 0; v < 3e6; v += 997.37) {
        std::snprintf(want, sizeof want, "%07.0f", RoundHalfEven(v));
        TerrainController::FormatScore(v, out);
        ASSERT_EQ(out, want) << v;
    }
}

TEST_F(RunTest, NoScoreWhileTheBonusRoadRunsBackwards) {
    tc_->listIndexScenesBonus = {0};
    tc_->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    tc_->SetBonusScene();
    // Set after SetBonusScene, which drops the speed to 0; without motion a score of zero would
    // prove nothing.
    Modules::speedGame = 1.0f;
    Engine::Get().RunFrames(10);
    ASSERT_EQ(tc_->runFront, -1);
    EXPECT_FLOAT_EQ(Modules::scorePlayer, 0.0f);
}

// The panel shows the rival being chased. When that score is passed, its picture and name move to
// a short-lived copy of the effect template, and the panel turns to the next rival or is hidden.
class RivalMarkerTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        panel_ = GameObject::Create("PanelHighScoreNow");
        avatar_ = GameObject::Create("Avatar", panel_)->AddComponent<Image>();
        name_ = GameObject::Create("TextHighScore", panel_)->AddComponent<Label>();
        // These stand for the rival on display before the first pass, and are what the effect has
        // to show afterwards.
        avatar_->sprite = "rival-b";
        name_->text = "BOB";
        Modules::panelHighScoreNow = panel_;
        Modules::iconAvatarNull = "avatar-null";
        Modules::textHighScore = GameObject::Create("TextHigh")->AddComponent<Label>();
        // The effect template: an avatar and a name under one root.
        GameObject* fx = GameObject::Create("EffectAvatar", templates_);
        GameObject::Create("Avatar", fx)->AddComponent<Image>();
        GameObject::Create("TextHighScore", fx)->AddComponent<Label>();
        tc_->effectAvatar = fx;
        tc_->containEffectAvatar = GameObject::Create("Effects");
        // The hook records the address and drops the callback, so no picture ever arrives and the
        // placeholder stays visible.
        TrackHooks::downloadAvatar = [this](const std::string& url, std::function<void(const std::string&)>) {
            requested_.push_back(url);
        };
        Modules::speedGame = 1.0f;
        tc_->ResetTerrain();
        Modules::statusGame = StatusGame::play;
    }
    GameObject* panel_ = nullptr;
    Image* avatar_ = nullptr;
    Label* name_ = nullptr;
    std::vector<std::string> requested_;
};

TEST_F(RivalMarkerTest, CountsDownThenShowsTheNextRival) {
    // The three lists run in parallel with the current rival last: passing bob at 20 removes the
    // end entry and makes alice at 500 the next target.
    Modules::fbAvatarEnemy = {"http://a/1.png", "http://a/2.png"};
    Modules::fbNameEnemy = {"alice", "bob"};
    Modules::fbHighScore = {500.0f, 20.0f};
    Modules::totalScoreNow = 20.0f;
    Engine::Get().RunFrames(10);  // 5 points
    // The text is the distance still to go, 20 - 5 = 15.
    EXPECT_EQ(Modules::textHighScore->text, "15");
    // 50 frames in all make 25 points, past the 20 of the first rival but far from 500, so exactly
    // one change happens.
    Engine::Get().RunFrames(40);
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_EQ(avatar_->sprite, "avatar-null");
    EXPECT_EQ(name_->text, "ALICE");
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 500.0f);
    EXPECT_EQ(requested_, std::vector<std::string>{"http://a/1.png"});
    EXPECT_EQ(Modules::fbNameEnemy.size(), 1u);
    GameObject* shown = tc_->containEffectAvatar->GetChild(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Find("TextHighScore")->GetComponent<Label>()->text, "BOB");
    EXPECT_EQ(shown->Find("Avatar")->GetComponent<Image>()->sprite, "rival-b");
    Engine::Get().RunFrames(70);  // the effect lasts one second
    EXPECT_EQ(tc_->containEffectAvatar->childCount(), 0);
}

TEST_F(RivalMarkerTest, PassingTheLastRivalHidesTheMarker) {
    Modules::fbAvatarEnemy = {"http://a/2.png"};
    Modules::fbNameEnemy = {"bob"};
    Modules::fbHighScore = {20.0f};
    Modules::totalScoreNow = 20.0f;
    // 30 points pass the only entry, so there is nobody left to put on the panel.
    Engine::Get().RunFrames(60);
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_TRUE(Modules::fbNameEnemy.empty());
}

TEST_F(RivalMarkerTest, PassingOwnBestShowsTheHighScoreText) {
    Modules::indexLanguage = 2;
    // This test lists no rivals, so the target of 3 counts as the player's own best; 20 frames
    // bring 10 points.
    Modules::totalScoreNow = 3.0f;
    Engine::Get().RunFrames(20);
    EXPECT_FALSE(panel_->activeSelf());
    GameObject* shown = tc_->containEffectAvatar->GetChild(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Find("TextHighScore")->GetComponent<Label>()->text, AllLanguages::playHighScore[2]);
}

TEST_F(RunTest, CrashSlidePushesTheTrackBackOnce) {
    Modules::speedGame = 1.0f;
    tc_->ResetTerrain();
    Modules::statusGame = StatusGame::over;
    const float z0 = tc_->listShowTerrain[0]->transform().localPosition.z;
    int frames = 0;
    // The frame limit ends the loop if the slide never reports its end.
    while (!Modules::runGameOverEffect && frames < 100) {
        Engine::Get().Frame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_TRUE(Modules::getPointFirst);
    // Twelve frames reach 3.0, which is not yet more than 3.0, so a thirteenth is needed and the
    // total is 3.25.
    EXPECT_EQ(frames, 13);  // 0.25 per frame until more than 3.0
    const float z1 = tc_->listShowTerrain[0]->transform().localPosition.z;
    EXPECT_FLOAT_EQ(z1 - z0, 3.25f);
    // The status is still over, so only the finished flag keeps the slide from pushing the track
    // again.
    Engine::Get().RunFrames(20);
    EXPECT_FLOAT_EQ(tc_->listShowTerrain[0]->transform().localPosition.z, z1);
}

}  // namespace
}  // namespace glacier::testing
