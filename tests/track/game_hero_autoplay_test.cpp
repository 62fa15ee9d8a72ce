// The autoplay bot with the game's own hero (movement, physics-lite and collisions): ten minutes
// of the shipped track with the track's invariants kept and few crashes.
#include <gtest/gtest.h>

#include "AutoplayHarness.h"
#include "content/TrackPassability.h"
#include "platform/Animation.h"
#include "platform/physics/Physics.h"
#include "runner/HeroController.h"

namespace glacier::testing {
namespace {

TEST(GameHeroAutoplay, TenMinutesWithFewCrashes) {
    TrackData data;
    std::string error;
    ASSERT_TRUE(LoadTrackData(std::string(GLACIER_SOURCE_DIR) + "/data", data, error)) << error;
    AutoplayHarness run(data, 5, true);
    ASSERT_NE(run.gameHero, nullptr);
    for (int i = 0; i < 36000; ++i) {
        run.Frame();
        ASSERT_EQ(run.CheckInvariants(), "") << "frame " << i;
    }
    std::printf("game hero autoplay: %d runs, %d crashes, %d scene changes, %d bonus roads, %d lane changes, "
                "%d jumps, %d rolls\n",
                run.stats.runs, run.stats.crashes, run.stats.sceneChanges, run.stats.bonusRoads,
                run.bot->laneChanges, run.bot->jumps, run.bot->rolls);
    EXPECT_GT(run.bot->jumps, 20);
    EXPECT_GT(run.bot->rolls, 20);
    EXPECT_LT(run.stats.crashes, 10);
}

}  // namespace
}  // namespace glacier::testing

namespace glacier::testing {
namespace {

// The way-through check of the track data models the game's hero: its hang at the top of a jump,
// its roll clip, the downward push of a fall, the world's gravity and its collision volume.
TEST(GameHeroAutoplay, TheWayThroughCheckKnowsTheGamesHero) {
    TrackData data;
    std::string error;
    ASSERT_TRUE(LoadTrackData(std::string(GLACIER_SOURCE_DIR) + "/data", data, error)) << error;
    AutoplayHarness run(data, 5, true);
    ASSERT_NE(run.gameHero, nullptr);
    const HeroController& hero = *run.gameHero;
    const HeroReach reach = HeroReach::From(data);
    EXPECT_FLOAT_EQ(reach.hang, hero.timeFallNormal);
    EXPECT_FLOAT_EQ(reach.gravity, -Physics::gravity.y);
    EXPECT_FLOAT_EQ(reach.laneSpeed, hero.numSpeedAct * hero.speedMoveLeftRight);
    EXPECT_FLOAT_EQ(reach.riseSpeed, hero.numSpeedAct * hero.speedJumpNormal);
    EXPECT_FLOAT_EQ(reach.jumpHeight, hero.jumpNormalHeight);
    const auto* anim = hero.gameObject()->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    const AnimationClip* roll = anim->GetClip("downNormal");
    ASSERT_NE(roll, nullptr);
    EXPECT_FLOAT_EQ(reach.rollTime, roll->length / hero.numSpeedAni);
    const GameObject* volume = hero.gameObject()->Find("Collider");
    ASSERT_NE(volume, nullptr);
    const Vec3 size = volume->transform().localScale;
    EXPECT_FLOAT_EQ(reach.width, size.x);
    EXPECT_FLOAT_EQ(reach.height, size.y);
    EXPECT_FLOAT_EQ(reach.depth, size.z);
}

}  // namespace
}  // namespace glacier::testing
