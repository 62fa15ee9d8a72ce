// What a segment shows when it is laid: obstacles, their replacements, moving obstacles and their
// horn, the spread-out reset, and the trap road piece.
#include "TrackFixture.h"

#include "platform/Layers.h"
#include "track/BonusRoadDown.h"
#include "track/SegmentItem.h"

namespace glacier::testing {
namespace {

// Builds obstacles and trap pieces by hand and checks which objects are active once they are laid,
// then steps frames to watch them move, decide their horn, retire or sink. ContentTest makes a
// bare segment with four containers; a test fills these, has GetStart collect the contents into
// the segment's lists, and lays it with Restart. Tests of a single obstacle skip the segment and
// go straight to CallStart. The outcome depends on global Modules values, so these are set before
// the laying call that reads them. TrapTest drives a road piece from a touch through sink, rise,
// wait and drop.
class ContentTest : public TrackTest {
protected:
    // A segment instance (not a template) with display objects under containDisplays.
    void SetUp() override {
        TrackTest::SetUp();
        seg_ = GameObject::Create("Segment");
        info_ = seg_->AddComponent<TerrainInformation>();
        info_->containDisplays = GameObject::Create("Displays", seg_);
        info_->containInsteads = GameObject::Create("Insteads", seg_);
        info_->coinDisplays = GameObject::Create("CoinDisplays", seg_);
        info_->coinInsteads = GameObject::Create("CoinInsteads", seg_);
    }
    // z is the obstacle's centre, while the distance rules compare its near end, z minus half the
    // length: 30 with length 2 gives 29.
    BarrierController* Obstacle(const char* name, float z, float length = 2.0f) {
        GameObject* o = GameObject::Create(name, info_->containDisplays.get());
        o->transform().localPosition = {0, 0, z};
        auto* bc = o->AddComponent<BarrierController>();
        bc->lengthBarrier = length;
        return bc;
    }
    GameObject* Alternate(const char* name, float z) {
        GameObject* o = GameObject::Create(name, info_->containInsteads.get());
        o->transform().localPosition = {0, 0, z};
        o->AddComponent<PickupSpot>();
        return o;
    }
    GameObject* seg_ = nullptr;
    TerrainInformation* info_ = nullptr;
};

TEST_F(ContentTest, ObstacleNeverShownAtZeroPercentShowsItsReplacement) {
    BarrierController* bc = Obstacle("Block", 80);
    GameObject* alt = Alternate("Coins", 80);
    bc->percentShow = 0;
    bc->objectOther = alt;
    // GetStart has to run before Restart, because Restart walks the lists that GetStart fills.
    info_->GetStart();
    Modules::statusGame = StatusGame::play;
    // Whether an obstacle appears is a matter of percentage, so one laying could agree by luck;
    // twenty in a row must give the same pair of states.
    for (int i = 0; i < 20; ++i) {
        info_->Restart(false);
        EXPECT_FALSE(bc->gameObject()->activeSelf());
        EXPECT_TRUE(alt->activeSelf());
    }
}

TEST_F(ContentTest, AppearanceByStatusClearZoneFlightAndTutorial) {
    struct Case {
        StatusGame status;
        float z, length;
        bool rocket;
        const char* guide;
        bool shown;
    };
    // The over and pause rows put the obstacle at 90, far beyond the clear zone, so only the
    // status can hide it. The two jetpack rows place the length limit between 3 and 3.5.
    const Case cases[] = {
        {StatusGame::play, 10, 2, false, "NO", true},          // play skips the clear zone
        {StatusGame::menu, 30, 2, false, "NO", false},         // near end 29 within 30
        {StatusGame::menu, 32, 2, false, "NO", true},          // near end 31
        {StatusGame::start, 20, 2, false, "NO", false},
        {StatusGame::flyScene, 20, 2, false, "NO", false},
        {StatusGame::over, 90, 2, false, "NO", false},
        {StatusGame::pause, 90, 2, false, "NO", false},
        {StatusGame::play, 90, 3, true, "NO", false},          // short obstacle under a jetpack
        {StatusGame::play, 90, 3.5f, true, "NO", true},        // longer ones still appear
        {StatusGame::play, 90, 2, false, "YES", false},        // never in the tutorial
    };
    for (const Case& c : cases) {
        Modules::statusGame = c.status;
        Modules::useRocket = c.rocket;
        Modules::gameGuide = c.guide;
        // A fresh obstacle per row keeps the state of the previous row out. It hangs directly
        // under the segment, and CallStart alone decides about it.
        GameObject* o = GameObject::Create("O", seg_);
        o->transform().localPosition = {0, 0, c.z};
        auto* bc = o->AddComponent<BarrierController>();
        bc->lengthBarrier = c.length;
        bc->CallStart();
        EXPECT_EQ(o->activeSelf(), c.shown) << static_cast<int>(c.status) << " z " << c.z;
        // startNow has to agree with the active state, as the spread reset test reads it as the
        // sign that an obstacle was laid.
        EXPECT_EQ(bc->startNow, c.shown);
    }
}

TEST_F(ContentTest, BonusEffectUsesTheClearZoneOnlyOffTheBonusRoad) {
    Modules::statusGame = StatusGame::bonusEffect;
    // The near end is 9, well inside the clear zone of 30.
    BarrierController* bc = Obstacle("Near", 10);
    bc->CallStart();
    EXPECT_FALSE(bc->gameObject()->activeSelf());
    Modules::useBonus = true;
    // Same place and length as the first obstacle, so useBonus is the only difference that can
    // explain the other result.
    BarrierController* bc2 = Obstacle("Near2", 10);
    bc2->CallStart();
    EXPECT_TRUE(bc2->gameObject()->activeSelf());
}

TEST_F(ContentTest, ResetRestoresAuthoredPositionsAndHidesAlternates) {
    BarrierController* bc = Obstacle("Sled", 60, 10);
    GameObject* alt = Alternate("Coin", 40);
    info_->GetStart();
    ASSERT_EQ(info_->listDisplays.size(), 1u);
    ASSERT_EQ(info_->listInsteads.size(), 1u);
    // Both objects are displaced only after GetStart, so the reset must return to values recorded
    // earlier, 60 and 40, and not to whatever it finds.
    bc->transform().localPosition.z = -5;
    alt->SetActive(true);
    alt->transform().localPosition.z = 3;
    Modules::statusGame = StatusGame::play;
    info_->Restart(false);
    EXPECT_FLOAT_EQ(bc->transform().localPosition.z, 60);
    EXPECT_FLOAT_EQ(alt->transform().localPosition.z, 40);
    // No objectOther links the two, so the alternate stays off while the obstacle is shown.
    EXPECT_FALSE(alt->activeSelf());
    EXPECT_TRUE(bc->gameObject()->activeSelf());
}

TEST_F(ContentTest, DisplayListOrderFollowsTheGroups) {
    Obstacle("D0", 50);
    // Coins sit one level deeper than obstacles: the line itself is not listed, its three children
    // are.
    GameObject* line = GameObject::Create("Line", info_->coinDisplays.get());
    for (int i = 0; i < 3; ++i) GameObject::Create("Coin", line)->AddComponent<PickupSpot>();
    GameObject* extra = GameObject::Create("Extra", seg_);
    GameObject::Create("E0", extra)->AddComponent<BarrierController>();
    GameObject* single = GameObject::Create("Single", seg_);
    single->AddComponent<BarrierController>();
    // An entry without a controller of its own contributes its children, here E0; an entry that
    // carries one is listed itself.
    info_->listObjectChilds = {extra, single};
    info_->GetStart();
    std::vector<std::string> names;
    for (auto& r : info_->listDisplays) names.push_back(r->name);
    EXPECT_EQ(names, (std::vector<std::string>{"D0", "Coin", "Coin", "Coin", "E0", "Single"}));
}

TEST_F(ContentTest, SpreadResetRunsTenStepsPerFrameAndRestartsItsPhase) {
    // 25 alternates and 5 obstacles make 30 steps, too many for one frame at ten each, so the
    // reset can be caught halfway.
    for (int i = 0; i < 25; ++i) Alternate("Alt", 50.0f + static_cast<float>(i));
    for (int i = 0; i < 5; ++i) Obstacle("Ob", 60.0f + static_cast<float>(i));
    info_->GetStart();
    // All alternates are switched on first, so each one found off marks a step the reset has
    // taken: after one frame 0 to 9 are off and 10 is still on.
    for (auto& r : info_->listInsteads) r->SetActive(true);
    Modules::statusGame = StatusGame::play;
    info_->Restart(true);
    Engine::Get().Frame(1.0 / 60.0);
    EXPECT_EQ(info_->typeReset, 0);
    EXPECT_EQ(info_->runReset, 10);
    EXPECT_FALSE(info_->listInsteads[9]->activeSelf());
    EXPECT_TRUE(info_->listInsteads[10]->activeSelf());
    info_->Restart(true);  // again before the first has finished: phase kept, from object 0
    EXPECT_EQ(info_->runReset, 0);
    EXPECT_EQ(info_->typeReset, 0);
    // At ten steps a frame, the 25 alternates of phase 0 are done within three frames, and the
    // fourth covers the 5 obstacles at the latest.
    Engine::Get().RunFrames(4);
    EXPECT_FALSE(info_->startReset);
    // The phase must be back at 0, or the next spread reset would begin with the obstacles and
    // leave the alternates out.
    EXPECT_EQ(info_->typeReset, 0);
    for (auto& r : info_->listInsteads) EXPECT_FALSE(r->activeSelf());
    for (auto& r : info_->listDisplays) EXPECT_TRUE(r->GetComponent<BarrierController>()->startNow);
}

TEST_F(ContentTest, SideSceneryFollowsTheReducedEffectsSetting) {
    GameObject* side = GameObject::Create("Sides", seg_);
    info_->objectTwoSide = side;
    info_->GetStart();
    // The setting is changed after GetStart and again between two Restarts, so it has to be read
    // at each laying.
    Modules::reducedEffect = 2;
    info_->Restart(false);
    EXPECT_FALSE(side->activeSelf());
    Modules::reducedEffect = 1;
    info_->Restart(false);
    EXPECT_TRUE(side->activeSelf());
}

TEST_F(ContentTest, ApproachingSledMovesInRangeAndDecidesItsHornOnce) {
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.0f;
    GameObject* hero = GameObject::Create("Hero");
    Modules::mainCharacter = hero;
    BarrierController* bc = Obstacle("Sled", 110, 10);  // near end 105: out of range
    // The sign is the direction along z, negative being towards the hero. At speedGame 1 one fixed
    // step takes 0.2 off, hence 104 to 103.8 below.
    bc->speedMove = -0.2f;
    GameObject* lights = GameObject::Create("Lights", bc->gameObject());
    bc->listLights = lights;
    bc->CallStart();
    ASSERT_TRUE(bc->startNow);
    EXPECT_FALSE(lights->activeSelf());
    // A frame of exactly one fixed step gives exactly one move and one horn check.
    Engine::Get().Frame(1.0 / Time::stepsPerSecond);
    EXPECT_FLOAT_EQ(bc->transform().localPosition.z, 110);
    bc->transform().localPosition.z = 104;  // near end 99
    Engine::Get().Frame(1.0 / Time::stepsPerSecond);
    EXPECT_NEAR(bc->transform().localPosition.z, 103.8f, 1e-4f);
    // The horn decision comes at z 70; the hero is then 4 to the side: lights on.
    hero->transform().localPosition = {4, 0, 0};
    bc->transform().localPosition.z = 70.1f;
    // The check comes before the move within a step: this one still sees 70.1 and then moves to
    // 69.9, so the decision falls in the next.
    Engine::Get().Frame(1.0 / Time::stepsPerSecond);
    EXPECT_FALSE(bc->statusPlay);
    Engine::Get().Frame(1.0 / Time::stepsPerSecond);
    EXPECT_TRUE(bc->statusPlay);
    EXPECT_TRUE(lights->activeSelf());
}

TEST_F(ContentTest, HornStaysSilentWhenTheHeroIsInAnotherLaneOrTooHigh) {
    Modules::statusGame = StatusGame::play;
    GameObject* hero = GameObject::Create("Hero");
    Modules::mainCharacter = hero;
    // Each position breaks one condition alone: 5 to the side at ground level, or centred but 7
    // up. With the 4 accepted above, the sideways limit lies between 4 and 5.
    for (Vec3 at : {Vec3{5, 0, 0}, Vec3{0, 7, 0}}) {
        // At 69 the sled is already past the decision point, so the first step settles it.
        BarrierController* bc = Obstacle("Sled", 69, 10);
        GameObject* lights = GameObject::Create("Lights", bc->gameObject());
        bc->listLights = lights;
        hero->transform().localPosition = at;
        bc->CallStart();
        Engine::Get().Frame(1.0 / Time::stepsPerSecond);
        EXPECT_TRUE(bc->statusPlay);
        EXPECT_FALSE(lights->activeSelf());
        // The hero now stands where the lights would have come on; they stay off because
        // statusPlay already marks the decision as taken.
        hero->transform().localPosition = {};
        Engine::Get().Frame(1.0 / Time::stepsPerSecond);  // decided once: never again
        EXPECT_FALSE(lights->activeSelf());
    }
}

TEST_F(ContentTest, LiveObstacleRetiresFarBehind) {
    Modules::statusGame = StatusGame::play;
    BarrierController* bc = Obstacle("Block", -21.9f, 2);  // near -22.9 > -2 - 10 - 11
    // Added to the distance behind the hero at which the obstacle is switched off, so a larger
    // value keeps it longer.
    bc->farMoreHide = 11;
    bc->CallStart();
    Engine::Get().Frame(1.0 / Time::stepsPerSecond);
    EXPECT_TRUE(bc->gameObject()->activeSelf());
    // -22 less half of the length is exactly the limit of -23, so reaching it is enough.
    bc->transform().localPosition.z = -22.0f;  // near -23
    Engine::Get().Frame(1.0 / Time::stepsPerSecond);
    EXPECT_FALSE(bc->gameObject()->activeSelf());
}

// The trap component sits on the piece but moves only the road child, whose height Y() reads.
// Tests call OnTouch themselves instead of relying on a collision.
class TrapTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        piece_ = GameObject::Create("TrapRoad");
        road_ = GameObject::Create("Road", piece_);
        // A start other than 0 tells a return to the starting height apart from a plain reset to
        // 0.
        road_->transform().localPosition.y = 0.5f;
        trap_ = piece_->AddComponent<BonusRoadDown>();
        trap_->parentTran = road_;
        hero_ = GameObject::Create("Hero");
        hero_->layer = Layers::Hero;
    }
    float Y() const { return road_->transform().localPosition.y; }
    GameObject* piece_ = nullptr;
    GameObject* road_ = nullptr;
    GameObject* hero_ = nullptr;
    BonusRoadDown* trap_ = nullptr;
};

// The piece sinks 3.2 and rises 3.2 back to exactly its height at any frame rate, waits, then
// drops 140 in two seconds.
TEST_F(TrapTest, PhasesReachTheirHeightsExactly) {
    for (double fps : {60.0, 45.0, 24.0}) {
        // A trap runs once per showing, so the piece is switched off and on to arm it again for
        // the next frame rate.
        piece_->SetActive(false);
        piece_->SetActive(true);
        // The previous round left the road at 0.5 - 140 = -139.5.
        road_->transform().localPosition.y = 0.5f;
        trap_->OnTouch(hero_);
        ASSERT_TRUE(trap_->startRunStart);
        float lowest = Y();
        while (trap_->startRunStart || trap_->startRunEnd) {
            Engine::Get().Frame(1.0 / fps);
            // Sampled once a frame, the lowest point reads -2.7 only if some frame ends exactly at
            // the bottom; stepping past it or turning early would show here.
            lowest = std::min(lowest, Y());
        }
        EXPECT_NEAR(lowest, 0.5f - 3.2f, 1e-4f) << fps;
        EXPECT_NEAR(Y(), 0.5f, 1e-4f) << fps;
        EXPECT_TRUE(trap_->IsInvoking("StartTrap"));
        EXPECT_FALSE(trap_->GetStatusTrap());
        // The limit of 60 frames makes a drop that never comes fail at the assertion below instead
        // of looping forever. At 60 fps it also requires the wait to be within a second.
        for (int i = 0; i < 60 && !trap_->GetStatusTrap(); ++i) Engine::Get().Frame(1.0 / fps);
        ASSERT_TRUE(trap_->GetStatusTrap());
        while (trap_->GetStatusTrap()) Engine::Get().Frame(1.0 / fps);
        EXPECT_NEAR(Y(), 0.5f - 140.0f, 1e-3f) << fps;
    }
}

TEST_F(TrapTest, OnlyTheHeroStartsItAndOnlyOncePerShowing) {
    GameObject* rock = GameObject::Create("Rock");
    trap_->OnTouch(rock);
    EXPECT_FALSE(trap_->statusRun);
    trap_->OnTouch(hero_);
    EXPECT_TRUE(trap_->statusRun);
    Engine::Get().RunFrames(3);
    const float y = Y();
    // A touch in the middle of the sink must neither move the road nor set runStart back to 0,
    // which would begin the sink again.
    trap_->OnTouch(hero_);
    EXPECT_FLOAT_EQ(Y(), y);
    EXPECT_FALSE(trap_->startRunStart && trap_->runStart == 0);
    // Switching it off and on clears everything, including a pending drop.
    Engine::Get().RunFrames(40);
    // The 43 frames so far must finish sink and rise but end before the drop, or there would be no
    // pending call for the switch-off to cancel.
    ASSERT_TRUE(trap_->IsInvoking("StartTrap"));
    piece_->SetActive(false);
    piece_->SetActive(true);
    EXPECT_FALSE(trap_->statusRun);
    EXPECT_FALSE(trap_->IsInvoking("StartTrap"));
}

TEST_F(TrapTest, ZeroChanceNeverStarts) {
    trap_->percentPlay = 0;
    // A small chance could also fail on a single touch, so it takes many to show that zero really
    // means never.
    for (int i = 0; i < 50; ++i) trap_->OnTouch(hero_);
    EXPECT_FALSE(trap_->statusRun);
}

}  // namespace
}  // namespace glacier::testing
