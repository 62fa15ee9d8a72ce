#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "i18n/AllLanguages.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/HeroModel.h"

using namespace glacier;

namespace {

// Counts the landings the hero's own collision handling makes: a contact from below that ends a
// fall (the hero's component sees the contact first, so the fall is remembered at each step).
class Lander : public Behaviour<Lander> {
public:
    HeroController* hero = nullptr;
    int landings = 0;
    bool wasFalling = false;
    void FixedUpdate() override { wasFalling = hero->checkFalling; }
    void OnCollisionEnter(const Collision& c) override {
        if (c.contact.normal.y >= 0.5f && wasFalling && !hero->checkFalling) ++landings;
    }
};

GameObject* Box(const char* name, Vec3 pos, Vec3 scale, int layer) {
    GameObject* g = GameObject::Create(name);
    g->layer = layer;
    g->transform().localPosition = pos;
    g->transform().localScale = scale;
    g->AddComponent<BoxCollider>();
    return g;
}

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        HeroHooks::Clear();
        Random::Seed(7);
        Services::store = &store;
        Modules::gameGuide = "NO";
        // A wide ground slab whose top is y = 0, on the terrain layer.
        Box("Ground", {0, -0.5f, 40}, {40, 1, 120}, Layers::Terrain);
        heroObj = BuildHeroModel();
        hero = heroObj->GetComponent<HeroController>();
        lander = heroObj->AddComponent<Lander>();
        lander->hero = hero;
        HeroHooks::handleGameOver = [this] { ++gameOvers; };
        HeroHooks::setTimeFollow = [this](float t) { followTimes.push_back(t); };
        Engine::Get().RunFrames(2);  // one physics step: the hero stands on the ground before play
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        Engine::Get().RunFrames(10);
    }
    void TearDown() override {
        Engine::Get().Reset();
        HeroHooks::Clear();
        Services::store = nullptr;
    }
    Vec3 Pos() const { return heroObj->transform().position(); }
    bool Idle() const {
        return hero->doneMoveLeftRight && hero->doneJumpHero && hero->doneBackHero && !hero->isDown &&
               !hero->checkFalling;
    }
    /// Runs frames until `done` holds; returns how many ran (maxFrames + 1 when it never did).
    int RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 1; i <= maxFrames; ++i) {
            Engine::Get().RunFrames(1);
            if (done()) return i;
        }
        return maxFrames + 1;
    }
    float Apex(int maxFrames = 1200) {
        float top = Pos().y;
        RunUntil([&] { top = std::max(top, Pos().y); return hero->checkFalling; }, maxFrames);
        return top;
    }

    MemoryStore store;
    GameObject* heroObj = nullptr;
    HeroController* hero = nullptr;
    Lander* lander = nullptr;
    int gameOvers = 0;
    std::vector<float> followTimes;
};

TEST_F(HeroTest, RestartPutsTheHeroRunningInTheMiddleLane) {
    EXPECT_TRUE(Idle());
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    ASSERT_TRUE(hero->aniHero->IsPlaying("runNormal"));
    EXPECT_FLOAT_EQ(hero->aniHero->speed(), 1.75f);  // 3 x 1.0 + 0, capped at maxSpeedAni
    EXPECT_NEAR(Pos().y, 0.0f, 1e-3f);
    EXPECT_EQ(hero->PendingInvokes("UpdateFarEnemy"), 1);
    EXPECT_EQ(hero->PendingInvokes("CheckCeintBlock"), 1);
    // A second restart from anywhere cancels what was scheduled and recentres the hero.
    heroObj->transform().localPosition = {3, 0, 2};
    hero->numberLaneOld = 1;
    hero->ReStart();
    EXPECT_EQ(Pos().x, 0.0f);
    EXPECT_EQ(Pos().z, 0.0f);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_EQ(hero->PendingInvokes("UpdateFarEnemy"), 1);
    EXPECT_EQ(hero->PendingInvokes("CheckCeintBlock"), 1);
}

TEST_F(HeroTest, LaneChangeTakesLaneWidthOverSpeedAndSnapsToTheLane) {
    hero->MoveLeft(true);
    EXPECT_FALSE(hero->doneMoveLeftRight);
    EXPECT_EQ(hero->numberLaneNew, -1);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::moveNormalLeft);
    // 5 units at numSpeedAct x speedMoveLeftRight = 2 units per second: 2.5 s, 150 frames.
    int frames = RunUntil([&] { return hero->doneMoveLeftRight; });
    EXPECT_NEAR(frames, 150, 1);
    EXPECT_FLOAT_EQ(Pos().x, -5.0f);
    EXPECT_EQ(Pos().z, 0.0f);
    EXPECT_EQ(hero->numberLaneOld, -1);
    EXPECT_FLOAT_EQ(hero->GetOldPoint().x, -5.0f);
    // The side clip ends and the run clip comes back.
    RunUntil([&] { return hero->mesAniRunNow == TypeAniRun::runNormal; }, 120);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
}

TEST_F(HeroTest, OnlyTheLastBusyInputSurvivesAndRunsOnArrival) {
    hero->MoveLeft(true);
    Engine::Get().RunFrames(30);
    hero->MoveLeft(true);
    hero->MoveRight(true);
    hero->MoveLeft(false);  // not the first swipe of a touch: dropped, not buffered
    EXPECT_EQ(hero->addMoreMove, 2);
    RunUntil([&] { return hero->numberLaneOld == -1; });
    EXPECT_EQ(hero->numberLaneOld, -1);
    EXPECT_EQ(hero->numberLaneNew, 0);  // the buffered right swipe started on arrival
    EXPECT_FALSE(hero->doneMoveLeftRight);
    EXPECT_EQ(hero->addMoreMove, 0);
    RunUntil([&] { return hero->doneMoveLeftRight; });
    EXPECT_FLOAT_EQ(Pos().x, 0.0f);
    // A jump is no lane change: it goes at once, even mid-way.
    hero->MoveRight(true);
    Engine::Get().RunFrames(10);
    hero->MoveUp(true);
    EXPECT_FALSE(hero->doneJumpHero);
    EXPECT_EQ(hero->addMoreMove, 0);
}

TEST_F(HeroTest, EdgeLaneRulesAndLeavingTheTrack) {
    hero->numberLaneOld = hero->numberLaneNew = -1;
    heroObj->transform().localPosition.x = -5;
    // Tutorial, flights and the bonus road keep the hero inside the three lanes.
    Modules::gameGuide = "YES";
    Modules::stepGuide = 1;
    hero->MoveLeft(true);
    EXPECT_TRUE(hero->doneMoveLeftRight) << "tutorial";
    Modules::gameGuide = "NO";
    for (bool* flag : {&Modules::useRocket, &Modules::useJumper, &Modules::useCable, &Modules::useBonus}) {
        *flag = true;
        hero->MoveLeft(true);
        EXPECT_TRUE(hero->doneMoveLeftRight);
        *flag = false;
    }
    // A buffered left swipe in the left lane stays buffered and does nothing.
    hero->addMoreMove = 1;
    hero->AutoControlLast();
    EXPECT_TRUE(hero->doneMoveLeftRight);
    EXPECT_EQ(hero->addMoreMove, 1);
    // Otherwise the hero heads for the side of the track; x = -10 is still on it.
    hero->MoveLeft(true);
    EXPECT_EQ(hero->numberLaneNew, -2);
    RunUntil([&] { return hero->doneMoveLeftRight; });
    EXPECT_FLOAT_EQ(Pos().x, -10.0f);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    hero->MoveLeft(true);
    RunUntil([&] { return gameOvers > 0; }, 30);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    Engine::Get().RunFrames(10);
    EXPECT_EQ(gameOvers, 1);  // once, and input is ignored from now on
    hero->MoveRight(true);
    EXPECT_EQ(hero->addMoreMove, 0);
}

TEST_F(HeroTest, TrackLimitsAreInclusive) {
    struct Case { Vec3 pos; bool over; };
    const Case cases[] = {{{10.0f, 0, 0}, false}, {{10.01f, 0, 0}, true}, {{-10.0f, 0, 0}, false},
                          {{-10.01f, 0, 0}, true}, {{0, -50.5f, 0}, true}};
    for (const Case& c : cases) {
        Modules::statusGame = StatusGame::play;
        Modules::startViewOnline = true;
        gameOvers = 0;
        int rooms = 0;
        HeroHooks::cancelOnlineRoom = [&] { ++rooms; };
        heroObj->transform().localPosition = c.pos;
        Engine::Get().RunFrames(1);
        EXPECT_EQ(gameOvers, c.over ? 1 : 0) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(rooms, c.over ? 1 : 0);
        EXPECT_EQ(Modules::startViewOnline, !c.over);
    }
}

TEST_F(HeroTest, JumpRisesToItsHeightHangsAndLands) {
    hero->MoveUp(true);
    EXPECT_EQ(hero->statusHero, StatusHero::jump);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal);
    EXPECT_FLOAT_EQ(hero->maxHeightJump, 5.0f);
    EXPECT_FALSE(hero->body()->useGravity);
    // The climb starts at numSpeedAct x speedJumpNormal = 2 units per second and slows to two
    // thirds of that over 50 frames: sum of 2 / (1 + 0.01 n) / 60 for n = 1..50 = 1.343.
    Engine::Get().RunFrames(50);
    EXPECT_NEAR(Pos().y, 1.343f, 0.01f);
    float y0 = Pos().y;
    Engine::Get().RunFrames(60);
    EXPECT_NEAR(Pos().y - y0, 2.0f / 1.5f, 0.01f);
    // The top is exactly the take-off height plus jumpNormalHeight; it hangs there 0.2 s.
    RunUntil([&] { return Pos().y >= hero->maxHeightJump; });
    EXPECT_NEAR(Pos().y, 5.0f, 1e-3f);
    int hang = RunUntil([&] { return hero->checkFalling; });
    EXPECT_NEAR(hang, 13, 1);
    EXPECT_TRUE(hero->body()->useGravity);
    EXPECT_LT(hero->body()->velocity.y, 0.0f);  // pushed down at the start of the fall
    int fall = RunUntil([&] { return lander->landings > 0; }, 120);
    EXPECT_LT(fall, 40);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    EXPECT_NEAR(Pos().y, 0.0f, 1e-3f);
}

TEST_F(HeroTest, JumpDuringJumpIsBufferedButARollCancelsTheClimb) {
    hero->MoveUp(true);
    Engine::Get().RunFrames(20);
    hero->MoveUp(true);
    EXPECT_EQ(hero->addMoreMove, 3);
    RunUntil([&] { return lander->landings > 0; });
    EXPECT_EQ(lander->landings, 1);
    EXPECT_FALSE(hero->doneJumpHero);  // the buffered jump took off on landing
    EXPECT_EQ(hero->addMoreMove, 0);

    Engine::Get().RunFrames(30);
    ASSERT_TRUE(hero->mesStartJump);
    hero->MoveDown(true);
    EXPECT_TRUE(hero->isDown);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_TRUE(hero->doneJumpHero);
    // 20 x speedGame x numSpeedAct straight down.
    EXPECT_FLOAT_EQ(hero->body()->velocity.y, -20.0f * Modules::speedGame * 2.0f);
    float y = Pos().y;
    Engine::Get().RunFrames(3);
    EXPECT_LT(Pos().y, y);
}

TEST_F(HeroTest, RollHalvesTheVolumeForItsClipAndRestoresIt) {
    GameObject* col = hero->myCollider.get();
    const Vec3 scale = col->transform().localScale, pos = col->transform().localPosition;
    hero->MoveDown(true);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::downNormal);
    EXPECT_FLOAT_EQ(col->transform().localScale.y, scale.y * 0.5f);
    EXPECT_FLOAT_EQ(col->transform().localPosition.y, pos.y * 0.5f);
    EXPECT_EQ(col->transform().localScale.x, scale.x);
    hero->MoveDown(true);  // already rolling: buffered
    EXPECT_EQ(hero->addMoreMove, 4);
    hero->addMoreMove = 0;
    // The roll lasts as long as its clip: 2.4 s at 3 x 1.0 = 0.8 s.
    int frames = RunUntil([&] { return !hero->isDown; });
    EXPECT_NEAR(frames, 48, 2);
    EXPECT_EQ(col->transform().localScale, scale);
    EXPECT_EQ(col->transform().localPosition, pos);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    // A lane change ends a roll at once.
    hero->MoveDown(true);
    hero->MoveRight(true);
    EXPECT_FALSE(hero->isDown);
    EXPECT_EQ(col->transform().localScale, scale);
}

TEST_F(HeroTest, FallStartsOnlyWhenTheGroundIsFarBelowTheProbe) {
    hero->body()->Sleep();
    // The probe sits 0.9 above the feet; the ground top is at 0 and "near" means within 5.5.
    struct Case { float feet; bool falls; };
    for (const Case& c : {Case{4.5f, false}, Case{4.7f, true}}) {
        heroObj->transform().localPosition.y = c.feet;
        hero->checkFalling = false;
        hero->statusHero = StatusHero::run;
        EXPECT_EQ(hero->SetFallingAfterAction(false, true), c.falls) << c.feet;
        EXPECT_EQ(hero->checkFalling, c.falls);
        EXPECT_EQ(hero->statusHero, c.falls ? StatusHero::fall : StatusHero::run);
    }
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallNormal);
    // Over a gap with nothing below at all there is no fall clip.
    Engine::Get().FindObject("Ground")->SetActive(false);
    hero->checkFalling = false;
    EXPECT_FALSE(hero->SetFallingAfterAction(false, true));
    // Mid-jump or flying nothing happens.
    hero->doneJumpHero = false;
    EXPECT_FALSE(hero->SetFallingAfterAction(true, true));
}

TEST_F(HeroTest, BounceBackReturnsToTheOldLaneAndBuffersSwipes) {
    hero->MoveRight(true);
    Engine::Get().RunFrames(60);  // two units on the way to lane 1
    const float x = Pos().x;
    ASSERT_GT(x, 1.5f);
    hero->HandleBackHero(1.0f);
    EXPECT_FALSE(hero->doneBackHero);
    EXPECT_EQ(hero->numberLaneNew, 0);
    EXPECT_EQ(hero->sightCheckBack, -1);
    EXPECT_FALSE(hero->body()->useGravity);
    hero->HandleBackHero(1.0f);  // already bouncing: ignored
    hero->MoveUp(true);
    EXPECT_EQ(hero->addMoreMove, 3);
    int frames = RunUntil([&] { return hero->doneBackHero; });
    EXPECT_NEAR(frames, static_cast<int>(x / 2.0f * 60.0f), 2);  // at numSpeedAct x speedMoveBack
    EXPECT_EQ(Pos().x, 0.0f);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_TRUE(hero->mesAniRunNow == TypeAniRun::seeSideLeft || hero->mesAniRunNow == TypeAniRun::seeSideRight);
    // The look to the side ends, the run clip returns and the buffered jump goes.
    RunUntil([&] { return !hero->doneJumpHero; }, 120);
    EXPECT_FALSE(hero->doneJumpHero);
}

TEST_F(HeroTest, BouncingBackThroughACollectedObstacleStopsTheBounce) {
    GameObject* block = Box("Block", {2.5f, 1, 0}, {1, 4, 1}, Layers::Barrier);
    block->GetComponent<BoxCollider>()->isTrigger = true;  // no contact of its own in this test
    hero->MoveRight(true);
    Engine::Get().RunFrames(120);  // x = 4
    hero->listCollCheck = {block->GetComponent<BoxCollider>()};
    hero->HandleBackHero(1.0f);
    RunUntil([&] { return !hero->mesStartBack; });
    EXPECT_NEAR(Pos().x, 3.0f, 0.05f);  // stopped at the obstacle's face
    EXPECT_FALSE(hero->doneBackHero);
}

TEST_F(HeroTest, CeilingProbeLocksTheHeadStartUnderARoof) {
    Modules::allowUseHoverbike = true;
    GameObject* roof = Box("Roof", {0, 8, 0}, {4, 1, 4}, Layers::Barrier);
    Engine::Get().RunFrames(31);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    roof->layer = Layers::Default;  // a roof on the default layer changes nothing
    Engine::Get().RunFrames(31);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    GameObject::Destroy(roof);
    bool hooked = false;
    HeroHooks::setAllowHoverbike = [&](bool allow) { hooked = allow; };
    Engine::Get().RunFrames(31);
    EXPECT_TRUE(hooked);
    // Idle in the tutorial.
    hooked = false;
    Modules::gameGuide = "YES";
    Engine::Get().RunFrames(31);
    EXPECT_FALSE(hooked);
}

TEST_F(HeroTest, PowerJumpNeedsHeadroomButAlwaysHangsHalfASecond) {
    Modules::usePower = true;
    struct Case { bool roof; float top; };
    for (const Case& c : {Case{false, 7.0f}, Case{true, 5.0f}}) {
        GameObject* roof = c.roof ? Box("Roof", {0, 10.5f, 0}, {4, 1, 4}, Layers::Barrier) : nullptr;  // bottom 10 < 10.6
        Engine::Get().RunFrames(5);
        hero->MoveUp(true);
        EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpPower);
        EXPECT_FLOAT_EQ(hero->maxHeightJump, c.top);
        RunUntil([&] { return Pos().y >= c.top; });
        int hang = RunUntil([&] { return hero->checkFalling; });
        EXPECT_NEAR(hang, 31, 2) << "0.3 s with the shoes plus 0.2 s";
        RunUntil([&] { return hero->doneJumpHero; });
        if (roof) GameObject::Destroy(roof);
    }
}

TEST_F(HeroTest, FlightLaunchKeepsTheCameraFollowTimePositive) {
    Modules::useRocket = true;
    followTimes.clear();
    hero->JumpHero();
    EXPECT_TRUE(hero->body()->isKinematic);
    EXPECT_FLOAT_EQ(hero->maxHeightJump, 20.0f);
    ASSERT_FALSE(followTimes.empty());
    EXPECT_FLOAT_EQ(followTimes[0], HeroController::kMinTimeFollow);  // 0.02 x height 0
    Engine::Get().RunFrames(120);
    for (float t : followTimes) EXPECT_GE(t, HeroController::kMinTimeFollow);
    EXPECT_NEAR(followTimes.back(), 0.02f * Pos().y, 1e-3f);
    // Swipes up are refused during the flight, and buffered.
    hero->MoveUp(true);
    EXPECT_EQ(hero->addMoreMove, 3);
}

TEST_F(HeroTest, TutorialAdvancesOnlyOnTheExpectedAction) {
    GameObject* panel = GameObject::Create("PanelGameGuide");
    auto* text = GameObject::Create("TextGuide", panel)->AddComponent<Label>();
    GameObject* arrow = GameObject::Create("ArrowGuide", panel);
    auto* icon = GameObject::Create("IconItemBuy", panel)->AddComponent<Image>();
    icon->SetEnabled(false);
    Modules::panelGameGuide = panel;
    Modules::gameGuide = "YES";
    Modules::stepGuide = 0;
    auto idle = [&] { RunUntil([&] { return Idle() && IsRunState(hero->mesAniRunNow); }); };

    hero->MoveRight(true);  // not the awaited action
    idle();
    EXPECT_EQ(Modules::stepGuide, 0);
    hero->MoveLeft(true);
    EXPECT_EQ(Modules::stepGuide, 1);
    EXPECT_EQ(text->text, AllLanguages::playSwipeRight[0]);
    EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles.z, 180.0f);
    idle();
    hero->MoveRight(true);
    EXPECT_EQ(Modules::stepGuide, 2);
    EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles.z, 270.0f);
    idle();
    hero->MoveRight(true);  // a lane change at step 2 does not count
    EXPECT_EQ(Modules::stepGuide, 2);
    idle();
    hero->MoveUp(true);
    EXPECT_EQ(Modules::stepGuide, 3);
    EXPECT_EQ(text->text, AllLanguages::playSwipeDown[0]);
    EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles.z, 90.0f);
    idle();
    hero->MoveDown(true);
    EXPECT_EQ(Modules::stepGuide, 4);
    EXPECT_EQ(text->text, AllLanguages::playUseHoverboard[0]);
    EXPECT_FALSE(arrow->activeSelf());

    // The board step with a head start in stock goes on to the head-start step.
    Modules::totalHeadStart = 1;
    Modules::allowUseHoverbike = false;
    hero->SetNextStepGuide();
    EXPECT_EQ(Modules::stepGuide, 5);
    EXPECT_EQ(text->text, AllLanguages::playUseHoverbike[0]);
    EXPECT_TRUE(icon->enabled());
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::gameGuide, "YES");
    hero->SetNextStepGuide();
    EXPECT_EQ(Modules::stepGuide, 6);
    EXPECT_EQ(text->text, AllLanguages::playBeginMove[0]);
    EXPECT_FALSE(icon->enabled());
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(SaveLoadData::LoadData("SaveGameGuide", true), "NO");
}

TEST_F(HeroTest, TutorialWithoutHeadStartEndsAndRemovesThePanel) {
    GameObject* panel = GameObject::Create("PanelGameGuide");
    GameObject::Create("TextGuide", panel)->AddComponent<Label>();
    Modules::panelGameGuide = panel;
    Modules::gameGuide = "YES";
    Modules::stepGuide = 4;
    Modules::totalHeadStart = 0;
    int shown = 0;
    HeroHooks::showMissionsChallenge = [&] { ++shown; };
    hero->SetNextStepGuide();
    EXPECT_EQ(Modules::stepGuide, 5);
    EXPECT_EQ(Modules::gameGuide, "NO");
    Engine::Get().RunFrames(55);
    EXPECT_TRUE(panel->activeSelf());
    Engine::Get().RunFrames(10);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(shown, 1);
}

TEST_F(HeroTest, InputOutsidePlayIsIgnored) {
    for (StatusGame s : {StatusGame::menu, StatusGame::over, StatusGame::flyScene, StatusGame::start}) {
        Modules::statusGame = s;
        hero->MoveLeft(true);
        hero->MoveUp(true);
        hero->MoveDown(true);
        EXPECT_TRUE(Idle());
        EXPECT_EQ(hero->addMoreMove, 0);
    }
}

TEST_F(HeroTest, DisplayHeroDropsItsBodyAndPlaysMenuClips) {
    EXPECT_FLOAT_EQ(hero->CallAniMenu("idleMenu", 0.5f, true), 4.0f);
    EXPECT_TRUE(hero->aniHero->IsPlaying("idleMenu"));
    EXPECT_FLOAT_EQ(hero->CallAniMenu("noSuchClip", 1.0f, true), 0.0f);
    EXPECT_FLOAT_EQ(hero->CallAniMenu("idleMenu", 0.0f, true), 0.0f);  // held still: no length to wait for
    hero->SetupShowMenu(1);
    Engine::Get().RunFrames(1);
    EXPECT_EQ(hero->body(), nullptr);
    EXPECT_EQ(hero->myCollider.get(), nullptr);
    heroObj->transform().localPosition = {20, 0, 0};
    hero->ReStart();
    Engine::Get().RunFrames(5);
    EXPECT_EQ(Pos().x, 20.0f);  // ignored by ReStart and by the per-frame checks
    EXPECT_EQ(gameOvers, 0);
}

}  // namespace
