// The settings, pause, rate and share dialogs in the built main scene: what each control changes,
// saves and applies, the back key, the resume countdown, leaving a run, and where the rate and
// share buttons send the player.
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "core/SaveLoadData.h"
#include "i18n/AllLanguages.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Render.h"
#include "platform/SystemApps.h"
#include "ui/MainGameHooks.h"
#include "ui/PageMainGame.h"
#include "ui/UiBuild.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/gameover/MessageTimeCount.h"

namespace glacier {
namespace {

// Fixture that loads the built main scene and stands recorders in for the browser, the clipboard
// and the settings, so a test can read what would have left the game. Tests act through Press,
// Back and direct page calls, then compare the labels, Modules and the saved data.
class Dialogs : public test::GameSceneTest {
protected:
    // The recorders go into Services before the scene loads, so anything that looks a service up
    // during loading already finds them.
    void SetUp() override {
        GameSceneTest::SetUp();
        Services::browser = &browser;
        Services::clipboard = &clipboard;
        Services::settings = &settings;
        ASSERT_TRUE(LoadMainGame());
        page = PageMainGame::Current();
        ASSERT_NE(page, nullptr);
        Frames(2);
    }
    // A test can end with the clock still stopped, as the one that leaves a countdown running
    // does, and the engine outlives the fixture, so the scale goes back to 1. The service pointers
    // are cleared because the recorders die with this object.
    void TearDown() override {
        Engine::Get().time.timeScale = 1.0f;
        Services::browser = nullptr;
        Services::clipboard = nullptr;
        Services::settings = nullptr;
        GameSceneTest::TearDown();
    }
    // Each step is 1/60 s of engine time whatever the game's time scale is, so Frames(60) is one
    // second even while a run is paused.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / 60);
        }
    }
    // The key goes down after BeginFrame and before the engine's frame, so that this one frame
    // sees it as newly pressed. The call also uses up a frame, which counts in timed checks.
    static void Back() {
        Input::BeginFrame();
        Input::KeyDown(KeyCode::Escape);
        Engine::Get().Frame(1.0 / 60);
    }
    // Presses the button named `name` under `root`, as a tap on it does.
    static void Press(GameObject* root, std::string_view name) {
        // A null root is reported as a missing button. A failed ASSERT leaves only Press, and the
        // calling test goes on.
        GameObject* go = root ? ui::Child(root, name) : nullptr;
        ASSERT_NE(go, nullptr) << name;
        Button* b = go->GetComponent<Button>();
        ASSERT_TRUE(b && b->onClick) << name;
        // The callback runs directly, with no hit test and no frame in between, so its effects can
        // be checked on the next line.
        b->onClick();
    }
    // Reads through the save layer instead of Modules, so a control that changes its value without
    // saving it fails the test.
    static std::string Saved(std::string_view key) { return SaveLoadData::LoadData(key, false); }
    static std::string ValueText(GameObject* box, std::string_view row) {
        GameObject* r = ui::Child(box, row);
        GameObject* v = r ? ui::Child(r, "Value") : nullptr;
        return v ? v->GetComponent<Label>()->text : "<none>";
    }
    GameObject* Settings() const { return page->mesSetting.get(); }
    void OpenSettings() {
        page->ButtonSettingClick();
        ASSERT_TRUE(DialogShown(Settings()));
    }
    // A run in play (the run start's camera move and walk skipped).
    void StartRun() {
        page->ClickPlayGame(false);
        page->StartMainGame();
        // The wait is bounded at 200 frames, about 3.3 s, so a run that never starts fails the
        // assert below instead of hanging the test.
        for (int i = 0; i < 200 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
    }
    // Counts the resume countdowns still alive under mesCountTime. Objects already marked
    // destroyed can still be found in the tree, so they are left out.
    int Countdowns() const {
        std::vector<UpdateCountTime*> counting;
        page->mesCountTime->GetComponentsInChildren(counting, true);
        int n = 0;
        for (UpdateCountTime* c : counting) n += !c->gameObject()->IsDestroyed();
        return n;
    }

    RecordingBrowser browser;
    RecordingClipboard clipboard;
    // The type needs its namespace here because the member function Settings() hides its name
    // inside the class.
    glacier::Settings settings;
    PageMainGame* page = nullptr;
};

// The presses of a row build on each other: each one moves on from the value the last one left, so
// their order in the table matters. Label and saved value are checked after every press.
TEST_F(Dialogs, EverySettingRowChangesItsValueShowsItAndSavesIt) {
    OpenSettings();
    GameObject* box = Settings();
    EXPECT_EQ(ValueText(box, "RowLanguage"), "EN");
    EXPECT_EQ(ValueText(box, "RowSkyEffect"), "Off");
    struct Case {
        const char* row;
        const char* key;
        std::vector<std::pair<std::string, std::string>> presses;  // value shown, value saved
    };
    const std::vector<Case> cases = {
        {"RowVolumeBG", "SaveSetVolumeBG", {{"Off", "0"}, {"On", "1"}}},
        {"RowVolumeAT", "SaveSetVolumeAT", {{"Off", "0"}, {"On", "1"}}},
        // High (0) -> Low (2) -> Medium (1) -> High: three presses come back round.
        {"RowReducedEffect", "SaveReducedEffect", {{"Low", "2"}, {"Medium", "1"}, {"High", "0"}}},
        {"RowCountryEnemy", "SaveCountryEnemy", {{"Friends", "0"}, {"Country", "1"}}},
        {"RowCurvedWorld", "SaveCurvedWorld", {{"Off", "0"}, {"On", "1"}}},
    };
    for (const Case& c : cases) {
        for (const auto& [shown, saved] : c.presses) {
            Press(box, c.row);
            EXPECT_EQ(ValueText(box, c.row), shown) << c.row;
            EXPECT_EQ(Saved(c.key), saved) << c.row;
        }
    }
    EXPECT_GT(store.flushCount, 0);
}

// Checks the live objects and not the saved values: a press must reach the scene without a reload
// or a frame in between.
TEST_F(Dialogs, TheAppliedSettingsTakeEffectAtOnce) {
    OpenSettings();
    GameObject* box = Settings();
    // The curved world: the bend goes with its object, and comes back.
    ASSERT_NE(WorldBend::active(), nullptr);
    Press(box, "RowCurvedWorld");
    EXPECT_EQ(WorldBend::active(), nullptr);
    Press(box, "RowCurvedWorld");
    EXPECT_NE(WorldBend::active(), nullptr);
    // The music restarts on the camera at the new volume.
    AudioSource* music = Camera::main()->gameObject()->GetComponent<AudioSource>();
    // The same source is checked after both presses, so the music has to go on from this
    // component: volume 0 when off, 1 when on again.
    ASSERT_NE(music, nullptr);
    Press(box, "RowVolumeBG");
    EXPECT_EQ(music->volume, 0.0f);
    Press(box, "RowVolumeBG");
    EXPECT_EQ(music->volume, 1.0f);
    // Sound effects off: the hub plays no more clips.
    Press(box, "RowVolumeAT");
    EXPECT_EQ(Modules::volumeAction, 0);
}

TEST_F(Dialogs, TheSensitivitySliderStoresItsValueAndMovesTheSwipeThresholds) {
    OpenSettings();
    Slider* slider = ui::Child(Settings(), "SliderSensitivity")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    struct Case {
        float at;
        int stored;
        float threshold;  // 50 + ((50 - stored) / 10) * 2, rounded; 62.5 and 37.5 round to even
    };
    // For 0.7 the stored value is 70 and the threshold 50 + (-20 / 10) * 2 = 46. For 0.625, 62.5
    // is stored as 62, and 50 - 2.4 = 47.6 rounds to 48. The 0.75 case needs a fractional
    // division: -2.5 * 2 gives 45, where a whole-number division would give 46.
    for (const Case& c : {Case{0.7f, 70, 46}, Case{0.0f, 0, 60}, Case{1.0f, 100, 40}, Case{0.5f, 50, 50},
                          Case{0.625f, 62, 48}, Case{0.375f, 38, 52}, Case{0.75f, 75, 45}}) {
        slider->SetValue(c.at);
        EXPECT_EQ(Modules::valueSensitivity, c.stored) << c.at;
        EXPECT_EQ(Saved("SaveSensitivity"), std::to_string(c.stored)) << c.at;
        EXPECT_FLOAT_EQ(page->minSwipeDistX, c.threshold) << c.at;
        EXPECT_FLOAT_EQ(page->minSwipeDistY, c.threshold) << c.at;
    }
    // The run's swipes use them: a 44-unit drag is a swipe at the highest sensitivity only.
    std::vector<SwipeMove> moves;
    MainGameHooks::heroMove = [&](SwipeMove m, bool) { moves.push_back(m); };
    // At 1.0 the threshold is 40, so the 44-unit drag counts as a swipe to the right; at 0.0 it is
    // 60 and the same drag falls short. Hence exactly one recorded move.
    for (float at : {1.0f, 0.0f}) {
        slider->SetValue(at);
        page->InputButtonDown({200, 400});
        page->InputButtonStay({244, 400});
        page->InputButtonUp({244, 400});
        // Clears the tap state between the rounds, so the second press at the same spot is not
        // paired with the first.
        page->ResetDoubleTap();
    }
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], SwipeMove::right);
}

TEST_F(Dialogs, TheLanguageRowOpensTheListOverTheSettingsAndBackClosesTheTopmostFirst) {
    OpenSettings();
    GameObject* list = page->listLanguageBox.get();
    Press(Settings(), "RowLanguage");
    EXPECT_TRUE(DialogShown(list));
    // Later siblings are drawn over earlier ones, so the list needs the higher index to be seen.
    EXPECT_GT(list->GetSiblingIndex(), Settings()->GetSiblingIndex()) << "the list is drawn under the settings";
    Back();
    EXPECT_FALSE(DialogShown(list));
    EXPECT_TRUE(DialogShown(Settings()));
    Back();
    EXPECT_FALSE(DialogShown(Settings()));
    // DialogShown turns false as soon as closing starts, while the object may stay active for its
    // closing animation. A second of frames lets that finish before activeSelf is checked.
    Frames(60);
    // Shut, the page's back key opens the settings again; it closes only while shown.
    EXPECT_FALSE(Settings()->activeSelf());
    Back();
    EXPECT_TRUE(DialogShown(Settings()));
}

// Opening the privacy page must leave the game running, so the quit flag is checked before and
// after the quit button.
TEST_F(Dialogs, PrivacyOpensThePageInTheBrowserAndQuitEndsTheGame) {
    settings.Set("privacyPolicyAddress", "https://example.org/privacy");
    OpenSettings();
    Press(Settings(), "ButtonPrivacyPolicy");
    EXPECT_EQ(browser.opened, std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_FALSE(Engine::Get().quitRequested);
    Press(Settings(), "ButtonQuitGame");
    EXPECT_TRUE(Engine::Get().quitRequested);
}

// The countdown must run on real time, since the game clock stays at 0 until it ends. The test
// also presses resume repeatedly to show that a pending countdown blocks another.
TEST_F(Dialogs, PauseStopsTheClockAndResumeRunsOneCountdownHoweverOftenItIsPressed) {
    StartRun();
    page->ButtonPauseGameClick();
    GameObject* pause = page->mesPauseGame.get();
    ASSERT_TRUE(DialogShown(pause));
    EXPECT_EQ(Engine::Get().time.timeScale, 0.0f);
    Frames(30);
    EXPECT_EQ(Engine::Get().time.timeScale, 0.0f) << "the clock stands while the dialog is shown";
    auto* dialog = pause->GetComponent<MessagePauseGame>();
    // The share-video button carries only its label and stays hidden.
    ASSERT_NE(dialog->butShareVideo.get(), nullptr);
    EXPECT_FALSE(dialog->butShareVideo->activeSelf());
    ASSERT_NE(dialog->textButUpVideo.get(), nullptr);
    EXPECT_EQ(dialog->textButUpVideo->text, Text(AllLanguages::menuUpVideo, Modules::indexLanguage));
    dialog->ButtonCloseClick();
    EXPECT_EQ(Countdowns(), 1);
    // A second press while the dialog pops out, and the back key, start no second countdown.
    pause->SetActive(true);
    if (Animator* a = pause->GetComponent<Animator>()) a->SetTrigger("TriOpen");
    dialog->ButtonCloseClick();
    Back();
    EXPECT_EQ(Countdowns(), 1);
    EXPECT_EQ(Engine::Get().time.timeScale, 0.0f);
    // "3", "2", "1": three real seconds later the run goes on.
    Frames(170);
    // The frame inside Back plus 170 more make 171, or 2.85 s, just short of the three seconds.
    // The next 20 bring it to 191, about 3.18 s, so the countdown must be over.
    EXPECT_EQ(Engine::Get().time.timeScale, 0.0f);
    Frames(20);
    EXPECT_EQ(Engine::Get().time.timeScale, 1.0f);
    EXPECT_EQ(Countdowns(), 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// One back press may close only the topmost dialog. If it also reached the pause dialog, a
// countdown would start behind the settings, which the count of 0 rules out.
TEST_F(Dialogs, BackClosesTheSettingsOpenedFromPauseBeforeThePause) {
    StartRun();
    page->ButtonPauseGameClick();
    GameObject* pause = page->mesPauseGame.get();
    Press(pause, "ButtonSetting");
    ASSERT_TRUE(DialogShown(Settings()));
    Back();
    EXPECT_FALSE(DialogShown(Settings()));
    EXPECT_TRUE(DialogShown(pause));
    EXPECT_EQ(Countdowns(), 0);
    Back();
    EXPECT_FALSE(DialogShown(pause));
    EXPECT_EQ(Countdowns(), 1);
}

TEST_F(Dialogs, HomeFromPauseKeepsTheRunsCoinsAndANewBestScore) {
    struct Case {
        float score;
        double best, bestAfter;
    };
    // The first run beats the best score, 5000 against 1200, and replaces it; the second, with
    // 300, must leave 1200 in place. In both, the 25 coins of the run are added to the 40 owned,
    // which gives the saved 65.
    for (const Case& c : {Case{5000, 1200, 5000}, Case{300, 1200, 1200}}) {
        StartRun();
        // These values are set after StartRun so that starting the run cannot overwrite them.
        Modules::totalScore = c.best;
        Modules::totalCoin = 40;
        Modules::scorePlayer = c.score;
        Modules::coinPlayer = 25;
        page->ButtonPauseGameClick();
        Press(page->mesPauseGame.get(), "ButtonGoHome");
        EXPECT_EQ(Engine::Get().time.timeScale, 1.0f);
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        // Leaving for home hides the dialog at once: no frame has run since the press, so no
        // closing animation is waited for.
        EXPECT_FALSE(page->mesPauseGame->activeSelf());
        EXPECT_DOUBLE_EQ(Modules::totalScore, c.bestAfter);
        EXPECT_EQ(Saved("SaveCoin"), "65");
        // Only the run with a new best has to write the score, so the key is checked in that case
        // alone.
        if (c.bestAfter == c.score) EXPECT_EQ(Saved("SaveScore"), "5000");
        EXPECT_FALSE(Modules::autoTapPlay);
        Frames(5);
    }
}

TEST_F(Dialogs, RateOpensTheStoreOrItsWebPageAndIsNotOfferedAgain) {
    settings.Set("packageId", "com.example.game");
    settings.Set("storePageAddress", "https://store.example/app");
    for (bool hasStoreApp : {true, false}) {
        browser.opened.clear();
        // The recorder's list of schemes decides the outcome: with "market" in it the store link
        // is built from packageId, without it the web address is used.
        browser.schemes = {"http", "https"};
        if (hasStoreApp) browser.schemes.insert("market");
        // The first round leaves this at 1, which marks the game as rated, so it is reset for the
        // second round.
        Modules::clickRate = 0;
        page->ButtonRateClick();
        ASSERT_TRUE(DialogShown(page->rateBox.get()));
        Press(page->rateBox.get(), "ButtonAction");
        EXPECT_EQ(browser.opened, std::vector<std::string>{hasStoreApp ? "market://details?id=com.example.game"
                                                                       : "https://store.example/app"});
        EXPECT_EQ(Modules::clickRate, 1);
        EXPECT_EQ(Saved("SaveRateGame"), "1");
        EXPECT_FALSE(DialogShown(page->rateBox.get()));
        // Lets the box finish closing before the next round opens it again.
        Frames(60);
    }
}

TEST_F(Dialogs, ShareCopiesTheTextsOnceUnlocksTheShareHeroAndThenSharesAtOnce) {
    Modules::totalScore = 12345;
    // Without hero "002" the share button opens the dialog first. Sharing adds that hero, which is
    // what makes the later press skip the dialog.
    Modules::listHeroUnlock = {"001"};
    page->ButtonShareFacebook();
    GameObject* share = page->shareFBBox.get();
    ASSERT_TRUE(DialogShown(share));
    Press(share, "ButtonAction");
    const std::string shortText = "I scored 12345 points in Glacier Sprint Hero! Can you beat me?";
    ASSERT_EQ(clipboard.texts.size(), 1u);
    EXPECT_EQ(clipboard.texts[0],
              "Glacier Sprint Hero: run across the glacier, dodge the obstacles and collect coins. " + shortText);
    EXPECT_EQ(ComposeShareTexts().shortText, shortText);
    EXPECT_TRUE(ShareCopiedNote::current->gameObject()->activeSelf()) << "the player is told";
    EXPECT_TRUE(Modules::CheckReceivedFB());
    EXPECT_NE(Saved("SaveHeroUnlock").find("002"), std::string::npos);
    EXPECT_TRUE(browser.opened.empty()) << "nothing is published";
    // 200 frames are about 3.3 s, by which time the note must have hidden itself.
    Frames(200);
    EXPECT_FALSE(ShareCopiedNote::current->gameObject()->activeSelf());
    // With the share hero owned the button shares at once; the dialog never opens.
    Frames(60);
    page->ButtonShareFacebook();
    EXPECT_FALSE(share->activeSelf());
    // The second share adds its own copy, taking the count from 1 to 2.
    EXPECT_EQ(clipboard.texts.size(), 2u);
}

TEST_F(Dialogs, ShareTextsAreEncodedWholeInTheFeedLink) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Letters, digits and "-_.~" stay as they are, and every other byte becomes % and two hex
    // digits. The encoding works on UTF-8 bytes, so "é" turns into two escapes, %C3%A9.
    for (const Case& c : {Case{"a b", "a%20b"}, Case{"Hero! Can you?", "Hero%21%20Can%20you%3F"},
                          Case{"x&y=z#1+2", "x%26y%3Dz%231%2B2"}, Case{"100%", "100%25"},
                          Case{"é", "%C3%A9"}, Case{"A-z_0.9~", "A-z_0.9~"}})
        EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;

    // The address ends in a slash on purpose: the link must not double it before "dialog", and
    // redirect_uri must come out without it.
    settings.Set("shareDialogAddress", "https://social.example/");
    settings.Set("shareAppId", "42");
    Modules::totalScore = 7;
    Modules::indexLanguage = kLangFR;
    Modules::ClickShareFB();
    ASSERT_EQ(browser.opened.size(), 1u);
    const std::string link = browser.opened[0];
    const ShareTexts texts = ComposeShareTexts();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(link.rfind("https://social.example/dialog/feed?app_id=42&link=", 0), 0u) << link;
    EXPECT_NE(link.find("&name=" + PercentEncode(texts.shortText) + "&caption=Orchard%20Rally%20Crew&description=" +
                        PercentEncode(texts.longText) + "&redirect_uri=https%3A%2F%2Fsocial.example"),
              std::string::npos)
        << link;
    // Nothing of the texts is left unencoded to break the query.
    const std::string query = link.substr(link.find('?') + 1);
    // The search starts after the first '?', the link's own separator. '&' and '=' are not in the
    // list because they rightly separate the parameters.
    for (char ch : {' ', '!', '?', '#', '\''}) EXPECT_EQ(query.find(ch), std::string::npos) << ch << " in " << link;
}

}  // namespace
}  // namespace glacier
