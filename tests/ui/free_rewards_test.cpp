// Things the player gets without coins, in the real scene: the mystery box's odds, amounts and
// taps, the free-key dialog's cooldown and video button, the not-enough-keys dialog and the
// one-time welcome gift; and counts that add up exactly and stop at the type's maximum.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>

#include "ShopSceneFixture.h"
#include "content/ScreenData.h"
#include "core/GameCatalog.h"
#include "i18n/AllLanguages.h"
#include "platform/Random.h"
#include "runner/HeroHooks.h"
#include "ui/CooldownReward.h"
#include "ui/MessageBuyKeys.h"
#include "ui/PageMainGame.h"
#include "ui/PageOpenMysteryBox.h"

namespace glacier {
namespace {

TEST(MysteryReward, AmountsRoundAsTheBoxPays) {
    struct Case {
        int32_t code;
        double drawn;
        int32_t paid;
    };
    const Case cases[] = {
        {0, 10.0, 100},  {0, 40.0, 100},   {0, 99.4, 100},   // coins: never below 100
        {0, 250.0, 200}, {0, 350.0, 400},  {0, 249.6, 200},  // to the even hundred on a half
        {0, 1449.0, 1400}, {0, 1450.4, 1400}, {0, 1451.0, 1500},
        {1, 2.5, 2},     {1, 3.5, 4},      {2, 1.49, 1},     // the others: whole, halves to even
        {4, 0.4, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MysteryRewardAmount(c.code, c.drawn), c.paid) << c.code << " " << c.drawn;
}

class FreeRewards : public test::ShopSceneTest {
protected:
    PageOpenMysteryBox* BoxController() {
        return BoxPage()->Find("MainCamera")->GetComponent<PageOpenMysteryBox>();
    }
    // As after a run: the main page gives way to the box page.
    void OpenBoxPage() {
        Modules::containMainGame->SetActive(false);
        BoxPage()->SetActive(true);
        ASSERT_TRUE(BoxPage()->Find("MainCamera")->SendMessage("CallStart"));
    }
};

TEST_F(FreeRewards, ManySeededBoxesFollowTheTableOfChances) {
    OpenBoxPage();
    PageOpenMysteryBox* box = BoxController();
    ASSERT_NE(box, nullptr);
    Random::Seed(20261225);
    const std::map<std::string, int32_t> kinds = {{"ItemCoin(Clone)", 0}, {"ItemKey(Clone)", 1}, {"ItemBoard(Clone)", 2},
                                                   {"ItemHeadStart(Clone)", 3}, {"ItemScoreBooster(Clone)", 4}};
    int counts[5] = {};
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        // Room under every cap, so each draw shows what it pays.
        Modules::totalSkis = Modules::totalHeadStart = Modules::totalScoreBooster = 0;
        const int32_t coins = Modules::totalCoin, keys = Modules::totalKey;
        box->CreateItemBonus();
        ASSERT_NE(box->itemBonus.get(), nullptr);
        const auto kind = kinds.find(box->itemBonus->name);
        ASSERT_NE(kind, kinds.end()) << box->itemBonus->name;
        ++counts[kind->second];
        const int32_t paid[] = {Modules::totalCoin - coins, Modules::totalKey - keys, Modules::totalSkis,
                                Modules::totalHeadStart, Modules::totalScoreBooster};
        const MysteryBoxReward& r = GameCatalog::mysteryBox.rewards[static_cast<size_t>(kind->second)];
        const int32_t n = paid[kind->second];
        ASSERT_GE(n, MysteryRewardAmount(r.codeItem, r.valueItem.x)) << kind->first;
        ASSERT_LE(n, MysteryRewardAmount(r.codeItem, r.valueItem.y)) << kind->first;
        if (kind->second == 0) ASSERT_EQ(n % 100, 0);
        if (i % 1000 == 999) Frames(1);  // let the replaced rewards go
    }
    // The chances of the table: 40, 20, 15, 15 and 10 in a hundred; 20000 draws keep each share
    // within about four standard deviations of it.
    const double expected[] = {0.40, 0.20, 0.15, 0.15, 0.10};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(counts[k] / static_cast<double>(kDraws), expected[k], 0.015) << k;
}

TEST_F(FreeRewards, CountsAreCappedAndCoinsAddExactlyUpToTheTypesMaximum) {
    Modules::totalHeadStart = 10;
    PayMysteryReward(3, 2);
    EXPECT_EQ(Modules::totalHeadStart, 10);
    Modules::totalSkis = Modules::maxHoverboard - 1;
    PayMysteryReward(2, 3);
    EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard);
    // Past a float's whole numbers every coin counts, in the store too; at the top it stays there.
    Modules::totalCoin = 16777217;
    PayMysteryReward(0, 100);
    EXPECT_EQ(Modules::totalCoin, 16777317);
    EXPECT_EQ(store.GetString("SaveCoin"), "16777317");
    Modules::totalCoin = INT32_MAX - 50;
    PayMysteryReward(0, 1500);
    EXPECT_EQ(Modules::totalCoin, INT32_MAX);
    Modules::totalKey = INT32_MAX;
    PayMysteryReward(1, 3);
    EXPECT_EQ(Modules::totalKey, INT32_MAX);
}

TEST_F(FreeRewards, OneBoxPerTapTheBackKeyTapsAndTheLastBoxLeaves) {
    Modules::totalMysteryBox = 2;
    Modules::nextPageOpenBox = "ShopItems";
    OpenBoxPage();
    PageOpenMysteryBox* box = BoxController();
    GameObject* tap = At(BoxPage(), "TapArea");
    EXPECT_EQ(TextAt(BoxPage(), "CounterBox/Text"), "2");
    Press(tap);
    EXPECT_FALSE(box->allowTap);
    Frames(40);  // the reward is out, but taps wait for the second to pass
    EXPECT_TRUE(box->openDone);
    EXPECT_EQ(Modules::totalMysteryBox, 1);
    Press(tap);
    EXPECT_TRUE(box->openDone);  // ignored: still the first box
    Frames(30);
    // The back key acts as a tap: the next closed box.
    Input::KeyDown(KeyCode::Escape);
    Engine::Get().Frame(1.0 / 60);
    EXPECT_FALSE(box->openDone);
    EXPECT_NE(box->mysteryBoxUse.get(), nullptr);
    Press(tap);
    Frames(70);
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    Press(tap);  // no box left: back to the shop it came from
    EXPECT_FALSE(BoxPage()->activeSelf());
    EXPECT_TRUE(Shop()->activeSelf());
}

class Cooldown : public FreeRewards {
protected:
    CooldownReward* KeyDialog() {
        GameObject* box = PageMainGame::Current()->getKeysBox.get();
        return box ? box->GetComponent<CooldownReward>() : nullptr;
    }
    void SaveTime(const char* prefix, DateTime t, std::optional<int> offset) {
        store.SetInt(std::string(prefix) + "Year", t.year);
        store.SetInt(std::string(prefix) + "Month", t.month);
        store.SetInt(std::string(prefix) + "Day", t.day);
        store.SetInt(std::string(prefix) + "Hour", t.hour);
        store.SetInt(std::string(prefix) + "Minute", t.minute);
        store.SetInt(std::string(prefix) + "Second", t.second);
        if (offset) store.SetInt(std::string(prefix) + "UtcOffset", *offset);
        else store.DeleteKey(std::string(prefix) + "UtcOffset");
    }
};

TEST_F(Cooldown, TheFreeKeyCooldownCountsAbsoluteTime) {
    CooldownReward* d = KeyDialog();
    ASSERT_NE(d, nullptr);
    d->secondsCooldown = 15;
    struct Case {
        const char* what;
        int savedAgo;        // seconds of local time before now
        int savedOffset;     // the offset kept with the saved time (-1: none kept)
        int nowOffset;
        bool notADate;
        bool wiped;
        float bar;
    };
    const Case cases[] = {
        {"ten seconds of fifteen", 10, 3600, 3600, false, false, 2.0f / 3.0f},
        {"ready", 20, 3600, 3600, false, false, 1.0f},
        // Summer time ended 40 minutes after the press: the local clock reads 20 minutes
        // earlier, but 40 minutes have passed.
        {"daylight saving back one hour", -20 * 60, 7200, 3600, false, false, 1.0f},
        {"the clock really set back", -3600, 3600, 3600, false, true, 0.0f},
        {"a saved time that is not a date", 0, 3600, 3600, true, false, 0.0f},
        {"a time saved without its offset", 20, -1, 3600, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        device.utcOffset = c.nowOffset;
        const DateTime now = device.LocalNow();
        DateTime saved = now.AddSeconds(-c.savedAgo);
        if (c.notADate) saved.month = 13;
        SaveTime("GetKey", saved, c.savedOffset >= 0 ? std::optional<int>(c.savedOffset) : std::nullopt);
        Modules::totalKey = 4;
        d->gameObject()->SetActive(true);  // shows the dialog: its first tick runs at once
        EXPECT_EQ(Modules::totalKey, c.wiped ? 0 : 4) << c.what;
        if (c.wiped) {
            EXPECT_EQ(store.GetString("SaveKey"), "0") << c.what;
            EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), now) << c.what;  // the cooldown restarts now
        } else {
            EXPECT_NEAR(d->runProgress->fillAmount, c.bar, 1e-4) << c.what;
            EXPECT_EQ(d->allowClick, c.bar >= 1.0f) << c.what;
            EXPECT_EQ(d->textStatus->text,
                      Text(c.bar >= 1.0f ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait,
                           Modules::indexLanguage))
                << c.what;
        }
        d->gameObject()->SetActive(false);
    }
}

TEST_F(Cooldown, TheVideoButtonIsDisarmedAtThePress) {
    CooldownReward* d = KeyDialog();
    ASSERT_NE(d, nullptr);
    SaveTime("GetKey", device.LocalNow().AddSeconds(-60), 0);
    d->gameObject()->SetActive(true);
    ASSERT_TRUE(d->allowClick);
    // A second press lands while the first is still asking for its video, and another right after.
    int requests = 0;
    GameObject* watch = At(d->gameObject(), "Panel/Content/ButtonViewAds");
    d->requestRewardedVideo = [&] {
        if (++requests == 1) Press(watch);
    };
    Press(watch);
    Press(watch);  // before the next second's tick
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(Modules::itemBonusViewAds, "Key");
    EXPECT_FLOAT_EQ(d->runProgress->fillAmount, 0.0f);
    Frames(70);
    Press(watch);  // the new cooldown is still running
    EXPECT_EQ(requests, 1);
}

TEST_F(Cooldown, BothDialogsRunOnTheirScreensInTheLanguageShown) {
    struct Case {
        GameObject* box;
        const LangText* title;
        const LangText* note;
        const char* savedTime;
        const char* kind;
        int32_t seconds;
    };
    PageMainGame* page = PageMainGame::Current();
    const Case cases[] = {
        {page->getKeysBox.get(), &AllLanguages::menuGetKeys, &AllLanguages::menuNoteKeys, "GetKey", "Key",
         GameCatalog::freeRewards.secondsCooldownKey},
        {page->getSkisBox.get(), &AllLanguages::menuGetHoverboard, &AllLanguages::menuNoteHoverboard, "GetSkis", "Skis",
         GameCatalog::freeRewards.secondsCooldownSkis},
    };
    const int arabic = LanguageIndexOfCode("SA");
    ASSERT_GE(arabic, 0);
    ASSERT_TRUE(LanguageRightToLeft(arabic));
    for (const Case& c : cases) {
        ASSERT_NE(c.box, nullptr) << c.kind;
        CooldownReward* d = c.box->GetComponent<CooldownReward>();
        ASSERT_NE(d, nullptr) << c.kind;
        EXPECT_EQ(d->secondsCooldown, c.seconds) << c.kind;  // as the rewards file sets it
        for (int lang : {0, arabic}) {
            Modules::indexLanguage = lang;
            SaveTime(c.savedTime, device.LocalNow().AddSeconds(-c.seconds / 3), 0);
            c.box->SetActive(true);
            EXPECT_EQ(d->textTitle->text, Text(*c.title, lang)) << c.kind;
            EXPECT_EQ(d->textInfo->text, Text(*c.note, lang)) << c.kind;
            EXPECT_EQ(d->textStatus->text, Text(AllLanguages::menuPleaseWait, lang)) << c.kind;
            // The bar fills from where the language's lines start.
            EXPECT_EQ(d->runProgress->fillOrigin, lang == arabic ? FillOrigin::End : FillOrigin::Start) << c.kind;
            EXPECT_GT(d->runProgress->fillAmount, 0.0f) << c.kind;
            EXPECT_LT(d->runProgress->fillAmount, 1.0f) << c.kind;
            c.box->SetActive(false);
        }
        // Ready: the watch button asks for one video for this dialog's reward.
        SaveTime(c.savedTime, device.LocalNow().AddSeconds(-c.seconds - 1), 0);
        c.box->SetActive(true);
        int requests = 0;
        d->requestRewardedVideo = [&] { ++requests; };
        Press(At(c.box, "Panel/Content/ButtonViewAds"));
        EXPECT_EQ(requests, 1) << c.kind;
        EXPECT_EQ(Modules::itemBonusViewAds, c.kind);
        Press(At(c.box, "Panel/Content/ButtonClose"));
        Frames(30);
        EXPECT_FALSE(c.box->activeSelf()) << c.kind;
    }
}

TEST_F(Cooldown, BarsAndDescriptionsFollowTheReadingDirection) {
    // The free-reward dialogs' bars, the shop's upgrade levels, the heroes page's descriptions and
    // the shop rows' notes, after each switch of language.
    PageMainGame* page = PageMainGame::Current();
    const int arabic = LanguageIndexOfCode("SA");
    for (int lang : {arabic, 0}) {
        Modules::indexLanguage = lang;
        page->ChangeAllLanguage();
        std::vector<ScreenReadingFill*> fills;
        for (GameObject* root : {Shop(), page->getKeysBox.get(), page->getSkisBox.get()})
            root->GetComponentsInChildren(fills, true);
        EXPECT_EQ(fills.size(), 8u);
        for (ScreenReadingFill* f : fills)
            EXPECT_EQ(f->gameObject()->GetComponent<Image>()->fillOrigin, lang == arabic ? FillOrigin::End : FillOrigin::Start)
                << f->gameObject()->name;
        std::vector<ScreenReadingAlign*> notes;
        page->containHeroConstruct->GetComponentsInChildren(notes, true);
        EXPECT_EQ(notes.size(), 2u);
        Shop()->GetComponentsInChildren(notes, true);  // and each shop row's note
        EXPECT_EQ(notes.size(), 12u);
        for (ScreenReadingAlign* n : notes)
            EXPECT_EQ(n->gameObject()->GetComponent<Label>()->align, lang == arabic ? TextAlign::Right : TextAlign::Left);
    }
}

class EndOfCrash : public FreeRewards {
protected:
    void SetUp() override {
        FreeRewards::SetUp();
        HeroHooks::handleGameOver = [this] { ++gameOvers; };
        Modules::indexLanguage = 0;
    }
    int gameOvers = 0;
    GameObject* Dialog() { return Modules::mesNotEnoughKey.get(); }
    void ShowDialog() {
        Dialog()->SetActive(true);
        ASSERT_TRUE(Dialog()->SendMessage("StartShowMessage"));
    }
};

TEST_F(EndOfCrash, TheFirstCancelGivesTheWelcomeGiftThenTheRunEnds) {
    Modules::statusGame = StatusGame::over;
    Modules::totalKey = 1;
    Modules::timeSaveMe = 1;  // the second save-me costs 2 keys
    Modules::bonusFirst = 0;
    Modules::totalCoin = 16777217;
    Modules::listSkisUnlock = {"001"};
    ShowDialog();
    EXPECT_EQ(TextAt(Dialog(), "Panel/TextNeedKeys"), Text(AllLanguages::playKeyNeed, 0) + " 2");
    EXPECT_EQ(TextAt(Dialog(), "Panel/TextTotalKey"), "1");
    Press(At(Dialog(), "Panel/ButtonCancel"));
    Press(At(Dialog(), "Panel/ButtonCancel"));  // one answer per showing
    EXPECT_EQ(Modules::totalCoin, 16777217 + 5000);
    EXPECT_EQ(store.GetString("SaveCoin"), "16782217");
    EXPECT_NE(std::find(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(), "002"),
              Modules::listSkisUnlock.end());
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(store.GetString("SaveBonusWinFirst").substr(0, 2), "1;");
    EXPECT_EQ(Modules::totalKey, 1);
    GameObject* gift = Modules::bonusFirstBox.get();
    ASSERT_TRUE(gift->activeSelf());
    EXPECT_EQ(gameOvers, 0);  // the run ends once the gift is closed
    Input::KeyDown(KeyCode::Escape);  // the back key closes the gift box
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(gameOvers, 1);
    Frames(30);
    EXPECT_FALSE(gift->activeSelf());

    // Only once: the next time the keys are short, apply (still too few) ends the run at once.
    ShowDialog();
    Press(At(Dialog(), "Panel/ButtonApply"));
    EXPECT_EQ(gameOvers, 2);
    EXPECT_EQ(Modules::totalCoin, 16782217);
    EXPECT_FALSE(gift->activeSelf());
}

TEST_F(EndOfCrash, AnExpiredSaveMeOfferGivesTheGiftOnlyOnce) {
    Modules::bonusFirst = 0;
    Modules::totalCoin = INT32_MAX - 10;
    HeroHooks::showBonusFirst();
    EXPECT_EQ(Modules::totalCoin, INT32_MAX);  // saturates instead of wrapping
    EXPECT_EQ(gameOvers, 0);
    Modules::ShowBonusFirst();
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(Modules::totalCoin, INT32_MAX);
}

}  // namespace
}  // namespace glacier
