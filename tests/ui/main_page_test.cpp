/*
 * Drives the main page through the shared fixture, from the menu through a run's start to the
 * dialogs, and checks what the player would see. Input goes in as taps, drags and keys, or
 * straight into the page's click methods, and results are read from widgets, hooks and the static
 * state in Modules. The page resets in the first frame, so a test sets what the reset should read
 * before Frames(1) and what it should not touch afterwards. StartRun then carries the page into
 * play, which the swipe and pause checks need.
 */
#include <cmath>
#include <string>
#include <vector>

#include "MainPageFixture.h"
#include "platform/Animator.h"
#include "ui/ButtonItemBuy.h"
#include "ui/SmallWidgets.h"

using namespace glacier;

namespace {

// Records what the swipe recognizer hands to the hero.
struct MoveLog {
    std::vector<std::string> moves;
    int boards = 0;
    // The hooks keep a pointer to this log, so it must stay alive and in place while input is fed.
    // Installing another log replaces both hooks, which is how a loop over cases gets a fresh
    // record each time.
    void Install() {
        MainGameHooks::heroMove = [this](SwipeMove m, bool first) {
            // Indexed by the enum's value, so the order must match SwipeMove. A move that is not
            // the first of its touch gets "+more", so an expected plain "right" also proves that
            // the first flag was set.
            static const char* names[] = {"left", "right", "up", "down"};
            moves.push_back(std::string(names[static_cast<int>(m)]) + (first ? "" : "+more"));
        };
        MainGameHooks::heroUseSkis = [this] { ++boards; };
    }
};

class MainPage : public test::MainPageFixture {};

TEST_F(MainPage, ResetShowsTheMainPageWithTheHeroAndAFreshHud) {
    Modules::xPointPlayer = 4;  // left over from a previous run
    Modules::coinPlayer = 30;
    // Unlike the multiplier and the coins, this value is not cleared by the reset: the camera's
    // parent takes it as its height, checked below as y = 2.
    Modules::pointHeroTerrain = 2.0f;
    Frames(1);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_TRUE(Named("ContainUIMenu")->activeSelf());
    EXPECT_FALSE(Named("ContainUIPlay")->activeSelf());
    EXPECT_EQ(Modules::textXPointPlay->text, "x1");
    EXPECT_EQ(Modules::textCoinPlay->text, "0");
    EXPECT_EQ(page->textTotalSkis->text, "5");
    EXPECT_EQ(page->textTotalKeys->text, "10");
    EXPECT_TRUE(Modules::containMainGame->activeSelf());
    EXPECT_FALSE(Modules::containShopItem->activeSelf());
    ASSERT_NE(Hero(), nullptr);
    EXPECT_EQ(Modules::mainCharacter->parent(), Modules::containMainGame.get());
    EXPECT_FLOAT_EQ(page->parentCam->transform().localPosition.y, 2.0f);
    // The hero wears its board on the main page.
    EXPECT_NE(Modules::GetChildObject(Modules::mainCharacter.get(), "Skis"), nullptr);
    // The swipe thresholds follow the default sensitivity (60: two pixels shorter).
    EXPECT_FLOAT_EQ(page->minSwipeDistX, 48.0f);
    EXPECT_FLOAT_EQ(page->minSwipeDistY, 48.0f);
}

TEST_F(MainPage, TapStartsTheRunThroughTheCameraMoveAndTheHerosWalk) {
    Frames(1);
    GameObject* heroObj = Modules::mainCharacter.get();
    // Holds each change of state once, not one entry per frame. It starts with menu because the
    // tap does not change the state at once: the page is still in menu one frame later.
    std::vector<StatusGame> seen;
    Tap({240, 400});
    EXPECT_TRUE(Played(Modules::audioTapPlay));
    EXPECT_FALSE(Named("ContainUIMenu")->activeSelf());
    // The limit of 400 frames keeps a start that never reaches play from hanging the test; the
    // comparison below then fails instead.
    for (int i = 0; i < 400 && Modules::statusGame != StatusGame::play; ++i) {
        Frames(1);
        if (seen.empty() || seen.back() != Modules::statusGame) seen.push_back(Modules::statusGame);
    }
    EXPECT_EQ(seen, (std::vector<StatusGame>{StatusGame::menu, StatusGame::start, StatusGame::play}));
    // The chaser walked to its near spot with the hero, and the camera follows the run.
    ASSERT_NE(page->createEnemyLeft(), nullptr);
    auto* chaser = page->createEnemyLeft()->GetComponent<EnemyController>();
    EXPECT_EQ(EnemyController::Current(), chaser);
    EXPECT_FLOAT_EQ(page->createEnemyLeft()->transform().position().z, chaser->pointZNear);
    Frames(12);
    EXPECT_TRUE(camera->GetComponent<CameraController>()->mesStartFollow);
    // The same object as before the tap: the run goes on with the menu's hero rather than building
    // a new one.
    EXPECT_EQ(Modules::mainCharacter.get(), heroObj);
    EXPECT_TRUE(Named("ContainUIPlay")->activeSelf());
    EXPECT_EQ(Hero()->onlyShowMenu, 0);
    EXPECT_EQ(Modules::GetChildObject(heroObj, "Skis"), nullptr);  // the menu board is taken off
    EXPECT_TRUE(page->buttonPause->gameObject()->GetComponent<Button>()->interactable);
    // The marker may be absent or merely inactive at this point; both mean that it has not been
    // shown yet.
    EXPECT_TRUE(Modules::panelHighScoreNow.get() == nullptr || !Modules::panelHighScoreNow->activeSelf());
    Frames(60 * 6);  // the rival list never arrives: after five retries the marker shows the own best
    EXPECT_TRUE(Modules::panelHighScoreNow->activeSelf());
    EXPECT_EQ(Modules::GetChildObject(Modules::panelHighScoreNow.get(), "TextHighScore")->GetComponent<Label>()->text,
              Text(AllLanguages::playHighScore, Modules::indexLanguage));
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 100.0f);
}

TEST_F(MainPage, SwipesAreRecognisedOncePerTouchAlongTheLongerAxis) {
    struct Case {
        const char* what;
        Vec2 move;  // reference pixels; y grows upwards
        int sensitivity;
        std::vector<std::string> expect;
    };
    // The threshold is 48 at sensitivity 60, and a lower sensitivity raises it: 49 passes at 60
    // but not at 50, and at 0 even 55 is short. The longer axis decides, so (200,-150) is a single
    // "right" although both parts pass, and a tie such as (60,60) goes to the vertical.
    const std::vector<Case> cases = {
        {"right", {60, 5}, 60, {"right"}},
        {"left", {-60, -20}, 60, {"left"}},
        {"up", {10, 60}, 60, {"up"}},
        {"down", {0, -70}, 60, {"down"}},
        {"too short", {40, 0}, 60, {}},
        {"49 passes the threshold of 48", {49, 0}, 60, {"right"}},
        {"49 is short at sensitivity 50", {49, 0}, 50, {}},
        {"equal movements are vertical", {60, 60}, 60, {"up"}},
        {"long diagonal: one swipe", {200, -150}, 60, {"right"}},
        {"a low sensitivity needs longer swipes", {55, 0}, 0, {}},
    };
    Frames(1);
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    for (const Case& c : cases) {
        // A new log for each case, while the run itself goes on through the whole table. A second
        // move reported for one drag would show up as an extra entry.
        MoveLog log;
        log.Install();
        Modules::valueSensitivity = c.sensitivity;
        // The value alone is not enough: this call turns it into the swipe thresholds, so it must
        // come before the drag.
        Modules::UpdateValueSensitivity();
        Frames(20);  // far from the previous touch: no double tap
        Drag({240, 400}, Vec2{240, 400} + c.move, 6);
        EXPECT_EQ(log.moves, c.expect) << c.what;
        EXPECT_EQ(log.boards, 0) << c.what;
    }
}

TEST_F(MainPage, SwipeThresholdsScaleWithTheRealScreen) {
    Screen::width = 1080;  // 2.25 pixels per reference pixel across, 2.4 down
    Screen::height = 1920;
    Frames(1);
    StartRun();
    // In real pixels the threshold is 48 * 2.25 = 108 across and 48 * 2.4 = 115.2 down. The drags
    // cover 103.5 (short), 112.5 (passes) and 120 (passes). The middle one would fail if the
    // vertical scale were used across, so the two scales cannot be mixed up unnoticed.
    MoveLog log;
    log.Install();
    // 46 reference pixels across stays below the threshold of 48, 50 passes; the same holds
    // vertically with the vertical scale.
    Drag({240, 400}, {286, 400});
    Frames(20);
    Drag({240, 400}, {290, 400});
    Frames(20);
    Drag({240, 400}, {240, 350});
    EXPECT_EQ(log.moves, (std::vector<std::string>{"right", "down"}));
}

TEST_F(MainPage, DoubleTapCallsTheBoardOnlyWithinAQuarterSecondAndTenPixels) {
    Frames(1);
    StartRun();
    MoveLog log;
    log.Install();
    Tap({240, 400});
    Frames(10);  // 0.2 s between the presses
    // Off by 5 and 4 pixels, about 6.4 in a straight line, so this press is within the ten allowed
    // and pairs with the first.
    Tap({245, 404});
    EXPECT_EQ(log.boards, 1);
    // Half a second apart from the next attempt, so that its first tap cannot pair with the last
    // tap of this one.
    Frames(30);
    Tap({240, 400});
    Frames(16);  // 0.3 s
    Tap({240, 400});
    EXPECT_EQ(log.boards, 1);
    Frames(30);
    Tap({240, 400});
    Frames(5);
    // Early enough but 20 pixels away, so distance alone must reject it.
    Tap({260, 400});  // too far away
    EXPECT_EQ(log.boards, 1);
    EXPECT_TRUE(log.moves.empty());
}

TEST_F(MainPage, SwipesMoveTheRealHeroAndNothingReachesItWhileTimeIsStopped) {
    Frames(1);
    StartRun();
    // No MoveLog here: the hooks still lead to the real hero, and the lane it is heading for shows
    // whether a swipe arrived.
    HeroController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    Frames(30);
    Drag({240, 400}, {150, 400});
    EXPECT_EQ(hero->numberLaneNew, -1);
    Frames(60);
    // Frames go on running with the time scale at zero, so input is still read. A swipe to the
    // right that got through would change the lane from -1.
    Engine::Get().time.timeScale = 0.0f;
    Frames(20);
    Drag({240, 400}, {330, 400});
    EXPECT_EQ(hero->numberLaneNew, -1);
    EXPECT_FALSE(page->firstSwipe());
    // The engine is shared through Engine::Get(), so the scale is put back before the test ends.
    Engine::Get().time.timeScale = 1.0f;
}

TEST_F(MainPage, AutoTapStartsAtOnceWithoutTheTapSoundOrTheRatePrompt) {
    // Both are set before the first frame: the reset uses up the auto tap, and the rate prompt
    // would be due. The 200 frames below are over three seconds, well past the prompt's one
    // second, so its absence is not a matter of waiting too briefly.
    Modules::autoTapPlay = true;
    Modules::totalUseGame = 5;
    Frames(1);
    EXPECT_FALSE(Modules::autoTapPlay);
    EXPECT_FALSE(Played(Modules::audioTapPlay));
    EXPECT_TRUE(Played(Modules::audioPoStart));
    Frames(200);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(page->rateBox->activeSelf());
}

TEST_F(MainPage, RatePromptOpensAfterASecondOnlyWhenNothingElseHappened) {
    Modules::totalUseGame = 3;
    Frames(1);
    // The prompt's second is 60 frames: 56 have run after this line and the box must be closed, 66
    // after the next wait and it must be open.
    Frames(55);
    EXPECT_FALSE(page->rateBox->activeSelf());
    Frames(10);
    EXPECT_TRUE(page->rateBox->activeSelf());

    page->rateBox->SetActive(false);
    // Each reset starts the second anew. The box or dialog left from the step before is closed
    // first, so that what is found open afterwards comes from this step.
    page->ResetGame();
    page->ButtonSettingClick();  // a dialog opened meanwhile
    Frames(70);
    EXPECT_FALSE(page->rateBox->activeSelf());

    page->mesSetting->SetActive(false);
    page->ResetGame();
    Tap({240, 400});  // tapped to play meanwhile
    Frames(70);
    EXPECT_FALSE(page->rateBox->activeSelf());

    Modules::clickRate = 1;  // acted on once: never again
    page->ResetGame();
    Frames(70);
    EXPECT_FALSE(page->rateBox->activeSelf());
}

TEST_F(MainPage, ConsumableButtonsTakeTheirPlacesAndTheHeadStartLocks) {
    struct Case {
        int headStarts, boosters;
        std::vector<std::pair<std::string, Vec3>> expect;
    };
    // Places stack from the bottom: the head start takes y = 0 and the score booster stands 120
    // above it. Without head starts, as in the case 0/3, the booster moves down to 0, and an item
    // with a count of zero gets no button.
    const std::vector<Case> cases = {
        {2, 0, {{"headStart", {0, 0, 0}}}},
        {1, 3, {{"headStart", {0, 0, 0}}, {"scoreBooster", {0, 120, 0}}}},
        {0, 3, {{"scoreBooster", {0, 0, 0}}}},
        {0, 0, {}},
    };
    Frames(1);
    for (const Case& c : cases) {
        Modules::totalHeadStart = c.headStarts;
        Modules::totalScoreBooster = c.boosters;
        // Set to true so that the check after the rebuild means something: ReCreateButtonItemBuys
        // itself must lock the head start again.
        Modules::allowUseHoverbike = true;
        page->ReCreateButtonItemBuys();
        std::vector<std::pair<std::string, Vec3>> got;
        GameObject* box = Modules::containButtonBuy.get();
        for (int i = 0; i < box->childCount(); ++i) {
            GameObject* b = box->GetChild(i);
            // No frame runs between the cases, so the buttons of the previous case are still
            // children of the box, only marked as destroyed.
            if (b->IsDestroyed()) continue;
            got.push_back({b->GetComponent<ButtonItemBuy>()->codeItem, b->transform().localPosition});
            EXPECT_EQ(b->Find("Number")->GetComponent<Label>()->text,
                      std::to_string(got.back().first == "headStart" ? c.headStarts : c.boosters));
        }
        EXPECT_EQ(got, c.expect) << c.headStarts << "/" << c.boosters;
        EXPECT_FALSE(Modules::allowUseHoverbike);
    }

    Modules::totalHeadStart = 1;
    Modules::totalScoreBooster = 1;
    Modules::allowUseHoverbike = true;
    page->ReCreateButtonItemBuys();
    Frames(1);
    // Looks a lock up by child index, which works only after the frame above has removed the old
    // buttons. The head start is then child 0 and the score booster child 1.
    auto lockOf = [](int i) { return Modules::containButtonBuy->GetChild(i)->Find("IconLock"); };
    // Skip the buttons destroyed by the rebuild (they leave at the end of the frame).
    GameObject* headLock = lockOf(0);
    GameObject* boosterLock = lockOf(1);
    EXPECT_TRUE(headLock->GetComponent<Image>()->enabled());
    EXPECT_TRUE(headLock->GetChild(0)->activeSelf());
    EXPECT_FALSE(boosterLock->GetComponent<Image>()->enabled());  // the score booster has no lock
    Modules::SetAllowHoverbike(true);
    // The lock's image and its child switch together, so both are checked in each state.
    EXPECT_FALSE(headLock->GetComponent<Image>()->enabled());
    EXPECT_FALSE(headLock->GetChild(0)->activeSelf());
    HeroHooks::setAllowHoverbike(false);  // the hero's ceiling probe reaches the same lock
    EXPECT_TRUE(headLock->GetComponent<Image>()->enabled());
}

TEST_F(MainPage, BackKeyOpensSettingsOnTheMenuAndPauseInPlayButNotOverADialog) {
    Frames(1);
    Key(KeyCode::Escape);
    EXPECT_TRUE(page->mesSetting->activeSelf());
    // Closed before the run starts, since an open dialog holds back what the page would do next,
    // as the last part of this test shows for the back key.
    page->mesSetting->SetActive(false);
    StartRun();
    Key(KeyCode::Escape);
    EXPECT_TRUE(page->mesPauseGame->activeSelf());
    page->mesPauseGame->SetActive(false);
    Modules::mesSaveMeBox->SetActive(true);
    Key(KeyCode::Escape);
    EXPECT_FALSE(page->mesPauseGame->activeSelf());
}

TEST_F(MainPage, OnlineRaceHasNoTutorialAndNoPause) {
    Modules::gameGuide = "YES";
    Frames(1);
    Modules::startViewOnline = true;  // set by the race after the reset
    StartRun();
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_FALSE(Modules::panelGameGuide->activeSelf());
    EXPECT_FALSE(page->buttonPause->gameObject()->GetComponent<Button>()->interactable);
    // Calls the handler directly, past the disabled button: the handler must refuse by itself
    // during an online race.
    page->ButtonPauseGameClick();
    EXPECT_FALSE(page->mesPauseGame->activeSelf());
}

TEST_F(MainPage, TutorialRunShowsTheFirstHintAndKeepsTheChaserBack) {
    Modules::gameGuide = "YES";
    Frames(1);
    StartRun();
    EXPECT_TRUE(Modules::panelGameGuide->activeSelf());
    EXPECT_EQ(Modules::GetChildObject(Modules::panelGameGuide.get(), "TextGuide")->GetComponent<Label>()->text,
              Text(AllLanguages::playSwipeLeft, Modules::indexLanguage));
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FALSE(Modules::allowUseHoverbike);
}

TEST_F(MainPage, MissionsAndChallengePanelsShowWhenActiveAndTheChallengeHidesAgain) {
    int missions = 0, challenges = 0;
    // These hooks count the fills: each panel must have its values updated exactly once when the
    // run starts.
    MainGameHooks::updateValueMissions = [&] { ++missions; };
    MainGameHooks::updateValueChallenge = [&] { ++challenges; };
    Modules::dataMissionsUse = "1;coin;50";
    Modules::dataChallengeUse = "A;B";
    Frames(1);
    StartRun();
    EXPECT_TRUE(Modules::panelMissions->activeSelf());
    EXPECT_TRUE(Modules::panelChallenge->activeSelf());
    EXPECT_EQ(missions, 1);
    EXPECT_EQ(challenges, 1);
    // 125 frames are a little over two seconds, after which the challenge panel has gone while the
    // missions panel stays.
    Frames(125);
    EXPECT_FALSE(Modules::panelChallenge->activeSelf());
    EXPECT_TRUE(Modules::panelMissions->activeSelf());
}

TEST_F(MainPage, RivalMarkerShowsTheLastRivalInCapitals) {
    // The three lists run in parallel. The marker takes the last index, here "bo" with 400, which
    // is the lower of the two scores.
    Modules::fbNameEnemy = {"anna", "bo"};
    Modules::fbAvatarEnemy = {"http://a", "http://b"};
    Modules::fbHighScore = {900, 400};
    std::vector<std::string> asked;
    MainGameHooks::downloadAvatar = [&](const std::string& url, std::function<void(const std::string&)> done) {
        asked.push_back(url);
        done("avatar-b");
    };
    Frames(1);
    StartRun();
    Modules::statusGame = StatusGame::flyScene;  // up in the air when the marker appears
    Frames(70);
    GameObject* marker = Modules::panelHighScoreNow.get();
    EXPECT_TRUE(marker->activeSelf());
    // The text is what is still missing to the rival's score, rounded, while totalScoreNow keeps
    // the full 400.
    EXPECT_EQ(page->textHighScore->text, std::to_string(std::llround(400.0 - Modules::scorePlayer)));
    EXPECT_EQ(Modules::GetChildObject(marker, "TextHighScore")->GetComponent<Label>()->text, "BO");
    EXPECT_EQ(Modules::GetChildObject(marker, "Avatar")->GetComponent<Image>()->sprite, "avatar-b");
    EXPECT_EQ(asked, (std::vector<std::string>{"http://b"}));
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 400.0f);
}

TEST_F(MainPage, CountersShowTheirGainsAsPlusCountsOnTheMainPage) {
    Frames(1);
    Frames(121);  // the first check, two seconds after the start, shows the whole totals
    std::vector<std::string> plus;
    // The boards' anchor comes before the keys' anchor, which gives the order "+5", "+10" expected
    // below. The effects are children of the anchors, so counting children counts the effects in
    // progress.
    for (GameObject* anchor : {page->parentSkis.get(), page->parentKey.get()})
        for (int i = 0; i < anchor->childCount(); ++i)
            plus.push_back(Modules::GetChildObject(anchor->GetChild(i), "TextXPoint")->GetComponent<Label>()->text);
    EXPECT_EQ(plus, (std::vector<std::string>{"+5", "+10"}));
    Frames(30);
    EXPECT_EQ(page->parentSkis->childCount(), 0);  // the effect lives 0.3 s
    EXPECT_EQ(page->textSkis->text, "5");

    Modules::totalSkis = 3;  // boards spent: the counter follows without a "+" count
    Modules::totalKey = 12;
    // 1 + 121 + 30 + 90 = 242 frames have run after this line, just past the 240 of the
    // four-second check. The 0.3 s effect for the keys (10 to 12) is therefore still alive, and
    // boards going from 5 to 3 must have produced none.
    Frames(90);  // just past the next check at four seconds
    EXPECT_EQ(page->parentSkis->childCount(), 0);
    EXPECT_EQ(page->parentKey->childCount(), 1);
    EXPECT_EQ(Modules::GetChildObject(page->parentKey->GetChild(0), "TextXPoint")->GetComponent<Label>()->text, "+2");
    Frames(30);
    EXPECT_EQ(page->textSkis->text, "3");
    EXPECT_EQ(page->textKey->text, "12");
}

TEST_F(MainPage, LanguageChangeRelabelsWithTheLanguagesFonts) {
    Frames(1);
    Modules::indexLanguage = kLangJP;
    page->ChangeAllLanguage();
    EXPECT_EQ(page->textTapToPlay->text, Text(AllLanguages::menuTapToPlay, kLangJP));
    EXPECT_EQ(page->textButShop->text, Text(AllLanguages::menuShop, kLangJP));
    EXPECT_EQ(page->textContentBonusFirst->text, Text(AllLanguages::playBonusContent, kLangJP));
    EXPECT_EQ(page->textContentBonusFirst->fontList, 1);
    EXPECT_EQ(page->textButHero->fontList, 0);
    // The font lists may be shorter than the language index, and indexing them would then read
    // past the end. The texts are checked either way, the fonts only when the list reaches this
    // language.
    if (AllLanguages::listFontLangA.size() > static_cast<size_t>(kLangJP)) {
        EXPECT_EQ(page->textButHero->font, AllLanguages::listFontLangA[kLangJP]);
        EXPECT_EQ(page->textNoteGetFree->font, AllLanguages::listFontLangB[kLangJP]);
    }
    page->UpdateNeedKeys(4);
    EXPECT_EQ(page->textNeedKeys->text, Text(AllLanguages::playKeyNeed, kLangJP) + " 4");
}

TEST_F(MainPage, NavigationShowsTheOtherPagesAndStartsTheirControllers) {
    // Takes the place of a page's controller: it counts "CallStart" and reports it as handled, and
    // returns false for other messages.
    struct PageProbe : Behaviour<PageProbe> {
        int started = 0;
        bool OnMessage(std::string_view name, const MessageArg&) override {
            if (name != "CallStart") return false;
            ++started;
            return true;
        }
    };
    Frames(1);
    // Added to the camera object inside the shop page, as this is where the page sends its start
    // message on navigation.
    auto* shop = Modules::containShopItem->Find("MainCamera")->AddComponent<PageProbe>();
    Tap({240 + 55, 150});  // the shop button
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
    EXPECT_TRUE(Modules::containShopItem->activeSelf());
    EXPECT_EQ(shop->started, 1);
    EXPECT_TRUE(Played(Modules::audioButton));

    std::vector<std::string> prepared;
    MainGameHooks::prepareDialog = [&](std::string_view name, GameObject*) { prepared.emplace_back(name); };
    // Back to the main page, whose buttons were hidden with it when the shop opened. The y below
    // is 800 - 46 because y grows upwards from the bottom edge.
    page->ResetGame();
    Tap({90, 800 - 46});  // the board counter opens the free-boards dialog
    EXPECT_TRUE(page->getSkisBox->activeSelf());
    EXPECT_EQ(prepared, (std::vector<std::string>{"getSkisBox"}));
    EXPECT_FALSE(page->CheckNoMessageShow());
}

}  // namespace

namespace {

// The layout alone: no dialog or page behind the main page's buttons has been built.
class BareMainPage : public test::MainPageFixture {
protected:
    // Makes the fixture leave the screens without their ScreenBuilt mark. The test below adds that
    // mark itself to let single screens appear.
    bool ScreensBuilt() const override { return false; }
};

TEST_F(BareMainPage, ButtonsToUnbuiltScreensHideAndNothingOpensAnEmptyShell) {
    Modules::totalUseGame = 5;  // the rate prompt is due
    Frames(1);
    GameObject* menu = page->containUIMenu.get();
    const std::pair<const char*, GameObject*> hidden[] = {
        {"ButtonSetting", page->mesSetting.get()},          {"ButtonMissions", page->missionsBox.get()},
        {"ButtonChallenge", page->challengeBox.get()},     {"ButtonTopRun", page->containAchievement.get()},
        {"ButtonHero", page->containHeroConstruct.get()},  {"ButtonShop", page->containShopItem.get()},
        {"ButtonOnline", page->findOpponentsBox.get()},    {"ButtonShare", page->shareFBBox.get()},
        {"ButtonRate", page->rateBox.get()},               {"ButtonUpVideo", nullptr},
        {"ButtonInvite", nullptr},
    };
    for (const auto& [name, screen] : hidden) EXPECT_FALSE(menu->Find(name)->activeSelf()) << name;
    // The counters still show the totals but take no press.
    for (const char* name : {"ButtonSkisMenu", "ButtonKeyMenu"}) {
        EXPECT_TRUE(menu->Find(name)->activeSelf()) << name;
        EXPECT_FALSE(menu->Find(name)->GetComponent<Button>()->interactable) << name;
    }
    Tap({90, 800 - 46});   // the board counter
    Key(KeyCode::Escape);  // the settings
    // The shop button is hidden and cannot be tapped, so its handler is called directly; it too
    // must leave the main page in place.
    page->ButtonShopClick();
    Frames(70);            // the rate prompt's second
    EXPECT_TRUE(page->CheckNoMessageShow());
    EXPECT_TRUE(Modules::containMainGame->activeSelf());
    EXPECT_FALSE(page->containShopItem->activeSelf());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);

    // A screen that registers itself gets its button on the next visit to the main page.
    page->containShopItem->AddComponent<ScreenBuilt>();
    page->mesSetting->AddComponent<ScreenBuilt>();
    // Adding the mark changes nothing by itself here: the reset refreshes the buttons. The top-run
    // screen still has no mark, so its button stays hidden.
    page->ResetGame();
    EXPECT_TRUE(menu->Find("ButtonShop")->activeSelf());
    EXPECT_TRUE(menu->Find("ButtonSetting")->activeSelf());
    EXPECT_FALSE(menu->Find("ButtonTopRun")->activeSelf());
    Key(KeyCode::Escape);
    EXPECT_TRUE(page->mesSetting->activeSelf());
}

TEST_F(BareMainPage, ThePauseButtonWaitsForItsDialog) {
    Frames(1);
    StartRun();
    EXPECT_FALSE(page->buttonPause->gameObject()->activeSelf());
    Key(KeyCode::Escape);
    EXPECT_TRUE(page->CheckNoMessageShow());
    // The back key must not stop time when there is no dialog to start it again from.
    EXPECT_EQ(Engine::Get().time.timeScale, 1.0f);
}

// Presses of the run's consumable buttons: what each spends, and when a press does nothing.
TEST_F(MainPage, ConsumableButtonsSpendInPlayAndFollowTheTutorial) {
    struct Case {
        const char* name;
        const char* guide;
        int step;
        bool unlocked;
        const char* code;
        int headStarts, boosters;   // afterwards
        const char* guideAfter;
    };
    // Each case starts with 2 head starts and 1 score booster, so 1/1 means a head start was
    // spent, 2/0 a booster, and 2/1 that the press did nothing. In the tutorial only the head
    // start works, and only at step 5, not at 3; spending it there also ends the tutorial.
    const Case cases[] = {
        {"head start", "NO", 0, true, "headStart", 1, 1, "NO"},
        {"locked head start", "NO", 0, false, "headStart", 2, 1, "NO"},
        {"score booster", "NO", 0, true, "scoreBooster", 2, 0, "NO"},
        {"head start before its tutorial step", "YES", 3, true, "headStart", 2, 1, "YES"},
        {"head start ends the tutorial", "YES", 5, true, "headStart", 1, 1, "NO"},
        {"no score booster in the tutorial", "YES", 5, true, "scoreBooster", 2, 1, "YES"},
    };
    Frames(1);
    StartRun();
    for (const Case& c : cases) {
        Modules::gameGuide = c.guide;
        Modules::stepGuide = c.step;
        Modules::totalHeadStart = 2;
        Modules::totalScoreBooster = 1;
        page->ReCreateButtonItemBuys();
        // Must follow the rebuild, which locks the head start: set earlier, the lock state of the
        // case would be lost.
        Modules::SetAllowHoverbike(c.unlocked);
        Frames(1);
        GameObject* box = Modules::containButtonBuy.get();
        ButtonItemBuy* buy = nullptr;
        for (int i = 0; i < box->childCount(); ++i)
            if (auto* b = box->GetChild(i)->GetComponent<ButtonItemBuy>(); b && !box->GetChild(i)->IsDestroyed() &&
                                                                            b->codeItem == c.code)
                buy = b;
        ASSERT_NE(buy, nullptr) << c.name;
        // Pressed through its method, so the refusals in the table come from ClickButton and not
        // from the hit test of a tap.
        buy->ClickButton();
        EXPECT_EQ(Modules::totalHeadStart, c.headStarts) << c.name;
        EXPECT_EQ(Modules::totalScoreBooster, c.boosters) << c.name;
        EXPECT_EQ(Modules::gameGuide, c.guideAfter) << c.name;
        EXPECT_EQ(buy->gameObject()->Find("Number")->GetComponent<Label>()->text,
                  std::to_string(std::string(c.code) == "headStart" ? c.headStarts : c.boosters))
            << c.name;
        // The multiplier state is put back, so that a booster used in one case cannot influence
        // the press in the next.
        Modules::useXPoint = false;
        Modules::xPointPlayer = 1;
    }
}

TEST_F(MainPage, ASpentOutButtonClosesAndTheOneAboveDropsIntoItsPlace) {
    Frames(1);
    StartRun();
    Modules::totalHeadStart = 1;
    Modules::totalScoreBooster = 1;
    page->ReCreateButtonItemBuys();
    Frames(30);
    GameObject* box = Modules::containButtonBuy.get();
    GameObject* head = nullptr;
    GameObject* booster = nullptr;
    for (int i = 0; i < box->childCount(); ++i) {
        GameObject* b = box->GetChild(i);
        if (b->IsDestroyed()) continue;
        (b->GetComponent<ButtonItemBuy>()->codeItem == "headStart" ? head : booster) = b;
    }
    ASSERT_TRUE(head && booster);
    EXPECT_FLOAT_EQ(booster->transform().localPosition.y, 120.0f);  // it stands on the head start
    // The rebuild left the head start locked, and a locked press would spend nothing.
    Modules::SetAllowHoverbike(true);
    head->GetComponent<ButtonItemBuy>()->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 0);
    // The button stops taking presses at once, before its closing has finished. It is inactive
    // after the following second, when the booster has come down from 120 to 0.
    EXPECT_FALSE(head->GetComponent<Button>()->interactable);
    Frames(60);
    EXPECT_FALSE(head->activeSelf());
    EXPECT_FLOAT_EQ(booster->transform().localPosition.y, 0.0f);
}

}  // namespace

TEST_F(MainPage, TheFirstHintTakesTheLanguagesFontLikeTheLaterHints) {
    // The font list is static and shared with the other tests, so it is copied here and put back
    // at the end.
    const std::vector<Font> keepA = AllLanguages::listFontLangA;
    // The other languages get font "A" and only this one "A-JP", so a hint that took another
    // language's entry would fail the comparison.
    AllLanguages::listFontLangA.assign(kLanguageCount, Font{"A", "/fonts/a.ttf"});
    AllLanguages::listFontLangA[kLangJP] = Font{"A-JP", "/fonts/a-jp.ttc", 0, "Jpan"};
    Modules::indexLanguage = kLangJP;
    Modules::gameGuide = "YES";
    Frames(1);
    StartRun();
    const Label* hint = Modules::GetChildObject(Modules::panelGameGuide.get(), "TextGuide")->GetComponent<Label>();
    EXPECT_EQ(hint->text, Text(AllLanguages::playSwipeLeft, kLangJP));
    EXPECT_EQ(hint->font, AllLanguages::listFontLangA[kLangJP]);
    AllLanguages::listFontLangA = keepA;
}

TEST_F(MainPage, HudPiecesStandClearOfEachOther) {
    Frames(1);
    StartRun();
    // The hoverbike hint's arrow stands just right of the head-start button, at its height.
    Modules::totalHeadStart = 1;
    page->ReCreateButtonItemBuys();
    Frames(30);  // the button has popped in
    GameObject* box = Modules::containButtonBuy.get();
    GameObject* headStart = nullptr;
    for (int i = 0; i < box->childCount(); ++i)
        if (auto* b = box->GetChild(i)->GetComponent<ButtonItemBuy>(); b && !box->GetChild(i)->IsDestroyed() &&
                                                                        b->codeItem == "headStart")
            headStart = box->GetChild(i);
    ASSERT_NE(headStart, nullptr);
    const Rect button = headStart->GetComponent<UIRect>()->WorldRect();
    const Rect arrow = Modules::panelGameGuide->Find("IconItemBuy")->GetComponent<UIRect>()->WorldRect();
    // The arrow's left edge may lie from 4 pixels inside the button's right edge to 30 beyond it,
    // and the centres may differ by up to 12 in height.
    EXPECT_GE(arrow.x, button.xMax() - 4);
    EXPECT_LE(arrow.x, button.xMax() + 30);
    EXPECT_NEAR(arrow.center().y, button.center().y, 12) << button.x << "," << button.y << " " << button.width;

    // A timer panel's number keeps clear of its time bar.
    GameObject* panel = page->panelShowEatItemsLeft.get();
    const Rect bar = panel->Find("RunTimeBack")->GetComponent<UIRect>()->LayoutRect();
    const Rect number = panel->Find("Number")->GetComponent<UIRect>()->LayoutRect();
    // Clear means that the number starts right of the bar, or lies wholly above or below it.
    // Touching edges count as clear, but a number to the left of the bar does not pass.
    EXPECT_TRUE(number.x >= bar.xMax() || number.y >= bar.yMax() || number.yMax() <= bar.y)
        << "number " << number.x << "," << number.y << " bar " << bar.x << "," << bar.y;
}

TEST_F(MainPage, ADialogsDimBackdropFadesInWhileItsPanelPopsIn) {
    Frames(1);
    GameObject* saveMe = Modules::mesSaveMeBox.get();
    Image* dim = saveMe->GetComponent<Image>();
    // Read before the dialog opens, because the opening animation changes this alpha. It is the
    // value the fade has to end on.
    const float full = dim->color.a;
    saveMe->SetActive(true);
    saveMe->GetComponent<Animator>()->SetTrigger("TriOpen");
    Frames(1);
    // One frame in, the backdrop must be under 30 percent of its alpha. The scaling belongs to the
    // child "Panel" alone: on the root it would shrink the backdrop as well.
    EXPECT_LT(dim->color.a, full * 0.3f);
    EXPECT_EQ(saveMe->transform().localScale, (Vec3{1, 1, 1}));  // the backdrop covers the screen
    EXPECT_LT(saveMe->Find("Panel")->transform().localScale.x, 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(dim->color.a, full);
    EXPECT_FLOAT_EQ(saveMe->Find("Panel")->transform().localScale.x, 1.0f);
}
