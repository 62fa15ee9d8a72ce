// What the connections between the subsystems carry in the game's own scenes: the heroes' blob
// shadows and the balloon's height fog over many returns to the main page; a run paused while
// the game has no focus.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "core/Modules.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/InputScript.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Services.h"
#include "runner/HeroController.h"
#include "track/AutoplayBot.h"
#include "track/scenery/ChangeHeightFog.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"
#include "ui/dialogs/Dialogs.h"

namespace glacier {
namespace {

class WiredScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Modules::RestoreDefaults();
        Services::store = &store;
        Services::device = &device;
        Random::Seed(3);
        ContentRegistry::Clear();
        RegisterSubsystemContent();
        Engine::Get().RegisterScene(kLoadingSceneName, BuildLoadingScene);
        Engine::Get().RegisterScene(kMainGameSceneName, BuildMainGameScene);
        Engine::Get().LoadSceneNow(kLoadingSceneName);
        for (int i = 0; i < 1800 && Engine::Get().sceneName() != kMainGameSceneName; ++i) Frame();
        ASSERT_EQ(Engine::Get().sceneName(), kMainGameSceneName);
        Wait(1.5f);
        page = PageMainGame::Current();
        ASSERT_NE(page, nullptr);
        Camera* cam = Camera::main();
        fog = cam ? cam->gameObject()->GetComponent<ChangeHeightFog>() : nullptr;
        ASSERT_NE(fog, nullptr);
        normalFog = {RenderSettings::fogStartDistance, RenderSettings::fogEndDistance};
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        ContentRegistry::Clear();
        Services::store = nullptr;
        Services::device = nullptr;
        Modules::RestoreDefaults();
    }
    static void Frame() {
        Input::BeginFrame();
        Engine::Get().Frame(1.0 / 60);
    }
    /// A frame in which the window loses or regains the focus.
    static void FocusFrame(bool focused) {
        Input::BeginFrame();
        Input::SetFocus(focused);
        Engine::Get().Frame(1.0 / 60);
    }
    static float Clock() { return Engine::Get().time.timeScale; }
    /// Play pressed on the main page (the tutorial done); true once the run is under way.
    bool StartRun() {
        Modules::gameGuide = "NO";
        page->ClickPlayGame(false);
        for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) Frame();
        return Modules::statusGame == StatusGame::play;
    }
    static void Wait(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
    }
    /// Live blob-shadow copies anywhere in the scene.
    static int ShadowCopies() {
        int n = 0;
        for (const auto& root : Engine::Get().roots()) n += ShadowCopiesUnder(root.get());
        return n;
    }
    static int ShadowCopiesUnder(const GameObject* obj) {
        if (obj->IsDestroyed()) return 0;
        int n = obj->name == "FakeShadow(Clone)" ? 1 : 0;
        for (int i = 0; i < obj->childCount(); ++i) n += ShadowCopiesUnder(obj->GetChild(i));
        return n;
    }
    static HeroController* Hero() {
        GameObject* h = Modules::mainCharacter.get();
        return h ? h->GetComponent<HeroController>() : nullptr;
    }
    /// The fog is the scene's own, as it was when the main page first showed.
    bool FogIsNormal() const {
        return RenderSettings::fogStartDistance == normalFog.x && RenderSettings::fogEndDistance == normalFog.y;
    }

    MemoryStore store;
    FakeDevice device;
    PageMainGame* page = nullptr;
    ChangeHeightFog* fog = nullptr;
    Vec2 normalFog;
};

// Each return to the main page used to leave the old hero's shadow copy behind under the page,
// so the shadow darkened run after run.
TEST_F(WiredScene, TheMainPageKeepsOneShadowCopyOverManyReturns) {
    ASSERT_EQ(ShadowCopies(), 1);
    for (int i = 0; i < 15; ++i) {
        page->ResetGame();
        Wait(0.3f);
        ASSERT_EQ(ShadowCopies(), 1) << "after return " << i + 1;
    }
}

// The balloon's fog used to stay thick after the landing and after a return to the main page.
TEST_F(WiredScene, TheHeightFogIsResetAtTheLandingAndOnTheMainPage) {
    // The reset returns to the fog the scene is authored with.
    EXPECT_EQ(normalFog.x, fog->fogOrigin.x);
    EXPECT_EQ(normalFog.y, fog->fogOrigin.y);
    EXPECT_FALSE(fog->enabled());
    ASSERT_TRUE(StartRun());
    Wait(0.5f);
    HeroController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    hero->RunFunctionItem(TypeItems::balloon, hero->transform().position().x, false);
    bool thickened = false;
    for (int i = 0; i < 60 * 30 && Modules::statusGame == StatusGame::flyScene; ++i) {
        Frame();
        thickened = thickened || RenderSettings::fogEndDistance < normalFog.y - 1.0f;
    }
    ASSERT_TRUE(thickened) << "the ride never thickened the fog";
    ASSERT_NE(Modules::statusGame, StatusGame::flyScene) << "the balloon never landed";
    Wait(0.2f);
    EXPECT_TRUE(FogIsNormal()) << RenderSettings::fogStartDistance << " " << RenderSettings::fogEndDistance;
    EXPECT_FALSE(fog->enabled());

    // A ride cut short by the end of the run: the main page's reset clears it.
    fog->SetEnabled(true);
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 40;
    page->ResetGame();
    EXPECT_TRUE(FogIsNormal());
    EXPECT_FALSE(fog->enabled());
}

// Away from the game in the menu nothing stops; in a run the clock stops until the player is back
// and the countdown has run, even when the player leaves again in the middle of the countdown.
TEST_F(WiredScene, ARunWaitsForThePlayerThroughTheCountdown) {
    FocusFrame(false);
    Wait(1);
    EXPECT_EQ(Clock(), 1.0f);
    FocusFrame(true);

    ASSERT_TRUE(StartRun());
    Wait(1);
    FocusFrame(false);
    EXPECT_EQ(Clock(), 0.0f);
    Wait(30);
    EXPECT_EQ(Clock(), 0.0f);
    FocusFrame(true);
    // The pause dialog waits for the player; its resume button runs the countdown.
    auto resume = [&] {
        ASSERT_TRUE(page->mesPauseGame->activeSelf());
        page->mesPauseGame->GetComponent<MessagePauseGame>()->ButtonCloseClick();
    };
    Wait(1);
    EXPECT_EQ(Clock(), 0.0f);
    resume();
    ASSERT_TRUE(page->mesCountTime->activeSelf());
    Wait(1.5f);
    EXPECT_EQ(Clock(), 0.0f);
    FocusFrame(false);  // away again, mid-count: the countdown must not restart the run unseen
    EXPECT_FALSE(page->mesCountTime->activeSelf());
    Wait(10);
    EXPECT_EQ(Clock(), 0.0f);
    FocusFrame(true);
    Wait(1);
    resume();
    Wait(2.5f);
    EXPECT_EQ(Clock(), 0.0f);
    Wait(1);
    EXPECT_EQ(Clock(), 1.0f);
    EXPECT_FALSE(page->mesCountTime->activeSelf());
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// A run sounds through the game's sound players: the music loops on the main page, taps, swipes,
// coins (climbing in pitch along a line), the chaser and the crash each play their clip, and
// the two sound settings silence music and effects apart.
TEST_F(WiredScene, ARunSoundsItsMovesAndTheSettingsSilenceThem) {
    struct Heard {
        std::set<std::string> clips;
        float coinPitchLow = 10, coinPitchHigh = 0;
        float musicVolume = -1;
    };
    auto listen = [](Heard& h) {
        for (const auto& root : Engine::Get().roots()) {
            std::vector<AudioSource*> players;
            root->GetComponentsInChildren(players);
            for (const AudioSource* s : players) {
                if (!s->isPlaying() || !s->clip) continue;
                h.clips.insert(s->clip->name);
                if (s->clip->name == "EatCoin") {
                    h.coinPitchLow = std::min(h.coinPitchLow, s->pitch);
                    h.coinPitchHigh = std::max(h.coinPitchHigh, s->pitch);
                }
                if (s->loop && s->clip->music) h.musicVolume = s->volume;
            }
        }
    };
    // A tap on Play, then the bot plays a while; left alone, the hero runs into what comes.
    AutoplayBot* bot = AddAutoplayBot();
    InputScript tap;
    std::string error;
    ASSERT_TRUE(tap.Parse("30 tap 240 400\n", error)) << error;
    auto play = [&](Heard& h) {
        Modules::gameGuide = "NO";
        page->ResetGame();
        Wait(0.2f);
        bot->SetEnabled(true);
        for (int f = 0; f < 60 * 10; ++f) {
            Input::BeginFrame();
            tap.Apply(f);
            Engine::Get().Frame(1.0 / 60);
            listen(h);
        }
        bot->SetEnabled(false);
        for (int f = 0; f < 60 * 60 && !(Modules::mesSaveMeBox && Modules::mesSaveMeBox->activeInHierarchy()); ++f) {
            Frame();
            listen(h);
        }
        for (int f = 0; f < 30; ++f) {
            Frame();
            listen(h);
        }
    };

    Heard both;
    play(both);
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    for (const char* clip : {"Background", "TapPlay", "PoStart", "SwipeMove", "SwipeUp", "SwipeDown", "EatCoin",
                             "ColliderDie", "ShowMessage"})
        EXPECT_TRUE(both.clips.count(clip)) << clip << " never played";
    EXPECT_EQ(both.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(both.coinPitchLow, Modules::minPitchCoin);
    EXPECT_GT(both.coinPitchHigh, Modules::minPitchCoin);  // a line of coins climbs
    EXPECT_LE(both.coinPitchHigh, Modules::maxPitchCoin);

    Modules::volumeBackground = 0;
    Modules::volumeAction = 0;
    Heard none;
    play(none);
    EXPECT_EQ(none.musicVolume, 0.0f);
    EXPECT_EQ(none.clips, std::set<std::string>{"Background"});  // the music player, at volume 0
}

// Once the game has its pause dialog, a focus loss opens it, and the return leaves the player in
// it instead of counting down.
TEST_F(WiredScene, WithAPauseDialogTheFocusLossOpensIt) {
    GameObject* pause = page->mesPauseGame.get();
    ASSERT_NE(pause, nullptr);
    pause->AddComponent<ScreenBuilt>();
    ASSERT_TRUE(StartRun());
    Wait(0.5f);
    FocusFrame(false);
    EXPECT_EQ(Clock(), 0.0f);
    EXPECT_TRUE(pause->activeSelf());
    Wait(2);
    FocusFrame(true);
    Wait(4);
    EXPECT_EQ(Clock(), 0.0f);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(page->mesCountTime->activeSelf());
}

// Each power-up sounds as it starts, through the same players.
TEST_F(WiredScene, PowerUpsSoundAsTheyStart) {
    struct Case {
        TypeItems item;
        const char* clip;
    };
    const Case cases[] = {{TypeItems::jetpack, "Rocket"}, {TypeItems::hoverbike, "Cable"},
                          {TypeItems::trampoline, "Trampoline"}, {TypeItems::hoverboard, "UpSkis"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        Modules::gameGuide = "NO";
        Modules::totalSkis = 3;
        page->ResetGame();
        Wait(0.2f);
        ASSERT_TRUE(StartRun());
        Wait(0.5f);
        HeroController* hero = Hero();
        ASSERT_NE(hero, nullptr);
        if (c.item == TypeItems::hoverboard) hero->UseSkis();  // a double tap rides a board
        else hero->RunFunctionItem(c.item, hero->transform().position().x, false);
        bool heard = false;
        for (int f = 0; f < 90 && !heard; ++f) {
            Frame();
            for (const Ref<AudioSource>& s : Modules::audioSource)
                heard = heard || (s && s->isPlaying() && s->clip && s->clip->name == c.clip);
        }
        EXPECT_TRUE(heard);
    }
}

}  // namespace
}  // namespace glacier
