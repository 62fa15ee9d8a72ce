// Ten simulated minutes of autoplay on the shipped track: the track keeps its invariants every
// frame, the same seed gives the same run, and the bot gets a long way between crashes.
#include <gtest/gtest.h>

#include "AutoplayHarness.h"

namespace glacier::testing {
namespace {

TrackData Shipped() {
    TrackData d;
    std::string error;
    EXPECT_TRUE(LoadTrackData(std::string(GLACIER_SOURCE_DIR) + "/data", d, error)) << error;
    return d;
}

constexpr int kTenMinutes = 36000;

TEST(Autoplay, TenMinutesKeepTheTrackInvariants) {
    const TrackData data = Shipped();
    AutoplayHarness run(data, 7);
    for (int i = 0; i < kTenMinutes; ++i) {
        run.Frame();
        const std::string bad = run.CheckInvariants();
        ASSERT_EQ(bad, "") << "frame " << i;
    }
    const AutoplayStats& s = run.stats;
    std::printf("autoplay: %d runs, %d crashes, %d scene changes, %d bonus roads, %d lane changes, %d jumps, "
                "%d rolls, score %.0f\n",
                s.runs, s.crashes, s.sceneChanges, s.bonusRoads, run.bot->laneChanges, run.bot->jumps,
                run.bot->rolls, s.distance);
    // The bot plays: it acts, and a crash is rare (less than one a minute on average).
    EXPECT_GT(run.bot->laneChanges, 100);
    EXPECT_GT(run.bot->jumps, 20);
    EXPECT_GT(run.bot->rolls, 20);
    EXPECT_LT(s.crashes, 10);
    // Every scene and the bonus road were streamed.
    EXPECT_GE(s.sceneChanges, 5);
    EXPECT_GE(s.bonusRoads, 2);
}

TEST(Autoplay, SameSeedSameRun) {
    const TrackData data = Shipped();
    uint64_t sums[2];
    for (uint64_t& sum : sums) {
        AutoplayHarness run(data, 42);
        for (int i = 0; i < 6000; ++i) run.Frame();
        sum = run.checksum();
    }
    EXPECT_EQ(sums[0], sums[1]);
    AutoplayHarness other(data, 43);
    for (int i = 0; i < 6000; ++i) other.Frame();
    EXPECT_NE(other.checksum(), sums[0]);
}

}  // namespace
}  // namespace glacier::testing
