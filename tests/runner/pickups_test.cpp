// Pickups: when they show, revealing coins as they come near, what touching each kind does (and
// that inventory goods are saved at once), the three magnets, mission and challenge tokens, the
// bonus chest, the camera gate, the air stream, pooled effects and the count-up label.
#include <cmath>
#include <string>
#include <vector>

#include "PickupFixture.h"
#include "runner/pickups/EffectUpScore.h"
#include "runner/pickups/SceneEffects.h"
#include "track/BarrierController.h"
#include "track/TerrainInformation.h"

using namespace glacier;
using namespace glacier::test;

namespace {

class Pickups : public PickupFixture {};

bool Shown(GameObject* obj) { return obj->activeSelf() && obj->GetComponent<ItemInformation>()->startNow; }

TEST_F(Pickups, ArmingDecidesWhetherAPickupShows) {
    struct Case {
        const char* name;
        StatusGame status;
        float z;
        TypeItems kind;
        bool air;
        bool guide, rocket, cable, jumper, bonus, mission;
        bool shown;
    };
    using S = StatusGame;
    using K = TypeItems;
    const Case cases[] = {
        {"tutorial hides everything", S::play, 100, K::coin, false, true, false, false, false, false, false, false},
        {"in play there is no distance test", S::play, 5, K::coin, false, false, false, false, false, false, false, true},
        {"close in front on the menu", S::menu, 30, K::magnet, false, false, false, false, false, false, false, false},
        {"far enough on the menu", S::menu, 31, K::magnet, false, false, false, false, false, false, false, true},
        {"close in front at the start", S::start, 20, K::key, false, false, false, false, false, false, false, false},
        {"close under the balloon", S::flyScene, 10, K::coin, false, false, false, false, false, false, false, false},
        {"bonus launch, close", S::bonusEffect, 10, K::coin, false, false, false, false, false, false, false, false},
        {"bonus road, close", S::bonusEffect, 10, K::boxBonus, false, false, false, false, false, true, false, true},
        {"run over", S::over, 100, K::coin, false, false, false, false, false, false, false, false},
        {"paused", S::pause, 100, K::coin, false, false, false, false, false, false, false, false},
        {"race stopped", S::stop, 100, K::coin, false, false, false, false, false, false, false, false},
        {"ground pickup under a jetpack", S::play, 40, K::coin, false, false, true, false, false, false, false, false},
        {"ground pickup under a hoverbike", S::play, 40, K::magnet, false, false, false, true, false, false, false, false},
        {"ground pickup on a trampoline launch", S::play, 40, K::coin, false, false, false, false, true, false, false, true},
        {"air pickup under a jetpack", S::play, 40, K::coin, true, false, true, false, false, false, false, true},
        {"mission token, no mission", S::play, 40, K::missions, false, false, false, false, false, false, false, false},
        {"mission token, mission on", S::play, 40, K::missions, false, false, false, false, false, false, true, true},
        {"challenge letter, no challenge", S::play, 40, K::challenge, false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = c.status;
        Modules::gameGuide = c.guide ? "YES" : "NO";
        Modules::useRocket = c.rocket;
        Modules::useCable = c.cable;
        Modules::useJumper = c.jumper;
        Modules::useBonus = c.bonus;
        Modules::dataMissionsUse = c.mission ? "1;3;5" : "";
        GameObject* obj = Pickup(c.kind, {0, 1, c.z}, c.air);
        EXPECT_EQ(Shown(obj), c.shown);
        if (c.shown && (c.kind == K::coin || c.air)) {
            // Coins and air pickups wait with their body hidden.
            EXPECT_TRUE(Item(obj)->checkShowItems);
            EXPECT_FALSE(Item(obj)->BodyShown());
        }
        GameObject::Destroy(obj);
    }
}

TEST_F(Pickups, WhatIsShownInsteadWhenThePickupIsNot) {
    // An obstacle in its place decides for itself; a group shows and arms each of its pickups.
    GameObject* block = GameObject::Create("Block");
    auto* barrier = block->AddComponent<BarrierController>();
    block->SetActive(false);
    GameObject* magnet = BuildPickup(TypeItems::magnet, nullptr, false);
    magnet->transform().localPosition = {0, 1, 40};
    Item(magnet)->percentShow = 0;
    Item(magnet)->objectOther = block;
    Item(magnet)->CallStart();
    EXPECT_FALSE(magnet->activeSelf());
    EXPECT_TRUE(block->activeSelf());
    EXPECT_TRUE(barrier->startNow);

    GameObject* group = GameObject::Create("CoinGroup");
    group->SetActive(false);
    GameObject* a = BuildPickup(TypeItems::coin, group, false);
    GameObject* b = BuildPickup(TypeItems::coin, group, false);
    a->SetActive(false);
    GameObject* key = Pickup(TypeItems::key, {0, 1, 40});
    Item(key)->percentShow = 0;
    Item(key)->objectOther = group;
    Item(key)->CallStart();
    EXPECT_FALSE(key->activeSelf());
    EXPECT_TRUE(group->activeSelf());
    EXPECT_TRUE(Shown(a));
    EXPECT_TRUE(Shown(b));

    // With nothing to stand in, a pickup that is not drawn is simply gone.
    GameObject* lone = BuildPickup(TypeItems::key, nullptr, false);
    Item(lone)->percentShow = 0;
    Item(lone)->CallStart();
    EXPECT_FALSE(lone->activeSelf());
}

TEST_F(Pickups, CoinsRevealNearAndCountOnlyOnceShown) {
    GameObject* coin = Pickup(TypeItems::coin, {0, 1, 70});
    Steps(2);
    EXPECT_FALSE(Item(coin)->BodyShown());  // still beyond 50
    // Touched before it was revealed: not counted, and it stays on the track.
    Touch(coin);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_TRUE(coin->activeSelf());

    coin->transform().localPosition = {0, 1, 45};
    Steps(1);
    EXPECT_TRUE(Item(coin)->BodyShown());
    EXPECT_FALSE(Item(coin)->checkShowItems);
    // The reveal sparkle comes from the pool and hangs on the coin.
    const auto* sparkle = coin->GetComponentInChildren<PlayParticle>();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(sparkle->IsPlay());

    GameObject* second = RevealedCoin({0, 1, 4});
    Steps(5);
    coin->transform().localPosition = {0, 1, 3};
    Touch(second);
    EXPECT_EQ(Modules::coinPlayer, 1);
    EXPECT_EQ(coinLabel->text, "1");
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(Item(second)->startNow);

    // At the lowest effects setting there is no sparkle; behind the hero nothing is revealed.
    Modules::reducedEffect = 2;
    GameObject* plain = RevealedCoin({5, 1, 20});
    EXPECT_TRUE(Item(plain)->BodyShown());
    EXPECT_EQ(plain->GetComponentInChildren<PlayParticle>(), nullptr);
    GameObject* behind = Pickup(TypeItems::coin, {0, 1, -2});
    Steps(1);
    EXPECT_FALSE(Item(behind)->BodyShown());
    // Ten units behind the hero a live pickup leaves play.
    behind->transform().localPosition = {0, 1, -10};
    Steps(1);
    EXPECT_FALSE(behind->activeSelf());
}

TEST_F(Pickups, CoinsOfALineSpinOutOfStepAndStillResetToZero) {
    // A line of coins as the track lays it: spots one spacing apart under a lane group.
    GameObject* line = GameObject::Create("CoinLine");
    std::vector<GameObject*> coins;
    for (int i = 0; i < 3; ++i) {
        GameObject* spot = GameObject::Create("Coin", line);
        spot->transform().localPosition = {0, 1, 10 + 4.0f * static_cast<float>(i)};
        DecoratePickup(spot, TypeItems::coin);
        coins.push_back(spot);
    }
    auto disc = [&](GameObject* coin) { return Item(coin)->meshShow->GetChild(0); };
    // A disc looks the same half a turn on, so neighbours must differ by other than a multiple of 180.
    for (size_t a = 0; a < coins.size(); ++a)
        for (size_t b = a + 1; b < coins.size(); ++b) {
            const float apart = std::fmod(std::abs(disc(coins[a])->transform().localEulerAngles.y -
                                                   disc(coins[b])->transform().localEulerAngles.y), 180.0f);
            EXPECT_TRUE(apart > 10.0f && apart < 170.0f) << a << " and " << b << ": " << apart;
        }
    // The spin still starts from zero on each reset; the disc keeps its phase under it.
    const float phase = disc(coins[1])->transform().localEulerAngles.y;
    Item(coins[1])->meshShow->transform().localEulerAngles.y = 75;
    Item(coins[1])->ResetItem();
    EXPECT_EQ(Item(coins[1])->meshShow->transform().localEulerAngles, Vec3::zero());
    EXPECT_FLOAT_EQ(disc(coins[1])->transform().localEulerAngles.y, phase);
    EXPECT_FLOAT_EQ(disc(coins[1])->transform().localEulerAngles.x, 90.0f);
}

TEST_F(Pickups, FlightsDecideWhichBodiesAreRevealed) {
    GameObject* groundCoin = Pickup(TypeItems::coin, {0, 1, 30});
    GameObject* airCoin = Pickup(TypeItems::coin, {0, 27, 30}, true);
    Steps(1);
    EXPECT_TRUE(Item(groundCoin)->BodyShown());
    EXPECT_FALSE(Item(airCoin)->BodyShown());  // no flight: the air stream stays dark
    Modules::useCable = true;
    GameObject* late = Pickup(TypeItems::coin, {0, 1, 30}, true);
    Item(late)->heightItem = false;  // a ground coin armed earlier, revealed while flying high
    Item(late)->startNow = Item(late)->checkShowItems = true;
    Steps(1);
    EXPECT_FALSE(Item(late)->BodyShown());
    EXPECT_TRUE(Item(airCoin)->BodyShown());
}

// Pickups on a segment sleep while nothing they do can show; they must wake in the very step the
// game would have shown them, spun as far as if they had turned every step.
TEST_F(Pickups, PickupsOnAScrollingSegmentShowInTheSameStepAndAtTheSameTurn) {
    GameObject* segment = GameObject::Create("TerrainA00");
    segment->AddComponent<TerrainInformation>();
    GameObject* line = GameObject::Create("CoinLine", segment);
    line->transform().localPosition = {0, 0, 0.5f};
    GameObject* spot = GameObject::Create("Coin", line);
    spot->transform().localPosition = {0, 1, 13.3f};
    DecoratePickup(spot, TypeItems::coin);
    GameObject* air = BuildPickup(TypeItems::coin, segment, true);
    air->transform().localPosition = {0, 21, -5};
    segment->transform().localPosition = {0, 0, 100};
    ItemInformation* coin = Item(spot);
    ItemInformation* high = Item(air);
    coin->CallStart();
    high->CallStart();
    // The turn each step gives, added step by step as the game always did.
    auto turned = [](const ItemInformation* item, int steps) {
        float y = 0.0f;
        for (int i = 0; i < steps; ++i) y += item->speedRotate * Time::fixedDeltaTime;
        return y;
    };
    auto angle = [](const ItemInformation* item) { return item->meshShow->transform().localEulerAngles.y; };
    const float start = angle(coin);
    ASSERT_EQ(start, 0.0f);

    int steps = 0, shownAt = -1, dueAt = -1;
    while (steps < 200 && shownAt < 0) {
        segment->transform().localPosition.z -= 1.37f;  // as the track scrolls between steps
        if (dueAt < 0 && spot->transform().position().z <= Modules::rangeShowCoin) dueAt = steps + 1;
        Steps(1);
        ++steps;
        if (coin->BodyShown()) shownAt = steps;
    }
    EXPECT_EQ(shownAt, dueAt);
    EXPECT_EQ(angle(coin), turned(coin, steps));
    // The air coin stays dark without a flight, and shows in the first step of one.
    EXPECT_FALSE(high->BodyShown());
    Steps(3);
    steps += 3;
    EXPECT_FALSE(high->BodyShown());
    Modules::useJumper = true;
    Steps(1);
    ++steps;
    EXPECT_TRUE(high->BodyShown());
    EXPECT_EQ(angle(high), turned(high, steps));
    Modules::useJumper = false;

    // Before a run a pickup far behind stays, at its smallest; once the run is on it is put away.
    Modules::statusGame = StatusGame::menu;
    coin->ResetItem();
    segment->transform().localPosition.z = 100;
    coin->CallStart();
    segment->transform().localPosition.z = -40;
    Steps(4);
    EXPECT_TRUE(spot->activeSelf());
    EXPECT_FALSE(coin->BodyShown());
    Modules::statusGame = StatusGame::play;
    Steps(1);
    EXPECT_FALSE(spot->activeSelf());
    coin->ResetItem();
    EXPECT_EQ(coin->meshShow->transform().localEulerAngles.y, 0.0f);
    EXPECT_FLOAT_EQ(coin->meshShow->transform().localScale.x, 0.2f);
}

TEST_F(Pickups, InventoryGoodsCountUpToTheirMaximumAndAreSavedAtOnce) {
    struct Case {
        TypeItems kind;
        int32_t* count;
        int32_t start;
        int32_t expect;
        const char* key;
    };
    Modules::maxHeadstart = 10;
    Modules::maxScorebooster = 7;
    const Case cases[] = {
        {TypeItems::key, &Modules::totalKey, 3, 4, "SaveKey"},
        {TypeItems::hoverboard, &Modules::totalSkis, 2, 3, "SaveSkis"},
        {TypeItems::headStart, &Modules::totalHeadStart, 0, 1, "SaveHeadStart"},
        {TypeItems::headStart, &Modules::totalHeadStart, 10, 10, nullptr},  // at its maximum: lost
        {TypeItems::scoreBooster, &Modules::totalScoreBooster, 6, 7, "SaveScoreBooster"},
        {TypeItems::scoreBooster, &Modules::totalScoreBooster, 7, 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        *c.count = c.start;
        GameObject* item = Pickup(c.kind, {0, 1, 10});
        Touch(item);
        EXPECT_EQ(*c.count, c.expect);
        EXPECT_FALSE(item->activeSelf());
        // The next start-up reads the new count: quitting now keeps it.
        if (c.key) EXPECT_EQ(Saved(c.key), std::to_string(c.expect));
    }
    Touch(Pickup(TypeItems::mysteryBox, {0, 1, 10}));
    EXPECT_EQ(Modules::totalMysteryBox, 1);
}

TEST_F(Pickups, ScoreBoosterFromTheRunScreenRaisesTheMultiplier) {
    hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);
    EXPECT_EQ(Modules::xPointPlayer, 2);
    EXPECT_EQ(Modules::totalScoreBooster, 0);  // the button spends its own stock
    EXPECT_EQ(Modules::containEffectAddPoint->childCount(), 1);  // "+1"
    Seconds(0.4f);
    EXPECT_EQ(xLabel->text, "x2");
}

TEST_F(Pickups, TheMagnetPullsRevealedCoinsAndEachCountsOnce) {
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    ASSERT_EQ(Worn("Magnet"), 1);
    GameObject* segment = GameObject::Create("Segment");
    GameObject* coin = BuildPickup(TypeItems::coin, segment, false);
    coin->transform().localPosition = {5, 1, 6};
    Item(coin)->CallStart();
    GameObject* far = RevealedCoin({0, 1, 30});  // beyond the magnet's reach
    Seconds(0.15f);
    ASSERT_TRUE(Item(coin)->Pulled());
    EXPECT_NE(coin->parent(), segment);  // off its segment: it no longer scrolls
    EXPECT_FALSE(coin->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(Item(far)->Pulled());
    // It flies in and counts once, by itself (a magnet coin is not touched).
    Seconds(1.0f);
    EXPECT_EQ(Modules::coinPlayer, 1);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->parent(), segment);
    EXPECT_TRUE(coin->GetComponent<Collider>()->enabled());
    Seconds(1.0f);
    EXPECT_EQ(Modules::coinPlayer, 1);
}

TEST_F(Pickups, CoinsInFlightReturnUncountedWhenTheMagnetGoes) {
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    GameObject* segment = GameObject::Create("Segment");
    GameObject* coin = BuildPickup(TypeItems::coin, segment, false);
    coin->transform().localPosition = {0, 1, 9};
    Item(coin)->CallStart();
    Seconds(0.15f);
    ASSERT_TRUE(Item(coin)->Pulled());
    hero->RemoveMagnetItem(true);
    Steps(2);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_FALSE(Item(coin)->Pulled());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->parent(), segment);
}

TEST_F(Pickups, MagnetsTakeOverFromEachOther) {
    struct Case {
        TypeMagnet type;
        bool magnet, shoes;
        bool works;
    };
    const Case cases[] = {
        {TypeMagnet::magnet, true, true, true},       {TypeMagnet::sneaker, false, true, true},
        {TypeMagnet::sneaker, true, true, false},     {TypeMagnet::hoverboard, false, false, true},
        {TypeMagnet::hoverboard, false, true, false}, {TypeMagnet::hoverboard, true, false, false},
    };
    MagnetController m;
    for (const Case& c : cases) {
        m.typeMagnet = c.type;
        Modules::useMagnet = c.magnet;
        Modules::usePower = c.shoes;
        EXPECT_EQ(m.Working(), c.works) << static_cast<int>(c.type) << c.magnet << c.shoes;
    }
}

TEST_F(Pickups, ShoesCatchOnlyTheCoinsJumpedOverInTheirLane) {
    hero->RunFunctionItem(TypeItems::sneaker, 0, false);
    heroObj->transform().localPosition = {0, 4, 0};  // in the air over the coins
    hero->RemoveForceHero(true);
    struct Case {
        const char* name;
        Vec3 at;
        bool caught;
    };
    const Case cases[] = {
        {"passed, below, in the lane", {0.3f, 1, -0.5f}, true},
        {"another lane", {5, 1, -0.5f}, false},
        {"above the hero", {0, 6, -0.5f}, false},
        {"still ahead", {0, 1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* coin = BuildPickup(TypeItems::coin, nullptr, false);
        coin->transform().localPosition = c.at;
        Item(coin)->CallStart();
        Item(coin)->checkShowItems = false;  // revealed earlier, on its way past
        coin->GetChild(0)->SetActive(true);
        Seconds(0.12f);
        EXPECT_EQ(Item(coin)->Pulled(), c.caught);
        if (auto* pull = coin->GetComponent<MoveToMagnet>(); pull->pulling) {
            EXPECT_EQ(pull->myMagnet.get(), heroObj);  // shoes and board pull to the hero
            pull->DestroyMe();
        }
        GameObject::Destroy(coin);
        heroObj->transform().localPosition = {0, 4, 0};
    }
}

TEST_F(Pickups, ChallengeLettersCountInOrderAndCompleteTheChallenge) {
    GameObject* letters = GameObject::Create("Letters");
    letters->SetActive(false);
    Modules::listChallenge = {{"G", BuildLetterTile('G', letters)}, {"O", BuildLetterTile('O', letters)}};
    Modules::listTextRequire = {"G", "O"};
    Modules::dataChallengeUse = "GO;2;500";
    Modules::newChallenge = true;
    Modules::indexBonusChallenge = 1;
    Modules::totalBonusChallenge = 5;
    Modules::totalKey = 0;
    int updates = 0;
    PickupHooks::updateValueChallenge = [&] { ++updates; };

    GameObject* first = Pickup(TypeItems::challenge, {0, 1, 20});
    GameObject* stale = Pickup(TypeItems::challenge, {0, 1, 25});  // armed for the same letter
    ASSERT_TRUE(Shown(first));
    EXPECT_EQ(Item(first)->valueText, "G");
    EXPECT_EQ(Item(first)->indexText, 0);
    ASSERT_NE(Item(first)->meshShow.get(), nullptr);
    EXPECT_EQ(Item(first)->meshShow->parent(), first);
    Touch(first);
    EXPECT_EQ(Modules::listTextColect, std::vector<std::string>({"G"}));
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(hero->IsInvoking("AudoHideChallenge"));
    Touch(stale);  // its position was taken already
    EXPECT_EQ(Modules::listTextColect.size(), 1u);

    GameObject* next = Pickup(TypeItems::challenge, {0, 1, 20});
    EXPECT_EQ(Item(next)->valueText, "O");
    Touch(next);
    EXPECT_FALSE(Modules::newChallenge);
    EXPECT_EQ(Modules::dataChallengeUse, "");
    EXPECT_EQ(Modules::dataChallengeOld, "GO;2;500");
    EXPECT_EQ(Saved("SaveDataChallengeOld"), "GO;2;500");
    EXPECT_EQ(Modules::totalKey, 5);  // reward 1: keys
    // A letter with no model in the list stays hidden.
    Modules::dataChallengeUse = "GOX;3;1";
    Modules::listTextRequire = {"G", "O", "X"};
    EXPECT_FALSE(Shown(Pickup(TypeItems::challenge, {0, 1, 20})));
}

TEST_F(Pickups, MissionTokensCountToTheMissionsReward) {
    Modules::dataMissionsUse = "3;2;4";
    Modules::newMissions = true;
    Modules::totalItemMissions = 2;
    Modules::indexBonusMissions = 3;
    Modules::totalBonusMissions = 2;
    GameObject* panel = GameObject::Create("PanelMissions");
    panel->SetActive(false);
    Modules::panelMissions = panel;
    int updates = 0;
    PickupHooks::updateValueMissions = [&] { ++updates; };
    Touch(Pickup(TypeItems::missions, {0, 1, 20}));
    EXPECT_EQ(Modules::runItemMissions, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(panel->activeSelf());
    Touch(Pickup(TypeItems::missions, {0, 1, 20}));
    EXPECT_FALSE(Modules::newMissions);
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Saved("SaveDataMissionsOld"), "3;2;4");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Modules::totalHeadStart, 2);  // reward 3: head starts
}

TEST_F(Pickups, TheBonusChestGrantsOneRewardAndEndsTheBonusRoad) {
    std::vector<std::pair<int, int>> rewards;
    PickupHooks::bonusMissionsChallenge = [&](int32_t index, std::string_view, int32_t amount, Vec3) {
        rewards.emplace_back(index, amount);
    };
    hero->RunFunctionItem(TypeItems::boxBonus, 0, false);  // off the bonus road: nothing
    EXPECT_TRUE(rewards.empty());
    const std::pair<int, int> allowed[] = {{1, 15}, {2, 15}, {3, 10}, {4, 7}};
    for (int i = 0; i < 12; ++i) {
        Modules::useBonus = true;
        Modules::statusGame = StatusGame::play;
        hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
        ASSERT_EQ(rewards.size(), static_cast<size_t>(i + 1));
        EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), rewards.back()), std::end(allowed));
        EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);  // on the way back to the track
        EXPECT_TRUE(hero->overBonusRoad);
        hero->CancelInvoke("CheckEffectBonusDone");
    }
}

TEST_F(Pickups, CollectionCountsEvenWhenEveryEffectIsBusy) {
    for (const auto& fx : pool->listParEatCoins) fx->GetComponent<PlayParticle>()->Play(true);
    Touch(RevealedCoin());
    EXPECT_EQ(Modules::coinPlayer, 1);
}

// The camera gate used to be detached and destroyed, while its segment kept it in its lists: the
// segment then came round again without it. It now stays under its segment, hidden.
TEST_F(Pickups, TheCameraGateStaysWithItsSegmentForTheNextLaying) {
    std::vector<GameObject*> followed;
    PickupHooks::cameraFollow = [&](GameObject* target, float) { followed.push_back(target); };
    GameObject* segment = GameObject::Create("Segment");
    GameObject* gate = BuildPickup(TypeItems::nextGate, segment, false);
    GameObject* point = GameObject::Create("PointFollow", gate);
    point->transform().localPosition = {0, 6, 25};
    Item(gate)->pointFllow = point;
    gate->transform().localPosition = {0, 1, 10};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        gate->SetActive(true);
        gate->transform().localPosition = {0, 1, 10};
        Item(gate)->CallStart();
        Touch(gate);
        ASSERT_EQ(followed.size(), static_cast<size_t>(pass + 1));
        EXPECT_EQ(followed.back()->transform().position(), point->transform().position());
        EXPECT_EQ(hero->itemCamera.get(), followed.back());
        EXPECT_FALSE(gate->activeSelf());
        EXPECT_EQ(gate->parent(), segment);
        EXPECT_FALSE(gate->IsDestroyed());
        Seconds(2.1f);  // the camera comes back to the hero
        EXPECT_EQ(hero->itemCamera.get(), nullptr);
        EXPECT_FALSE(gate->IsDestroyed());
        EXPECT_EQ(point->parent(), gate);
    }
}

TEST_F(Pickups, TunnelMarkersLockAndUnlockTheHeadStart) {
    GameObject* in = Pickup(TypeItems::startTunner, {0, 1, 10});
    Touch(in);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_TRUE(in->activeSelf());  // markers are not collected
    Touch(Pickup(TypeItems::endTunner, {0, 1, 10}));
    EXPECT_TRUE(Modules::allowUseHoverbike);
}

TEST_F(Pickups, NothingIsCollectedOutsidePlay) {
    Modules::statusGame = StatusGame::over;
    GameObject* key = Pickup(TypeItems::key, {0, 1, 10});
    Modules::statusGame = StatusGame::play;
    Item(key)->CallStart();
    Modules::statusGame = StatusGame::flyScene;
    const int32_t keys = Modules::totalKey;
    Touch(key);
    EXPECT_EQ(Modules::totalKey, keys);
}

TEST_F(Pickups, TheAirStreamRunsInLanesAndOffersItemsByTheFlight) {
    MakeTrack();
    auto active = [&](const std::vector<Ref<GameObject>>& list) {
        int n = 0;
        for (const auto& r : list) n += r->activeInHierarchy();
        return n;
    };
    // A trampoline launch: two items at the eighth coin of every run, in the lanes the coins leave
    // free, and the flights may be among them.
    Modules::useJumper = true;
    pool->percentItems = 0;
    bool sawItems = false;
    for (int i = 0; i < 150 && !sawItems; ++i) {
        Steps(1);
        if (active(pool->listItems) == 0) continue;
        sawItems = true;
        EXPECT_EQ(active(pool->listItems), 2);
        EXPECT_EQ(pool->runCoinLane, 8);
        for (const auto& r : pool->listItems)
            if (r->activeInHierarchy()) {
                EXPECT_NE(std::lround(r->transform().position().x / 5.0f), pool->indexLane);
                EXPECT_FLOAT_EQ(r->transform().position().y, pool->heighItems);
            }
    }
    EXPECT_TRUE(sawItems);
    EXPECT_GE(active(pool->listCoins), 7);
    // Coins follow each other 5 apart (a frame's travel more at most) and scroll with the track.
    const GameObject* a = pool->listCoins[static_cast<size_t>(pool->oldIndexCoins)].get();
    const float z0 = a->transform().position().z;
    Steps(5);
    EXPECT_LT(a->transform().position().z, z0);

    // The flight ends: the stream is cleared back into the pool.
    Modules::useJumper = false;
    Steps(1);
    EXPECT_EQ(active(pool->listCoins), 0);
    EXPECT_EQ(active(pool->listItems), 0);
    EXPECT_TRUE(pool->lockAllItem);
    for (const auto& r : pool->listCoins) EXPECT_EQ(r->parent(), pool->gameObject());

    // A jetpack flight never offers the flights; with the 5 % chance items are rare.
    Modules::useRocket = true;
    pool->percentItems = 100;
    for (int i = 0; i < 2000; ++i) {
        Steps(1);
        for (const auto& r : pool->listItems)
            if (r->activeInHierarchy()) {
                const TypeItems t = r->GetComponent<ItemInformation>()->typeItem;
                ASSERT_NE(t, TypeItems::jetpack);
                ASSERT_NE(t, TypeItems::hoverbike);
            }
    }
}

TEST_F(Pickups, CountUpLabelClimbsSwellsAndSettles) {
    Label* label = GameObject::Create("Score")->AddComponent<Label>();
    label->fontSize = 30;
    label->color = Color::white();
    auto* fx = label->gameObject()->AddComponent<EffectUpScore>();
    Steps(1);
    fx->StartEffect(100);
    Steps(1);
    EXPECT_EQ(label->text, "10");
    Steps(4);
    EXPECT_FLOAT_EQ(label->fontSize, 35);  // at the peak
    EXPECT_NEAR(label->color.b, fx->colorEffect.b, 1e-4f);
    Steps(7);
    EXPECT_FALSE(fx->mesEffect);
    EXPECT_EQ(label->text, "100");
    EXPECT_FLOAT_EQ(label->fontSize, 30);
    EXPECT_EQ(label->color, Color::white());
}

TEST_F(Pickups, SpeedParticlesFaceTheScreenShape) {
    EXPECT_FLOAT_EQ(RotateParticleSpeed::Heading(15, 480, 800), -135.0f);
    EXPECT_FLOAT_EQ(RotateParticleSpeed::Heading(15, 800, 480), -110.0f);
    EXPECT_FLOAT_EQ(RotateParticleSpeed::Heading(15, 2400, 480), -110.0f);
}

}  // namespace

namespace {

TEST_F(Pickups, APassedCoinShrinksAsItComesOnTowardsTheCameraAndIsWholeAgainAhead) {
    struct Case {
        float z, scale;
    };
    const Case cases[] = {{3, 1.0f}, {0, 1.0f}, {-2.5f, 0.667f}, {-5, 0.333f}, {-7, 0.2f}};
    for (const Case& c : cases) {
        GameObject* coin = RevealedCoin({0, 1, c.z});
        Steps(1);
        const GameObject* body = coin->GetComponent<ItemInformation>()->meshShow.get();
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->transform().localScale.x, c.scale, 0.01f) << c.z;
    }
}

}  // namespace
