// The shop page in the real scene: prices, caps and refusals of the goods and the upgrades, the
// chest box opened on the spot, the rows that open in place, and the page's ways out.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ShopSceneFixture.h"
#include "core/GameCatalog.h"
#include "i18n/AllLanguages.h"
#include "ui/PageMainGame.h"
#include "ui/PageOpenMysteryBox.h"
#include "ui/ShopItems.h"

namespace glacier {
namespace {

constexpr const char* kGoods = "PanelBuyItem/List/Content/";
constexpr const char* kUpgrades = "PanelUpgrades/List/Content/";

class ShopPage : public test::ShopSceneTest {
protected:
    void OpenShop() {
        PageMainGame* page = PageMainGame::Current();
        ASSERT_NE(page, nullptr);
        page->ButtonShopClick();
        ASSERT_TRUE(Shop()->activeSelf());
        Frames(2);
    }
    static std::string En(const LangText& t) { return Text(t, 0); }
};

TEST_F(ShopPage, UpgradePricesDoubleUpToTheCapAndRefusalsTakeNothing) {
    Modules::indexLanguage = 0;
    OpenShop();
    Press(At(Shop(), "ButtonTabUpgrades"));
    Frames(1);
    GameObject* row = At(Shop(), std::string(kUpgrades) + "RowJetpack");
    ASSERT_NE(row, nullptr);
    GameObject* buy = At(row, "AllElements/ButtonBuy");
    const Image* bar = At(row, "AllElements/ProgressBox/Fill")->GetComponent<Image>();
    auto price = [&] { return TextAt(buy, "TextCost"); };
    auto note = [&] { return TextAt(row, "AllElements/TextNote"); };

    // 499 coins at level 0: refused, and nothing changes.
    Modules::totalCoin = 499;
    EXPECT_EQ(price(), "500");
    Press(buy);
    EXPECT_EQ(note(), En(AllLanguages::shopNotEnough));
    EXPECT_FALSE(At(row, "AllElements/ProgressBox")->activeSelf());
    EXPECT_EQ(Modules::levelUpgradeRocket, 0);
    EXPECT_EQ(Modules::totalCoin, 499);
    Frames(62);  // a second later the bar is back and the note gone
    EXPECT_TRUE(At(row, "AllElements/ProgressBox")->activeSelf());
    EXPECT_FALSE(At(row, "AllElements/TextNote")->activeSelf());

    // 500 coins: bought, nothing left, the next level's price shown, both saved.
    Modules::totalCoin = 500;
    Press(buy);
    EXPECT_EQ(Modules::levelUpgradeRocket, 1);
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(price(), "1000");
    EXPECT_EQ(store.GetString("SaveCoin"), "0");
    EXPECT_EQ(store.GetString("SaveLevelRocket"), "1");
    EXPECT_EQ(TextAt(Shop(), "CounterCoin/Text"), "0");
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.1f);

    // Every level on to the top costs what the table says: 511500 coins from 0 to 10 in all.
    Modules::totalCoin = 511000;
    for (int level = 1; level < 10; ++level) {
        EXPECT_EQ(price(), std::to_string(250 << (level + 1))) << level;
        Press(buy);
    }
    EXPECT_EQ(Modules::levelUpgradeRocket, 10);
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(price(), "256000");  // 512000, capped
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);

    // At the top: "Maximum level" with the coins, "Not enough coin" without; nothing taken.
    Frames(62);
    Modules::totalCoin = 300000;
    Press(buy);
    EXPECT_EQ(note(), En(AllLanguages::shopMaxLevel));
    EXPECT_EQ(Modules::totalCoin, 300000);
    EXPECT_EQ(Modules::levelUpgradeRocket, 10);
    Frames(62);
    Modules::totalCoin = 255999;
    Press(buy);
    EXPECT_EQ(note(), En(AllLanguages::shopNotEnough));
}

TEST_F(ShopPage, GoodsAreChargedTheCataloguePriceAndStopAtTheirCaps) {
    Modules::indexLanguage = 0;
    OpenShop();
    GameObject* row = At(Shop(), std::string(kGoods) + "RowScoreBooster");
    GameObject* buy = At(row, "AllElements/ButtonBuy");
    const int32_t price = GameCatalog::FindGood(5)->price;
    EXPECT_EQ(TextAt(buy, "TextCost"), std::to_string(price));
    // Whatever the price label says, the catalogue's price is charged: a label showing a word or
    // a bigger number takes nothing more and adds nothing.
    for (const char* shown : {"USE", "-100", "99999999"}) At(buy, "TextCost")->GetComponent<Label>()->text = shown;
    Modules::totalScoreBooster = 0;
    Modules::totalCoin = price * 8;
    for (int i = 1; i <= 7; ++i) {
        Press(buy);
        EXPECT_EQ(Modules::totalScoreBooster, i);
        EXPECT_EQ(Modules::totalCoin, price * (8 - i));
    }
    EXPECT_EQ(TextAt(row, "AllElements/TextTotal"), En(AllLanguages::shopTotal) + " 7");
    EXPECT_EQ(store.GetString("SaveScoreBooster"), "7");
    EXPECT_EQ(store.GetString("SaveCoin"), std::to_string(price));
    // The eighth is refused; a second later the status line and its colour come back.
    Label* status = At(row, "AllElements/TextTotal")->GetComponent<Label>();
    const Color own = status->color;
    Press(buy);
    EXPECT_EQ(status->text, En(AllLanguages::shopMaxNumber));
    EXPECT_NE(status->color, own);
    EXPECT_EQ(Modules::totalScoreBooster, 7);
    EXPECT_EQ(Modules::totalCoin, price);
    Frames(62);
    EXPECT_EQ(status->text, En(AllLanguages::shopTotal) + " 7");
    EXPECT_EQ(status->color, own);
    // At the cap without the coins, the coins are what the player is told about.
    Modules::totalCoin = price - 1;
    Press(buy);
    EXPECT_EQ(status->text, En(AllLanguages::shopNotEnough));
}

TEST_F(ShopPage, AChestBoxOpensOneBoxAndTheShopComesBack) {
    OpenShop();
    Modules::totalCoin = 10000;
    Modules::totalMysteryBox = 0;
    const int32_t price = GameCatalog::FindGood(3)->price;
    Press(At(Shop(), std::string(kGoods) + "RowChestBox/AllElements/ButtonBuy"));
    EXPECT_EQ(Modules::totalCoin, 10000 - price);
    EXPECT_EQ(Modules::totalMysteryBox, 0);  // the bought box is the one shown
    EXPECT_FALSE(Shop()->activeSelf());
    ASSERT_TRUE(BoxPage()->activeSelf());
    auto* box = BoxPage()->Find("MainCamera")->GetComponent<PageOpenMysteryBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->mysteryBoxUse.get(), nullptr);
    const int32_t before = Modules::totalCoin + Modules::totalKey + Modules::totalSkis + Modules::totalHeadStart +
                           Modules::totalScoreBooster;
    Press(At(BoxPage(), "TapArea"));
    Frames(70);
    EXPECT_TRUE(box->openDone);
    EXPECT_GT(Modules::totalCoin + Modules::totalKey + Modules::totalSkis + Modules::totalHeadStart +
                  Modules::totalScoreBooster,
              before);
    Press(At(BoxPage(), "TapArea"));
    EXPECT_FALSE(BoxPage()->activeSelf());
    EXPECT_TRUE(Shop()->activeSelf());
    EXPECT_EQ(Modules::totalMysteryBox, 0);
}

TEST_F(ShopPage, RowsOpenOneAtATimeAndAClosedRowStaysClosed) {
    OpenShop();
    auto opener = [&](const char* row) {
        return At(Shop(), std::string(kGoods) + row + "/AllElements/ButDown")->GetComponent<ButtonDownItem>();
    };
    auto height = [&](const char* row) {
        return At(Shop(), std::string(kGoods) + row)->GetComponent<LayoutElement>()->preferredHeight;
    };
    ButtonDownItem* a = opener("RowHoverboard");
    ButtonDownItem* b = opener("RowHeadStart");
    ASSERT_TRUE(a && b);
    const float closed = a->minHeightItem, open = a->maxHeightItem;
    EXPECT_FLOAT_EQ(height("RowHoverboard"), closed);

    // A press while the row moves does nothing; the opening ends exactly at the open height.
    a->ButtonClick();
    Frames(1);
    a->ButtonClick();
    Frames(30);
    EXPECT_TRUE(a->statusOpen);
    EXPECT_FLOAT_EQ(height("RowHoverboard"), open);
    EXPECT_TRUE(a->detail->activeSelf());

    // Opening another row closes the first.
    b->ButtonClick();
    Frames(30);
    EXPECT_TRUE(b->statusOpen);
    EXPECT_FALSE(a->statusOpen);
    EXPECT_FLOAT_EQ(height("RowHoverboard"), closed);
    EXPECT_FLOAT_EQ(height("RowHeadStart"), open);
    EXPECT_FALSE(a->detail->activeSelf());

    // Letting go of a closed row plays no second close: it keeps its height.
    a->ButtonUp();
    Frames(30);
    EXPECT_FALSE(a->mesRun);
    EXPECT_FLOAT_EQ(height("RowHoverboard"), closed);
    // ... while an open one closes.
    b->ButtonUp();
    Frames(30);
    EXPECT_FALSE(b->statusOpen);
    EXPECT_FLOAT_EQ(height("RowHeadStart"), closed);
}

TEST_F(ShopPage, TabsHomePlayAndTheBackKey) {
    OpenShop();
    auto* page = Shop()->Find("MainCamera")->GetComponent<PageShopItems>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->panelBuyItem->activeSelf());
    EXPECT_FALSE(page->panelUpgrades->activeSelf());
    Press(At(Shop(), "ButtonTabUpgrades"));
    EXPECT_FALSE(page->panelBuyItem->activeSelf());
    EXPECT_TRUE(page->panelUpgrades->activeSelf());

    // The back key leads home and is spent there: the main page does not also take it.
    Input::KeyDown(KeyCode::Escape);
    Engine::Get().Frame(1.0 / 60);
    EXPECT_FALSE(Shop()->activeSelf());
    EXPECT_TRUE(Modules::containMainGame->activeSelf());
    EXPECT_TRUE(PageMainGame::Current()->CheckNoMessageShow());
    Frames(2);

    // The tab shown last is shown again; Play starts the run at once.
    OpenShop();
    EXPECT_TRUE(page->panelUpgrades->activeSelf());
    Press(At(Shop(), "ButtonPlay"));
    EXPECT_FALSE(Shop()->activeSelf());
    EXPECT_FALSE(Modules::autoTapPlay);  // taken by the main page's run start
    Frames(240);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

}  // namespace
}  // namespace glacier
