#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "backends/render/FigurePose.h"
#include "backends/render/SceneCollector.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/UI.h"

using namespace glacier;

namespace {

TEST(FigurePose, RunCycleSwingsOppositeLimbsAndReturnsAfterOneClip) {
    const BonePose armL = PoseBone("ArmL", "runNormal", 0.25f), armR = PoseBone("ArmR", "runNormal", 0.25f);
    const BonePose legL = PoseBone("LegL", "runNormal", 0.25f), legR = PoseBone("LegR", "runNormal", 0.25f);
    EXPECT_GT(std::abs(armL.euler.x), 20.0f);
    EXPECT_FLOAT_EQ(armL.euler.x, -armR.euler.x);
    EXPECT_FLOAT_EQ(legL.euler.x, -legR.euler.x);
    EXPECT_LT(armL.euler.x * legL.euler.x, 0.0f);  // an arm swings against the leg on its side
    // Half a cycle later the swing has reversed; a whole cycle later it is back.
    EXPECT_NEAR(PoseBone("ArmL", "runNormal", 0.75f).euler.x, -armL.euler.x, 1e-3f);
    EXPECT_NEAR(PoseBone("ArmL", "runNormal", 0.0f).euler.x, PoseBone("ArmL", "runNormal", 1.0f).euler.x, 1e-3f);
}

TEST(FigurePose, TheResultPosesCheerAndSlump) {
    // The winner's arms stand up in a V through the whole loop and it hops; the loser hangs its
    // head and leans forward, arms down, and stays on the ground.
    float highest = 0;
    for (float t : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f}) {
        EXPECT_LT(PoseBone("ArmL", "idleWin", t).euler.z, -120.0f) << t;
        EXPECT_GT(PoseBone("ArmR", "idleWin", t).euler.z, 120.0f) << t;
        highest = std::max(highest, PoseBone("", "idleWin", t).offset.y);
        EXPECT_GT(PoseBone("Head", "idleLose", t).euler.x, 30.0f) << t;
        EXPECT_GT(PoseBone("Body", "idleLose", t).euler.x, 15.0f) << t;
        EXPECT_LT(std::abs(PoseBone("ArmL", "idleLose", t).euler.z), 20.0f) << t;
        EXPECT_LE(PoseBone("", "idleLose", t).offset.y, 0.0f) << t;
    }
    EXPECT_GT(highest, 0.15f);
    // The menu's idle is neither.
    EXPECT_GT(PoseBone("ArmL", "idleMenu", 0.3f).euler.z, -20.0f);
    EXPECT_LT(PoseBone("Head", "idleMenu", 0.3f).euler.x, 10.0f);
}

TEST(FigurePose, ActionsReadFromTheClipName) {
    // Jump tucks the legs forward (negative pitch) at the top; a roll curls and tumbles the root;
    // a crash topples the root; a board run turns the body side on.
    EXPECT_LT(PoseBone("LegL", "jumpNormal_1", 0.5f).euler.x, -45.0f);
    EXPECT_LT(PoseBone("LegR", "JumpSkisMagnet", 0.5f).euler.x, -45.0f);
    EXPECT_GT(PoseBone("Body", "downNormal", 0.5f).euler.x, 30.0f);
    EXPECT_NEAR(PoseBone("", "downNormal", 0.5f).euler.x, 180.0f, 1e-3f);
    EXPECT_GT(std::abs(PoseBone("", "dieFront", 1.0f).euler.x), 60.0f);
    EXPECT_GT(std::abs(PoseBone("Body", "runSkis", 0.3f).euler.y), 15.0f);
    EXPECT_LT(PoseBone("LegL", "runCable", 0.3f).euler.x, -60.0f);  // seated on the hoverbike
    EXPECT_GT(std::abs(PoseBone("ArmR", "balloonDriver", 0.3f).euler.z), 120.0f);
    // The chaser's clips: it runs like the hero and reaches out to grab.
    EXPECT_GT(std::abs(PoseBone("LegL", "chaserRun", 0.25f).euler.x), 20.0f);
    EXPECT_LT(PoseBone("ArmR", "chaserActionGrab", 0.5f).euler.x, -60.0f);
    // Lane changes lean towards the move.
    EXPECT_LT(PoseBone("Body", "moveNormalRight", 0.5f).euler.z, 0.0f);
    EXPECT_GT(PoseBone("Body", "moveNormalLeft", 0.5f).euler.z, 0.0f);
}

TEST(FigurePose, UnknownClipsAndBonesAndBadTimesLeaveTheFigureAsAuthored) {
    EXPECT_EQ(PoseBone("ArmL", "", 0.5f), BonePose{});
    EXPECT_EQ(PoseBone("ArmL", "somethingElse", 0.5f), BonePose{});
    EXPECT_EQ(PoseBone("Tail", "runNormal", 0.5f), BonePose{});
    EXPECT_EQ(PoseBone("ArmL", "runNormal", std::nanf("")), PoseBone("ArmL", "runNormal", 0.0f));
}

class PosedScene : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }
};

TEST_F(PosedScene, TheRendererPosesBonesWithoutTouchingTheirTransforms) {
    GameObject* hero = GameObject::Create("Hero");
    Animation* anim = hero->AddComponent<Animation>();
    anim->AddClip({"runNormal", 1.0f, WrapMode::Loop});
    GameObject* arm = GameObject::Create("ArmL", hero);
    arm->transform().localPosition = {-0.3f, 1.4f, 0};
    auto* mesh = arm->AddComponent<MeshRenderer>();
    mesh->offset = {0, -0.3f, 0};
    mesh->size = {0.15f, 0.6f, 0.15f};
    GameObject* prop = GameObject::Create("Lamp", hero);  // not a bone: never posed
    prop->AddComponent<MeshRenderer>();

    SceneCollector collector;
    SceneSnapshot snap;
    collector.Collect(snap);
    ASSERT_EQ(snap.opaque.size(), 2u);
    const Vec3 restHand = snap.opaque[0].world.MultiplyPoint({0, -0.5f, 0});
    EXPECT_NEAR(restHand.y, 1.4f - 0.6f, 1e-4f);  // nothing plays yet: as authored

    anim->Play("runNormal");
    Engine::Get().RunFrames(15);  // a quarter of the cycle
    collector.Collect(snap);
    const Vec3 hand = snap.opaque[0].world.MultiplyPoint({0, -0.5f, 0});
    EXPECT_GT(std::abs(hand.z - restHand.z), 0.1f);  // the arm swung forwards or back
    EXPECT_EQ(arm->transform().localEulerAngles, Vec3{});  // the simulation's transform is untouched
    EXPECT_EQ(arm->transform().localPosition, (Vec3{-0.3f, 1.4f, 0}));
    const Vec3 lamp = snap.opaque[1].world.MultiplyPoint({0, 0, 0});
    EXPECT_NEAR(lamp.x, 0.0f, 1e-4f);
    EXPECT_NEAR(lamp.z, 0.0f, 1e-4f);
}

TEST_F(PosedScene, CollectsOnlyWhatTheCameraCanSee) {
    GameObject* cam = GameObject::Create("Cam");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->cullingMask = ~(1 << 11);
    GameObject* a = GameObject::Create("A");
    a->AddComponent<MeshRenderer>();
    GameObject* night = GameObject::Create("Night");
    night->layer = 11;
    night->AddComponent<MeshRenderer>();
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* hidden = GameObject::Create("Hidden");
    GameObject::Create("Child", hidden)->AddComponent<MeshRenderer>();
    hidden->SetActive(false);
    GameObject* glass = GameObject::Create("Glass");
    auto* g = glass->AddComponent<MeshRenderer>();
    g->material.transparent = true;
    g->material.color.a = 0.5f;
    GameObject* shared = GameObject::Create("Shared");
    auto mat = std::make_shared<Material>();
    mat->color = Color::red();
    shared->AddComponent<MeshRenderer>()->sharedMaterial = mat;

    SceneCollector collector;
    SceneSnapshot snap;
    collector.Collect(snap);
    EXPECT_TRUE(snap.hasCamera);
    ASSERT_EQ(snap.opaque.size(), 2u);  // "A" and "Shared"
    EXPECT_EQ(snap.transparent.size(), 1u);
    EXPECT_EQ(snap.opaque[1].material, mat.get());
}

TEST_F(PosedScene, MeshesUnderAPageRootAreWorldAndNestedCanvasesDrawWithTheirParent) {
    // A page root is a canvas, and the hero model of that page stands under it.
    GameObject* page = GameObject::Create("Page");
    page->AddComponent<Canvas>();
    GameObject* inner = GameObject::Create("Dialog", page);
    inner->AddComponent<Canvas>();
    GameObject::Create("Hero", page)->AddComponent<MeshRenderer>();
    GameObject* other = GameObject::Create("Overlay");
    other->AddComponent<Canvas>()->sortingOrder = -1;

    SceneCollector collector;
    SceneSnapshot snap;
    collector.Collect(snap);
    EXPECT_EQ(snap.opaque.size(), 1u);
    ASSERT_EQ(snap.canvases.size(), 2u);
    EXPECT_EQ(snap.canvases[0]->gameObject(), other);  // lower sorting order first
    EXPECT_EQ(snap.canvases[1]->gameObject(), page);
}

}  // namespace
