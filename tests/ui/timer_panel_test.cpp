/*
 * Drives the timed power-up panels through fixed steps and checks how long they count, where they
 * stand, how they close and how they are reused. A panel enters through Modules::SetPanelShowItem,
 * which picks its slot and template. It then counts runTimeCool up to totalTime, plays a short
 * close, reports to endPowerUpHook unless told not to, and is parked in the container for reuse.
 * The tests share state through the Modules statics, so the container, both templates and the play
 * status have to be set before a panel is asked for.
 */
#include <vector>

#include "UiFixture.h"
#include "platform/Animator.h"
#include "ui/HudTemplates.h"
#include "ui/PanelFall.h"
#include "ui/PanelShowUseItem.h"

using namespace glacier;

namespace {

// Builds a small canvas with the two column templates and the container, and records in ended each
// power-up the hook reports, in order. An empty ended therefore proves that a panel went away
// without ending its power-up.
class TimerPanels : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>()->Stretch();
        GameObject* templates = GameObject::Create("Templates", canvas);
        // The templates stay under an inactive parent, so they are not shown themselves; the tests
        // look for panels only under the container.
        templates->SetActive(false);
        Modules::panelShowEatItemsLeft = ui::BuildTimerPanelTemplate(templates, true);
        Modules::panelShowEatItemsRight = ui::BuildTimerPanelTemplate(templates, false);
        container = GameObject::Create("ContainMesItems", canvas);
        container->AddComponent<UIRect>();
        Modules::containMesItems = container;
        // The magnet's count advances only in play, so without this the timing tests would see no
        // progress.
        Modules::statusGame = StatusGame::play;
        ended.clear();
        // The hook is static and captures this fixture, so TearDown has to clear it before the
        // fixture is gone, or a later call would reach a dead object.
        PanelShowUseItem::endPowerUpHook = [this](TypeItems k) { ended.push_back(k); };
    }
    void TearDown() override {
        PanelShowUseItem::endPowerUpHook = nullptr;
        UiFixture::TearDown();
    }
    // Returns the shown panels in child order. Parked panels remain children of the container, so
    // childCount() alone does not tell how many are on screen. The result is a separate vector,
    // which lets a caller destroy panels while looping over it.
    std::vector<PanelShowUseItem*> Panels() const {
        std::vector<PanelShowUseItem*> out;
        for (int i = 0; i < container->childCount(); ++i)
            if (GameObject* c = container->GetChild(i); c && !c->IsDestroyed())
                if (auto* p = c->GetComponent<PanelShowUseItem>(); p && !p->parked()) out.push_back(p);  // shown ones
        return out;
    }
    // A panel that is closing but not yet parked is still found here; null means the close has
    // finished or no panel was made.
    PanelShowUseItem* PanelOf(TypeItems k) const {
        for (auto* p : Panels())
            if (p->codeItemNow == k) return p;
        return nullptr;
    }
    // Slots come in child order, not sorted, so the expected lists below also depend on the order
    // in which the panels were requested.
    std::vector<int> Slots() const {
        std::vector<int> s;
        for (auto* p : Panels()) s.push_back(p->numberSlot);
        return s;
    }
    GameObject* container = nullptr;
    std::vector<TypeItems> ended;
};

TEST_F(TimerPanels, DurationIsDrawnInWholeSecondsFromTheUpgradedRange) {
    struct Case {
        TypeItems kind;
        int* level;
        int levelValue;
        int minSeconds, maxSeconds;
    };
    // The magnet, sneaker and hoverbike rows fit 5 + 3 * level to 10 + 3 * level seconds: level 2
    // gives 11 to 16, level 10 gives 35 to 40. The board's rows fit 10 + 3 * level to 12 + 3 *
    // level, so level 1 gives 13 to 15.
    const Case cases[] = {
        {TypeItems::magnet, &Modules::levelUpgradeMagnet, 2, 11, 16},
        {TypeItems::hoverboard, &Modules::levelUpgradeSkis, 0, 10, 12},
        {TypeItems::trampoline, &Modules::levelUpgradeSkis, 1, 13, 15},  // other kinds use the board's range
        {TypeItems::sneaker, &Modules::levelUpgradePower, 10, 35, 40},
        {TypeItems::hoverbike, &Modules::levelUpgradeCable, 3, 14, 19},
    };
    for (const Case& c : cases) {
        *c.level = c.levelValue;
        Modules::SetPanelShowItem(c.kind, "icon");
        Frames(1);
        PanelShowUseItem* p = PanelOf(c.kind);
        ASSERT_NE(p, nullptr);
        bool sawMin = false, sawMax = false;
        // The duration is random, so it is drawn many times: each draw must stay in range, and
        // both ends must turn up, which catches a range that is one second short at either side.
        for (int i = 0; i < 400; ++i) {
            p->ResetTime(Modules::GetTimeItemUse(c.kind));
            EXPECT_EQ(p->totalTime % Time::stepsPerSecond, 0);
            int seconds = p->totalTime / Time::stepsPerSecond;
            EXPECT_GE(seconds, c.minSeconds) << static_cast<int>(c.kind);
            EXPECT_LE(seconds, c.maxSeconds) << static_cast<int>(c.kind);
            sawMin |= seconds == c.minSeconds;
            sawMax |= seconds == c.maxSeconds;
        }
        EXPECT_TRUE(sawMin && sawMax) << static_cast<int>(c.kind);
        *c.level = 0;
    }
}

TEST_F(TimerPanels, MagnetRunsItsTimeInPlayThenClosesOnceAndEndsThePowerUp) {
    Modules::levelUpgradeMagnet = 2;
    Modules::SetPanelShowItem(TypeItems::magnet, "magnet");
    PanelShowUseItem* p = PanelOf(TypeItems::magnet);
    ASSERT_NE(p, nullptr);
    Steps(1);  // started before its first fixed step: a real duration, not zero
    ASSERT_GE(p->totalTime, 11 * Time::stepsPerSecond);
    EXPECT_FALSE(p->closing());
    const int total = p->totalTime;
    Image* bar = p->imgProgressBar.get();
    ASSERT_NE(bar, nullptr);

    // The start step already counted one, so this brings the count to total / 2. With a total of
    // 600: 1 + 299 = 300, half the bar.
    Steps(total / 2 - 1);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.01f);
    // Taking the rest as total - total / 2 makes the sum exact for an odd total too.
    Steps(total - total / 2);  // the count reaches its end ...
    EXPECT_FALSE(p->closing());
    Steps(1);  // ... and the next step starts the close
    EXPECT_TRUE(p->closing());
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
    EXPECT_TRUE(ended.empty());
    Steps(Time::stepsPerSecond);  // well past the 0.3 s close
    EXPECT_EQ(PanelOf(TypeItems::magnet), nullptr);
    // Comparing the whole list, not just its last entry, also proves that the hook fired once.
    EXPECT_EQ(ended, (std::vector<TypeItems>{TypeItems::magnet}));
}

TEST_F(TimerPanels, APanelRemovedInTheFrameItAppearsStillCloses) {
    // A power-up cancelled in the same frame it began: the removal comes before the panel's Start.
    Modules::SetPanelShowItem(TypeItems::magnet, "magnet");
    PanelShowUseItem* p = PanelOf(TypeItems::magnet);
    ASSERT_NE(p, nullptr);
    PanelShowUseItem::Remove(TypeItems::magnet);
    Steps(2);
    EXPECT_TRUE(p->closing());
    Steps(Time::stepsPerSecond);
    EXPECT_EQ(PanelOf(TypeItems::magnet), nullptr);
    EXPECT_EQ(ended, (std::vector<TypeItems>{TypeItems::magnet}));
}

TEST_F(TimerPanels, TimeStandsStillOutsidePlayAndDuringFlightsExceptForTheFlightsOwnPanel) {
    Modules::SetPanelShowItem(TypeItems::magnet, "magnet");
    Modules::SetPanelShowItem(TypeItems::jetpack, "rocket");
    Steps(1);
    PanelShowUseItem* magnet = PanelOf(TypeItems::magnet);
    PanelShowUseItem* rocket = PanelOf(TypeItems::jetpack);
    Steps(10);
    // One start step plus ten more gives 11. The magnet stays there through the flight and the
    // bonus effect, while the jetpack's panel goes on to 21 and then 31.
    EXPECT_EQ(magnet->runTimeCool, 11);  // the start step counts as well
    Modules::useRocket = true;
    Steps(10);
    EXPECT_EQ(magnet->runTimeCool, 11);
    EXPECT_EQ(rocket->runTimeCool, 21);
    Modules::useRocket = false;
    Modules::statusGame = StatusGame::bonusEffect;
    Steps(10);
    EXPECT_EQ(magnet->runTimeCool, 11);
    EXPECT_EQ(rocket->runTimeCool, 31);
}

// Even slots are the left column at x -490, odd slots the right one at x 250, and each row is 60
// higher: y = 60 * (slot / 2). Slot 2 is therefore left at y 60, and slot 3 right at y 60.
TEST_F(TimerPanels, SlotsFillColumnsFromTheBottomAndKeepTheLeftColumnForConsumables) {
    Modules::SetPanelShowItem(TypeItems::magnet, "a");
    Modules::SetPanelShowItem(TypeItems::sneaker, "b");
    Modules::SetPanelShowItem(TypeItems::xpoint, "c");
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2}));
    auto pos = [&](TypeItems k) { return PanelOf(k)->transform().localPosition; };
    EXPECT_EQ(pos(TypeItems::magnet), (Vec3{-490, 0, 0}));
    EXPECT_EQ(pos(TypeItems::sneaker), (Vec3{250, 0, 0}));
    EXPECT_EQ(pos(TypeItems::xpoint), (Vec3{-490, 60, 0}));
    EXPECT_EQ(PanelOf(TypeItems::magnet)->gameObject()->name, "PanelShowEatItemsLeft(Clone)");
    EXPECT_EQ(PanelOf(TypeItems::sneaker)->gameObject()->name, "PanelShowEatItemsRight(Clone)");

    // The same power-up again keeps its one panel.
    Modules::SetPanelShowItem(TypeItems::magnet, "a");
    EXPECT_EQ(Panels().size(), 3u);

    for (auto* p : Panels()) GameObject::Destroy(p->gameObject());
    Frames(1);
    Modules::totalHeadStart = 1;  // a head start owned: only the right column
    Modules::SetPanelShowItem(TypeItems::magnet, "a");
    Modules::SetPanelShowItem(TypeItems::sneaker, "b");
    // With the left column kept free, only odd slots are handed out: 1, then 3.
    EXPECT_EQ(Slots(), (std::vector<int>{1, 3}));
    EXPECT_EQ(pos(TypeItems::sneaker), (Vec3{250, 60, 0}));
}

TEST_F(TimerPanels, HoverboardPanelShowsTheBoardsLeft) {
    Modules::totalSkis = 4;
    Modules::SetPanelShowItem(TypeItems::hoverboard, "board");
    Modules::SetPanelShowItem(TypeItems::magnet, "magnet");
    auto number = [&](TypeItems k) { return PanelOf(k)->gameObject()->Find("Number")->GetComponent<Label>()->text; };
    // The board's panel shows one less than totalSkis, 4 - 1 = 3; the magnet's number stays empty.
    EXPECT_EQ(number(TypeItems::hoverboard), "3");
    EXPECT_EQ(number(TypeItems::magnet), "");
    EXPECT_EQ(PanelOf(TypeItems::magnet)->gameObject()->Find("Icon")->GetComponent<Image>()->sprite, "magnet");
}

TEST_F(TimerPanels, ClosingMovesThePanelsAboveDownOneRowExactlyOnce) {
    Modules::totalScoreBooster = 2;
    Modules::SetPanelShowItem(TypeItems::magnet, "a");   // slot 1
    Modules::SetPanelShowItem(TypeItems::sneaker, "b");  // slot 3
    Modules::SetPanelShowItem(TypeItems::xpoint, "c");   // slot 5
    // With no consumable owned the even slots open up again, so the next two panels take 0 and 2
    // beside the right column's 1, 3 and 5.
    Modules::totalScoreBooster = 0;
    Modules::SetPanelShowItem(TypeItems::jetpack, "d");  // slot 0, left column
    Modules::SetPanelShowItem(TypeItems::hoverbike, "e");  // slot 2
    Steps(5);
    EXPECT_EQ(PanelOf(TypeItems::xpoint)->numberSlot, 5);

    PanelShowUseItem* magnet = PanelOf(TypeItems::magnet);
    magnet->RemovePanel(true);
    Steps(10);  // the count stays at its end for every step of the close window
    EXPECT_TRUE(magnet->closing());
    // Each step of the close window sees the count at its end, yet only one destroy may be queued;
    // a second would move the column down twice.
    EXPECT_EQ(magnet->PendingInvokes("DestroyPanel"), 1);
    Steps(Time::stepsPerSecond);
    EXPECT_EQ(PanelOf(TypeItems::magnet), nullptr);
    EXPECT_EQ(ended, (std::vector<TypeItems>{TypeItems::magnet}));
    // Only panels above the closed one in its own column move, by one row or two slots: 3 becomes
    // 1 and 5 becomes 3, while 0 and 2 in the left column stay.
    EXPECT_EQ(PanelOf(TypeItems::sneaker)->numberSlot, 1);
    EXPECT_EQ(PanelOf(TypeItems::xpoint)->numberSlot, 3);
    EXPECT_EQ(PanelOf(TypeItems::jetpack)->numberSlot, 0);
    EXPECT_EQ(PanelOf(TypeItems::hoverbike)->numberSlot, 2);
    // The pushed panels have dropped onto their new rows.
    EXPECT_FLOAT_EQ(PanelOf(TypeItems::sneaker)->transform().localPosition.y, 0);
    EXPECT_FLOAT_EQ(PanelOf(TypeItems::xpoint)->transform().localPosition.y, 60);
    EXPECT_FALSE(PanelOf(TypeItems::xpoint)->gameObject()->GetComponent<PanelFall>()->falling());

    // An early end that leaves the power-up to its caller.
    PanelOf(TypeItems::sneaker)->RemovePanel(false);
    Steps(Time::stepsPerSecond);
    EXPECT_EQ(PanelOf(TypeItems::sneaker), nullptr);
    // RemovePanel(false) closes the panel without calling the hook, so the magnet's entry is still
    // the only one.
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(TimerPanels, PickingThePowerUpAgainDuringTheCloseKeepsItRunning) {
    Modules::SetPanelShowItem(TypeItems::magnet, "a");
    Steps(2);
    PanelShowUseItem* p = PanelOf(TypeItems::magnet);
    EXPECT_TRUE(PanelShowUseItem::Shown(TypeItems::magnet));
    PanelShowUseItem::Remove(TypeItems::magnet);
    Steps(3);  // closing, its destroy pending
    ASSERT_TRUE(p->closing());
    EXPECT_FALSE(PanelShowUseItem::Shown(TypeItems::magnet));
    // Asking for the same power-up reuses the closing panel, and has to cancel its pending destroy
    // as well as reset its timer.
    Modules::SetPanelShowItem(TypeItems::magnet, "a");
    EXPECT_FALSE(p->closing());
    EXPECT_GT(p->totalTime, 0);
    // One second is longer than the close, so a destroy left pending would have struck by now.
    Steps(Time::stepsPerSecond);
    EXPECT_EQ(PanelOf(TypeItems::magnet), p);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_TRUE(ended.empty());
    // The count restarted from zero at the second pick and advanced in each of these steps.
    EXPECT_EQ(p->runTimeCool, Time::stepsPerSecond);
}

TEST_F(TimerPanels, GameOverRemovesEveryPanelAtOnceWithoutEndingPowerUps) {
    Modules::SetPanelShowItem(TypeItems::magnet, "a");
    Modules::SetPanelShowItem(TypeItems::hoverboard, "b");
    Steps(2);
    Modules::statusGame = StatusGame::over;
    // A single step is enough: at game over the panels skip the timed close and the hook.
    Steps(1);
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(ended.empty());
}

TEST_F(TimerPanels, NothingHappensWithoutTheContainerOrTemplates) {
    // The fixture keeps its own pointer to the container, so it can be put back for the second
    // half and searched by Panels().
    Modules::containMesItems = nullptr;
    Modules::SetPanelShowItem(TypeItems::magnet, "a");
    Modules::containMesItems = container;
    Modules::panelShowEatItemsLeft = nullptr;
    Modules::SetPanelShowItem(TypeItems::magnet, "a");  // slot 0 needs the missing left template
    EXPECT_TRUE(Panels().empty());
}

}  // namespace

namespace {

TEST_F(TimerPanels, AClosedPanelIsShownAgainForTheNextPowerUpAsANewOneWouldBe) {
    // The run screen keeps its panels: the next power-up of the same column takes the closed
    // one back, with a new timer, open again and counting, and no panel is copied for it.
    Modules::SetPanelShowItem(TypeItems::magnet, "a");
    PanelShowUseItem* first = PanelOf(TypeItems::magnet);
    ASSERT_NE(first, nullptr);
    GameObject* object = first->gameObject();
    Steps(2);
    first->RemovePanel(true);
    Steps(Time::stepsPerSecond);
    ASSERT_EQ(PanelOf(TypeItems::magnet), nullptr);
    EXPECT_TRUE(first->parked());
    EXPECT_FALSE(object->activeSelf());
    const int children = container->childCount();

    // With the container free again the sneaker gets slot 0, the left column, so the magnet's
    // parked panel fits it.
    Modules::SetPanelShowItem(TypeItems::sneaker, "b");
    PanelShowUseItem* again = PanelOf(TypeItems::sneaker);
    ASSERT_EQ(again, first);
    EXPECT_EQ(container->childCount(), children);
    EXPECT_EQ(container->GetChild(children - 1), object);  // last, as a new copy stands
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FALSE(again->closing());
    EXPECT_EQ(again->runTimeCool, 0);
    Steps(1);  // started again before its first step: a new duration, counting from zero
    EXPECT_GT(again->totalTime, 0);
    EXPECT_EQ(again->runTimeCool, 1);
    EXPECT_EQ(again->numberSlot, 0);
    EXPECT_EQ(object->GetComponent<Animator>()->currentState(), "Open");
    EXPECT_FALSE(object->GetComponent<PanelFall>()->falling() && object->GetComponent<PanelFall>()->velocityY() > 0);
    // Covers the whole run and its close: at level 0 the pattern of the duration test gives a
    // sneaker at most 10 seconds.
    Steps(20 * Time::stepsPerSecond);
    EXPECT_EQ(PanelOf(TypeItems::sneaker), nullptr);
    EXPECT_EQ(ended, (std::vector<TypeItems>{TypeItems::magnet, TypeItems::sneaker}));
}

TEST_F(TimerPanels, TheRunsStartPutsThePanelsAwayAndKeepsAStockForEachColumn) {
    Modules::SetPanelShowItem(TypeItems::magnet, "a");
    GameObject* stray = GameObject::Create("Stray", container);
    Steps(1);
    // Parks the shown panels, destroys children that are not timer panels, and fills the stock up
    // to the given number for each column.
    PanelShowUseItem::ParkAll(container, 6);
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(stray->IsDestroyed());
    int parked = 0;
    for (int i = 0; i < container->childCount(); ++i)
        if (auto* p = container->GetChild(i)->GetComponent<PanelShowUseItem>(); p && p->parked()) ++parked;
    // Six for each of two columns; the magnet's own panel counts towards its column's six,
    // otherwise there would be 13.
    EXPECT_EQ(parked, 12);
    EXPECT_TRUE(ended.empty());
}

}  // namespace
