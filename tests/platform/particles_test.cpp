// The pooled particle emitter: bursts and rates fill a pool of fixed size that never grows,
// particles age out and the pool stays packed, loops start over, messages play and stop it.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Particles.h"

using namespace glacier;

namespace {

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        obj = GameObject::Create("Effect");
        obj->transform().localPosition = {2, 1, 5};
        ps = obj->AddComponent<ParticleSystem>();
        ps->desc.maxParticles = 50;
        ps->desc.lifetimeMin = ps->desc.lifetimeMax = 0.5f;
        ps->desc.speedMin = ps->desc.speedMax = 2.0f;
    }
    void TearDown() override { Engine::Get().Reset(); }
    GameObject* obj = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(Particles, ABurstFillsThePoolUpToItsSizeAndAgesOut) {
    struct Case {
        int burst;
        float rate, duration;
        int aliveAfterQuarter;  // after 0.25 s
    };
    const Case cases[] = {
        {30, 0, 1, 30},    // a burst alone
        {80, 0, 1, 50},    // more than the pool: the pool's size
        {0, 40, 1, 10},    // 40 a second for a quarter second
        {10, 40, 0.1f, 14},  // a burst and the rate for a tenth of a second
    };
    for (const Case& c : cases) {
        ps->Stop(true);
        ps->desc.burst = c.burst;
        ps->desc.rate = c.rate;
        ps->desc.duration = c.duration;
        ps->Play();
        const Particle* storage = ps->particles();
        for (int i = 0; i < 15; ++i) ps->Step(1.0f / 60);
        EXPECT_EQ(ps->particles(), storage) << "the pool never moves";
        EXPECT_NEAR(ps->aliveCount(), c.aliveAfterQuarter, 1) << c.burst << "/" << c.rate;
        for (int i = 0; i < 60; ++i) ps->Step(1.0f / 60);
        if (c.duration < 1) {
            EXPECT_EQ(ps->aliveCount(), 0);
            EXPECT_FALSE(ps->IsPlaying());
        }
    }
}

TEST_F(Particles, ParticlesStartAroundTheObjectMoveAndFade) {
    ps->desc.burst = 20;
    ps->desc.direction = {0, 1, 0};
    ps->desc.spread = 0;  // straight up
    ps->desc.sizeStart = 0.4f;
    ps->desc.sizeEnd = 0.0f;
    ps->desc.colorStart = {1, 0, 0, 1};
    ps->desc.colorEnd = {0, 0, 1, 0};
    ps->Play();
    for (int i = 0; i < ps->aliveCount(); ++i) EXPECT_EQ(ps->particles()[i].position, (Vec3{2, 1, 5}));
    for (int i = 0; i < 15; ++i) ps->Step(1.0f / 60);  // half their life
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.y, 1.5f, 0.02f);
    EXPECT_NEAR(p.position.x, 2.0f, 1e-3f);
    EXPECT_NEAR(ps->SizeOf(p), 0.2f, 0.01f);
    const Color c = ps->ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    // Gravity pulls them back down.
    ps->Stop(true);
    ps->desc.gravity = 8;
    ps->Play();
    for (int i = 0; i < 25; ++i) ps->Step(1.0f / 60);
    EXPECT_LT(ps->particles()[0].velocity.y, 0.0f);
}

TEST_F(Particles, ALoopStartsOverAndMessagesPlayAndStopIt) {
    ps->desc.burst = 5;
    ps->desc.loop = true;
    ps->desc.duration = 0.2f;
    ps->desc.lifetimeMin = ps->desc.lifetimeMax = 1.0f;
    EXPECT_TRUE(obj->SendMessage("Play"));
    EXPECT_EQ(ps->aliveCount(), 5);
    Engine::Get().RunFrames(30);  // half a second: two more loops
    EXPECT_EQ(ps->aliveCount(), 15);
    EXPECT_TRUE(obj->SendMessage("Stop"));
    Engine::Get().RunFrames(30);
    EXPECT_EQ(ps->aliveCount(), 15);  // stopping ends the emission, not the particles
    EXPECT_FALSE(ps->emitting());
    obj->SetActive(false);
    EXPECT_EQ(ps->aliveCount(), 0);
}

}  // namespace
