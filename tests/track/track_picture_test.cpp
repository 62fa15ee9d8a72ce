// The track as the player sees it, drawn offscreen: pale ice lanes with darker seams, and each
// kind of obstacle in its own colour (deep blue blocks, orange fences, yellow bars).
#include <cmath>

#include "content/TrackBuilder.h"
#include "content/TrackData.h"
#include "render/GlFixture.h"
#include "track/TerrainInformation.h"

namespace glacier::test {
namespace {

// Where a world point lands on the 480 x 800 picture for a level camera at `cam` looking along
// +z with a 60 degree vertical field of view (pixels from the top left).
Vec2 Project(Vec3 p, Vec3 cam) {
    const float t = std::tan(30.0f * kDeg2Rad), aspect = 480.0f / 800.0f;
    const Vec3 r = p - cam;
    return {240.0f + r.x / r.z / (t * aspect) * 240.0f, 400.0f - r.y / r.z / t * 400.0f};
}

class TrackPicture : public GlTest {
protected:
    static constexpr Vec3 kCam{0, 3, -10};

    // One segment of the first scene's look with its centre at z, holding `obstacles`.
    void Lay(std::vector<ObstacleSpec> obstacles, float z) {
        TrackData data;
        std::string error;
        ASSERT_TRUE(LoadTrackData(std::string(GLACIER_SOURCE_DIR) + "/data", data, error)) << error;
        SegmentSpec s;
        s.code = "P";
        s.look = data.scenes.front().look;
        s.obstacles = std::move(obstacles);
        data.segments = {s};
        GameObject* seg = BuildSegmentTemplates(data, nullptr).front();
        seg->transform().localPosition = {0, 0, z};
        MakeCamera(kCam);
        Draw();
    }
    static ObstacleSpec Obs(ObstacleKind kind, int lane, float z) {
        ObstacleSpec o;
        o.kind = kind;
        o.lane = lane;
        o.z = z;
        return o;
    }
    Color Seen(Vec3 world) {
        const Vec2 p = Project(world, kCam);
        return At(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }
};

TEST_F(TrackPicture, IceLanesWithDarkerSeamsAndABlueBlock) {
    Lay({Obs(ObstacleKind::block, 1, 10)}, 30);  // a block in the right lane, 10 past the centre
    const Color lane = Seen({0, 0, 5}), seam = Seen({2.5f, 0, 5});
    EXPECT_GT(lane.r, 0.6f) << lane;
    EXPECT_GE(lane.b, lane.r) << lane;  // pale blue-white ice
    EXPECT_LT(seam.r + seam.g + seam.b, lane.r + lane.g + lane.b - 0.3f) << seam << " vs " << lane;
    const Color block = Seen({5, 2.25f, 38.4f});
    EXPECT_GT(block.b, block.r + 0.25f) << block;  // deep blue ice block
}

TEST_F(TrackPicture, FencesAreOrangeAndBarsYellow) {
    Lay({Obs(ObstacleKind::lowBarrier, -1, -20)}, 30);  // a low fence in the left lane 20 before the centre
    const Color fence = Seen({-5, 0.35f, 9.55f});
    EXPECT_GT(fence.r, fence.g + 0.15f) << fence;
    EXPECT_GT(fence.g, fence.b) << fence;
    Engine::Get().Reset();
    // High bars across all three lanes 20 before the centre.
    Lay({Obs(ObstacleKind::highBarrier, -1, -20), Obs(ObstacleKind::highBarrier, 0, -20), Obs(ObstacleKind::highBarrier, 1, -20)},
        30);
    const Color bar = Seen({0.63f, 2.4f, 9.55f});
    EXPECT_GT(bar.r, 0.55f) << bar;
    EXPECT_GT(bar.g, 0.4f) << bar;
    EXPECT_LT(bar.b, bar.g - 0.2f) << bar;  // yellow
}

}  // namespace
}  // namespace glacier::test
