/*
 * Exercises the static Modules hub, from its default values, links and JSON dump to number
 * parsing, the sound players, models hung on a hero's bones and the reset between runs. Modules
 * keeps its state in static fields, so a typical test writes those fields, calls one function and
 * reads the fields or scene objects back. CoreFixture restores the defaults and clears the hooks
 * before and after a test, which keeps one case from leaking into the next. Two derived fixtures
 * add a pool of three players, or a small hero skeleton with a model to attach. The parsing and
 * time conversion tests need no hub state and run without a fixture.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/ItemAddHero.h"
#include "i18n/AllLanguages.h"
#include "platform/Layers.h"
#include "platform/Render.h"

namespace glacier::test {
namespace {

using ModulesHub = CoreFixture;

// Changes one field of several kinds (number, list, enum, clip, object reference) so that a kind
// left out of the restore shows up. The same call also restores the string held by SaveLoadData.
// timeUseSkis and totalScore are not touched first, so those two checks pin the starting values
// themselves.
TEST_F(ModulesHub, RestoreDefaultsResetsValuesAndSceneReferences) {
    Modules::totalKey = 99;
    Modules::listHeroUnlock = {"001", "004"};
    Modules::statusGame = StatusGame::over;
    Modules::audioButton = AudioLibrary::Get("click");
    Modules::containMainGame = GameObject::Create("Page");
    SaveLoadData::khoaBiMat = "devic";
    Modules::RestoreDefaults();
    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::audioButton, nullptr);
    EXPECT_FALSE(Modules::containMainGame);
    EXPECT_EQ(Modules::timeUseSkis, Vec2(10, 12));
    EXPECT_DOUBLE_EQ(Modules::totalScore, 100.0);
    EXPECT_EQ(SaveLoadData::khoaBiMat, "k7x2m9");
}

// RestoreDefaults rebuilds the links from Services::settings. The score address carries the paths
// under /server and the file address those under /Others, so two different hosts show that neither
// is used for the other's links.
TEST_F(ModulesHub, LinksFollowTheServerSettings) {
    Settings settings;
    settings.Set("scoreServerBaseAddress", "https://scores.example");
    settings.Set("makerFileServerAddress", "https://files.example");
    Services::settings = &settings;
    Modules::RestoreDefaults();
    EXPECT_EQ(Modules::linkPost, "https://scores.example/server/PostScoreST.php");
    EXPECT_EQ(Modules::linkGetChallenge, "https://scores.example/server/GetChallenge.php");
    EXPECT_EQ(Modules::linkIconGame, "https://files.example/Others/Icons/IconOrchard.png");
    EXPECT_EQ(Modules::linkChange, "https://files.example/Others/ChangeLink.php");
    // The settings object is local to this test, while TearDown calls RestoreDefaults after it is
    // gone. The pointer has to be cleared here, or the links would be rebuilt from a dead object.
    Services::settings = nullptr;
    // ApplySettings on its own is enough to rebuild the links; with no settings set they fall back
    // to the local address.
    Modules::ApplySettings();
    EXPECT_EQ(Modules::linkGet, "http://127.0.0.1:8080/server/GetScoreST.php");
}

// The expected parts fix the JSON form of the value types: enums are written as numbers, Vec2 as a
// two-element array, whole floats without a decimal point, and quotes inside strings are escaped.
// The parts are searched for separately, so the order of the fields is not fixed.
TEST_F(ModulesHub, StateDumpNamesEveryValueFieldWithItsJsonType) {
    Modules::fbName = "A \"quoted\" name";
    Modules::fbHighScore = {12.5f, 3};
    const std::string json = Modules::DumpStateJson();
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
    for (const char* part : {"\"totalKey\":10", "\"totalScore\":100", "\"statusGame\":0", "\"useSkis\":false",
                             "\"listHeroUnlock\":[\"001\"]", "\"timeUsePower\":[5,10]", "\"speedGame\":0.78",
                             "\"fbName\":\"A \\\"quoted\\\" name\"", "\"fbHighScore\":[12.5,3]",
                             "\"listTextRequire\":[]"})
        EXPECT_NE(json.find(part), std::string::npos) << part;
    // Scene objects and sound players are references, not values, and stay out of the dump.
    EXPECT_EQ(json.find("containMainGame"), std::string::npos);
    EXPECT_EQ(json.find("audioSource"), std::string::npos);
}

// The result is built as value * 10 + (character - '0'). For "-5" that is -3 * 10 + 5 = -25.
// Overflow keeps the low 32 bits: 99999999999 - 23 * 4294967296 = 1215752191. The case 16777217 is
// the first whole number a float cannot hold, so a detour through float would fail it.
TEST(ModulesParse, IntParseFastFoldsDigitsWithoutValidation) {
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},
        {"0042", 42},
        {"16777217", 16777217},
        {"2147483647", 2147483647},
        {"-5", -25},  // '-' counts as the digit -3
        {"2147483648", INT32_MIN},  // overflow wraps
        {"4294967296", 0},
        {"99999999999", 1215752191},
    };
    for (auto [text, value] : cases) EXPECT_EQ(Modules::IntParseFast(text), value) << text;
}

// One second is 50 steps. The results must be exact whole numbers: a conversion that rounded 7
// seconds down to 349 steps would fail here.
TEST(ModulesTime, SecondsToStepsIsExact) {
    EXPECT_EQ(Modules::SecondsToTimePerFrame(0), 0);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(1), 50);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(5), 250);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(7), 350);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(40), 2000);
}

// Each level adds 3 to both ends of a range. The magnet starts from 5 to 10, so level 10 gives 5 +
// 30 = 35 and 10 + 30 = 40. The upgrades outside the 40 to 42 group have different levels, so
// reading the wrong level field yields a wrong range.
TEST_F(ModulesHub, PowerUpDurationsGrowWithTheirOwnLevel) {
    Modules::levelUpgradeMagnet = 10;
    Modules::levelUpgradeSkis = 10;
    Modules::levelUpgradePower = 1;
    Modules::levelUpgradeRocket = 2;
    Modules::levelUpgradeXPoint = 3;
    Modules::levelUpgradeCable = 4;
    // The field names do not match the item names: the sneaker follows levelUpgradePower (5 + 3 *
    // 1 = 8), the jetpack levelUpgradeRocket (5 + 3 * 2 = 11) and the hoverbike levelUpgradeCable
    // (5 + 3 * 4 = 17). The hoverboard's 40 to 42 fits the default timeUseSkis of 10 to 12 plus 3
    // * 10.
    const std::pair<TypeItems, Vec2> cases[] = {
        {TypeItems::magnet, {35, 40}},   {TypeItems::hoverboard, {40, 42}}, {TypeItems::coin, {40, 42}},
        {TypeItems::balloon, {40, 42}},  {TypeItems::sneaker, {8, 13}},     {TypeItems::jetpack, {11, 16}},
        {TypeItems::xpoint, {14, 19}},   {TypeItems::hoverbike, {17, 22}},
    };
    for (auto [kind, range] : cases) EXPECT_EQ(Modules::GetTimeItemUse(kind), range) << static_cast<int>(kind);
    Modules::levelUpgradeMagnet = 0;
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::magnet), Vec2(5, 10));
}

// Fills the hub's pool with three players on one object and drives the game clock by hand, so the
// gaps between coins are exact and do not depend on real time.
class ModulesAudio : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        GameObject* holder = GameObject::Create("Audio");
        for (int i = 0; i < 3; ++i) Modules::audioSource.push_back(holder->AddComponent<AudioSource>());
        coin = AudioLibrary::Get("coin", 0.05f);
        // Starting well after zero makes the first coin count as following a long pause, so a
        // streak begins at its lowest pitch.
        Engine::Get().time.time = 10.0;
    }
    AudioSource* Player(int i) { return Modules::audioSource[static_cast<size_t>(i)].get(); }
    /// Plays a coin at game time `t`; returns the pitch a player started with, or -1 when dropped.
    float CoinAt(double t) {
        // A start is detected by a changed play serial, not by isPlaying, because a player may
        // still be busy from an earlier sound or be started again.
        Engine::Get().time.time = t;
        std::vector<unsigned> before;
        for (int i = 0; i < 3; ++i) before.push_back(Player(i)->playSerial());
        Modules::PlayAudioClipFree(coin, true);
        for (int i = 0; i < 3; ++i)
            if (Player(i)->playSerial() != before[static_cast<size_t>(i)]) return Player(i)->pitch;
        // No coin pitch is below 0.75, so -1 cannot be mistaken for one.
        return -1;
    }
    const AudioClip* coin = nullptr;
};

// The pitch rises by 0.04 per coin and stops at 0.95: 0.75 + 5 * 0.04 = 0.95 at the sixth coin. A
// gap of 0.15 s continues the streak, 0.05 s drops the coin, and 0.6 s after the last one played
// starts again at 0.75.
TEST_F(ModulesAudio, CoinStreakClimbsInPitchDropsCloseCoinsAndRestartsAfterAPause) {
    const float expected[] = {0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(CoinAt(10.0 + 0.15 * i), expected[i], 1e-5f) << i;
    EXPECT_EQ(CoinAt(10.0 + 0.15 * 9 + 0.05), -1.0f);  // too close to the previous coin
    EXPECT_NEAR(CoinAt(10.0 + 0.15 * 9 + 0.6), 0.75f, 1e-6f);
}

// The clock stands still here, so a started crash stays busy. The first two calls take players 0
// and 1 and the third takes the last free one, which leaves the button sound no free player.
TEST_F(ModulesAudio, OneShotSoundsTakeAFreePlayerOrCutTheFirstOne) {
    const AudioClip* crash = AudioLibrary::Get("crash", 2.0f);
    Modules::PlayAudioClipFree(crash, false);
    Modules::PlayAudioClipFree(crash, false);
    EXPECT_TRUE(Player(0)->isPlaying());
    EXPECT_TRUE(Player(1)->isPlaying());
    EXPECT_FALSE(Player(2)->isPlaying());
    EXPECT_FLOAT_EQ(Player(1)->pitch, 1.0f);
    Modules::PlayAudioClipFree(crash, false);
    const unsigned first = Player(0)->playSerial();
    const AudioClip* button = AudioLibrary::Get("button", 0.2f);
    Modules::PlayAudioClipFree(button, false);  // all busy: the first player is taken
    // Exactly one new start on the first player, now with the button clip: its crash was cut off,
    // not queued behind.
    EXPECT_EQ(Player(0)->playSerial(), first + 1);
    EXPECT_EQ(Player(0)->clip, button);
}

// Covers three separate reasons for silence: no clip, action volume zero and an empty pool. A
// serial still at 0 proves that a player was never started, which isPlaying alone could not show.
TEST_F(ModulesAudio, NothingPlaysWithoutClipSoundOrPlayers) {
    Modules::PlayAudioClipFree(nullptr, false);
    Modules::volumeAction = 0;
    Modules::PlayAudioClipFree(coin, true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Player(i)->playSerial(), 0u);
    EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.95f);  // a muted coin leaves the streak alone
    // The volume must be back on before the pool is emptied; otherwise the mute would end the call
    // before the empty pool mattered.
    Modules::volumeAction = 1;
    Modules::audioSource.clear();
    Modules::PlayAudioClipFree(coin, true);  // no crash with an empty pool
}

// The road has no player of its own at first, so the call has to add one. Unlike a muted one-shot
// sound, muted music does start, at volume 0. The second call must reuse the same player, hence
// the count of one.
TEST_F(ModulesAudio, LoopedSoundUsesTheObjectsOwnPlayerAtMusicVolume) {
    GameObject* road = GameObject::Create("Road");
    const AudioClip* music = AudioLibrary::Get("music", 30.0f, true);
    Modules::volumeBackground = 0;
    Modules::PlayAudioClipLoop(music, road);
    AudioSource* player = road->GetComponent<AudioSource>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->loop);
    EXPECT_FLOAT_EQ(player->volume, 0.0f);
    EXPECT_TRUE(player->isPlaying());
    Modules::PlayAudioClipLoop(music, road);
    std::vector<AudioSource*> players;
    road->GetComponentsInChildren(players);
    EXPECT_EQ(players.size(), 1u);
}

// Stands in for the main page: a component that is also a SwipeThresholds, placed on the object
// tagged MainCamera, gives UpdateValueSensitivity thresholds to write without building the whole
// page.
class FakeMainPage : public Behaviour<FakeMainPage>, public SwipeThresholds {};

TEST_F(ModulesHub, SensitivityMovesTheMainPagesSwipeThresholds) {
    GameObject* cameraObject = GameObject::Create("MainCamera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>();
    auto* page = cameraObject->AddComponent<FakeMainPage>();
    page->originSwipeDistX = 30;
    page->originSwipeDistY = 40;
    // The shift is (50 - sensitivity) / 5, cut toward zero: 57 gives -7 / 5 = -1. A higher
    // sensitivity therefore means a shorter swipe. The same page serves all the cases, so the
    // shift must be added to the origin distances and not to the last result; after sensitivity 0,
    // the value 100 must give 30 - 10 = 20.
    const std::pair<int, int> cases[] = {{60, -2}, {50, 0}, {0, 10}, {100, -10}, {57, -1}};
    for (auto [sensitivity, d] : cases) {
        Modules::valueSensitivity = sensitivity;
        Modules::UpdateValueSensitivity();
        EXPECT_FLOAT_EQ(page->minSwipeDistX, 30.0f + d) << sensitivity;
        EXPECT_FLOAT_EQ(page->minSwipeDistY, 40.0f + d) << sensitivity;
    }
}

// hero
// ├── Hips
// │   ├── Spine
// │   │   └── Hand        (first "Hand" in depth-first order)
// │   └── Leg
// └── Hand
TEST_F(ModulesHub, GetChildObjectSearchesDepthFirstInChildOrder) {
    GameObject* hero = GameObject::Create("Hand");  // the object itself is never compared
    GameObject* hips = GameObject::Create("Hips", hero);
    GameObject* spine = GameObject::Create("Spine", hips);
    GameObject* deepHand = GameObject::Create("Hand", spine);
    GameObject::Create("Leg", hips);
    // A breadth-first search would return this direct child. Depth-first finishes the Hips branch
    // before reaching it and so finds the deeper Hand.
    GameObject::Create("Hand", hero);
    EXPECT_EQ(Modules::GetChildObject(hero, "Hand"), deepHand);
    EXPECT_EQ(Modules::GetChildObject(hero, "Spine"), spine);
    EXPECT_EQ(Modules::GetChildObject(hero, "Tail"), nullptr);
    EXPECT_EQ(Modules::GetChildObject(nullptr, "Hand"), nullptr);
}

// Builds a hero with one usable bone, FootL, and an inactive model whose ItemAddHero records say,
// per body code, which bone to use and with what position, angles and scale.
class ModulesItems : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        hero = GameObject::Create("Hero");
        // The hero and its hips are moved off the origin so that a position set in world space
        // would differ from the local one the test expects.
        hero->transform().localPosition = {2, 0, 5};
        GameObject* hips = GameObject::Create("Hips", hero);
        hips->transform().localPosition = {0, 1, 0};
        bone = GameObject::Create("FootL", hips);
        model = GameObject::Create("ShoeModel");
        model->transform().localScale = {2, 2, 2};
        model->SetActive(false);
        GameObject::Create("Sole", model);
        auto* setup = model->AddComponent<ItemAddHero>();
        // The record for "002" comes first and names a bone the hero lacks. Attaching for "001"
        // works only if the record is chosen by code and not by its place in the list.
        setup->setupItem = {{"002", "Missing", {}, {}, {1, 1, 1}},
                            {"001", "FootL", {0.1f, 0.2f, 0.3f}, {0, 90, 0}, {0.5f, 1.5f, 3}}};
    }
    GameObject* hero = nullptr;
    GameObject* bone = nullptr;
    GameObject* model = nullptr;
};

// The record's position and angles are set relative to the bone. With the last argument true, the
// scales are multiplied per axis: 2 * 0.5 = 1, 2 * 1.5 = 3, 2 * 3 = 6. With false the copy keeps
// the model's own scale of 2.
TEST_F(ModulesItems, AttachesACopyToTheBoneOfTheMatchingBody) {
    GameObject* item = Modules::SetModelUseItem(hero, "001", model, "ShoeLeft", true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "ShoeLeft");
    EXPECT_EQ(item->parent(), bone);
    EXPECT_EQ(item->transform().localPosition, Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(item->transform().localEulerAngles, Vec3(0, 90, 0));
    EXPECT_EQ(item->transform().localScale, Vec3(1, 3, 6));
    EXPECT_NE(item->Find("Sole"), nullptr);

    GameObject* unscaled = Modules::SetModelUseItem(hero, "001", model, "ShoeRight", false);
    ASSERT_NE(unscaled, nullptr);
    EXPECT_EQ(unscaled->transform().localScale, Vec3(2, 2, 2));

    // Hiding returns the item and leaves it attached but inactive; removing takes it out of the
    // hero's tree, so a later hide finds nothing and returns null.
    EXPECT_EQ(Modules::HideModelUseItem(hero, "ShoeLeft"), item);
    EXPECT_FALSE(item->activeSelf());
    Modules::RemoveModelUseItem(hero, "ShoeLeft");
    EXPECT_EQ(Modules::GetChildObject(hero, "ShoeLeft"), nullptr);
    EXPECT_EQ(Modules::HideModelUseItem(hero, "ShoeLeft"), nullptr);
    Modules::RemoveModelUseItem(hero, "ShoeLeft");  // nothing left: no-op
}

TEST_F(ModulesItems, MissingComponentRecordOrBoneCreatesNothing) {
    GameObject* plain = GameObject::Create("PlainModel");
    EXPECT_EQ(Modules::SetModelUseItem(hero, "001", plain, "X", true), nullptr);
    EXPECT_EQ(Modules::SetModelUseItem(hero, "009", model, "X", true), nullptr);  // no record
    EXPECT_EQ(Modules::SetModelUseItem(hero, "002", model, "X", true), nullptr);  // bone missing
    // Looking only at the return value would miss a copy made before the failure was noticed, so
    // the bone and the whole hero are searched for leftovers.
    EXPECT_EQ(bone->childCount(), 0);
    EXPECT_EQ(Modules::GetChildObject(hero, "X"), nullptr);
}

// A skipped name shields the whole branch: Spark stays on because its parent Glow is skipped,
// though its own name is not listed. The root's own renderer is switched too, and Empty checks
// that an object without a renderer does no harm.
TEST_F(ModulesHub, SetAllRendererLeavesSkippedSubtreesAlone) {
    GameObject* root = GameObject::Create("Board");
    auto* r0 = root->AddComponent<MeshRenderer>();
    GameObject* deck = GameObject::Create("Deck", root);
    auto* r1 = deck->AddComponent<MeshRenderer>();
    GameObject* glow = GameObject::Create("Glow", root);
    auto* r2 = glow->AddComponent<MeshRenderer>();
    auto* r3 = GameObject::Create("Spark", glow)->AddComponent<MeshRenderer>();
    GameObject::Create("Empty", root);
    Modules::SetAllRenderer(root, {"Glow"}, false);
    EXPECT_FALSE(r0->enabled());
    EXPECT_FALSE(r1->enabled());
    EXPECT_TRUE(r2->enabled());
    EXPECT_TRUE(r3->enabled());
    Modules::SetAllRenderer(root, {}, false);
    EXPECT_FALSE(r3->enabled());
    Modules::SetAllRenderer(root, {}, true);
    EXPECT_TRUE(r0->enabled() && r1->enabled() && r2->enabled() && r3->enabled());
}

TEST_F(ModulesHub, SetLayerWithAndWithoutChildren) {
    GameObject* root = GameObject::Create("Hero");
    GameObject* child = GameObject::Create("Body", root);
    GameObject* grandChild = GameObject::Create("Arm", child);
    Modules::SetLayer(root, "KVR-Hero", false);
    EXPECT_EQ(root->layer, Layers::Hero);
    EXPECT_EQ(child->layer, 0);
    Modules::SetLayer(root, "UI", true);
    EXPECT_EQ(child->layer, Layers::UI);
    EXPECT_EQ(grandChild->layer, Layers::UI);
    // An unknown layer name changes nothing; the objects keep the UI layer and are not moved to
    // layer 0.
    Modules::SetLayer(root, "NoSuchLayer", true);
    EXPECT_EQ(grandChild->layer, Layers::UI);
}

TEST_F(ModulesHub, ResetGameClearsTheRunAndTidiesTheRunScreen) {
    // The state a run can end in.
    Modules::statusGame = StatusGame::over;
    // The fields below are moved off their reset values first, so that the checks after ResetGame
    // prove a write and not a value that was right all along.
    Modules::speedGame = 1.4f;
    Modules::speedAddMoreUse = 2.0f;
    Modules::coinPlayer = 120;
    Modules::scorePlayer = 5400;
    Modules::xPointPlayer = 3;
    Modules::numberXpoint = 2;
    Modules::useXPoint = Modules::useMagnet = Modules::useSkis = Modules::useBonus = true;
    Modules::allowUseHoverbike = false;
    Modules::distanceEnemy = 0;
    Modules::timeSaveMe = 2;
    Modules::totalMysteryBox = 1;
    Modules::pitchCoin = 0.83f;
    Modules::oldTime = 12;
    Modules::showScorePlay = Modules::runGameOverEffect = Modules::getPointFirst = true;
    Modules::startBonusRoad = Modules::startViewOnline = true;
    Modules::runAffterDownBonus = true;
    Modules::stepGuide = 3;
    Modules::indexLanguage = kLangFR;

    GameObject* hud = GameObject::Create("Hud");
    auto* xLabel = GameObject::Create("XPoint", hud)->AddComponent<Label>();
    Modules::textXPointPlay = xLabel;
    xLabel->text = "x3";
    GameObject* crack = GameObject::Create("CrackGlass", hud);
    Modules::panelCrackGlass = crack;
    GameObject* viewEnemy = GameObject::Create("ViewEnemy", hud);
    Modules::panelViewEnemy = viewEnemy;
    GameObject* guide = GameObject::Create("Guide", hud);
    // Only the panel is published; ResetGame has to reach the text, arrow and icon below it by
    // itself. The arrow is turned and hidden here, the state a later tutorial step could leave.
    Modules::panelGameGuide = guide;
    auto* guideText = GameObject::Create("TextGuide", guide)->AddComponent<Label>();
    GameObject* arrow = GameObject::Create("ArrowGuide", guide);
    arrow->transform().localEulerAngles = {0, 0, 90};
    arrow->SetActive(false);
    auto* icon = GameObject::Create("IconItemBuy", guide)->AddComponent<Image>();
    GameObject* buttons = GameObject::Create("Buttons", hud);
    Modules::containButtonBuy = buttons;
    GameObject::Create("Buy1", buttons);
    GameObject::Create("Buy2", buttons);
    GameObject* timers = GameObject::Create("Timers", hud);
    Modules::containMesItems = timers;
    GameObject* timer = GameObject::Create("Magnet", timers);
    // A Ref turns false once its object is destroyed, so the test can check the timer's removal
    // without touching a dead pointer.
    Ref<GameObject> timerRef = timer;

    std::vector<std::string> calls;
    // The hooks append to one shared list, which shows both that each ran exactly once and that
    // missions come before challenge and pickups.
    Modules::resetMissionsHook = [&] { calls.push_back("missions"); };
    Modules::resetChallengeHook = [&] { calls.push_back("challenge"); };
    Modules::resetPickupsHook = [&] { calls.push_back("pickups"); };

    Modules::ResetGame();

    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_FLOAT_EQ(Modules::scorePlayer, 0);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_EQ(Modules::numberXpoint, 1);
    EXPECT_FALSE(Modules::useXPoint || Modules::useMagnet || Modules::useSkis || Modules::useBonus);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.95f);
    EXPECT_FLOAT_EQ(Modules::oldTime, 0);
    EXPECT_FALSE(Modules::showScorePlay || Modules::runGameOverEffect || Modules::getPointFirst);
    EXPECT_FALSE(Modules::startBonusRoad || Modules::startViewOnline);
    EXPECT_TRUE(Modules::runAffterDownBonus);  // not part of the reset

    EXPECT_EQ(calls, (std::vector<std::string>{"missions", "challenge", "pickups"}));
    EXPECT_EQ(xLabel->text, "x1");
    EXPECT_FALSE(crack->activeSelf());
    EXPECT_FALSE(viewEnemy->activeSelf());
    // The tutorial is still active, so it goes back to its first step: arrow visible and
    // unrotated, swipe-left text, no item icon. The text appears in French because the reset
    // leaves the chosen language alone.
    EXPECT_EQ(Modules::stepGuide, 0);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(arrow->transform().localEulerAngles, Vec3::zero());
    EXPECT_EQ(guideText->text, Text(AllLanguages::playSwipeLeft, kLangFR));
    EXPECT_FALSE(icon->enabled());
    // The containers themselves survive and can be filled again for the next run; only their
    // children are removed.
    EXPECT_EQ(buttons->Find("Buy1"), nullptr);
    EXPECT_EQ(buttons->Find("Buy2"), nullptr);
    EXPECT_FALSE(timerRef);
}

// The fixture leaves the panels, labels and hooks unset, so ResetGame must skip what is not there
// and still reset the values. With gameGuide at "NO" the tutorial part is passed over.
TEST_F(ModulesHub, ResetGameWithoutPublishedObjectsOrHooksStillResets) {
    Modules::statusGame = StatusGame::play;
    Modules::gameGuide = "NO";
    Modules::stepGuide = 4;
    Modules::ResetGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::stepGuide, 4);  // the tutorial is over: its step stays
}

}  // namespace
}  // namespace glacier::test
