// The main page in the real game scene: from the loading scene to a run started by a tap and
// steered by swipes, all through the scene's own event system.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"

#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputScript.h"
#include "platform/Services.h"
#include "runner/HeroController.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"

namespace glacier {
namespace {

class MainScene : public test::GameSceneTest {
protected:
    /// Runs `frames` frames with no input.
    void run(int64_t frames) {
        for (int64_t end = frame + frames; frame < end; ++frame) Engine::Get().Frame(1.0 / 60);
    }
    /// From the loading scene to the main scene; false when it never comes.
    bool ReachMainGame() {
        RegisterGameScenes();
        Engine::Get().LoadSceneNow(kLoadingSceneName);
        while (Engine::Get().sceneName() != kMainGameSceneName && frame < 1200) run(1);
        return Engine::Get().sceneName() == kMainGameSceneName;
    }
    int64_t frame = 0;
};

TEST_F(MainScene, TapStartsARunAndSwipesSteerTheHero) {
    RegisterGameScenes();
    Engine::Get().LoadSceneNow(kLoadingSceneName);
    int64_t frame = 0;
    InputScript script;
    std::string error;
    auto run = [&](int64_t until) {
        for (; frame < until; ++frame) {
            Input::BeginFrame();
            script.Apply(frame);
            Engine::Get().Frame(1.0 / 60);
        }
    };
    while (Engine::Get().sceneName() != kMainGameSceneName && frame < 1200) run(frame + 1);
    ASSERT_EQ(Engine::Get().sceneName(), kMainGameSceneName);
    run(frame + 90);  // the opening transition has uncovered the page
    PageMainGame* page = PageMainGame::Current();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    // On the main page the back key would open the settings; it does not quit the game, and a
    // settings dialog that has no content yet stays shut (nothing could close it again).
    ASSERT_TRUE(script.Parse(std::to_string(frame + 1) + " key back\n", error)) << error;
    run(frame + 10);
    EXPECT_FALSE(Engine::Get().quitRequested);
    ASSERT_TRUE(page->mesSetting);
    EXPECT_EQ(page->mesSetting->activeSelf(), IsScreenBuilt(page->mesSetting.get()));
    EXPECT_TRUE(page->CheckNoMessageShow() || IsScreenBuilt(page->mesSetting.get()));
    page->mesSetting->SetActive(false);
    ASSERT_TRUE(script.Parse(std::to_string(frame + 1) + " tap 240 400\n", error)) << error;
    run(frame + 400);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    HeroController* hero = Modules::mainCharacter->GetComponent<HeroController>();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(script.Parse(std::to_string(frame + 1) + " swipe left\n", error)) << error;
    run(frame + 20);
    EXPECT_EQ(hero->numberLaneNew, -1);
    EXPECT_EQ(Modules::stepGuide, 1);  // the tutorial's first step was a swipe left
}

// The main page takes a tap from its very first frame: the opening transition only uncovers it
// and never holds the player back. A tap that early starts the run as a later one does.
TEST_F(MainScene, TheMainPageTakesATapInItsFirstFrame) {
    ASSERT_TRUE(ReachMainGame());
    ASSERT_NE(Engine::Get().FindObject("EffectOpen"), nullptr);  // still covering the page
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(std::to_string(frame) + " tap 240 400\n", error)) << error;
    for (const int64_t end = frame + 400; frame < end && Modules::statusGame != StatusGame::play; ++frame) {
        Input::BeginFrame();
        script.Apply(frame);
        Engine::Get().Frame(1.0 / 60);
    }
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// While the device refuses saves, the main page and the run screen carry a banner in the player's
// language saying so; it goes once the saves land, and names a second copy of the game as such.
TEST_F(MainScene, ABannerSaysProgressIsNotSavedWhileSavesFail) {
    ASSERT_TRUE(ReachMainGame());
    run(2);
    GameObject* banner = Engine::Get().FindObject("SaveWarning");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->activeInHierarchy());

    Modules::indexLanguage = 1;  // the second language of the table
    store.status = SaveStatus::failing;
    run(1);
    EXPECT_TRUE(banner->activeInHierarchy());
    const Label* text = banner->Find("Text") ? banner->Find("Text")->GetComponent<Label>() : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, Text(AllLanguages::topNotSaving, 1));

    store.status = SaveStatus::anotherCopy;
    run(1);
    EXPECT_EQ(text->text, Text(AllLanguages::topAlreadyRunning, 1));

    store.status = SaveStatus::saving;
    run(1);
    EXPECT_FALSE(banner->activeInHierarchy());
}

// Progress kept aside at start (it did not match this device's id) is told on the main page in
// the player's language until the first run starts, and not again after it.
TEST_F(MainScene, ANoticeSaysTheProgressWasKeptAsideUntilTheFirstRun) {
    ASSERT_TRUE(ReachMainGame());
    GameObject* notice = Engine::Get().FindObject("ProgressKeptNotice");
    ASSERT_NE(notice, nullptr);
    run(2);
    EXPECT_FALSE(notice->activeInHierarchy());

    Modules::keyChangedAtStart = true;
    Modules::indexLanguage = kLangJP;
    run(1);
    EXPECT_TRUE(notice->activeInHierarchy());
    const Label* text = notice->Find("Text") ? notice->Find("Text")->GetComponent<Label>() : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, Text(AllLanguages::topProgressKeptAside, kLangJP));

    Modules::statusGame = StatusGame::play;
    run(1);
    EXPECT_FALSE(notice->activeInHierarchy());
    Modules::statusGame = StatusGame::menu;
    run(1);
    EXPECT_FALSE(notice->activeInHierarchy());
}

}  // namespace
}  // namespace glacier
