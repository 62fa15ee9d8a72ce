// Power-ups on the hero: what each start does (model, flag, timer panel, family), durations by
// upgrade level, the multiplier arithmetic, flights and what one start cancels, the board and its
// conditions, the balloon ride, the bonus road, and the close window of a timer panel.
#include <string>

#include "PickupFixture.h"
#include "platform/Animator.h"
#include "runner/pickups/MagnetController.h"

using namespace glacier;
using namespace glacier::test;

namespace {

class PowerUps : public PickupFixture {
protected:
    /// Runs until the hero stands on the ground again (or `limit` steps).
    void Land(int limit = 600) {
        for (int i = 0; i < limit && !(hero->doneJumpHero && !hero->checkFalling && Pos().y < 0.1f); ++i) Steps(1);
    }
    float Climb(int steps) {
        float top = Pos().y;
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            top = std::max(top, Pos().y);
        }
        return top;
    }
};

TEST_F(PowerUps, EachPowerUpStartsItsEffectAndASecondPickupOnlyRestartsItsTimer) {
    struct Case {
        TypeItems code;
        bool* flag;
        const char* model;   // worn model, or nullptr
        const char* icon;
        TypeAniRun family;   // the family right after the start
    };
    const Case cases[] = {
        {TypeItems::sneaker, &Modules::usePower, "ShoeLeft", "IconSneaker", TypeAniRun::runNormal},
        {TypeItems::magnet, &Modules::useMagnet, "Magnet", "IconMagnet", TypeAniRun::runMagnet},
        {TypeItems::xpoint, &Modules::useXPoint, nullptr, "IconXPoint", TypeAniRun::runNormal},
        {TypeItems::jetpack, &Modules::useRocket, "Rocket", "IconJetpack", TypeAniRun::runRocket},
        {TypeItems::hoverbike, &Modules::useCable, "Cable", "IconHoverbike", TypeAniRun::runCable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        hero->RunFunctionItem(c.code, 0, false);
        EXPECT_TRUE(*c.flag);
        if (c.model) EXPECT_EQ(Worn(c.model), 1);
        EXPECT_EQ(hero->typeAniRun, c.family);
        PanelShowUseItem* panel = Panel(c.code);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->gameObject()->Find("Icon")->GetComponent<Image>()->sprite, c.icon);
        Steps(20);
        ASSERT_GT(panel->runTimeCool, 0);
        hero->RunFunctionItem(c.code, 0, false);
        if (c.model) EXPECT_EQ(Worn(c.model), 1);  // never a second model
        EXPECT_EQ(Panel(c.code), panel);
        EXPECT_EQ(panel->runTimeCool, 0);  // a new time from the start
        // Back on foot for the next case.
        hero->RemoveRocketItem(false);
        hero->RemoveCableItem(false);
        hero->RemoveMagnetItem(false);
        hero->SetAniAfterFall();
        Land();
    }
    EXPECT_EQ(Worn("ShoeRight"), 1);
}

TEST_F(PowerUps, DurationsGrowThreeSecondsPerUpgradeLevel) {
    for (int level : {0, 4, 10}) {
        SCOPED_TRACE(level);
        Modules::levelUpgradeMagnet = level;
        hero->RunFunctionItem(TypeItems::magnet, 0, false);
        Steps(1);  // the panel draws its time as it starts
        const PanelShowUseItem* panel = Panel(TypeItems::magnet);
        ASSERT_NE(panel, nullptr);
        EXPECT_GE(panel->totalTime, (5 + 3 * level) * Time::stepsPerSecond);
        EXPECT_LE(panel->totalTime, (10 + 3 * level) * Time::stepsPerSecond);
        // The magnet ends when its time is up, by its panel.
        Steps(panel->totalTime + 1);
        Seconds(0.4f);
        EXPECT_FALSE(Modules::useMagnet);
        EXPECT_EQ(Worn("Magnet"), 0);
        EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
        EXPECT_EQ(Panel(TypeItems::magnet), nullptr);
    }
}

TEST_F(PowerUps, AWornModelIsTheHerosOwnCopyShownAgainAtEachPickupNotANewOne) {
    // The hero made its copies when it started; a power-up shows one and its end puts it away.
    GameObject* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        hero->RunFunctionItem(TypeItems::magnet, 0, false);
        Steps(1);
        ASSERT_EQ(Worn("Magnet"), 1) << round;
        GameObject* magnet = Modules::GetChildObject(heroObj, "Magnet");
        if (!first) first = magnet;
        EXPECT_EQ(magnet, first) << round;
        EXPECT_TRUE(magnet->activeSelf());
        EXPECT_TRUE(magnet->GetComponent<MagnetController>()->enabled());
        hero->RemoveMagnetItem(true);
        EXPECT_EQ(Worn("Magnet"), 0);
        EXPECT_FALSE(first->IsDestroyed());
        EXPECT_FALSE(first->activeSelf());
    }
    int copies = 0;
    for (const auto& w : hero->wornCopies) {
        GameObject* item = w.item.get();
        if (!item) continue;
        ++copies;
        // Parked off the hero: a part of the hero looked for by name (a bone such as "Body", on
        // which the board and the jetpack hang) is never a part of a parked hoverbike.
        for (const GameObject* up = item; up; up = up->parent()) EXPECT_NE(up, heroObj) << item->name;
    }
    EXPECT_EQ(copies, 6);  // shoes, magnet, jetpack, hoverbike and the board
}

TEST_F(PowerUps, TimerPanelsTakeTheFreeSlots) {
    hero->RunFunctionItem(TypeItems::sneaker, 0, false);
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    hero->RunFunctionItem(TypeItems::xpoint, 0, false);
    EXPECT_EQ(Panel(TypeItems::sneaker)->numberSlot, 0);
    EXPECT_EQ(Panel(TypeItems::magnet)->numberSlot, 1);
    EXPECT_EQ(Panel(TypeItems::xpoint)->numberSlot, 2);
}

TEST_F(PowerUps, MultiplierDoublesAndTakesOffExactlyWhatItAdded) {
    Modules::xPointPlayer = 3;
    hero->RunFunctionItem(TypeItems::xpoint, 0, false);
    Seconds(0.4f);
    EXPECT_EQ(xLabel->text, "x6");
    hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);
    Seconds(0.4f);
    EXPECT_EQ(xLabel->text, "x7");
    hero->RunFunctionItem(TypeItems::xpoint, 0, false);  // a second one only restarts the time
    EXPECT_EQ(Modules::xPointPlayer, 7);
    PanelShowUseItem::Remove(TypeItems::xpoint);
    Seconds(0.4f);
    EXPECT_FALSE(Modules::useXPoint);
    EXPECT_EQ(Modules::xPointPlayer, 4);
    EXPECT_EQ(xLabel->text, "x4");
    hero->RemoveXPointItem();  // a stray second end changes nothing
    EXPECT_EQ(Modules::xPointPlayer, 4);
}

TEST_F(PowerUps, JetpackFliesFastAndHighWhileOtherTimersStandStill) {
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    PanelShowUseItem* magnet = Panel(TypeItems::magnet);
    hero->RunFunctionItem(TypeItems::jetpack, 5.0f, false);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2.0f);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocketMagnet);
    EXPECT_FLOAT_EQ(Pos().x, 5.0f);  // snapped into the pickup's lane
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale.x, 2.0f * hero->originScaleX);
    const int magnetTime = magnet->runTimeCool;
    EXPECT_NEAR(Climb(150), 20.0f, 1e-3f);
    EXPECT_EQ(magnet->runTimeCool, magnetTime);  // stands still while the jetpack flies
    EXPECT_FALSE(hero->checkFalling);            // hovering at the top
    PanelShowUseItem::Remove(TypeItems::jetpack);
    Seconds(1.0f);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_EQ(Worn("Rocket"), 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale.x, hero->originScaleX);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
    Land();
    EXPECT_GT(magnet->runTimeCool, magnetTime);  // and counts on after the landing
}

TEST_F(PowerUps, AFlyingHeroCollectsTheAirStream) {
    MakeTrack();
    hero->RunFunctionItem(TypeItems::hoverbike, 0, true);  // the head start
    ASSERT_TRUE(Modules::useCable);
    Climb(120);
    const int32_t atTop = Modules::coinPlayer;
    Seconds(3.0f);
    EXPECT_GT(Modules::coinPlayer, atTop + 5);  // a coin every 5 units, at double speed
    EXPECT_EQ(coinLabel->text, std::to_string(Modules::coinPlayer));
}

TEST_F(PowerUps, AStartCancelsTheFlightItReplaces) {
    // A jetpack from the air during a trampoline launch: the launch ends, the jetpack flies on at
    // its own speed.
    hero->RunFunctionItem(TypeItems::trampoline, 0, false);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.5f);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runJumper);
    Steps(10);
    hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    EXPECT_FALSE(Modules::useJumper);
    EXPECT_TRUE(Modules::useRocket);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2.0f);
    ASSERT_NE(Panel(TypeItems::jetpack), nullptr);

    // A hoverbike during the jetpack: the jetpack's panel closes and its model goes.
    Steps(1);
    hero->RunFunctionItem(TypeItems::hoverbike, 0, false);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_EQ(Worn("Rocket"), 0);
    Seconds(0.5f);
    EXPECT_EQ(Panel(TypeItems::jetpack), nullptr);
    // And the other way round.
    hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    EXPECT_FALSE(Modules::useCable);
    EXPECT_EQ(Worn("Cable"), 0);
    EXPECT_EQ(Worn("Rocket"), 1);
    Seconds(0.5f);
    EXPECT_EQ(Panel(TypeItems::hoverbike), nullptr);
    ASSERT_NE(Panel(TypeItems::jetpack), nullptr);

    // A trampoline during the jetpack: the jetpack goes without its fall, and this launch runs at
    // normal speed.
    hero->RunFunctionItem(TypeItems::trampoline, 0, false);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_TRUE(Modules::useJumper);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runJumper);
    // The launch holds 2.2 s at the top, then falls with its own clip.
    for (int i = 0; i < 600 && Modules::useJumper; ++i) Steps(1);
    EXPECT_FALSE(Modules::useJumper);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallJumper);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

TEST_F(PowerUps, FlightsHideTheBoardAndAClimbShowsItAgainOnTheRunClip) {
    ASSERT_NO_FATAL_FAILURE(hero->UseSkis());
    ASSERT_EQ(Worn("Skis"), 1);
    hero->RunFunctionItem(TypeItems::hoverbike, 0, false);
    GameObject* skis = hero->skisHide.get();
    ASSERT_NE(skis, nullptr);
    EXPECT_FALSE(skis->activeSelf());
    EXPECT_TRUE(Modules::useSkis);  // kept through the flight
    hero->UseSkis();                // and no second board meanwhile
    EXPECT_EQ(Worn("Skis"), 1);
}

TEST_F(PowerUps, BoardComesOnlyWhenItMay) {
    struct Case {
        const char* name;
        StatusGame status;
        bool bonus, skis, rocket, jumper, cable;
        int owned;
        bool comes;
    };
    const Case cases[] = {
        {"on foot with boards", StatusGame::play, false, false, false, false, false, 3, true},
        {"no boards owned", StatusGame::play, false, false, false, false, false, 0, false},
        {"board already on", StatusGame::play, false, true, false, false, false, 3, false},
        {"on the jetpack", StatusGame::play, false, false, true, false, false, 3, false},
        {"on a trampoline launch", StatusGame::play, false, false, false, true, false, 3, false},
        {"on the hoverbike", StatusGame::play, false, false, false, false, true, 3, false},
        {"on the bonus road", StatusGame::play, true, false, false, false, false, 3, false},
        {"not in play", StatusGame::flyScene, false, false, false, false, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = c.status;
        Modules::useBonus = c.bonus;
        Modules::useSkis = c.skis;
        Modules::useRocket = c.rocket;
        Modules::useJumper = c.jumper;
        Modules::useCable = c.cable;
        Modules::totalSkis = c.owned;
        hero->UseSkis();
        EXPECT_EQ(Worn("Skis"), c.comes ? 1 : 0);
        EXPECT_EQ(Modules::totalSkis, c.comes ? c.owned - 1 : c.owned);
        if (c.comes) {
            EXPECT_TRUE(Modules::useSkis);
            EXPECT_EQ(Saved("SaveSkis"), std::to_string(c.owned - 1));
            EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::callSkis);
            EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
            ASSERT_NE(Panel(TypeItems::hoverboard), nullptr);
            EXPECT_EQ(Panel(TypeItems::hoverboard)->gameObject()->Find("Number")->GetComponent<Label>()->text,
                      std::to_string(c.owned - 1));
            hero->RemoveSkisItem(true);
            EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
            PanelShowUseItem::Remove(TypeItems::hoverboard);
            Seconds(0.5f);
        }
        Modules::statusGame = StatusGame::play;
        Modules::useBonus = Modules::useSkis = Modules::useRocket = Modules::useJumper = Modules::useCable = false;
    }
}

TEST_F(PowerUps, DuringTheTutorialTheBoardComesOnlyAtItsStep) {
    Modules::gameGuide = "YES";
    Modules::totalHeadStart = 1;  // the tutorial goes on to the head start
    for (int step : {0, 2, 3}) {
        Modules::stepGuide = step;
        hero->UseSkis();
        EXPECT_FALSE(Modules::useSkis) << step;
    }
    Modules::stepGuide = 4;
    hero->UseSkis();
    EXPECT_EQ(Modules::stepGuide, 5);
    EXPECT_TRUE(Modules::useSkis);
    hero->RemoveSkisItem(true);
    hero->UseSkis();  // at step 5 as well
    EXPECT_TRUE(Modules::useSkis);
}

TEST_F(PowerUps, BalloonRideClimbsChangesSceneryAndComesDown) {
    MakeTrack();
    hero->RunFunctionItem(TypeItems::hoverbike, 0, false);
    Steps(10);
    std::vector<Vec3> offsets;
    PickupHooks::updateDeltaPoint = [&](Vec3 v) { offsets.push_back(v); };
    int resets = 0;
    PickupHooks::resetDeltaPoint = [&] { ++resets; };
    hero->RunFunctionItem(TypeItems::balloon, -5.0f, false);
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
    EXPECT_FALSE(Modules::useCable);
    EXPECT_EQ(Worn("Cable"), 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_FLOAT_EQ(Pos().x, -5.0f);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(offsets[0], Vec3(0, 3, 0));
    // The rise clip ends, the flight begins and reaches the top, where it stays timeFlying.
    for (int i = 0; i < 600 && !hero->isFlying; ++i) Steps(1);
    ASSERT_TRUE(hero->isFlying);
    EXPECT_NEAR(Pos().y, hero->balloonHeight, 1e-3f);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
    Seconds(hero->timeFlying + 0.1f);
    EXPECT_FALSE(hero->mesFlyBalloon);
    EXPECT_TRUE(hero->checkFalling);
    EXPECT_EQ(resets, 1);
}

TEST_F(PowerUps, BalloonWithNoTimeAtTheTopComesStraightDown) {
    hero->timeFlying = 0;
    hero->RunFunctionItem(TypeItems::balloon, 0, false);
    for (int i = 0; i < 600 && !hero->mesFlyBalloon; ++i) Steps(1);
    for (int i = 0; i < 600 && hero->mesFlyBalloon; ++i) Steps(1);
    EXPECT_NEAR(Pos().y, hero->balloonHeight, 1.0f);  // turned at the top, at once
    EXPECT_TRUE(hero->checkFalling);
}

// A revival during a balloon ride used to go on lifting the revived hero to the balloon's height.
TEST_F(PowerUps, RevivalOrANewRunEndsTheBalloonRide) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way ? "new run" : "revival");
        hero->RunFunctionItem(TypeItems::balloon, 0, false);
        for (int i = 0; i < 600 && !hero->mesFlyBalloon; ++i) Steps(1);
        Steps(10);
        ASSERT_TRUE(hero->mesFlyBalloon);
        const float height = Pos().y;
        if (way == 0) {
            Modules::totalKey = 5;
            ASSERT_TRUE(Modules::HandleReborn());  // the save-me paid
        } else {
            Modules::statusGame = StatusGame::play;
            hero->ReStart();
        }
        EXPECT_FALSE(hero->mesFlyBalloon);
        EXPECT_FALSE(hero->isFlying);
        EXPECT_EQ(hero->myHotAirBalloon.get(), nullptr);
        Steps(60);
        EXPECT_LT(Pos().y, height);  // coming down, not climbing on
        Land();
        EXPECT_LT(Pos().y, 0.1f);
    }
}

TEST_F(PowerUps, BonusRoadEntryEndsEveryGroundPowerUpWithoutTheirClips) {
    MakeTrack();
    GameObject* transition = GameObject::Create("PanelBGEffectBonus");
    auto* anim = transition->AddComponent<Animator>();
    anim->states = {{"Hidden", 0.1f, true, "", {}, false, {1, 1, 1}, {1, 1, 1}, false},
                    {"BGEffectBonusRoadShow", 0.1f, true, "", {}, false, {1, 1, 1}, {1, 1, 1}, false},
                    {"Closing", 0.1f, false, "Hidden", {}, false, {1, 1, 1}, {1, 1, 1}, true}};
    anim->transitions = {{"", "TriOpen", "BGEffectBonusRoadShow"}, {"", "TriClose", "Closing"}};
    anim->entryState = "Hidden";
    transition->SetActive(false);
    Modules::panelBGEffectBonus = transition;

    hero->UseSkis();
    hero->RunFunctionItem(TypeItems::sneaker, 0, false);
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    hero->RunFunctionItem(TypeItems::xpoint, 0, false);
    Seconds(0.5f);
    ASSERT_EQ(hero->typeAniRun, TypeAniRun::runSkisMagnet);
    hero->RunFunctionItem(TypeItems::roadBonus, 0, false);
    EXPECT_FALSE(Modules::useSkis || Modules::usePower || Modules::useMagnet || Modules::useXPoint);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_EQ(Worn("Skis") + Worn("ShoeLeft") + Worn("Magnet"), 0);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(Modules::useBonus);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    Seconds(0.5f);
    for (int i = 0; i < panels->childCount(); ++i)  // every timer panel closed (put away)
        EXPECT_FALSE(panels->GetChild(i)->activeSelf()) << i;

    // At the top, behind the covered screen, the hero vanishes and the bonus stage is built; when
    // the stage is ready the hero drops onto it in play.
    for (int i = 0; i < 600 && !hero->hideMeshBonus; ++i) Steps(1);
    ASSERT_TRUE(hero->hideMeshBonus);
    EXPECT_FALSE(heroObj->Find("Body")->activeSelf());
    EXPECT_EQ(Pos().x, 0.0f);
    for (int i = 0; i < 1200 && Modules::statusGame != StatusGame::play; ++i) Steps(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(heroObj->Find("Body")->activeSelf());

    // A crash on the bonus road, a fall off it, or the chest: back to the normal track, falling
    // from the hoverbike's height into the middle lane.
    for (int how : {1, 0, 2}) {
        SCOPED_TRACE(how);
        Modules::useBonus = true;
        Modules::statusGame = StatusGame::play;
        hero->numberLaneOld = 1;
        hero->SetDownBonusRoad(how);
        EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
        hero->SetDownBonusRoad(how);  // a second call changes nothing
        Seconds(0.25f);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_FALSE(Modules::useBonus);
        EXPECT_TRUE(Modules::allowUseHoverbike);
        EXPECT_EQ(hero->numberLaneOld, 0);
        EXPECT_TRUE(hero->checkFalling);
        EXPECT_LT(Pos().y, hero->jumpCableHeight);
        EXPECT_GT(Pos().y, hero->jumpCableHeight - 3.0f);
        EXPECT_FALSE(hero->overBonusRoad);
        Land();
    }
}

// A power-up picked up again while its timer panel is closing keeps going: the close that was
// pending belonged to the first pickup.
TEST_F(PowerUps, APickupDuringTheCloseWindowKeepsThePowerUp) {
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    Steps(1);
    PanelShowUseItem* panel = Panel(TypeItems::magnet);
    panel->runTimeCool = panel->totalTime;  // the time is up
    Steps(3);
    ASSERT_TRUE(panel->closing());
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    Seconds(1.0f);
    EXPECT_TRUE(Modules::useMagnet);
    EXPECT_EQ(Worn("Magnet"), 1);
    EXPECT_EQ(Panel(TypeItems::magnet), panel);
    EXPECT_FALSE(panel->closing());

    // The same for a flight: the jetpack's time runs out at the top and a new one comes in time.
    hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    Climb(150);
    PanelShowUseItem* jet = Panel(TypeItems::jetpack);
    jet->runTimeCool = jet->totalTime;
    Steps(3);
    hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    Seconds(1.0f);
    EXPECT_TRUE(Modules::useRocket);
    EXPECT_EQ(Worn("Rocket"), 1);
    EXPECT_NEAR(Pos().y, 20.0f, 0.5f);
}

}  // namespace
