#include "StartupFixture.h"
#include "core/startup/LoadController.h"
#include "core/startup/RunEffectPanel.h"
#include "platform/Animator.h"

namespace glacier {
namespace {

// A pool that takes the progress it is told to report and counts how often it is asked.
class FakePool : public Behaviour<FakePool>, public PoolBuilder {
public:
    void StartBuild() override { ++starts; }
    float Progress() const override {
        ++polls;
        return progress;
    }
    float progress = 0.0f;
    int starts = 0;
    mutable int polls = 0;
};

class LoaderTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Engine::Get().RegisterScene("MainGame", [this] { ++mainGameBuilt; });
        GameObject* poolObj = GameObject::Create("PoolTerrains");
        // The real pools survive the scene change; so does this one, so the test can still ask
        // it how often it was polled after "MainGame" replaced the loading scene.
        Engine::Get().DontDestroyOnLoad(poolObj);
        pool = poolObj->AddComponent<FakePool>();
        others = GameObject::Create("PoolOthers");
        bar = GameObject::Create("Bar")->AddComponent<Image>();
        panel = GameObject::Create("EffectClose");
        auto* animator = panel->AddComponent<Animator>();
        Animator::SetupPanel(*animator);
        panel->AddComponent<RunEffectPanel>()->startOpen = false;
        panel->SetActive(false);
        loader = GameObject::Create("Loader")->AddComponent<LoadController>();
        loader->poolTerrains = poolObj;
        loader->poolOthers = others;
        loader->imgProgress = bar;
        loader->colorStart = {0, 0, 0, 1};
        loader->colorEnd = {1, 0.5f, 0, 1};
        loader->effectPanel = panel;
    }
    FakePool* pool = nullptr;
    GameObject* others = nullptr;
    Image* bar = nullptr;
    GameObject* panel = nullptr;
    LoadController* loader = nullptr;
    int mainGameBuilt = 0;
};

TEST_F(LoaderTest, RunsItsStepsOnTimeAndLoadsTheMainScene) {
    Engine::Get().Frame(0.01);
    loader->CallStart();
    EXPECT_EQ(Modules::poolTerrains.get(), pool->gameObject());
    EXPECT_EQ(Modules::poolOthers.get(), others);

    // "CallRun" 1.0 s after the start.
    Advance(0.99);
    EXPECT_EQ(pool->starts, 0);
    Advance(0.02);
    EXPECT_EQ(pool->starts, 1);

    // "CheckProgress" every 0.02 s: 0.2 s of polling is ten polls, the bar following the builder.
    pool->progress = 0.5f;
    const int pollsBefore = pool->polls;
    Advance(0.2);
    EXPECT_NEAR(pool->polls - pollsBefore, 10, 1);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(bar->color.r, 0.5f);
    EXPECT_FLOAT_EQ(bar->color.g, 0.25f);
    EXPECT_FALSE(panel->activeSelf());

    // Done: the closing transition at once, the main scene 1.2 s later, and no more polling.
    pool->progress = 1.0f;
    Advance(0.03);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(panel->GetComponent<Animator>()->IsInState("Close"));
    const int pollsAtEnd = pool->polls;
    Advance(1.15);
    EXPECT_EQ(mainGameBuilt, 0);
    EXPECT_EQ(Engine::Get().sceneName(), "");
    Advance(0.06);
    EXPECT_EQ(mainGameBuilt, 1);
    EXPECT_EQ(Engine::Get().sceneName(), "MainGame");
    EXPECT_EQ(pool->polls, pollsAtEnd);
    EXPECT_EQ(Engine::Get().pendingTimers(), 0u);
}

TEST_F(LoaderTest, StaysOnTheBarWhileThePoolIsIncomplete) {
    loader->CallStart();
    pool->progress = 0.999f;
    Advance(10.0);
    EXPECT_EQ(mainGameBuilt, 0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(loader->PendingInvokes("CheckProgress"), 1);  // one poll pending, never piling up
}

TEST_F(LoaderTest, APoolWithNothingToBuildIsCompleteAtTheFirstCheck) {
    GameObject* bare = GameObject::Create("BarePool");
    loader->poolTerrains = bare;
    loader->effectPanel = nullptr;  // an empty reference skips its step
    loader->CallStart();
    Advance(1.03);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_TRUE(loader->IsInvoking("NextScene"));
    Advance(1.2);
    EXPECT_EQ(Engine::Get().sceneName(), "MainGame");
}

}  // namespace
}  // namespace glacier
