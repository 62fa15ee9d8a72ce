#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "backends/audio/AudioBackend.h"
#include "platform/Engine.h"

using namespace glacier;

namespace {

class AudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }

    AudioSource* Player(const char* clipName, float length, bool loop = false) {
        GameObject* go = GameObject::Create("Player");
        auto* s = go->AddComponent<AudioSource>();
        s->clip = AudioLibrary::Get(clipName, length);
        s->loop = loop;
        return s;
    }
    // Peak level of the next `seconds` of output.
    float Peak(float seconds) {
        std::vector<float> buf(static_cast<size_t>(seconds * kRate) * 2);
        backend.RenderOffline(buf.data(), static_cast<int>(buf.size() / 2));
        float p = 0;
        for (float v : buf) p = std::max(p, std::abs(v));
        return p;
    }
    static constexpr int kRate = 16000;
    AudioBackend backend{kRate};
};

TEST_F(AudioBackendTest, PlayingSourceStartsAVoiceAndStopSilencesIt) {
    AudioSource* s = Player("audioTapPlay", 0.4f);
    backend.Update();
    EXPECT_EQ(backend.playingVoices(), 0);
    s->Play();
    backend.Update();
    EXPECT_EQ(backend.playingVoices(), 1);
    EXPECT_GT(Peak(0.05f), 0.05f);

    s->Stop();
    backend.Update();
    EXPECT_EQ(backend.playingVoices(), 0);
    Peak(0.01f);  // the stop fade
    EXPECT_EQ(Peak(0.1f), 0.0f);
}

// The loading scene publishes its clips in one frame; making all their sounds in a frame would
// hold it up, so a worker makes them while frames go on, and one that plays first is made as it
// starts (and keeps that sound).
TEST_F(AudioBackendTest, ClipsPublishedLaterAreMadeAwayFromTheFrames) {
    backend.Preload();  // what is registered so far, as opening the device does
    const size_t before = backend.soundsMade();
    for (const char* name : {"lateClipA", "lateClipB", "lateClipC"}) AudioLibrary::Get(name, 0.2f);
    Player("lateClipC", 0.2f)->Play();
    backend.Update();
    EXPECT_EQ(backend.playingVoices(), 1);
    EXPECT_GE(backend.soundsMade(), before + 1);  // the one playing
    for (int i = 0; i < 5000 && backend.soundsMade() < before + 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        backend.Update();
    }
    EXPECT_EQ(backend.soundsMade(), before + 3);
    EXPECT_EQ(backend.playingVoices(), 1);
}

TEST_F(AudioBackendTest, DestroyedOrDeactivatedSourceStopsItsVoice) {
    AudioSource* a = Player("audioBackgrond", 32.0f, true);
    AudioSource* b = Player("audioBackgrond", 32.0f, true);
    a->Play();
    b->Play();
    backend.Update();
    EXPECT_EQ(backend.playingVoices(), 2);
    GameObject::Destroy(a->gameObject());
    b->gameObject()->SetActive(false);
    backend.Update();
    EXPECT_EQ(backend.playingVoices(), 0);
    Peak(0.01f);
    EXPECT_EQ(Peak(0.1f), 0.0f);
}

TEST_F(AudioBackendTest, LoopedMusicKeepsGoingPastItsLength) {
    AudioSource* s = Player("audioRoadBonus", 16.0f, true);
    s->Play();
    backend.Update();
    const float loopSeconds = backend.SoundFor(*s->clip).seconds();
    Peak(loopSeconds + 0.5f);
    Engine::Get().RunFrames(60 * 2);
    backend.Update();
    EXPECT_EQ(backend.playingVoices(), 1);
    EXPECT_GT(Peak(0.5f), 0.01f);
}

TEST_F(AudioBackendTest, ReplayRestartsAndVolumeChangesApply) {
    AudioSource* s = Player("audioBackgrond", 32.0f, true);
    s->Play();
    backend.Update();
    const float full = Peak(1.0f);
    s->volume = 0.0f;
    backend.Update();
    Peak(0.01f);  // the glide
    EXPECT_EQ(Peak(0.2f), 0.0f);
    EXPECT_EQ(backend.playingVoices(), 1);

    s->volume = 1.0f;
    s->Play();  // a new serial: a fresh voice, the old one fades
    backend.Update();
    EXPECT_EQ(backend.playingVoices(), 1);
    EXPECT_GT(Peak(1.0f), full * 0.5f);
}

TEST_F(AudioBackendTest, OneShotThatRanOutKeepsItsTail) {
    // The game thinks the clip lasts 0.01 s; the synthesized sound is longer and ends by itself.
    AudioSource* s = Player("audioButtonShort", 0.01f);
    s->Play();
    backend.Update();
    Engine::Get().RunFrames(2);
    ASSERT_FALSE(s->isPlaying());
    backend.Update();
    EXPECT_GT(Peak(0.03f), 0.01f);
    Peak(1.0f);
    EXPECT_EQ(Peak(0.1f), 0.0f);
}

TEST_F(AudioBackendTest, WorksWithTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioBackend live(48000);
    AudioSource* s = Player("audioCollider", 0.3f);
    live.Open();  // may or may not find a device: either way nothing breaks
    s->Play();
    live.Update();
    EXPECT_EQ(live.playingVoices(), 1);
    s->Stop();
    live.Update();
    EXPECT_EQ(live.playingVoices(), 0);
    live.Close();
    EXPECT_FALSE(live.deviceOpen());
}

}  // namespace
