// The save-me offer: its price, its countdown in fixed steps, paying, declining, and the revival.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "i18n/AllLanguages.h"
#include "platform/Animator.h"
#include "platform/UI.h"
#include "runner/ChaserController.h"
#include "runner/CrashFixture.h"
#include "runner/MessageSaveMe.h"

using namespace glacier;
using namespace glacier::test;

namespace {

/// Stands in for the not-enough-keys dialog of the shop pages.
class NotEnoughKeys : public Behaviour<NotEnoughKeys> {
public:
    int opened = 0;
    bool OnMessage(std::string_view name, const MessageArg&) override {
        // Takes only this message. The true it returns matters: with a dialog that nobody answers
        // for, as the shell in the hand-over test shows, the offer ends the run itself.
        if (name != "StartShowMessage") return false;
        ++opened;
        return true;
    }
};

class SaveMeTest : public CrashFixture {
protected:
    void SetUp() override {
        CrashFixture::SetUp();
        // The offer gets its ring and labels before the box is hidden, because a crash is expected
        // to open a box that is already complete.
        box = GameObject::Create("MessageSaveMe");
        offer = box->AddComponent<MessageSaveMe>();
        offer->iconCooldown = GameObject::Create("Cooldown", box)->AddComponent<Image>();
        offer->textKey = GameObject::Create("Price", box)->AddComponent<Label>();
        offer->totalTextKey = GameObject::Create("Keys", box)->AddComponent<Label>();
        offer->textSaveMe = GameObject::Create("Title", box)->AddComponent<Label>();
        offer->textButUpVideo = GameObject::Create("Video", box)->AddComponent<Label>();
        Animator::SetupPanel(*box->AddComponent<Animator>());
        box->SetActive(false);
        // Registers the box with the game. The tests then crash the hero and wait for it to open
        // instead of opening it themselves.
        Modules::mesSaveMeBox = box;
        chaserObj = BuildChaserModel();
        Engine::Get().RunFrames(1);
        chaser = chaserObj->GetComponent<EnemyController>();
        chaser->ReStart(false);
        // With 0 here an expired or declined offer could lead to the first bonus offer instead of
        // game over, so the tests that count gameOvers need 1.
        Modules::bonusFirst = 1;
    }
    /// A head-on crash, then the dialog's delay.
    void CrashAndWaitForOffer() {
        hero->ColliderWithBarrier(TypeFalling::front);
        // The offer has to be up 1.05 s after the crash. A failed ASSERT below leaves only this
        // helper, and the calling test still runs on.
        RunSeconds(1.05f);
        ASSERT_TRUE(box->activeSelf());
        ASSERT_TRUE(offer->mesShow);
    }

    GameObject* box = nullptr;
    MessageSaveMe* offer = nullptr;
    GameObject* chaserObj = nullptr;
    EnemyController* chaser = nullptr;
};

TEST_F(SaveMeTest, PriceDoublesWithEachSaveMeOfTheRun) {
    Modules::totalKey = 100;
    std::vector<int64_t> prices;
    for (int i = 0; i < 4; ++i) {
        // The price is read before paying, since each payment raises timeSaveMe and with it the
        // next price: 2 to the power of timeSaveMe.
        prices.push_back(Modules::PriceSaveMe());
        ASSERT_TRUE(Modules::HandleReborn());
    }
    EXPECT_EQ(prices, (std::vector<int64_t>{1, 2, 4, 8}));
    // 1 + 2 + 4 + 8 = 15 keys are spent, which leaves 85 of 100, and the stored count must agree.
    EXPECT_EQ(Modules::totalKey, 85);
    EXPECT_EQ(store.GetString("SaveKey"), "85");
    Modules::ResetGame();  // the next run starts at 1 again
    EXPECT_EQ(Modules::PriceSaveMe(), 1);

    // Far beyond 32 bits the price stays exact and simply unaffordable.
    Modules::timeSaveMe = 40;
    EXPECT_EQ(Modules::PriceSaveMe(), int64_t{1} << 40);
    // Even the largest 32-bit key count, 2147483647, is below 2^40 = 1099511627776. The refused
    // payment must change neither the keys nor the counter.
    Modules::totalKey = std::numeric_limits<int32_t>::max();
    EXPECT_FALSE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Modules::timeSaveMe, 40);
    // A plain 64-bit shift by 1000 is undefined, so only the outcome is fixed: a price above any
    // 32-bit key count.
    Modules::timeSaveMe = 1000;
    EXPECT_GT(Modules::PriceSaveMe(), int64_t{std::numeric_limits<int32_t>::max()});
}

TEST_F(SaveMeTest, OfferShowsPriceAndCountsDownInFixedSteps) {
    Modules::totalKey = 7;
    // Two earlier revivals put the price at 2^2 = 4, which the label must show.
    Modules::timeSaveMe = 2;
    Modules::indexLanguage = kLangES;
    CrashAndWaitForOffer();
    EXPECT_EQ(offer->textKey->text, "4");
    EXPECT_EQ(offer->totalTextKey->text, "7");
    EXPECT_EQ(offer->textSaveMe->text, Text(AllLanguages::playSaveMe, kLangES));
    EXPECT_EQ(offer->textButUpVideo->text, Text(AllLanguages::menuUpVideo, kLangES));
    EXPECT_EQ(offer->totalTime, 150);  // 3 s at 50 steps per second
    // The offer has already run tunTime steps when the helper returns. Subtracting them gives the
    // step at which the countdown began.
    const int64_t start = Engine::Get().time.fixedStepCount - offer->tunTime;
    while (offer->tunTime < 75) Engine::Get().RunFrames(1);
    // 75 of 150 steps are gone, so half of the ring is left.
    EXPECT_FLOAT_EQ(offer->iconCooldown->fillAmount, 0.5f);
    while (offer->mesShow) Engine::Get().RunFrames(1);
    // 150 steps to empty the ring and one more to notice that it is empty.
    EXPECT_EQ(Engine::Get().time.fixedStepCount - start, 151);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(Modules::totalKey, 7);
}

TEST_F(SaveMeTest, ExpiryOpensTheFirstBonusOfferUntilItWasUsed) {
    Modules::bonusFirst = 0;
    int offers = 0;
    HeroHooks::showBonusFirst = [&] { ++offers; };
    CrashAndWaitForOffer();
    // The countdown needs 151 steps, 3.02 s at 50 steps per second, so 3.2 s is enough to see it
    // expire.
    RunSeconds(3.2f);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(gameOvers, 0);
}

TEST_F(SaveMeTest, PayingRevivesTheHeroWhereItWas) {
    Modules::totalKey = 3;
    BarrierInformation* close = Obstacle("Close", {0, 2.25f, 20}, {4.2f, 4.5f, 3});
    hero->MoveLeft(true);
    RunSeconds(0.2f);
    CrashAndWaitForOffer();
    // Placed next to the hero so that GetCollWhenBack has something to list. Without it the
    // emptiness check after the revival would prove nothing.
    Obstacle("Beside", {5, 2.25f, 4}, {4.2f, 4.5f, 3});
    hero->GetCollWhenBack();  // obstacles of the crash, still listed
    ASSERT_FALSE(hero->listCollCheck.empty());
    offer->ButtonSaveMeClick();
    // The first tap takes 1 of 3 keys and raises the price to 2. A second payment would be
    // affordable and would leave 0 keys instead of 2.
    offer->ButtonSaveMeClick();  // a double tap pays once
    EXPECT_TRUE(hero->listCollCheck.empty());  // the revived hero starts with none
    EXPECT_EQ(Modules::totalKey, 2);
    EXPECT_EQ(Modules::timeSaveMe, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_EQ(hero->PendingInvokes("UpdateFarEnemy"), 1);
    EXPECT_FALSE(close->parentBarrier->activeSelf());
    EXPECT_FALSE(chaserObj->GetChild(0)->activeSelf());  // far behind, out of sight
    EXPECT_FALSE(offer->mesShow);
    // The closing animation may still be waiting on its trigger or may already have entered its
    // state, so either one passes.
    EXPECT_TRUE(box->GetComponent<Animator>()->HasTrigger("TriClose") ||
                box->GetComponent<Animator>()->IsInState("Close"));
    // Longer than the 3 s countdown: an offer still ticking after the payment would have ended the
    // run by now.
    RunSeconds(4.0f);
    EXPECT_EQ(gameOvers, 0);

    // The next crash costs two keys.
    CrashAndWaitForOffer();
    EXPECT_EQ(offer->textKey->text, "2");
}

TEST_F(SaveMeTest, ShortOfKeysHandsOverToTheNotEnoughKeysDialog) {
    Modules::totalKey = 0;
    GameObject* dialog = GameObject::Create("NotEnoughKey");
    auto* notEnough = dialog->AddComponent<NotEnoughKeys>();
    dialog->SetActive(false);
    Modules::mesNotEnoughKey = dialog;
    CrashAndWaitForOffer();
    offer->ButtonSaveMeClick();
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(notEnough->opened, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    // Nothing was paid, so the price of the next revival must not go up.
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_EQ(gameOvers, 0);  // the dialog's own buttons end the run

    // Without that dialog, or with one nobody runs, the run ends at once.
    SetUp();
    // An object without a component that answers StartShowMessage. The offer must not leave the
    // player in front of it.
    GameObject* shell = GameObject::Create("NotEnoughKeyShell");
    shell->SetActive(false);
    Modules::mesNotEnoughKey = shell;
    Modules::totalKey = 0;
    CrashAndWaitForOffer();
    offer->ButtonSaveMeClick();
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(shell->activeSelf());
}

TEST_F(SaveMeTest, TapOutsideDeclinesOnce) {
    CrashAndWaitForOffer();
    offer->PanelOutsideClick();
    // A second tap on the closed offer must not report game over again.
    offer->PanelOutsideClick();
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(box->activeSelf());
    offer->ButtonSaveMeClick();  // too late to pay
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST_F(SaveMeTest, NoOfferInARaceOrAfterTheStop) {
    int rooms = 0;
    HeroHooks::cancelOnlineRoom = [&] { ++rooms; };
    Modules::startViewOnline = true;
    hero->ColliderWithBarrier(TypeFalling::front);
    // Past the 1.05 s within which the offer appears in a normal run, so a hidden box here means
    // it was not offered.
    RunSeconds(1.1f);
    EXPECT_EQ(rooms, 1);
    EXPECT_FALSE(box->activeSelf());

    SetUp();
    hero->SetStopGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
    // Both ways to the offer are tried on the stopped game, a crash and the direct call, and
    // neither may change the status.
    hero->ColliderWithBarrier(TypeFalling::front);
    hero->ShowBoxSaveMe();
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(SaveMeTest, CrackedScreenAfterABackSceneDeath) {
    GameObject* crack = GameObject::Create("CrackGlass");
    crack->SetActive(false);
    Modules::panelCrackGlass = crack;
    hero->ColliderWithBarrier(TypeFalling::backScene);
    RunSeconds(0.3f);
    EXPECT_FALSE(crack->activeSelf());  // the death clip still plays
    while (hero->aniHero->IsPlaying()) Engine::Get().RunFrames(1);
    // The glass is checked one frame after the clip has ended, which gives the game a frame to
    // notice the end.
    Engine::Get().RunFrames(1);
    EXPECT_TRUE(crack->activeSelf());
    // A revival takes it away.
    Modules::totalKey = 5;
    EXPECT_TRUE(Modules::HandleReborn());
    EXPECT_FALSE(crack->activeSelf());
}

}  // namespace
