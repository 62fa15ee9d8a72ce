#include <cmath>

#include "GlFixture.h"
#include "platform/Particles.h"

using namespace glacier;
using namespace glacier::test;

namespace {

// Where a world point lands on a 480 x 800 screen for a camera at `cam` looking along +z with a
// 60 degree vertical field of view (pixels from the top left).
Vec2 Project(Vec3 p, Vec3 cam) {
    const float t = std::tan(30.0f * kDeg2Rad), aspect = 480.0f / 800.0f;
    const Vec3 r = p - cam;
    const float nx = r.x / r.z / (t * aspect), ny = r.y / r.z / t;
    return {240.0f + nx * 240.0f, 400.0f - ny * 400.0f};
}

class WorldRender : public GlTest {};

TEST_F(WorldRender, RedBoxAppearsAtItsProjectedPositionAndSkyElsewhere) {
    const Vec3 cam{0, 1, -10};
    MakeCamera(cam);
    MakeMesh(MeshShape::Box, {3, 2, 0}, {1, 1, 1}, Color::red());
    Draw();
    const Vec2 p = Project({3, 2, -0.5f}, cam);  // centre of the face towards the camera
    EXPECT_GT(p.x, 400);                         // right of centre: x is to the right on screen
    EXPECT_LT(p.y, 400);                         // above the middle: y is up
    EXPECT_TRUE(Near(At(static_cast<int>(p.x), static_cast<int>(p.y)), Color::red(), 0.03f))
        << At(static_cast<int>(p.x), static_cast<int>(p.y));
    // The mirrored spot is empty sky, bluer than it is red.
    const Color sky = At(480 - static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(sky.b, sky.r);
}

TEST_F(WorldRender, SkyIsDeepBlueOverheadAndFogColouredBelowTheHorizon) {
    RenderSettings::fogColor = {0.9f, 0.95f, 1.0f, 1};
    MakeCamera({0, 1, 0}, {-30, 0, 0});  // looking up
    Draw();
    const Color top = At(240, 5);
    EXPECT_LT(top.r, 0.45f) << top;
    EXPECT_GT(top.b, top.r + 0.3f) << top;
    // Below the horizon the sky is the fog's colour, so fogged ground meets it without a seam.
    Engine::Get().Reset();
    MakeCamera({0, 1, 0}, {60, 0, 0});  // looking down
    Draw();
    EXPECT_TRUE(Near(At(240, 700), RenderSettings::fogColor, 0.02f)) << At(240, 700);
}

TEST_F(WorldRender, FromInsideAClosedBoxNothingOfItIsDrawn) {
    // Back faces are culled: a camera inside a box sees through its walls.
    MakeCamera({0, 0, 0});
    MakeMesh(MeshShape::Box, {0, 0, 0}, {10, 10, 10}, Color::red());
    MakeMesh(MeshShape::Sphere, {0, 0, 0}, {8, 8, 8}, Color::red());
    Draw();
    const Color c = At(240, 400);
    EXPECT_LT(c.r - c.b, 0.2f) << c;
}

TEST_F(WorldRender, QuadsAreSeenFromBothSides) {
    MakeCamera({0, 0, -5});
    MeshRenderer* q = MakeMesh(MeshShape::Quad, {0, 0, 0}, {2, 2, 1}, Color::red());
    q->transform().localEulerAngles = {0, 180, 0};  // its face now points away from the camera
    Draw();
    EXPECT_TRUE(Near(At(240, 400), Color::red(), 0.03f)) << At(240, 400);
}

TEST_F(WorldRender, ABlobShadowDarkensTheMiddleAndFadesToNothingAtItsRim) {
    RenderSettings::fog = false;
    MakeCamera({0, 6, 0}, {90, 0, 0});  // straight down
    MakeMesh(MeshShape::Box, {0, -0.5f, 0}, {20, 1, 20}, Color::white());
    MeshRenderer* blob = MakeMesh(MeshShape::Plane, {0, 0.05f, 0}, {4, 1, 4}, {0, 0, 0, 0.5f});
    blob->material.transparent = true;
    blob->material.radialFade = true;
    Draw();
    EXPECT_NEAR(At(240, 400).r, 0.5f, 0.05f);  // half black over white in the middle
    // 115 pixels a unit here. Part way out it is fainter; at its rim (2 units out) it has gone.
    const float mid = At(240 + 138, 400).r;
    EXPECT_GT(mid, 0.55f);
    EXPECT_LT(mid, 0.98f);
    EXPECT_GT(At(240 + 236, 400).r, 0.98f);
}

TEST_F(WorldRender, LinearFogBlendsTowardsTheFogColourWithDistance) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 30;
    RenderSettings::fogColor = {0.2f, 0.4f, 1.0f, 1};
    MakeCamera({0, 0, 0});
    MakeMesh(MeshShape::Box, {0, 0, 20.5f}, {1, 1, 1}, Color::red());  // front face 20 units away
    MakeMesh(MeshShape::Box, {0, 1, 5.5f}, {1, 1, 1}, Color::red());   // before the fog starts
    Draw();
    const Color half{0.6f, 0.2f, 0.5f, 1};  // halfway between red and the fog colour
    EXPECT_TRUE(Near(At(240, 400), half, 0.03f)) << At(240, 400);
    const Vec2 nearBox = Project({0, 1, 5}, {0, 0, 0});
    EXPECT_TRUE(Near(At(240, static_cast<int>(nearBox.y)), Color::red(), 0.03f));

    RenderSettings::fog = false;
    Draw();
    EXPECT_TRUE(Near(At(240, 400), Color::red(), 0.03f)) << At(240, 400);
}

TEST_F(WorldRender, DirectionalLightAndAmbientShadeLitFaces) {
    RenderSettings::fog = false;
    RenderSettings::ambient = {0.2f, 0.2f, 0.2f, 1};
    GameObject* sun = GameObject::Create("Sun");
    Light* light = sun->AddComponent<Light>();
    light->direction = {0, 0, 1};  // shining along +z: straight onto faces that look at the camera
    MakeCamera({0, 0, -6});
    MakeMesh(MeshShape::Box, {0, 0, 0}, {2, 2, 2}, {0.5f, 0.5f, 0.5f, 1}, false)->material.shininess = 0;
    Draw();
    const float lit = At(240, 400).r;
    light->direction = {0, 0, -1};  // from behind: only the ambient light remains on that face
    Draw();
    const float dark = At(240, 400).r;
    EXPECT_GT(lit, 0.5f);
    EXPECT_LT(dark, 0.2f);
    EXPECT_GT(dark, 0.05f);
}

// A white lane along +z seen from behind, as the run's camera sees the track.
class Track : public WorldRender {
protected:
    void SetUp() override {
        WorldRender::SetUp();
        if (IsSkipped()) return;
        RenderSettings::fog = false;
        MakeCamera({0, 4, -6}, {12, 0, 0});
        MakeMesh(MeshShape::Box, {0, 0, 150}, {1.5f, 0.2f, 300}, Color::red());
        bendObject = GameObject::Create("Curved");
        bend = bendObject->AddComponent<WorldBend>();
    }
    // Centre column of the lane on pixel row y, -1 when the row misses it.
    int LaneCentre(int y) const {
        int sum = 0, n = 0;
        for (int x = 0; x < kW; ++x)
            if (At(x, y).r > 0.9f && At(x, y).g < 0.1f) sum += x, ++n;
        return n ? sum / n : -1;
    }
    // Highest and lowest rows (from the top) that show the lane.
    int LaneTop() const {
        for (int y = 0; y < kH; ++y)
            if (LaneCentre(y) >= 0) return y;
        return kH;
    }
    int LaneBottom() const {
        for (int y = kH - 1; y >= 0; --y)
            if (LaneCentre(y) >= 0) return y;
        return -1;
    }
    GameObject* bendObject = nullptr;
    WorldBend* bend = nullptr;
};

TEST_F(Track, StraightWithoutBendAndCurvingSidewaysWithIt) {
    Draw();
    const int top = LaneTop();
    ASSERT_LT(top, 400);
    const int row = top + 20;
    const int straight = LaneCentre(row);
    EXPECT_NEAR(straight, 240, 2);

    bend->xBend = 4.0f;
    Draw();
    const int bent = LaneCentre(row);
    ASSERT_GE(bent, 0);
    EXPECT_GT(bent, straight + 15);  // far away the lane swings to the right
    EXPECT_NEAR(LaneCentre(LaneBottom() - 2), 240, 6);  // just ahead of the camera it stays put

    bend->xBend = -4.0f;
    Draw();
    EXPECT_LT(LaneCentre(row), straight - 15);
}

TEST_F(Track, VerticalBendDropsTheFarTrackAndBiasDelaysIt) {
    Draw();
    const int straightTop = LaneTop();
    bend->yBend = -10.0f;
    Draw();
    const int bentTop = LaneTop();
    EXPECT_GT(bentTop, straightTop + 20);  // the far end sinks below where it was

    // A bias as long as the track leaves it straight.
    bend->yBias = 400;
    Draw();
    EXPECT_NEAR(LaneTop(), straightTop, 1);
}

TEST_F(Track, HidingTheBendObjectStraightensTheWorld) {
    Draw();
    const int straight = LaneCentre(LaneTop() + 20);
    const int row = LaneTop() + 20;
    bend->xBend = 20.0f;
    bendObject->SetActive(false);
    Draw();
    EXPECT_NEAR(LaneCentre(row), straight, 1);
    bendObject->SetActive(true);
    bend->SetEnabled(false);
    Draw();
    EXPECT_NEAR(LaneCentre(row), straight, 1);
}

TEST_F(WorldRender, ABusySceneIsDrawnInAFewInstancedCalls) {
    MakeCamera({0, 3, -8}, {10, 0, 0});
    const MeshShape shapes[] = {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Capsule};
    for (int i = 0; i < 800; ++i) {
        MeshRenderer* r = MakeMesh(shapes[i % 4], {static_cast<float>(i % 5 - 2) * 2.5f, 0.5f, static_cast<float>(i / 5) * 1.5f},
                                   {1, 1, 1}, {0.8f, 0.9f, 1.0f, 1}, false);
        if (i % 10 == 0) {
            r->material.transparent = true;
            r->material.color.a = 0.5f;
        }
    }
    MakeMesh(MeshShape::Box, {0, 0, -50}, {1, 1, 1}, Color::red());  // behind the camera
    Draw();
    const RenderStats& s = renderer().stats();
    EXPECT_GT(s.meshInstances, 100);
    EXPECT_GE(s.culled, 1);
    EXPECT_LE(s.drawCalls, 20) << "opaque by shape, sky, transparent runs";
}

}  // namespace

namespace {

TEST_F(WorldRender, ParticlesDrawAsSoftDiscsFacingTheCameraInFewCalls) {
    MakeCamera({0, 0, -10});
    GameObject* fx = GameObject::Create("Effect");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->desc.maxParticles = 2000;
    ps->desc.burst = 2000;
    ps->desc.speedMin = 0.5f;
    ps->desc.speedMax = 3.0f;
    ps->desc.lifetimeMin = ps->desc.lifetimeMax = 5.0f;
    ps->desc.sizeStart = ps->desc.sizeEnd = 0.3f;
    ps->desc.colorStart = ps->desc.colorEnd = {1, 0.1f, 0.1f, 1};
    ps->desc.glow = 1;
    ps->Play();
    ps->Step(0.5f);
    Draw();
    int red = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 480; ++x) {
            const Color c = AtBottomUp(x, y);
            red += c.r > 0.6f && c.g < 0.5f && c.b < 0.5f;
        }
    EXPECT_GT(red, 3000);                            // a cloud round the middle of the picture
    EXPECT_TRUE(AtBottomUp(240, 400).r > 0.6f);
    EXPECT_FALSE(AtBottomUp(10, 10).r > 0.6f && AtBottomUp(10, 10).g < 0.5f);
    EXPECT_EQ(renderer().stats().meshInstances, 2000);  // one instance each
    EXPECT_LE(renderer().stats().drawCalls, 3);          // sky and one batch of quads
}

}  // namespace
