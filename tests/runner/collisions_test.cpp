// What a contact means (the classification and every reaction), stumbles and the chase distance,
// the board that absorbs a crash, crashes by kind, falling off an edge and the ground probe.
#include <gtest/gtest.h>

#include "platform/Animation.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "runner/CameraController.h"
#include "runner/ChaserController.h"
#include "runner/CrashFixture.h"
#include "track/SegmentItem.h"

using namespace glacier;
using namespace glacier::test;

namespace {

class CollisionTest : public CrashFixture {};

struct ClassCase {
    const char* name;
    Vec3 local;        // contact point in the hero's collision volume (a unit box)
    Vec3 objPos;       // the contacted box
    Vec3 objScale;
    bool record;
    TypeBarrier type;
    bool wallLeft, wallRight;
    bool rolling;
    float heroY;
    TypeCollider expect;
    bool ground;       // recorded as the ground last landed on
};

TEST_F(CollisionTest, ContactClassification) {
    using TB = TypeBarrier;
    using TC = TypeCollider;
    const Vec3 block{4.2f, 4.5f, 3};
    const ClassCase cases[] = {
        {"feet on plain ground", {0, -0.5f, 0}, {0, -0.5f, 20}, {40, 1, 120}, false, TB::normal, false, false, false, 0, TC::bottom, true},
        {"feet on an obstacle's top", {0, -0.5f, 0}, {0, 2.25f, 1}, block, true, TB::normal, false, false, false, 4.5f, TC::bottom, true},
        {"low, well below the top", {0, -0.45f, 0}, {0, 2.25f, 2}, block, true, TB::normal, false, false, false, 0, TC::front, false},
        {"low, below the top, never falls", {0, -0.45f, 0}, {0, 2.25f, 2}, block, true, TB::neverFall, false, false, false, 0, TC::bottom, true},
        {"low while rolling", {0, -0.2f, 0.5f}, {0, 2.25f, 2}, block, false, TB::normal, false, false, true, 0, TC::bottom, true},
        {"same height standing is head-on", {0, -0.2f, 0.5f}, {0, 2.25f, 2}, block, false, TB::normal, false, false, false, 0, TC::front, false},
        {"left side, other lane", {-0.5f, 0, 0}, {-5, 2.25f, 0}, block, true, TB::normal, false, false, false, 0, TC::left, false},
        {"right side, other lane", {0.5f, 0, 0}, {5, 2.25f, 0}, block, true, TB::normal, false, false, false, 0, TC::right, false},
        {"side of an obstacle in the hero's lane", {-0.5f, 0, 0}, {-1, 2.25f, 0}, block, true, TB::normal, false, false, false, 0, TC::front, false},
        {"centre, ahead", {0.02f, 0, 0.5f}, {0, 2.25f, 2}, block, true, TB::normal, false, false, false, 0, TC::front, false},
        {"centre, reaching back under the hero", {0, 0, 0.5f}, {0, 2.25f, -1}, block, false, TB::normal, false, false, false, 0, TC::bottom, true},
        {"centre, never-fall in the lane", {0, 0, 0.5f}, {0.5f, 2.25f, 2}, block, true, TB::neverFall, false, false, false, 0, TC::bottom, true},
        {"centre, never-fall elsewhere", {0, 0, 0.5f}, {3, 2.25f, 2}, block, true, TB::neverFall, false, false, false, 0, TC::front, false},
        {"slow-down obstacle", {0, -0.5f, 0}, {0, 0.5f, 2}, {4, 1, 3}, true, TB::slowSpeed, true, false, false, 0, TC::slower, false},
        {"always-fall obstacle landed on", {0, -0.5f, 0}, {0, 2.25f, 1}, block, true, TB::alwaysFall, false, false, false, 4.5f, TC::front, false},
        {"wall on the left, head-on", {0, 0, 0.5f}, {0, 2.25f, 2}, block, true, TB::normal, true, false, false, 0, TC::left, false},
        {"wall on the right, landed on", {0, -0.5f, 0}, {0, 2.25f, 1}, block, true, TB::normal, false, true, false, 4.5f, TC::right, false},
        {"always-fall wall", {0, 0, 0.5f}, {0, 2.25f, 2}, block, true, TB::alwaysFall, true, false, false, 0, TC::left, false},
        {"a side hit stays a side hit", {0.5f, 0, 0}, {5, 2.25f, 0}, block, true, TB::normal, true, false, false, 0, TC::right, false},
        {"side hit without a record", {-0.5f, 0, 0}, {-5, 2.25f, 0}, block, false, TB::normal, false, false, false, 0, TC::left, false},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.name);
        heroObj->transform().localPosition = {0, c.heroY, 0};
        hero->oldPointBefore = {0, c.heroY, 0};
        hero->isDown = false;
        if (c.rolling) hero->MoveDown(false);
        GameObject* obj = GameObject::Create("Thing");
        obj->transform().localPosition = c.objPos;
        obj->transform().localScale = c.objScale;
        BarrierInformation* r = nullptr;
        if (c.record) {
            r = obj->AddComponent<BarrierInformation>();
            r->typeBarrier = c.type;
            r->isWallLeft = c.wallLeft;
            r->isWallRight = c.wallRight;
        }
        const Vec3 point = hero->myCollider->transform().TransformPoint(c.local);
        bool ground = false;
        EXPECT_EQ(hero->ClassifyContact(point, *obj, r, ground), c.expect);
        EXPECT_EQ(ground, c.ground);
        hero->ResetDown(false, false);
        GameObject::Destroy(obj);
    }
}

TEST_F(CollisionTest, ReactionsByClass) {
    // Bottom, not falling: nothing.
    GameObject* slab = Box("Slab", {0, -0.5f, 0}, {10, 1, 10}, Layers::Terrain);
    hero->OnCollisionEnter(ContactAt({0, -0.5f, 0}, slab));
    EXPECT_EQ(hero->typeCollider, TypeCollider::bottom);
    EXPECT_EQ(hero->checkEnterExitCol, slab);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::none);  // the run clip restarts when the clip ends
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    // Bottom while falling: a landing that replays the buffered jump.
    hero->checkFalling = true;
    hero->addMoreMove = 3;
    hero->OnCollisionEnter(ContactAt({0, -0.5f, 0}, slab));
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_TRUE(hero->mesStartJump);
    EXPECT_EQ(hero->addMoreMove, 0);

    // Bottom while falling in the balloon scene: only a balloon's landing counts.
    hero->ReStart();
    Modules::statusGame = StatusGame::flyScene;
    hero->checkFalling = true;
    hero->mesAniRunNow = TypeAniRun::balloonUp;
    hero->OnCollisionEnter(ContactAt({0, -0.5f, 0}, slab));
    EXPECT_TRUE(hero->checkFalling);
    GameObject* balloon = GameObject::Create("Balloon");
    hero->myHotAirBalloon = balloon;
    hero->mesAniRunNow = TypeAniRun::balloonDriver;
    int fogResets = 0;
    HeroHooks::resetHeightFog = [&] { ++fogResets; };
    hero->OnCollisionEnter(ContactAt({0, -0.5f, 0}, slab));
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDown);
    EXPECT_EQ(balloon->parent(), slab);
    EXPECT_EQ(fogResets, 1);
    EXPECT_EQ(hero->PendingInvokes("DestroyBalloon"), 1);
    Modules::statusGame = StatusGame::play;

    // Front without a record: nothing.
    GameObject* bare = Box("Bare", {0, 1, 2}, {4, 2, 3}, Layers::Default);
    hero->OnCollisionEnter(ContactAt({0, 0, 0.5f}, bare));
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    // Slow-down: a stumble without a bounce-back.
    hero->ReStart();
    Modules::distanceEnemy = 2;
    BarrierInformation* slow = Obstacle("Slow", {0, 0.5f, 2}, {4, 1, 3}, TypeBarrier::slowSpeed);
    hero->OnCollisionEnter(ContactAt({0, 0, 0.5f}, slow->gameObject()));
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::speedAddMoreUse, 0.0f);
    EXPECT_TRUE(hero->doneBackHero);

    // Side: a stumble that bounces back into the lane and collects the obstacles around.
    hero->ReStart();
    Modules::distanceEnemy = 2;
    Modules::speedAddMoreUse = 1.0f;
    hero->MoveLeft(true);
    BarrierInformation* side = Obstacle("Side", {-5, 2.25f, 0}, {4.2f, 4.5f, 3});
    hero->OnCollisionEnter(ContactAt({-0.5f, 0, 0}, side->gameObject()));
    EXPECT_EQ(hero->typeCollider, TypeCollider::left);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(hero->PendingInvokes("UpdateFarEnemy"), 2);  // the run start's and this stumble's
    EXPECT_FALSE(hero->doneBackHero);
    EXPECT_TRUE(hero->doneMoveLeftRight);
    EXPECT_FALSE(hero->listCollCheck.empty());

    // Side while already bouncing back: a back-scene crash.
    hero->OnCollisionEnter(ContactAt({-0.5f, 0, 0}, side->gameObject()));
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
}

TEST_F(CollisionTest, BoardReactionsToSideAndFront) {
    BarrierInformation* wall = Obstacle("Wall", {-5, 2.25f, 0}, {4.2f, 4.5f, 20});
    wall->supportSkis = true;
    Modules::useSkis = true;
    hero->typeAniRun = TypeAniRun::runSkis;
    hero->MoveLeft(true);
    hero->OnCollisionEnter(ContactAt({-0.5f, 0, 0}, wall->gameObject()));
    EXPECT_EQ(hero->handleJumpSkisWall, 1);  // riding the wall on the left
    EXPECT_TRUE(hero->mesStartJump);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::wallLeftSkis);
    EXPECT_TRUE(hero->aniHero->IsPlaying("wallLeftSkis"));
    // While riding, another side touch does nothing.
    const int distance = Modules::distanceEnemy;
    hero->OnCollisionEnter(ContactAt({-0.5f, 0, 0}, wall->gameObject()));
    EXPECT_EQ(Modules::distanceEnemy, distance);
    EXPECT_EQ(boardsLost, 0);

    // A side touch during a bounce-back costs the board instead of the run.
    hero->ReStart();
    Modules::useSkis = true;
    hero->BackHero(1.0f);
    hero->OnCollisionEnter(ContactAt({-0.5f, 0, 0}, wall->gameObject()));
    EXPECT_EQ(boardsLost, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(CollisionTest, BoardAbsorbsOneCrashAndClearsTheRoad) {
    Modules::useSkis = true;
    Modules::distanceEnemy = 1;
    BarrierInformation* ahead = Obstacle("Ahead", {0, 2.25f, 2}, {4.2f, 4.5f, 3}, TypeBarrier::normal, TypeFalling::front);
    BarrierInformation* near = Obstacle("Near", {5, 2.25f, 60}, {4.2f, 4.5f, 3});
    BarrierInformation* far = Obstacle("Far", {0, 2.25f, 90}, {4.2f, 4.5f, 3});  // beyond 100 x 0.78
    BarrierInformation* wall = Obstacle("Wall", {-9, 2, 10}, {1, 4, 40});
    wall->neverDestroy = true;
    GameObject* coin = Box("Coin", {0, 1, 20}, {1, 1, 1}, Layers::Default);
    coin->GetComponent<BoxCollider>()->isTrigger = true;
    coin->AddComponent<PickupSpot>()->typeItem = TypeItems::coin;
    GameObject* gate = Box("Gate", {0, 1, 25}, {1, 1, 1}, Layers::Default);
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    gate->AddComponent<PickupSpot>()->typeItem = TypeItems::nextGate;

    hero->OnCollisionEnter(ContactAt({0, 0, 0.5f}, ahead->gameObject()));
    EXPECT_EQ(boardsLost, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);  // the run goes on
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_FALSE(ahead->parentBarrier->activeSelf());
    EXPECT_FALSE(near->parentBarrier->activeSelf());
    EXPECT_TRUE(far->parentBarrier->activeSelf());
    EXPECT_TRUE(wall->parentBarrier->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(gate->activeSelf());

    // Without the board the next head-on hit is a crash.
    BarrierInformation* next = Obstacle("Next", {0, 2.25f, 2}, {4.2f, 4.5f, 3}, TypeBarrier::normal, TypeFalling::front);
    hero->OnCollisionEnter(ContactAt({0, 0, 0.5f}, next->gameObject()));
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(boardsLost, 1);
}

struct CrashCase {
    TypeFalling kind;
    StatusHero status;
    const char* clip;
    float delay;
};

TEST_F(CollisionTest, CrashByKind) {
    const CrashCase cases[] = {
        {TypeFalling::front, StatusHero::fallA, "dieFront", 1.0f},
        {TypeFalling::back, StatusHero::fallA, "dieBack", 1.0f},
        {TypeFalling::backScene, StatusHero::fallB, "dieBackScene", 2.0f},
        {TypeFalling::policeCatch, StatusHero::fallC, "dieCatch", 3.0f},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.clip);
        SetUp();
        GameObject* camObj = GameObject::Create("Main Camera");
        auto* cam = camObj->AddComponent<CameraController>();
        camObj->tag = "MainCamera";
        camObj->AddComponent<Camera>();
        GameObject* chaserObj = BuildChaserModel();
        Engine::Get().RunFrames(1);
        EnemyController* chaser = chaserObj->GetComponent<EnemyController>();
        Modules::distanceEnemy = 2;
        chaser->ReStart(false);
        GameObject* challenge = GameObject::Create("PanelChallenge");
        Modules::panelChallenge = challenge;
        GameObject* box = GameObject::Create("SaveMe");
        box->SetActive(false);
        Modules::mesSaveMeBox = box;

        hero->ColliderWithBarrier(c.kind);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        EXPECT_EQ(hero->statusHero, c.status);
        EXPECT_TRUE(hero->aniHero->IsPlaying(c.clip));
        EXPECT_EQ(hero->PendingInvokes("UpdateFarEnemy"), 0);  // every scheduled call cancelled
        EXPECT_EQ(hero->PendingInvokes("ShowBoxSaveMe"), 1);
        EXPECT_FALSE(challenge->activeSelf());
        EXPECT_EQ(cam->timeFollow, c.kind == TypeFalling::backScene ? 0.01f : cam->originTimeFollow);
        if (c.kind == TypeFalling::policeCatch) {
            EXPECT_EQ(Modules::distanceEnemy, 0);
            EXPECT_TRUE(chaserObj->GetChild(0)->activeSelf());
            EXPECT_FLOAT_EQ(chaserObj->transform().position().z, chaser->pointZNear);
        }
        // No offer component on the box: the run simply ends once the delay is over.
        RunSeconds(c.delay - 0.05f);
        EXPECT_EQ(gameOvers, 0);
        RunSeconds(0.1f);
        EXPECT_EQ(gameOvers, 1);
        TearDown();
    }
}

TEST_F(CollisionTest, StumbleThenCaught) {
    struct Case {
        const char* name;
        std::vector<float> stumbles;  // seconds into the run
        int caughtAt;                 // index of the stumble that is caught, -1 for none
    };
    const Case cases[] = {
        {"first stumble within the first seconds", {2.0f}, 0},
        {"two stumbles less than five seconds apart", {6.0f, 9.5f}, 1},
        {"two stumbles far enough apart", {6.0f, 12.0f}, -1},
        {"three close ones after a long gap", {6.0f, 12.0f, 16.0f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        float t = 0;
        int caught = -1;
        for (size_t i = 0; i < c.stumbles.size(); ++i) {
            RunSeconds(c.stumbles[i] - t);
            t = c.stumbles[i];
            hero->ColliderObjectSlowSpeed();
            if (caught < 0 && Modules::statusGame == StatusGame::over) caught = static_cast<int>(i);
        }
        EXPECT_EQ(caught, c.caughtAt);
        if (caught >= 0) {
            EXPECT_EQ(hero->statusHero, StatusHero::fallC);
            EXPECT_TRUE(hero->aniHero->IsPlaying("dieCatch"));
        }
        TearDown();
    }
}

TEST_F(CollisionTest, ChaseDistanceRecoversOneStepPerStumble) {
    RunSeconds(5.1f);
    EXPECT_EQ(Modules::distanceEnemy, 2);  // the run start's own step back
    hero->ColliderObjectSlowSpeed();
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::speedAddMoreUse, 0.0f);  // the track stands still
    hero->RemoveSpeedSlow();
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
    RunSeconds(5.1f);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    hero->UpdateFarEnemy();
    EXPECT_EQ(Modules::distanceEnemy, 2);  // never beyond far

    // Caught with a board: the board goes, the chaser drops back.
    Modules::distanceEnemy = 1;
    Modules::useSkis = true;
    hero->ColliderObjectSlowSpeed();
    EXPECT_EQ(boardsLost, 1);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    // In the tutorial a stumble changes nothing and makes no sound.
    GameObject* speaker = GameObject::Create("Speaker");
    auto* src = speaker->AddComponent<AudioSource>();
    Modules::audioSource = {src};
    Modules::audioCollider = AudioLibrary::Get("collider");
    Modules::gameGuide = "YES";
    hero->ColliderObjectSlowSpeed();
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FALSE(src->isPlaying());
    Modules::gameGuide = "NO";
    hero->ColliderObjectSlowSpeed();
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(CollisionTest, FlyingHeroIgnoresContacts) {
    BarrierInformation* ahead = Obstacle("Ahead", {0, 2.25f, 2}, {4.2f, 4.5f, 3});
    Modules::useRocket = true;
    hero->OnCollisionEnter(ContactAt({0, 0, 0.5f}, ahead->gameObject()));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(CollisionTest, OverHeroIsNotCrashedAgainByAStaleObstacleList) {
    // A stumble collects the obstacles around; a crash then ends the run while the hero slides
    // back through one of them.
    BarrierInformation* side = Obstacle("Side", {-5, 2.25f, 0}, {4.2f, 4.5f, 3});
    BarrierInformation* mid = Obstacle("Mid", {0, 1, 0}, {1, 2, 1});  // contains the hero's position
    (void)side;
    Modules::distanceEnemy = 2;
    hero->GetCollWhenBack();
    ASSERT_EQ(hero->listCollCheck.size(), 2u);
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_TRUE(hero->listCollCheck.empty());  // spent by the crash
    hero->listCollCheck.emplace_back(mid->gameObject()->GetComponent<Collider>());  // stale all the same
    Engine::Get().RunFrames(30);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);  // not turned into a back-scene death
    EXPECT_EQ(hero->PendingInvokes("ShowBoxSaveMe"), 1);
    hero->ColliderWithBarrier(TypeFalling::backScene);
    hero->RebornSkis();
    EXPECT_EQ(hero->PendingInvokes("ShowBoxSaveMe"), 1);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
}

TEST_F(CollisionTest, BoardIsLostOnceInsideAnObstacleThatStays) {
    BarrierInformation* wall = Obstacle("Wall", {0, 1, 0}, {1, 2, 1});  // the hero stands inside it
    wall->neverDestroy = true;
    Modules::useSkis = true;
    HeroHooks::endSkisTimers = [this] { ++boardsLost; };  // the board comes off a moment later
    hero->myCollider->GetComponent<BoxCollider>()->SetEnabled(false);  // only the slide touches it
    heroObj->transform().localPosition = {0.4f, 0, 0};
    hero->GetCollWhenBack();
    hero->BackHero(0.01f);  // a slow slide back to the lane centre: many frames inside the wall
    Engine::Get().RunFrames(30);
    EXPECT_EQ(boardsLost, 1);
    EXPECT_TRUE(wall->parentBarrier->activeSelf());
}

TEST_F(CollisionTest, RunningOffAnEdgeStartsAFall) {
    // A tall block the hero has landed on, moving past (the track scrolls): when it is gone there
    // is no ground within 5.5 below, so the hero falls.
    BarrierInformation* top = Obstacle("Top", {0, 4, 0}, {4, 8, 4});
    top->typeBarrier = TypeBarrier::neverFall;
    heroObj->transform().localPosition = {0, 8, 0};
    Engine::Get().RunFrames(2);
    EXPECT_EQ(hero->checkEnterExitCol, top->gameObject());
    EXPECT_FALSE(hero->checkFalling);
    top->gameObject()->transform().localPosition.z = -10;
    Engine::Get().RunFrames(2);
    EXPECT_TRUE(hero->checkFalling);
    EXPECT_EQ(hero->statusHero, StatusHero::fall);
    EXPECT_TRUE(hero->aniHero->IsPlaying("fallNormal"));
    // It lands on the ground below and runs on.
    for (int i = 0; i < 120 && hero->checkFalling; ++i) Engine::Get().RunFrames(1);
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_NEAR(Pos().y, 0.0f, 0.01f);
    EXPECT_EQ(hero->checkEnterExitCol, ground);
}

TEST_F(CollisionTest, HeadOnIntoAMovingObstacle) {
    // The track carries a barrier into the hero: the physics reports the touch at the front.
    BarrierInformation* barrier = Obstacle("Barrier", {0, 2.25f, 6}, {4.2f, 4.5f, 3}, TypeBarrier::normal,
                                           TypeFalling::front);
    for (int i = 0; i < 60 && Modules::statusGame == StatusGame::play; ++i) {
        barrier->gameObject()->transform().localPosition.z -= 0.3f;
        Engine::Get().RunFrames(1);
    }
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
    EXPECT_TRUE(hero->aniHero->IsPlaying("dieFront"));
}

TEST_F(CollisionTest, GroundNearReadsThroughObstacles) {
    EXPECT_NEAR(hero->GetGroundNear(), 0.0f, 1e-4f);  // the slab's top
    // A raised road piece of terrain under the hero.
    Box("Raised", {0, 1.5f, 0}, {15, 1, 5}, Layers::Terrain);
    heroObj->transform().localPosition = {0, 2, 0};
    EXPECT_NEAR(hero->GetGroundNear(), 2.0f, 1e-4f);
    // An obstacle on top is looked through; one that is never cleared counts as ground.
    BarrierInformation* crate = Obstacle("Crate", {0, 3, 0}, {2, 2, 2});
    heroObj->transform().localPosition = {0, 4, 0};
    EXPECT_NEAR(hero->GetGroundNear(), 2.0f, 1e-4f);
    crate->neverDestroy = true;
    EXPECT_NEAR(hero->GetGroundNear(), 4.0f, 1e-4f);
    // Nothing below at all.
    Engine::Get().Reset();
    GameObject* lone = BuildHeroModel();
    Engine::Get().RunFrames(1);
    EXPECT_EQ(lone->GetComponent<HeroController>()->GetGroundNear(), 0.0f);
}

}  // namespace
