// The chaser's delayed replay, its near and far moves and end-of-run clips; the camera's hand-over
// from the menu view, its damped follow, the low camera under roofs, the look during climbs and
// balloon rides, and scripted shots.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Animator.h"
#include "platform/Render.h"
#include "runner/CameraController.h"
#include "runner/ChaserController.h"
#include "runner/CrashFixture.h"

using namespace glacier;
using namespace glacier::test;

namespace {

class ChaserTest : public CrashFixture {
protected:
    void SetUp() override {
        CrashFixture::SetUp();
        chaserObj = BuildChaserModel();
        chaserObj->transform().localPosition = {-1.2f, 0, -3};
        Engine::Get().RunFrames(1);
        chaser = chaserObj->GetComponent<EnemyController>();
        chaser->ReStart(false);
    }
    bool Shown() const { return chaserObj->GetChild(0)->activeSelf(); }
    /// One frame of exactly one fixed step (0.02 s).
    static void Step() { Engine::Get().Frame(0.02); }

    GameObject* chaserObj = nullptr;
    EnemyController* chaser = nullptr;
};

TEST_F(ChaserTest, RestartPlacesTheChaserNearAndRunning) {
    EXPECT_EQ(chaserObj->transform().position(), Vec3(chaser->pointX, 0, chaser->pointZNear));
    EXPECT_TRUE(Shown());  // the run starts at distance 1
    EXPECT_TRUE(chaser->aniEnemy->IsPlaying("chaserRun"));
    EXPECT_EQ(chaser->detalPoint, Pos() - chaserObj->transform().position());
}

TEST_F(ChaserTest, RepeatsAJumpTenFixedStepsLater) {
    for (int i = 0; i < 20; ++i) Step();
    hero->MoveUp(true);
    ASSERT_EQ(hero->statusHero, StatusHero::jump);
    int steps = 0;
    while (chaser->mesRunAniNow != StatusHero::jump && steps < 50) {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(chaser->aniEnemy->IsPlaying("chaserJump"));
    // It follows the hero's height, at its sideways offset.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_GT(chaserObj->transform().position().y, 1.0f);
    EXPECT_NEAR(chaserObj->transform().position().x, Pos().x - chaser->detalPoint.x, 0.05f);
}

TEST_F(ChaserTest, MovesFarThenNearAgainAtFifteenTimesTheRunSpeed) {
    Modules::distanceEnemy = 2;
    Engine::Get().RunFrames(1);
    EXPECT_TRUE(chaser->mesMoveNearFar);
    const float speed = 15.0f * Modules::speedGame;
    const float trip = chaser->pointZNear - chaser->pointZFar;
    RunSeconds(trip / speed + 0.1f);
    EXPECT_FLOAT_EQ(chaserObj->transform().position().z, chaser->pointZFar);
    EXPECT_FALSE(Shown());

    Modules::distanceEnemy = 1;  // a stumble
    Engine::Get().RunFrames(1);
    EXPECT_TRUE(Shown());  // at once, while still far
    const float z0 = chaserObj->transform().position().z;
    Engine::Get().RunFrames(30);
    EXPECT_NEAR(chaserObj->transform().position().z - z0, speed * 0.5f, 0.05f);
}

TEST_F(ChaserTest, StaysHiddenOnTheBonusRoad) {
    Modules::distanceEnemy = 2;
    chaser->SetNearFarPoint(true);
    Modules::useBonus = true;
    Modules::distanceEnemy = 1;
    RunSeconds(3.0f);
    EXPECT_FALSE(Shown());
}

TEST_F(ChaserTest, EndsBehindTheHeroStandingOrAttacking) {
    hero->MoveRight(true);
    RunSeconds(1.0f);
    hero->ColliderWithBarrier(TypeFalling::front);
    Engine::Get().RunFrames(1);
    EXPECT_TRUE(chaser->aniEnemy->IsPlaying("chaserStand"));
    EXPECT_TRUE(chaser->overGame);
    RunSeconds(1.0f);
    // In the hero's last lane, keeping its step to the side so it does not stand over the fallen
    // hero.
    EXPECT_NEAR(chaserObj->transform().position().x, hero->oldPointBefore.x - chaser->detalPoint.x, 0.01f);
    EXPECT_GT(std::fabs(chaserObj->transform().position().x - hero->oldPointBefore.x), 0.5f);
    EXPECT_LT(std::fabs(chaserObj->transform().position().x - hero->oldPointBefore.x), 2.5f);

    SetUp();
    hero->ColliderObjectSlowSpeed();  // caught at distance 1
    Engine::Get().RunFrames(1);
    EXPECT_EQ(hero->statusHero, StatusHero::fallC);
    EXPECT_TRUE(chaser->aniEnemy->IsPlaying("chaserActionGrab"));
}

TEST_F(ChaserTest, ALongFrameDoesNotThrowTheChaserPastTheHero) {
    chaser->pointNewEnemy = {4, 0, 0};
    chaserObj->transform().localPosition.x = 0;
    Modules::statusGame = StatusGame::flyScene;  // no replay in the way
    chaser->myHero = nullptr;
    Engine::Get().Frame(0.25);  // 20 x 0.25 would be five times the way
    EXPECT_FLOAT_EQ(chaserObj->transform().position().x, 4.0f);
}

class CameraTest : public CrashFixture {
protected:
    void SetUp() override {
        CrashFixture::SetUp();
        camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->AddComponent<Camera>();
        anim = camObj->AddComponent<Animator>();
        AnimatorState menu, run;
        menu.name = "CameraMenu";
        menu.loop = true;
        run.name = "CameraMenuRun";
        run.length = 1.0f;
        anim->states = {menu, run};
        anim->transitions = {{"", "TriPlay", "CameraMenuRun"}, {"", "TriReset", "CameraMenu"}};
        anim->entryState = "CameraMenu";
        cam = camObj->AddComponent<CameraController>();
        cam->originPoint = {0, 4.5f, -7.5f};
        cam->originAngle = {14, 0, 0};
        Engine::Get().RunFrames(1);
        cam->CallStart();
    }
    Vec3 CamPos() const { return camObj->transform().position(); }
    /// Starts the run follow from the menu view and lets it settle.
    void StartFollow() {
        anim->SetTrigger("TriPlay");
        RunSeconds(0.3f);
        ASSERT_TRUE(cam->mesStartFollow);
        RunSeconds(3.0f);
    }

    GameObject* camObj = nullptr;
    Animator* anim = nullptr;
    CameraController* cam = nullptr;
};

TEST_F(CameraTest, MenuViewHandsOverToTheFollow) {
    EXPECT_EQ(CamPos(), cam->originPoint);
    EXPECT_EQ(camObj->transform().eulerAngles(), cam->originAngle);
    RunSeconds(1.0f);
    EXPECT_FALSE(cam->mesStartFollow);  // still the menu
    anim->SetTrigger("TriPlay");
    RunSeconds(0.25f);
    EXPECT_TRUE(cam->mesStartFollow);
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(cam->objectFollow.get(), heroObj);
    EXPECT_EQ(cam->deltaPoint, cam->originPoint);
    // The follow glides: hero at x 5, the camera gets there smoothly, without overshoot.
    heroObj->transform().localPosition.x = 5;
    float last = CamPos().x, maxX = last;
    for (int i = 0; i < 120; ++i) {
        Engine::Get().RunFrames(1);
        EXPECT_GE(CamPos().x, last - 1e-5f);
        last = CamPos().x;
        maxX = std::max(maxX, last);
    }
    EXPECT_NEAR(CamPos().x, 5.0f, 0.01f);
    EXPECT_LE(maxX, 5.0f + 1e-4f);

    // Back to the menu: the follow stops where the menu view is.
    anim->SetEnabled(true);
    anim->SetTrigger("TriReset");
    cam->CallStart();
    RunSeconds(1.0f);
    EXPECT_EQ(CamPos(), cam->originPoint);
    EXPECT_FALSE(cam->mesStartFollow);
}

TEST_F(CameraTest, LowCameraUnderARoof) {
    StartFollow();
    struct Case {
        const char* name;
        bool roof;
        float rise;
    };
    for (const Case c : {Case{"under a roof", true, 3.0f}, Case{"open sky", false, 5.0f}}) {
        SCOPED_TRACE(c.name);
        Modules::allowUseHoverbike = !c.roof;
        Vec3 p, a;
        heroObj->transform().localPosition.y = 0;
        cam->FollowTarget(p, a);
        const float ground = p.y;
        heroObj->transform().localPosition.y = 5;
        cam->FollowTarget(p, a);
        EXPECT_NEAR(p.y - ground, c.rise, 1e-4f);
    }
    // In a flight the camera rises with the hero even under the locked head start.
    Modules::allowUseHoverbike = false;
    Modules::useRocket = true;
    Vec3 p, a;
    cam->FollowTarget(p, a);
    EXPECT_NEAR(p.y, 5.0f + cam->deltaPoint.y, 1e-4f);
}

TEST_F(CameraTest, ScriptedShotHoldsThenGlidesBack) {
    StartFollow();
    const Vec3 shot{10, 8, 5}, angle{30, -20, 0};
    cam->SetPointAngle(shot, angle, 1.5f, 0.5f);
    heroObj->transform().localPosition.x = -5;
    RunSeconds(1.45f);
    EXPECT_EQ(CamPos(), shot);
    EXPECT_EQ(cam->timeFollow, 0.5f);
    RunSeconds(0.1f);
    EXPECT_TRUE(cam->allowFollow);
    RunSeconds(0.2f);
    EXPECT_LT(CamPos().x, 10.0f);
    RunSeconds(4.0f);
    EXPECT_NEAR(CamPos().x, -5.0f, 0.01f);
}

TEST_F(CameraTest, SmoothingTimeNeverReachesZero) {
    StartFollow();
    // A climb ties the follow time to the hero's height: 0 on the ground, negative below it.
    for (float t : {0.0f, -3.0f}) {
        cam->SetTimeFollow(t);
        EXPECT_EQ(cam->timeFollow, CameraController::kMinTimeFollow);
    }
    cam->timeFollow = -2.0f;  // set directly, all the same
    heroObj->transform().localPosition.x = 5;
    for (int i = 0; i < 30; ++i) {
        Engine::Get().RunFrames(1);
        ASSERT_TRUE(std::isfinite(CamPos().x));
        ASSERT_LE(CamPos().x, 5.0f + 1e-4f);
    }
    EXPECT_NEAR(CamPos().x, 5.0f, 0.01f);
    float v = 0;
    const float step = SmoothDamp(0, 1, v, -1.0f, 1.0f / 60.0f);  // as fast as the minimum allows
    EXPECT_GT(step, 0.5f);
    EXPECT_LE(step, 1.0f);
    cam->ResetTimeFollow();
    EXPECT_EQ(cam->timeFollow, cam->originTimeFollow);
}

float Pitch(const GameObject* obj) {
    float x = std::fmod(obj->transform().eulerAngles().x, 360.0f);
    return x > 180.0f ? x - 360.0f : x;
}

TEST_F(CameraTest, AClimbLevelsTheCameraWhichLooksDownOnTheHeroAgainAfterwards) {
    StartFollow();
    ASSERT_NEAR(Pitch(camObj), 14.0f, 0.01f);
    // A second of climbing: the hero pushes the pitch down by 70 degrees a second each frame.
    for (int i = 0; i < 60; ++i) {
        cam->LowerPitch(70.0f / 60.0f);
        EXPECT_GE(Pitch(camObj), 0.0f);
        Engine::Get().Frame(1.0 / 60.0);
    }
    EXPECT_LT(Pitch(camObj), 4.0f);
    // The climb is over: the follow brings the look down on the hero back, for the rest of the run.
    RunSeconds(2.0f);
    EXPECT_NEAR(Pitch(camObj), 14.0f, 0.05f);
    EXPECT_EQ(cam->deltaAngle, cam->originAngle);
    // A level or upturned camera is not turned further up.
    camObj->transform().SetEulerAngles({-5, 0, 0});
    cam->LowerPitch(3);
    EXPECT_NEAR(Pitch(camObj), -5.0f, 1e-4f);
}

TEST_F(CameraTest, OnABalloonRideTheHeroBasketAndBalloonStayInThePicture) {
    StartFollow();
    heroObj->transform().localPosition = {0, 100, 0};
    Modules::statusGame = StatusGame::flyScene;
    cam->UpdateDeltaPoint({0, 3, 0});
    cam->deltaAngle.x = 0;  // the climb has levelled the follow's own angle
    // The balloon the hero carries: a basket under its feet, an envelope high over its head.
    GameObject* balloon = GameObject::Create("Balloon", heroObj);
    auto part = [&](const char* name, MeshShape shape, Vec3 at, Vec3 size) {
        GameObject* g = GameObject::Create(name, balloon);
        g->transform().localPosition = at;
        auto* r = g->AddComponent<MeshRenderer>();
        r->shape = shape;
        r->size = size;
    };
    part("Envelope", MeshShape::Sphere, {0, 4.6f, 0}, {3.6f, 4.2f, 3.6f});
    part("Basket", MeshShape::Box, {0, -0.55f, 0}, {1.6f, 1.0f, 1.6f});
    // The follow lags far behind the fast climb and the fall, so the camera may be anywhere from
    // well below the hero to well above it.
    for (float above : {-8.0f, 0.5f, 7.5f, 20.0f}) {
        SCOPED_TRACE(above);
        const Vec3 at{0, 100 + above, -7.5f};
        camObj->transform().SetPosition(at);
        Vec3 p, a;
        cam->FollowTarget(p, a);
        for (float h : {-1.05f, 6.7f}) {
            const float down = std::atan2(at.y - (100 + h), 7.5f) * kRad2Deg;  // below the horizontal
            EXPECT_LT(std::fabs(down - a.x), 27.0f) << "height " << h << ", pitch " << a.x;
        }
    }
    // Back on the track the follow's own angles hold again.
    Modules::statusGame = StatusGame::play;
    Vec3 p, a;
    cam->FollowTarget(p, a);
    EXPECT_FLOAT_EQ(a.x, 0.0f);
}

}  // namespace
