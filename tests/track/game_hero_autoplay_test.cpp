// The autoplay bot with the game's own hero (movement, physics-lite and collisions): ten minutes
// of the shipped track with the track's invariants kept and few crashes.
#include <gtest/gtest.h>

#include "AutoplayHarness.h"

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
