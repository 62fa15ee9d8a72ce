/*
 * Exercises the visual effects around the track: the swaying bend, the height fog, the signal
 * lamp, the turning sky, the blob shadow, the look of each scene and the far city. Each test
 * builds the few objects an effect needs, sets the game state it reads from Modules, advances the
 * engine and compares the result in RenderSettings or on the objects. The bend and the height fog
 * are advanced by physics steps, the others by frames. Engine, Modules and RenderSettings are
 * shared by the whole process, so the base fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/physics/Physics.h"
#include "track/scenery/ChangeHeightFog.h"
#include "track/scenery/ChangeLightFence.h"
#include "track/TerrainController.h"
#include "track/scenery/CurvedController.h"
#include "track/scenery/FarCity.h"
#include "track/scenery/RotateSkyBox.h"
#include "track/scenery/SceneLook.h"
#include "track/scenery/ShadowFixed.h"

using namespace glacier;

namespace {

// Base of the fixtures here. It resets the global state before a test as well as after it, so
// leftovers from other tests in the same process do not matter.
class Scenery : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        RenderSettings::Reset();
        // A fixed seed makes the drawn bend rates and lamp intervals the same on each run.
        Random::Seed(11);
    }
    void TearDown() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        RenderSettings::Reset();
    }
    // Runs frames until `n` more physics steps have been taken.
    static void Steps(int n) {
        Engine& e = Engine::Get();
        // Counts steps taken, not time. A frame of 1/120 s is shorter than a physics step, so a
        // frame takes at most one step and the loop stops exactly on the target.
        const int64_t target = e.time.fixedStepCount + n;
        while (e.time.fixedStepCount < target) e.Frame(1.0 / 120.0);
    }
};

// ---- Swaying bend ------------------------------------------------------------------------------

class Sway : public Scenery {
protected:
    void SetUp() override {
        Scenery::SetUp();
        // The bend moves only during play, which OutsidePlayTheBendHoldsItsValues checks.
        Modules::statusGame = StatusGame::play;
        obj = GameObject::Create("CurvedWorld");
        bend = obj->AddComponent<WorldBend>();
        ctl = obj->AddComponent<CurvedController>();
        // The bend limits are tiny next to the rates that can be drawn, up to 0.01 times the game
        // speed, so a bend leg may hit its limit in a single step. The bias has a range of 20 and
        // rates between -1 and 1, so its legs last many steps.
        ctl->minXBend = -0.002f;
        ctl->maxXBend = 0.002f;
        ctl->minYBend = -0.001f;
        ctl->maxYBend = 0.0f;
        ctl->minXBias = 0.0f;
        ctl->maxXBias = 20.0f;
        ctl->speedXBias = {-1.0f, 1.0f};
    }
    GameObject* obj = nullptr;
    WorldBend* bend = nullptr;
    CurvedController* ctl = nullptr;
};

TEST_F(Sway, EachLegRunsAtOneDrawnRateAndStaysWithinTheLimits) {
    Steps(1);  // the first step only draws the rates
    EXPECT_EQ(bend->xBend, 0.0f);
    EXPECT_TRUE(ctl->mesRunXBend);
    const float rate = ctl->valueXBend;
    EXPECT_LE(std::abs(rate), 0.01f * Modules::speedGame);
    Steps(1);
    // The first move starts from 0, so the bend equals the rate itself unless that passes a limit.
    // A rate of 0.005, for example, ends at 0.002.
    EXPECT_FLOAT_EQ(bend->xBend, std::clamp(rate, -0.002f, 0.002f));

    float lo = 1, hi = -1;
    int legs = 0;
    // 3000 steps are a minute of play at 50 steps per second, time for many legs.
    for (int i = 0; i < 3000; ++i) {
        const bool wasMoving = ctl->mesRunXBias;
        Steps(1);
        // A leg is counted when the running flag falls from true to false within one step. The
        // flag has to be read before the step for that.
        legs += wasMoving && !ctl->mesRunXBias;
        lo = std::min(lo, bend->xBias);
        hi = std::max(hi, bend->xBias);
        EXPECT_GE(bend->yBend, -0.001f);
        EXPECT_LE(bend->yBend, 0.0f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 20.0f);
    EXPECT_GT(hi - lo, 10.0f);  // it wandered across its range
    EXPECT_GT(legs, 3);         // and turned at the limits again and again
}

TEST_F(Sway, ALegStopsOnlyPastALimitAndRatesFollowTheGameSpeed) {
    // Setting the flag and the rate by hand skips the random draw, so the numbers are exact: 0.001
    // + 0.001 = 0.002 touches the limit, and the next sum, 0.003, passes it.
    ctl->mesRunXBend = true;
    ctl->valueXBend = 0.001f;
    bend->xBend = 0.001f;
    Steps(1);
    EXPECT_FLOAT_EQ(bend->xBend, 0.002f);  // reached the limit exactly: still moving
    EXPECT_TRUE(ctl->mesRunXBend);
    Steps(1);
    EXPECT_FLOAT_EQ(bend->xBend, 0.002f);  // passed it: set on it and stopped
    EXPECT_FALSE(ctl->mesRunXBend);

    Modules::speedGame = 3.0f;
    // Equal ends leave the draw one possible rate. The stopped leg draws again on the next step
    // and gets 0.004 * 3 = 0.012.
    ctl->speedXBend = {0.004f, 0.004f};
    Steps(1);
    EXPECT_FLOAT_EQ(ctl->valueXBend, 0.012f);
}

TEST_F(Sway, OutsidePlayTheBendHoldsItsValues) {
    // Let the bend sway first, so that holding its values differs from simply staying at the
    // start.
    Steps(50);
    for (StatusGame s : {StatusGame::menu, StatusGame::pause, StatusGame::over, StatusGame::flyScene}) {
        Modules::statusGame = s;
        // Read again for each status, so each one is judged only by its own 30 steps.
        const float x = bend->xBend, b = bend->xBias;
        Steps(30);
        EXPECT_EQ(bend->xBend, x) << static_cast<int>(s);
        EXPECT_EQ(bend->xBias, b) << static_cast<int>(s);
    }
}

TEST_F(Sway, WithTheCurvedWorldOffTheBendObjectHidesAndTheWorldIsStraight) {
    // Drops the objects from SetUp. The switch has to be off before a controller first runs, and a
    // leftover bend could still count as the active one.
    Engine::Get().Reset();
    Modules::curvedWorld = 0;
    GameObject* o = GameObject::Create("CurvedWorld");
    o->AddComponent<WorldBend>()->xBend = 0.002f;
    o->AddComponent<CurvedController>();
    Steps(1);
    EXPECT_FALSE(o->activeSelf());
    // With no active bend the world is straight, although xBend on the hidden object still holds
    // 0.002.
    EXPECT_EQ(WorldBend::active(), nullptr);
    // Switched on again from the settings: the bend is back.
    Modules::curvedWorld = 1;
    o->SetActive(true);
    EXPECT_NE(WorldBend::active(), nullptr);
}

// ---- Balloon fog -------------------------------------------------------------------------------

TEST_F(Scenery, HeightFogFollowsTheHeroInTheFlightScene) {
    GameObject* hero = GameObject::Create("Hero");
    Modules::mainCharacter = hero;
    GameObject* cam = GameObject::Create("MainCamera");
    auto* fog = cam->AddComponent<ChangeHeightFog>();
    fog->matBGFakeCity = std::make_shared<Material>();
    fog->colorOrigin = {0.8f, 0.9f, 1.0f, 1.0f};
    Modules::statusGame = StatusGame::flyScene;
    struct Case {
        float height, start, end, alpha;
    };
    // The top is at 50. Halfway up all values are halved: 70 to 35, 130 to 65, alpha 1 to 0.5.
    // From the top upwards the start and the alpha are 0, but the end stops at 30 instead of
    // closing in completely.
    for (const Case& c : {Case{0, 70, 130, 1}, Case{25, 35, 65, 0.5f}, Case{50, 0, 30, 0}, Case{80, 0, 30, 0}}) {
        hero->transform().localPosition = {0, c.height, 0};
        Steps(1);
        EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, c.start) << c.height;
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, c.end) << c.height;
        EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.a, c.alpha) << c.height;
        // Only the alpha fades. The colour itself stays that of colorOrigin.
        EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.g, 0.9f);
    }
    // Outside the flight scene, or switched off, it leaves the fog alone.
    Modules::statusGame = StatusGame::play;
    hero->transform().localPosition = {0, 25, 0};
    Steps(1);
    // Still the 30 from the last case at height 80. Had the fog been updated for height 25, it
    // would be 65.
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 30);
    fog->ResetValue();
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 70);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 130);
    EXPECT_EQ(fog->matBGFakeCity->color, fog->colorOrigin);
    // Back in the flight scene at height 25, so the disabled component is the only thing that
    // keeps the fog at 130.
    Modules::statusGame = StatusGame::flyScene;
    fog->SetEnabled(false);
    Steps(1);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 130);
}

TEST_F(Scenery, HeightFogWithAZeroTopKeepsTheNormalFog) {
    GameObject* hero = GameObject::Create("Hero");
    Modules::mainCharacter = hero;
    auto* fog = GameObject::Create("MainCamera")->AddComponent<ChangeHeightFog>();
    fog->maxHeight = 0;
    Modules::statusGame = StatusGame::flyScene;
    Steps(1);  // hero at 0: 0 / 0 would make the fog distances NaN
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 70);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 130);
}

// ---- Signal lamp -------------------------------------------------------------------------------

class Lamp : public Scenery {
protected:
    // A material told apart by its name alone, which is what Watch compares.
    std::shared_ptr<Material> Look(const char* name) {
        auto m = std::make_shared<Material>();
        m->name = name;
        return m;
    }
    // The looks the lamp shows over `seconds`, with the times of the changes.
    std::vector<std::pair<double, std::string>> Watch(MeshRenderer* mesh, double seconds) {
        std::vector<std::pair<double, std::string>> seen;
        // The look at the start is only the reference. It is not recorded, so the first entry is
        // the first change.
        std::string last = mesh->drawnMaterial().name;
        // The time is cut into frames of 1/60 s. A change is therefore stamped at the end of its
        // frame, up to about 0.017 s late.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Engine::Get().Frame(1.0 / 60.0);
            if (mesh->drawnMaterial().name != last) {
                last = mesh->drawnMaterial().name;
                seen.emplace_back(Engine::Get().time.time, last);
            }
        }
        return seen;
    }
};

TEST_F(Lamp, CyclesRedGreenYellowAtRandomIntervals) {
    GameObject* obj = GameObject::Create("Lamp");
    auto* mesh = obj->AddComponent<MeshRenderer>();
    mesh->material.name = "authored";
    auto* lamp = obj->AddComponent<ChangeLightFence>();
    lamp->lightRed = Look("red");
    lamp->lightGreen = Look("green");
    lamp->lightYellow = Look("yellow");
    // Intervals last at most 10 s, so 62 s must contain at least six changes, two full rounds of
    // the cycle.
    const auto seen = Watch(mesh, 62);
    ASSERT_GE(seen.size(), 6u);
    const char* cycle[] = {"green", "yellow", "red"};
    // The fixture has reset the clock, so the first interval is measured from time 0.
    double prev = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, cycle[i % 3]) << i;
        // The 0.02 s of slack covers the frame in which a change is noticed.
        EXPECT_GE(seen[i].first - prev, 5.0 - 0.02) << i;
        EXPECT_LE(seen[i].first - prev, 10.0 + 0.02) << i;
        prev = seen[i].first;
    }
}

TEST_F(Lamp, WithoutYellowItAlternatesRedAndGreen) {
    GameObject* obj = GameObject::Create("Lamp");
    auto* mesh = obj->AddComponent<MeshRenderer>();
    auto* lamp = obj->AddComponent<ChangeLightFence>();
    lamp->lightRed = Look("red");
    lamp->lightGreen = Look("green");
    // Short intervals keep the run brief: at 2 s or less each, 20 s hold well over six changes.
    lamp->timeChange = {1, 2};
    const auto seen = Watch(mesh, 20);
    ASSERT_GE(seen.size(), 6u);
    // Without a yellow look the cycle has two entries, so even changes are green and odd ones red.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].second, i % 2 == 0 ? "green" : "red") << i;
    EXPECT_FALSE(lamp->lightYellowNow);
}

// ---- Turning sky -------------------------------------------------------------------------------

TEST_F(Scenery, SkyTurnsWithTheGameClockUnlessEffectsAreLow) {
    auto* sky = GameObject::Create("Sky")->AddComponent<RotateSkyBox>();
    sky->speed = 2.0f;
    Engine::Get().RunFrames(60);
    const float angle = RenderSettings::skybox->GetFloat("_Rotation");
    // The angle is the speed times the game clock, about 2 after one second.
    EXPECT_NEAR(angle, 2.0f * static_cast<float>(Engine::Get().time.time), 0.05f);
    EXPECT_GT(angle, 1.9f);
    // Paused: the clock stands, so does the sky.
    Engine::Get().time.timeScale = 0;
    Engine::Get().RunFrames(30);
    EXPECT_FLOAT_EQ(RenderSettings::skybox->GetFloat("_Rotation"), angle);
    Engine::Get().time.timeScale = 1;
    // Low effects keep the angle the sky had.
    Modules::reducedEffect = 2;
    Engine::Get().RunFrames(60);
    EXPECT_FLOAT_EQ(RenderSettings::skybox->GetFloat("_Rotation"), angle);
    Modules::reducedEffect = 1;
    Engine::Get().RunFrames(1);
    // The angle comes from the clock and is not added up frame by frame. Once effects are back it
    // jumps to where it would have been, including the second spent on low effects.
    EXPECT_NEAR(RenderSettings::skybox->GetFloat("_Rotation"), 2.0f * static_cast<float>(Engine::Get().time.time), 0.05f);
    // An authored sky material is turned instead of the default one.
    sky->myMatSky = std::make_shared<Material>();
    Engine::Get().RunFrames(1);
    EXPECT_GT(sky->myMatSky->GetFloat("_Rotation"), 0.0f);
}

// ---- Blob shadow -------------------------------------------------------------------------------

class Shadow : public Scenery {
protected:
    void SetUp() override {
        Scenery::SetUp();
        // The shadow lives under whichever of these two pages is shown, so both are registered and
        // only the main game starts active.
        mainRoot = GameObject::Create("MainGame");
        highRoot = GameObject::Create("HighScore");
        highRoot->SetActive(false);
        Modules::containMainGame = mainRoot;
        Modules::containHighScore = highRoot;
        ground = GameObject::Create("Ground");
        ground->layer = Layers::Terrain;
        // With a unit box this puts the top of the ground at y = 0 and its edges 5 units from the
        // middle: x = 3 is over ground, x = 20 over a gap.
        ground->transform().localPosition = {0, -0.5f, 0};
        ground->transform().localScale = {10, 1, 10};
        ground->AddComponent<BoxCollider>();
        hero = GameObject::Create("Hero", mainRoot);
        hero->transform().localPosition = {0, 2, 0};
        GameObject* probe = GameObject::Create("pointRaycast", hero);
        probe->transform().localPosition = {0, 0.5f, 0};
        shadow = hero->AddComponent<ShadowFixed>();
        shadow->pointRaycast = probe;
        // This is the model to copy. The object that is shown on the ground is shadowShow, which
        // exists after the first frame.
        shadow->fakeShadow = BuildBlobShadow(nullptr);
        Modules::statusGame = StatusGame::play;
    }
    GameObject *mainRoot = nullptr, *highRoot = nullptr, *ground = nullptr, *hero = nullptr;
    ShadowFixed* shadow = nullptr;
};

TEST_F(Shadow, LiesOnTheGroundUnderTheHeroAndHidesOverGaps) {
    Engine::Get().RunFrames(1);
    GameObject* copy = shadow->shadowShow.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    // The shadow hangs under the page and not under the hero, so it has to be moved to the hero's
    // x and z each time.
    EXPECT_EQ(copy->parent(), mainRoot);
    // It lies 0.1 above the ground.
    EXPECT_NEAR(copy->transform().position().y, 0.1f, 1e-4f);
    hero->transform().localPosition = {3, 5, 2};
    Engine::Get().RunFrames(1);
    EXPECT_NEAR(copy->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(copy->transform().position().z, 2.0f, 1e-4f);
    // Over a gap, or more than 50 units up, there is no shadow; back over ground it returns.
    hero->transform().localPosition = {20, 2, 0};
    Engine::Get().RunFrames(1);
    EXPECT_FALSE(copy->activeSelf());
    hero->transform().localPosition = {0, 60, 0};
    Engine::Get().RunFrames(1);
    EXPECT_FALSE(copy->activeSelf());
    hero->transform().localPosition = {0, 2, 0};
    Engine::Get().RunFrames(1);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(shadow->shadowShow.get(), copy);  // the same copy, not a new one
}

TEST_F(Shadow, BonusTransitionHidesItAndPagesDecideWhereItLives) {
    Engine::Get().RunFrames(1);
    GameObject* copy = shadow->shadowShow.get();
    ASSERT_NE(copy, nullptr);
    // The hero still stands over ground here, so only the status can hide the shadow.
    Modules::statusGame = StatusGame::bonusEffect;
    Engine::Get().RunFrames(1);
    EXPECT_FALSE(copy->activeSelf());
    shadow->SetActiveShadow(true);
    EXPECT_TRUE(copy->activeSelf());
    Modules::statusGame = StatusGame::play;

    // Removed before the hero model goes; on the high-score page the next one lives there.
    Ref<GameObject> old = copy;
    shadow->RemoveShadow();
    EXPECT_EQ(shadow->shadowShow.get(), nullptr);
    // The weak reference reads null once the object is destroyed, which shows that the shadow was
    // removed and not just forgotten.
    EXPECT_EQ(old.get(), nullptr);
    mainRoot->SetActive(false);
    highRoot->SetActive(true);
    // The hero moves along to the shown page. Under the hidden one it would be inactive and its
    // shadow would not be updated.
    hero->SetParent(highRoot);
    Engine::Get().RunFrames(1);
    ASSERT_NE(shadow->shadowShow.get(), nullptr);
    EXPECT_EQ(shadow->shadowShow->parent(), highRoot);
    // Neither page shown: nothing happens, even over a gap.
    highRoot->SetActive(false);
    GameObject* alone = GameObject::Create("Alone");
    // A root of its own keeps the hero active while both pages are hidden. In the main game the
    // same spot over a gap would hide the shadow, so a shadow still switched on means the update
    // did nothing.
    hero->SetParent(alone);
    hero->transform().localPosition = {20, 2, 0};
    Engine::Get().RunFrames(1);
    EXPECT_TRUE(shadow->shadowShow->activeSelf());
}

}  // namespace

// ---- Scene looks and the far city ---------------------------------------------------------------

// The haze and the sky take the look of the scene being laid: at once when the camera starts,
// then drifting over the blend time after a change of scene, settling exactly on the new look.
TEST_F(Scenery, SceneLookFollowsTheSceneBeingLaid) {
    GameObject* cam = GameObject::Create("MainCamera");
    auto* tc = cam->AddComponent<TerrainController>();
    auto* look = cam->AddComponent<SceneLook>();
    const Color fog0{0.85f, 0.92f, 1.0f, 1}, sky0{0.13f, 0.33f, 0.7f, 1};
    const Color fog1{0.9f, 0.8f, 0.85f, 1}, sky1{0.25f, 0.2f, 0.5f, 1};
    // A look belongs to the scene with the same index.
    look->looks = {{fog0, sky0}, {fog1, sky1}};
    // Set before the first frame, so the camera starts in scene 1 and must take that look without
    // a blend.
    tc->indexScenesNow = 1;
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(RenderSettings::fogColor, fog1);
    EXPECT_EQ(RenderSettings::skybox->color, sky1);

    tc->indexScenesNow = 0;
    for (int i = 0; i < 30; ++i) Engine::Get().Frame(1.0 / 60);  // a third of the blend
    const Color mid = RenderSettings::fogColor;
    // Red falls from 0.9 to 0.85 and blue rises from 0.85 to 1, so a value between the ends proves
    // that the blend is on its way.
    EXPECT_LT(mid.r, fog1.r);
    EXPECT_GT(mid.r, fog0.r);
    EXPECT_GT(mid.b, fog1.b);
    // 15 s, far more than the blend takes. The comparison below is exact, so the blend has to land
    // on the new colour and not merely approach it.
    for (int i = 0; i < 900; ++i) Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(RenderSettings::fogColor, fog0);
    EXPECT_EQ(RenderSettings::skybox->color, sky0);

    // Only two looks exist, so index 7 must not be used to read from the list.
    tc->indexScenesNow = 7;  // a scene without a look keeps the current one
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(RenderSettings::fogColor, fog0);
}

// The city keeps its distance ahead of the camera and follows it sideways, not up.
TEST_F(Scenery, FarCityStaysOnTheHorizon) {
    GameObject* cam = GameObject::Create("MainCamera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform().localPosition = {3, 40, -8};
    GameObject* city = GameObject::Create("FakeCity");
    auto* far = city->AddComponent<FarCity>();
    far->distance = 140;
    far->height = -8;
    Engine::Get().Frame(1.0 / 60);
    // x follows the camera's 3, y is the city's own height of -8 although the camera is at 40, and
    // z is -8 + 140 = 132.
    const Vec3 p = city->transform().position();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, -8);
    EXPECT_FLOAT_EQ(p.z, 132);
}
