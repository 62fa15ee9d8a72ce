#include <gtest/gtest.h>

#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "core/startup/ListResourcesGame.h"
#include "core/startup/LoadController.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Services.h"

namespace glacier {
namespace {

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        ContentRegistry::Clear();
        Services::store = &store;
        Services::device = &device;
    }
    void TearDown() override {
        Engine::Get().Reset();
        ContentRegistry::Clear();
        Services::store = nullptr;
        Services::device = nullptr;
        Modules::RestoreDefaults();
    }
    /// Frames of 1/60 s until the scene is `name` (or `limit` frames); the frames it took.
    int RunUntilScene(const std::string& name, int limit) {
        int frames = 0;
        while (Engine::Get().sceneName() != name && frames < limit) {
            Engine::Get().Frame(1.0 / 60);
            ++frames;
        }
        return frames;
    }
    MemoryStore store;
    FakeDevice device;
};

TEST_F(SceneFlowTest, LoadingHandsOverToMainGameKeepingPoolsAndResources) {
    std::vector<std::string> calls;
    ContentRegistry::AddMainGameBuilder([&](MainGameParts& p) {
        calls.push_back("late");
        EXPECT_NE(p.mainPageRoot, nullptr);
    }, 10);
    ContentRegistry::AddMainGameBuilder([&](MainGameParts& p) {
        calls.push_back("first");
        GameObject::Create("TrackView", p.mainPageRoot);
    });
    ContentRegistry::AddLoadingBuilder([&](LoadingSceneParts& p) {
        calls.push_back("loading");
        ASSERT_NE(p.resources, nullptr);
        ASSERT_NE(p.loader, nullptr);
        EXPECT_EQ(p.loader->poolTerrains.get(), p.poolTerrains);
    });

    RegisterGameScenes();
    Engine::Get().LoadSceneNow(kLoadingSceneName);
    ASSERT_EQ(calls, std::vector<std::string>{"loading"});
    // The saved state is read while the scene is built, before its first frame.
    EXPECT_EQ(store.GetInt("SaveTotalUseGame"), 1);
    Label* wait = Engine::Get().FindObject("TextWaitAMoment")->GetComponent<Label>();

    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(wait->text, "Wait a moment...");
    // 1.0 s to the build, at least one 0.02 s poll, then 1.2 s of closing transition: 2.22 s and
    // whatever the segment pool takes to build.
    const int frames = RunUntilScene(kMainGameSceneName, 1200) + 1;
    EXPECT_GE(frames, 133);
    ASSERT_EQ(Engine::Get().sceneName(), kMainGameSceneName);
    EXPECT_EQ(calls, (std::vector<std::string>{"loading", "first", "late"}));

    // The loading scene is gone; the pools and the shared sound players are not.
    EXPECT_EQ(Engine::Get().FindObject("TextWaitAMoment"), nullptr);
    ASSERT_TRUE(Modules::poolTerrains);
    ASSERT_TRUE(Modules::poolOthers);
    EXPECT_EQ(Modules::poolTerrains->name, "PoolTerrains");
    ASSERT_FALSE(Modules::audioSource.empty());
    EXPECT_TRUE(Modules::audioSource[0]);
    EXPECT_NE(Modules::audioButton, nullptr);

    // The main scene's frame: camera, light, canvas and the main page root.
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject()->name, "Main Camera");
    GameObject* root = Engine::Get().FindObject("MainGame");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->Find("TrackView"), nullptr);
    EXPECT_NE(Engine::Get().FindObject("Directional Light"), nullptr);

    // The segment pool follows the main page.
    root->SetActive(false);
    EXPECT_FALSE(Modules::poolTerrains->activeSelf());
    root->SetActive(true);
    EXPECT_TRUE(Modules::poolTerrains->activeSelf());

    // The opening transition of the main scene clears itself away.
    EXPECT_NE(Engine::Get().FindObject("EffectOpen"), nullptr);
    for (int i = 0; i < 90; ++i) Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(Engine::Get().FindObject("EffectOpen"), nullptr);
    EXPECT_EQ(Engine::Get().sceneName(), kMainGameSceneName);
}

}  // namespace
}  // namespace glacier
