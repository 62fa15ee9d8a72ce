/*
 * Drives the engine's loop by hand, a fixed number of frames at a time, and checks what fixed
 * steps, named timers and coroutines have done by then. A counting component records the
 * callbacks, and the fixture resets the global engine around each test so that no timer, task or
 * clock value carries over. The last test needs no engine and checks the seeded random source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Random.h"

using namespace glacier;

namespace {

class Counter : public Behaviour<Counter> {
public:
    int fixed = 0, calls = 0, ticks = 0;
    std::vector<double> callTimes;
    void FixedUpdate() override { ++fixed; }
    void Call() { ++calls; callTimes.push_back(Engine::Get().time.time); }
    void Tick() { ++ticks; }
    // Logs one entry after each kind of wait, so the log's length shows how far the coroutine got.
    // The log is held by pointer and must outlive the task.
    Task Waiter(std::vector<std::string>* log) {
        log->push_back("begin");
        co_await NextFrame{};
        log->push_back("frame " + std::to_string(Engine::Get().time.frameCount));
        co_await WaitForSeconds{0.5f};
        log->push_back("half second");
        co_await WaitUntil{[this] { return calls > 0; }};
        log->push_back("condition");
    }
};

class TimeLoop : public ::testing::Test {
protected:
    // Reset comes first, since the component has to belong to the fresh engine.
    void SetUp() override { Engine::Get().Reset(); c = GameObject::Create("C")->AddComponent<Counter>(); }
    void TearDown() override { Engine::Get().Reset(); }
    Counter* c = nullptr;
};

TEST_F(TimeLoop, FiftyFixedStepsPerSecondAtSixtyFrames) {
    Engine::Get().RunFrames(60);
    EXPECT_EQ(c->fixed, 50);
    EXPECT_EQ(Engine::Get().time.fixedStepCount, 50);
    EXPECT_NEAR(Engine::Get().time.time, 1.0, 1e-9);
    Engine::Get().RunFrames(600);
    // 660 frames at 60 per second make 11 seconds, and 11 x 50 steps is 550.
    EXPECT_EQ(c->fixed, 550);
}

TEST_F(TimeLoop, TimeScaleStopsGameTimeButNotUnscaled) {
    Engine::Get().time.timeScale = 0;
    c->Invoke("Call", &Counter::Call, 0.1f);
    Engine::Get().RunFrames(60);
    EXPECT_EQ(c->fixed, 0);
    EXPECT_EQ(c->calls, 0);
    EXPECT_NEAR(Engine::Get().time.unscaledTime, 1.0, 1e-9);
    Engine::Get().time.timeScale = 0.5f;
    Engine::Get().RunFrames(60);
    // 60 frames at half scale add 0.5 seconds of game time: 25 fixed steps, and enough for the 0.1
    // second timer that stood still at scale 0.
    EXPECT_EQ(c->fixed, 25);
    EXPECT_EQ(c->calls, 1);
}

TEST_F(TimeLoop, NamedTimersDelayRepeatCancelAndDuplicates) {
    c->Invoke("Call", &Counter::Call, 0.5f);
    c->Invoke("Call", &Counter::Call, 0.25f);  // a second pending call of the same name
    c->InvokeRepeating("Tick", &Counter::Tick, 0.1f, 0.1f);
    EXPECT_EQ(c->PendingInvokes("Call"), 2);
    Engine::Get().RunFrames(60);
    EXPECT_EQ(c->calls, 2);
    ASSERT_EQ(c->callTimes.size(), 2u);
    // The call queued second is due first. A timer fires on a frame, so it may be up to one frame
    // late.
    EXPECT_NEAR(c->callTimes[0], 0.25, 1.0 / 60 + 1e-6);
    EXPECT_GE(c->ticks, 9);
    // The tenth tick is due at 1.0 second, right where the run ends, so rounding decides whether
    // it counts.
    EXPECT_LE(c->ticks, 10);
    c->CancelInvoke("Tick");
    int ticks = c->ticks;
    Engine::Get().RunFrames(60);
    EXPECT_EQ(c->ticks, ticks);
    c->Invoke("Call", &Counter::Call, 0.1f);
    // Without a name it drops every pending call, so the count stays at 2.
    c->CancelInvoke();
    Engine::Get().RunFrames(30);
    EXPECT_EQ(c->calls, 2);
}

TEST_F(TimeLoop, TimersOfDestroyedComponentsNeverFire) {
    c->Invoke("Call", &Counter::Call, 0.1f);
    GameObject::Destroy(c->gameObject());
    Engine::Get().RunFrames(30);  // would crash or count if it fired
    EXPECT_EQ(Engine::Get().pendingTimers(), 0u);
}

TEST_F(TimeLoop, TasksWaitForFramesSecondsAndConditions) {
    std::vector<std::string> log;
    Engine::Get().RunFrames(1);
    c->StartCoroutine(c->Waiter(&log));
    // The coroutine runs up to its first wait inside StartCoroutine, before another frame passes.
    EXPECT_EQ(log, std::vector<std::string>{"begin"});
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(log.back(), "frame 1");
    Engine::Get().RunFrames(29);
    EXPECT_EQ(log.size(), 2u);
    // Half a second is 30 frames; 29 fall short, and going to 31 leaves room for rounding.
    Engine::Get().RunFrames(2);
    EXPECT_EQ(log.back(), "half second");
    c->Call();
    // Making the condition true does not resume the task by itself; the next frame tests it.
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(log.back(), "condition");
    EXPECT_EQ(Engine::Get().runningTasks(), 0u);
}

TEST_F(TimeLoop, TasksStopWhenTheObjectIsDeactivated) {
    std::vector<std::string> log;
    c->StartCoroutine(c->Waiter(&log));
    c->gameObject()->SetActive(false);
    Engine::Get().RunFrames(5);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(Engine::Get().runningTasks(), 0u);
}

TEST(RandomSource, SeededAndInRange) {
    Random::Seed(42);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 100));
    Random::Seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 100), a[static_cast<size_t>(i)]);
    bool sawLo = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        sawLo |= v == 3;
        float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLo);
    // Whole-number ranges exclude the upper bound, yet an empty range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
