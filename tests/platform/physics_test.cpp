#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Physics.h"

using namespace glacier;

namespace {

// Records every contact and trigger callback its object receives.
class Probe : public Behaviour<Probe> {
public:
    struct Hit {
        std::string what;
        std::string other;
        Vec3 point, normal;
        int contacts;
    };
    std::vector<Hit> log;
    bool destroyOtherOnEnter = false;
    void OnCollisionEnter(const Collision& c) override {
        log.push_back({"enter", c.gameObject->name, c.contact.point, c.contact.normal, c.contactCount});
        if (destroyOtherOnEnter) GameObject::Destroy(c.gameObject);
    }
    void OnCollisionExit(const Collision& c) override {
        log.push_back({"exit", c.gameObject->name, {}, {}, c.contactCount});
    }
    void OnTriggerEnter(Collider* c) override { log.push_back({"tenter", c->gameObject()->name, {}, {}, 0}); }
    void OnTriggerExit(Collider* c) override { log.push_back({"texit", c->gameObject()->name, {}, {}, 0}); }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& h : log) n += h.what == what;
        return n;
    }
};

GameObject* MakeBox(const char* name, Vec3 pos, Vec3 scale, int layer = Layers::Default, bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->layer = layer;
    g->transform().localPosition = pos;
    g->transform().localScale = scale;
    g->AddComponent<BoxCollider>()->isTrigger = trigger;
    return g;
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        ground = MakeBox("Ground", {0, -0.5f, 20}, {15, 1, 60}, Layers::Terrain);
        groundProbe = ground->AddComponent<Probe>();
        hero = GameObject::Create("Hero");
        hero->transform().localPosition = {0, 3, 0};
        body = hero->AddComponent<Rigidbody>();
        probe = hero->AddComponent<Probe>();
        GameObject* col = GameObject::Create("Collider", hero);
        col->transform().localPosition = {0, 1, 0};
        col->transform().localScale = {1, 2, 1};  // a 1 x 2 x 1 box whose bottom is the hero's feet
        heroBox = col->AddComponent<BoxCollider>();
    }
    void TearDown() override { Engine::Get().Reset(); }
    float Feet() const { return heroBox->bounds().min().y; }

    GameObject* ground = nullptr;
    GameObject* hero = nullptr;
    Rigidbody* body = nullptr;
    BoxCollider* heroBox = nullptr;
    Probe* probe = nullptr;
    Probe* groundProbe = nullptr;
};

TEST_F(PhysicsTest, FallingBodyLandsRestsAndKeepsOneContact) {
    Engine::Get().RunFrames(120);
    EXPECT_NEAR(Feet(), 0.0f, 1e-4f);
    EXPECT_NEAR(body->velocity.y, 0.0f, 1.0f);  // at most one step of gravity since the last push-out
    ASSERT_EQ(probe->log.size(), 1u);
    const auto& h = probe->log[0];
    EXPECT_EQ(h.what, "enter");
    EXPECT_EQ(h.other, "Ground");
    EXPECT_EQ(h.contacts, 1);
    EXPECT_EQ(h.normal, (Vec3{0, 1, 0}));
    EXPECT_NEAR(h.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(h.point.x, 0.0f, 1e-4f);
    // The other side hears of it with the normal turned round.
    ASSERT_EQ(groundProbe->log.size(), 1u);
    EXPECT_EQ(groundProbe->log[0].other, "Collider");
    EXPECT_EQ(groundProbe->log[0].normal, (Vec3{0, -1, 0}));
}

TEST_F(PhysicsTest, GravityIsTheSettingAndOnlyYIsIntegrated) {
    ground->SetActive(false);
    body->velocity = {3, 0, 4};
    Engine::Get().RunFrames(60);  // 50 fixed steps
    EXPECT_NEAR(body->velocity.y, Physics::gravity.y * 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(hero->transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(hero->transform().position().z, 0.0f);
    body->useGravity = false;
    float vy = body->velocity.y;
    Engine::Get().RunFrames(6);
    EXPECT_FLOAT_EQ(body->velocity.y, vy);
}

TEST_F(PhysicsTest, SleepFreezesUntilWokenOrPushed) {
    body->Sleep();
    Engine::Get().RunFrames(30);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_FLOAT_EQ(hero->transform().position().y, 3.0f);
    body->AddForce({0, -10, 0});
    EXPECT_FALSE(body->IsSleeping());
    Engine::Get().RunFrames(2);
    EXPECT_LT(hero->transform().position().y, 3.0f);
}

TEST_F(PhysicsTest, LeavingTheGroundEndsTheContactOnce) {
    Engine::Get().RunFrames(60);
    ASSERT_EQ(probe->Count("enter"), 1);
    ground->transform().localPosition.z = 100;  // the track scrolls the ground away
    Engine::Get().RunFrames(10);
    EXPECT_EQ(probe->Count("exit"), 1);
    EXPECT_EQ(probe->log.back().contacts, 0);
    EXPECT_LT(Feet(), -0.1f);  // and the body falls
}

TEST_F(PhysicsTest, SideAndFrontTouchesAreReportedNotResolved) {
    Engine::Get().RunFrames(60);
    probe->log.clear();
    // A block on the ground scrolls towards the hero from ahead (+z) and passes through it.
    GameObject* block = MakeBox("Block", {0, 1.5f, 3}, {2, 3, 1}, Layers::Barrier);
    for (int i = 0; i < 30; ++i) {
        block->transform().localPosition.z -= 0.1f;
        Engine::Get().RunFrames(1);
    }
    ASSERT_GE(probe->log.size(), 1u);
    EXPECT_EQ(probe->log[0].other, "Block");
    EXPECT_EQ(probe->log[0].normal, (Vec3{0, 0, -1}));
    EXPECT_NEAR(probe->log[0].point.x, 0.0f, 1e-4f);  // in the middle of the hero's width
    EXPECT_FLOAT_EQ(hero->transform().position().z, 0.0f);
    EXPECT_NEAR(Feet(), 0.0f, 1e-3f);  // not lifted onto it

    // A block arriving from the left side reports a normal along +x.
    probe->log.clear();
    block->transform().localPosition = {-3, 1.5f, 0};
    Engine::Get().RunFrames(2);
    for (int i = 0; i < 20 && probe->Count("enter") == 0; ++i) {
        block->transform().localPosition.x += 0.1f;
        Engine::Get().RunFrames(2);
    }
    ASSERT_EQ(probe->Count("enter"), 1);
    EXPECT_EQ(probe->log.back().normal, (Vec3{1, 0, 0}));
    EXPECT_LT(probe->log.back().point.x, -0.4f);
    EXPECT_FLOAT_EQ(hero->transform().position().x, 0.0f);
}

TEST_F(PhysicsTest, LandingOnALowStepAndHittingACeiling) {
    Engine::Get().RunFrames(60);
    // A low step moving in from ahead lifts the body onto it (its height is the least overlap).
    GameObject* step = MakeBox("Step", {0, 0.15f, 1.2f}, {4, 0.3f, 2});
    for (int i = 0; i < 10; ++i) {
        step->transform().localPosition.z -= 0.2f;
        Engine::Get().RunFrames(1);
    }
    EXPECT_NEAR(Feet(), 0.3f, 1e-3f);
    GameObject::Destroy(step);
    Engine::Get().RunFrames(60);

    // Rising into a roof pushes the body back down under it.
    MakeBox("Roof", {0, 4.5f, 0}, {4, 1, 4});
    probe->log.clear();
    body->useGravity = false;
    for (int i = 0; i < 30; ++i) {
        hero->transform().Translate({0, 0.1f, 0});
        Engine::Get().RunFrames(1);
    }
    ASSERT_EQ(probe->Count("enter"), 1);  // the roof (leaving the ground came first)
    EXPECT_EQ(probe->log.back().other, "Roof");
    EXPECT_EQ(probe->log.back().normal, (Vec3{0, -1, 0}));
    EXPECT_LE(heroBox->bounds().max().y, 4.0f + 0.1f + 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyEndsSolidContactsButStillMeetsTriggers) {
    Engine::Get().RunFrames(60);
    MakeBox("Coin", {0, 1, 5}, {1, 1, 1}, Layers::Default, true);
    body->isKinematic = true;
    Engine::Get().RunFrames(3);
    EXPECT_EQ(probe->Count("exit"), 1);
    EXPECT_EQ(probe->Count("tenter"), 0);
    GameObject* coin = Engine::Get().FindObject("Coin");
    Probe* coinProbe = coin->AddComponent<Probe>();
    coin->transform().localPosition.z = 0;
    Engine::Get().RunFrames(3);
    EXPECT_EQ(probe->Count("tenter"), 1);
    ASSERT_EQ(coinProbe->Count("tenter"), 1);
    EXPECT_EQ(coinProbe->log[0].other, "Collider");
    EXPECT_EQ(probe->Count("enter"), 1);  // no new solid contact while kinematic
    EXPECT_NEAR(Feet(), 0.0f, 1e-3f);     // a trigger never pushes
    coin->transform().localPosition.z = -5;
    Engine::Get().RunFrames(3);
    EXPECT_EQ(probe->Count("texit"), 1);
    EXPECT_EQ(coinProbe->Count("texit"), 1);
}

TEST_F(PhysicsTest, DestroyingTheOtherSideInACallbackIsSafeAndSilent) {
    probe->destroyOtherOnEnter = true;
    Engine::Get().RunFrames(120);
    EXPECT_EQ(probe->Count("enter"), 1);
    EXPECT_EQ(probe->Count("exit"), 0);
    EXPECT_LT(Feet(), -1.0f);  // the ground is gone, so the body keeps falling
}

// Among many boxes along the track the body meets exactly those it touches, in the order they
// were enabled, however far back a long one (a train) starts.
TEST_F(PhysicsTest, ABodyAmongManyBoxesMeetsExactlyTheOnesItTouchesInEnableOrder) {
    Engine::Get().RunFrames(60);  // standing on the ground
    probe->log.clear();
    MakeBox("CoinAhead", {0, 1, 0.7f}, {0.5f, 0.5f, 0.5f}, Layers::Default, true);
    for (int i = 0; i < 200; ++i)  // a row of coins far ahead and behind
        MakeBox("Far", {0, 1, 10.0f + static_cast<float>(i)}, {0.5f, 0.5f, 0.5f}, Layers::Default, true);
    MakeBox("Train", {0, 1, -40}, {1, 1, 81}, Layers::Default, true);  // reaches from -80.5 to 0.5
    MakeBox("CoinHere", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, Layers::Default, true);
    MakeBox("JustBehind", {0, 1, -0.76f}, {0.5f, 0.5f, 0.5f}, Layers::Default, true);  // 0.01 short
    Engine::Get().RunFrames(2);  // at least one fixed step
    std::vector<std::string> met;
    for (const auto& h : probe->log) met.push_back(h.other);
    EXPECT_EQ(met, (std::vector<std::string>{"CoinAhead", "Train", "CoinHere"}));
}

// The body's own parts are what is under it now: a box moved under the body becomes a part (it
// stops meeting the body, and meets others as the body's), one moved out meets it again, and a
// part switched off and on again takes part again (the body, briefly without it, lands anew).
TEST_F(PhysicsTest, PartsFollowTheBodysSubtreeAsItChanges) {
    Engine::Get().RunFrames(60);  // standing on the ground
    probe->log.clear();
    GameObject* shield = MakeBox("Shield", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, Layers::Default, true);
    GameObject* coin = MakeBox("Coin", {0, 1, 3}, {0.5f, 0.5f, 0.5f}, Layers::Default, true);
    Engine::Get().RunFrames(3);
    shield->SetParent(hero);
    Engine::Get().RunFrames(3);
    shield->transform().localPosition = {0, 1, 3};  // the part reaches the coin
    Engine::Get().RunFrames(3);
    shield->SetParent(nullptr);
    Engine::Get().RunFrames(3);
    shield->transform().localPosition = {0, 1, 0};  // back on the hero: met again
    Engine::Get().RunFrames(3);
    heroBox->gameObject()->SetActive(false);
    Engine::Get().RunFrames(3);
    heroBox->gameObject()->SetActive(true);
    Engine::Get().RunFrames(3);
    std::vector<std::string> met;
    for (const auto& h : probe->log) met.push_back(h.what + " " + h.other);
    EXPECT_EQ(met, (std::vector<std::string>{"tenter Shield", "texit Shield", "tenter Coin", "texit Coin",
                                             "tenter Shield", "enter Ground", "tenter Shield"}));
    (void)coin;
}

TEST_F(PhysicsTest, PartsMadeSwitchedAndDestroyedUnderTheBodyCountFromTheNextStep) {
    // The body's list of its own parts is kept between steps: a part made on it, switched off or
    // on, or destroyed, must change what the body meets from the next step on.
    Engine::Get().RunFrames(60);
    probe->log.clear();
    MakeBox("Coin", {0, 1, 3}, {0.5f, 0.5f, 0.5f}, Layers::Default, true);
    GameObject* arm = GameObject::Create("Arm", hero);
    Engine::Get().RunFrames(3);
    arm->transform().localPosition = {0, 1, 3};  // an empty part at the coin meets nothing
    Engine::Get().RunFrames(3);
    BoxCollider* reach = arm->AddComponent<BoxCollider>();
    reach->isTrigger = true;
    Engine::Get().RunFrames(3);
    reach->SetEnabled(false);
    Engine::Get().RunFrames(3);
    reach->SetEnabled(true);
    Engine::Get().RunFrames(3);
    GameObject::Destroy(reach);
    Engine::Get().RunFrames(3);
    std::vector<std::string> met;
    for (const auto& h : probe->log) met.push_back(h.what + " " + h.other);
    EXPECT_EQ(met, (std::vector<std::string>{"tenter Coin", "tenter Coin"}));
}

TEST(PhysicsQueries, RaycastSkipsTriggersTheOriginBoxAndMaskedLayers) {
    Engine::Get().Reset();
    MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, Layers::Terrain);
    MakeBox("Crate", {0, 1, 0}, {2, 2, 2}, Layers::Barrier);        // holds the ray's origin
    MakeBox("Sensor", {0, -0.2f, 0}, {1, 0.2f, 1}, Layers::Terrain, true);
    MakeBox("Roof", {0, 6, 0}, {4, 1, 4}, Layers::Default);
    MakeBox("Sign", {0, 9, 0}, {4, 1, 4}, Layers::Barrier);
    const Vec3 origin{0, 1, 0};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, Vec3::down(), hit));
    EXPECT_EQ(hit.gameObject()->name, "Ground");
    EXPECT_EQ(hit.layer, Layers::Terrain);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
    EXPECT_EQ(hit.normal, (Vec3{0, 1, 0}));

    ASSERT_TRUE(Physics::Raycast(origin, Vec3::up(), hit));
    EXPECT_EQ(hit.gameObject()->name, "Roof");
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-5f);
    ASSERT_TRUE(Physics::Raycast(origin, Vec3::up(), hit, 100, Layers::Mask(Layers::Barrier)));
    EXPECT_EQ(hit.gameObject()->name, "Sign");
    EXPECT_FALSE(Physics::Raycast(origin, Vec3::up(), hit, 4.0f));
    EXPECT_FALSE(Physics::Raycast({20, 1, 0}, Vec3::down(), hit));
    Engine::Get().FindObject("Roof")->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(origin, Vec3::up(), hit));
    EXPECT_EQ(hit.gameObject()->name, "Sign");
    Engine::Get().Reset();
}

TEST(PhysicsQueries, OverlapSphereScaledBoundsAndContains) {
    Engine::Get().Reset();
    GameObject* parent = GameObject::Create("Segment");
    parent->transform().localPosition = {0, 0, 10};
    parent->transform().localScale = {2, 1, 1};
    GameObject* wall = GameObject::Create("Wall", parent);
    wall->layer = Layers::Barrier;
    wall->transform().localPosition = {1, 0, 0};
    auto* box = wall->AddComponent<BoxCollider>();
    box->center = {0, 1, 0};
    box->size = {1, 2, 3};
    Bounds b = box->bounds();
    EXPECT_EQ(b.center, (Vec3{2, 1, 10}));
    EXPECT_EQ(b.size, (Vec3{2, 2, 3}));
    EXPECT_TRUE(b.Contains({3, 2, 11.5f}));   // on the surface counts
    EXPECT_FALSE(b.Contains({3.01f, 1, 10}));
    // A turned parent carries the box round with it (the box itself stays axis-aligned).
    parent->transform().localEulerAngles = {0, 180, 0};
    EXPECT_NEAR(box->bounds().center.x, -2.0f, 1e-5f);
    EXPECT_NEAR(box->bounds().center.z, 10.0f, 1e-5f);
    parent->transform().localEulerAngles = {};
    MakeBox("Coin", {0, 1, 10}, {1, 1, 1}, Layers::Default, true);

    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 10}, 0.5f, found), 0);  // the coin is a trigger
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 10}, 1.0f, found), 1);  // the wall starts at x = 1
    EXPECT_EQ(found.back(), box);
    found.clear();
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 10}, 1.0f, found, Layers::AllLayers, true), 2);
    found.clear();
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 10}, 15.0f, found, Layers::Mask(Layers::Terrain), true), 0);
    Engine::Get().Reset();
}

}  // namespace
