// The connections between the subsystems: the game's own scenes leave none open, the check names
// the open ones, and a connection behaves as its callers expect (tests bind fakes the same way).
#include <gtest/gtest.h>

#include <string>

#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "content/Wiring.h"
#include "core/Modules.h"
#include "platform/Connection.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "runner/HeroHooks.h"
#include "ui/MainGameHooks.h"

namespace glacier {
namespace {

class ConnectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        Services::store = &store;
        Services::device = &device;
        Connections::UnbindAll();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Connections::UnbindAll();
        ContentRegistry::Clear();
        Services::store = nullptr;
        Services::device = nullptr;
        Modules::RestoreDefaults();
    }
    /// The game's two scenes, built as the game builds them, up to the main page.
    void BuildRealScenes() {
        // Every subsystem's contributors, whatever an earlier test left in the registry.
        ContentRegistry::Clear();
        RegisterSubsystemContent();
        Engine::Get().RegisterScene(kLoadingSceneName, BuildLoadingScene);
        Engine::Get().RegisterScene(kMainGameSceneName, BuildMainGameScene);
        Engine::Get().LoadSceneNow(kLoadingSceneName);
        EXPECT_TRUE(Connections::Open().empty());
        for (int i = 0; i < 1200 && Engine::Get().sceneName() != kMainGameSceneName; ++i) Engine::Get().Frame(1.0 / 60);
        ASSERT_EQ(Engine::Get().sceneName(), kMainGameSceneName);
    }
    MemoryStore store;
    FakeDevice device;
};

std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += n + " ";
    return s;
}

TEST_F(ConnectionsTest, TheRealScenesLeaveNoConnectionOpen) {
    ASSERT_FALSE(Connections::Open().empty());  // all open before a scene is built
    BuildRealScenes();
    EXPECT_TRUE(Connections::Open().empty()) << "open: " << Joined(Connections::Open());
    // The connections that once went unset now reach their targets.
    for (const char* name : {"HeroHooks.removeBlobShadow", "HeroHooks.resetHeightFog", "MainGameHooks.resetHeightFog",
                             "HeroHooks.showBonusFirst", "GameOverHooks.checkShowAds"}) {
        const ConnectionBase* c = Connections::Find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(c->bound()) << name;
    }
    // Every stand-in names the subsystem it waits for; the list is the game's "not built yet".
    std::string list;
    for (const auto& [name, subsystem] : Connections::NotBuiltYet()) {
        EXPECT_FALSE(subsystem.empty()) << name;
        list += name + " (" + subsystem + ")\n";
    }
    RecordProperty("notBuiltYet", list);
    std::printf("Not built yet:\n%s", list.c_str());
}

TEST_F(ConnectionsTest, ABuildWithAnOpenConnectionNamesItAndStops) {
    WireConnections();
    ASSERT_TRUE(Connections::Check("MainGame"));
    HeroHooks::removeBlobShadow = nullptr;
    MainGameHooks::resetHeightFog.Unbind();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Connections::Check("MainGame"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MainGame was built with open connections: HeroHooks.removeBlobShadow, MainGameHooks.resetHeightFog\n");
    EXPECT_DEATH(RequireConnections("MainGame"), "MainGame was built with open connections: HeroHooks.removeBlobShadow");
}

TEST_F(ConnectionsTest, CallsReachTheTargetAStandInOrNothing) {
    Connection<int(int)> twice{"Test.twice"};
    EXPECT_EQ(twice(4), 0);  // open: the default value
    EXPECT_FALSE(twice.bound());
    twice.BindNotBuiltYet("doubling");
    EXPECT_EQ(twice(4), 0);
    EXPECT_TRUE(twice.bound());
    EXPECT_EQ(twice.notBuiltYet(), "doubling");
    twice.BindNotBuiltYet("doubling", [](int v) { return v; });
    EXPECT_EQ(twice(4), 4);
    twice = [](int v) { return 2 * v; };  // the real target (or a test's fake), bound the short way
    EXPECT_EQ(twice(4), 8);
    EXPECT_TRUE(twice.notBuiltYet().empty());
    twice.BindNotBuiltYet("doubling");  // a stand-in left over never replaces it
    EXPECT_EQ(twice(4), 8);
    EXPECT_TRUE(twice.notBuiltYet().empty());
    Connections::UnbindGroup("Tes");  // a group is a whole name before the dot
    EXPECT_TRUE(twice.bound());
    Connections::UnbindGroup("Test");
    EXPECT_FALSE(twice.bound());
    EXPECT_EQ(Connections::Find("Test.twice"), &twice);
}

}  // namespace
}  // namespace glacier
