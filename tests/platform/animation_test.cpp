/*
 * Plays named clips on an Animation component and steps the engine by whole frames of 1/60 s to
 * check when a clip ends, wraps or stands still. The fixture resets the engine and adds a looping
 * half-second Run and a one-second Roll that plays once. Each test starts a clip with Play, runs
 * frames and then reads the component's state.
 */
#include <gtest/gtest.h>

#include "platform/Animation.h"
#include "platform/Engine.h"

using namespace glacier;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        anim = GameObject::Create("Hero")->AddComponent<Animation>();
        anim->AddClip({"Run", 0.5f, WrapMode::Loop});
        anim->AddClip({"Roll", 1.0f, WrapMode::Once});
    }
    void TearDown() override { Engine::Get().Reset(); }
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, OnceClipEndsAfterLengthOverSpeedAndHoldsItsEnd) {
    ASSERT_TRUE(anim->Play("Roll", 2.0f, 0.0f, WrapMode::Once));
    Engine::Get().RunFrames(29);  // 0.483 s of a 0.5 s play
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_TRUE(anim->IsPlaying("Roll"));
    // The 30th frame reaches 0.5 s, which is the 1 s clip at speed 2. The clip stays current at
    // its end, and its reported length is not scaled by the speed.
    Engine::Get().RunFrames(1);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->currentClip(), "Roll");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(anim->ClipLength("Roll"), 1.0f);
}

TEST_F(AnimationTest, LoopWrapsAndPlayReplacesFromTheStartTime) {
    anim->Play("Run", 1.0f, 0.0f, WrapMode::Loop);
    Engine::Get().RunFrames(45);  // 0.75 s: one and a half cycles
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-3f);
    // A looping clip can be played once, and the start time is honoured.
    anim->Play("Run", 1.0f, 0.25f, WrapMode::Once);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-6f);
    // Starting at 0.25 s leaves 0.25 s of the clip, or 15 frames; the 16th gives room for
    // rounding.
    Engine::Get().RunFrames(16);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, MissingClipChangesNothingAndPauseFreezes) {
    anim->Play("Run", 1.0f, 0.0f, WrapMode::Loop);
    // Comparing the serial shows that a refused Play did not count as a new play of the current
    // clip.
    unsigned serial = anim->playSerial();
    EXPECT_FALSE(anim->Play("Fly", 1.0f, 0.0f, WrapMode::Loop));
    EXPECT_FALSE(anim->Play("", 1.0f, 0.0f, WrapMode::Loop));
    EXPECT_EQ(anim->currentClip(), "Run");
    EXPECT_EQ(anim->playSerial(), serial);
    EXPECT_FLOAT_EQ(anim->ClipLength("Fly"), 0.0f);
    Engine::Get().RunFrames(6);
    float t = anim->time();
    Engine::Get().time.timeScale = 0;
    Engine::Get().RunFrames(30);
    EXPECT_FLOAT_EQ(anim->time(), t);
}

}  // namespace
