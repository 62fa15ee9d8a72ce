// The heroes-and-boards page in the real game scene: prices, buying and its refusals, choosing,
// the strips and the large model, and the ways off the page.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GameSceneFixture.h"

#include "content/Scenes.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "runner/HeroController.h"
#include "ui/PageConstructHero.h"
#include "ui/PageMainGame.h"
#include "ui/SkisController.h"

namespace glacier {
namespace {

class HeroPage : public test::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // Every test builds the scene from the contributors afresh.
        RegisterSubsystemContent();
        Engine::Get().RegisterScene(kLoadingSceneName, BuildLoadingScene);
        Engine::Get().RegisterScene(kMainGameSceneName, BuildMainGameScene);
        Engine::Get().LoadSceneNow(kLoadingSceneName);
        for (int i = 0; i < 1800 && Engine::Get().sceneName() != kMainGameSceneName; ++i) Frames(1);
        ASSERT_EQ(Engine::Get().sceneName(), kMainGameSceneName);
        Frames(90);  // the opening transition has uncovered the main page
        main = PageMainGame::Current();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->containHeroConstruct);
        page = main->containHeroConstruct->GetComponentInChildren<PageConstructHero>(true);
        ASSERT_NE(page, nullptr);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / 60);
        }
    }
    // Opens the page from the main page's button and lets both strips' first one fill.
    void Open() {
        main->ButtonHeroClick();
        ASSERT_TRUE(main->containHeroConstruct->activeSelf());
        Frames(10);
    }
    void LookAtHero(const std::string& code) { page->ButtonHeroClick(code); }
    std::string Lang(const LangText& key) const { return Text(key, Modules::indexLanguage); }

    PageMainGame* main = nullptr;
    PageConstructHero* page = nullptr;
};

TEST(HeroPagePrices, APriceIsAnExactWholeNumberOfCoins) {
    struct Case {
        float cost;
        int32_t coins;
    } cases[] = {{0, 0},
                 {5000, 5000},
                 {60000, 60000},
                 {-3, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {3e9f, std::numeric_limits<int32_t>::max()}};
    for (const Case& c : cases) EXPECT_EQ(PageConstructHero::PriceCoins(c.cost), c.coins) << c.cost;
}

TEST_F(HeroPage, RosterPricesComeFromTheRosterData) {
    EXPECT_EQ(PageConstructHero::HeroPrice("003"), 10000);
    EXPECT_EQ(PageConstructHero::HeroPrice("007"), 60000);
    EXPECT_EQ(PageConstructHero::SkisPrice("010"), 35000);
    EXPECT_EQ(PageConstructHero::HeroPrice("999"), -1);
}

TEST_F(HeroPage, BuyingChargesTheRosterPriceWhateverTheButtonShows) {
    // Exactly the price: the purchase leaves 0 coins. The button's text is a state here ("USE"),
    // which must not be read back as the price.
    Modules::totalCoin = 10000;
    Open();
    LookAtHero("003");
    page->textValueHero->text = "USE";
    page->ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(store.GetString("SaveCoin"), "0");
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "003"}));
    EXPECT_EQ(store.GetString("SaveHeroUnlock"), "001;003");
    EXPECT_EQ(Modules::codeHeroUse, "003");
    EXPECT_EQ(store.GetString("SaveBodyHero"), "003");
    EXPECT_EQ(page->textValueHero->text, Lang(AllLanguages::heroSelected));
    EXPECT_EQ(page->textCoin->text, "0");
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    // A second tap on the bought hero uses it again and charges nothing.
    page->ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::listHeroUnlock.size(), 2u);
}

TEST_F(HeroPage, OneCoinShortShowsTheRefusalForASecondAndChangesNothing) {
    Modules::totalCoin = 9999;
    Open();
    LookAtHero("003");
    const Color normal = page->textValueHero->color;
    ASSERT_EQ(page->textValueHero->text, "10000");
    page->ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, 9999);
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(page->textValueHero->text, Lang(AllLanguages::heroNotEnough));
    EXPECT_EQ(page->textValueHero->color, page->colorError);
    EXPECT_FALSE(store.HasKey("SaveHeroUnlock"));
    // Taps meanwhile are ignored, even with the coins now there.
    Modules::totalCoin = 20000;
    page->ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, 20000);
    Frames(62);  // a second later the price is back in its own colour, and the button works
    EXPECT_EQ(page->textValueHero->text, "10000");
    EXPECT_EQ(page->textValueHero->color, normal);
    page->ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, 10000);
}

TEST_F(HeroPage, AnOwnedBoardIsChosenWithoutSpendingAndShowsItsState) {
    Modules::totalCoin = 100;
    Modules::listSkisUnlock = {"001", "005"};
    Open();
    page->ButtonBuySkisClick(true);
    EXPECT_FALSE(page->panelBuyHero->activeSelf());
    EXPECT_TRUE(page->panelBuySkis->activeSelf());
    EXPECT_EQ(page->textValueSkis->text, Lang(AllLanguages::heroSelected));  // "001" is in use
    page->ButtonSkisClick("005");
    EXPECT_EQ(page->textValueSkis->text, Lang(AllLanguages::heroUnlocked));
    EXPECT_EQ(page->textNoteSkis->text, Text(AllLanguages::heroInfoHoverboard, 4, Modules::indexLanguage));
    page->ButtonCoinSkisClick();
    EXPECT_EQ(Modules::totalCoin, 100);
    EXPECT_EQ(Modules::codeSkisUse, "005");
    EXPECT_EQ(store.GetString("SaveSkisHero"), "005");
    EXPECT_EQ(page->textValueSkis->text, Lang(AllLanguages::heroSelected));
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST_F(HeroPage, StripsFillOneEntryPerFixedStepWithBadgesThumbnailsAndTheChosenLit) {
    Modules::codeHeroUse = "004";
    main->ButtonHeroClick();
    const int heroes = static_cast<int>(Modules::listHeroUse.size());
    ASSERT_EQ(heroes, 7);
    EXPECT_EQ(page->contentHero->childCount(), 0);
    for (int step = 1; step <= heroes; ++step) {
        page->FixedUpdate();  // one fixed step of the page
        EXPECT_EQ(page->contentHero->childCount(), step);
    }
    EXPECT_FALSE(page->mesLoadListHero);
    EXPECT_EQ(page->indexChooseHero, 3);
    Rect seen[7];
    for (int n = 0; n < heroes; ++n) {
        GameObject* item = page->contentHero->GetChild(n);
        const auto* pick = item->GetComponent<ChangeImageClick>();
        ASSERT_NE(pick, nullptr);
        const HeroController* h = Modules::listHeroUse[static_cast<size_t>(n)]->GetComponent<HeroController>();
        EXPECT_EQ(pick->codeObject, h->idHero);
        EXPECT_EQ(item->Find("Sale")->GetComponent<Image>()->color.a, h->iconSale.empty() ? 0.0f : 1.0f) << n;
        EXPECT_EQ(item->GetComponent<Image>()->color, n == 3 ? pick->colorFontButton : pick->colorOriginButton) << n;
        const Image* thumb = item->Find("Thumb")->GetComponent<Image>();
        EXPECT_EQ(thumb->sprite, page->thumbTexture);
        seen[n] = thumb->uvRect;
        for (int m = 0; m < n; ++m)
            EXPECT_FALSE(seen[m].x == seen[n].x && seen[m].y == seen[n].y) << n << " shares the cell of " << m;
    }
    // The thumbnails are drawn into one texture while the page shows.
    const RenderTexture* tex = RenderTexture::Find(page->thumbTexture);
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->live);
    // Tapping an item looks at its hero and dims the others.
    page->contentHero->GetChild(1)->GetComponent<ChangeImageClick>()->ButtonClick("ButtonHeroClick");
    EXPECT_EQ(page->codeHeroChoose, "002");
    EXPECT_EQ(page->heroChooseShow->GetComponent<HeroController>()->idHero, "002");
    for (int n = 0; n < heroes; ++n) {
        const auto* pick = page->contentHero->GetChild(n)->GetComponent<ChangeImageClick>();
        EXPECT_EQ(page->contentHero->GetChild(n)->GetComponent<Image>()->color,
                  n == 1 ? pick->colorFontButton : pick->colorOriginButton)
            << n;
    }
    // On the boards' strip only the chosen board spins.
    page->ButtonBuySkisClick(false);
    Frames(20);
    ASSERT_EQ(page->contentSkis->childCount(), static_cast<int>(Modules::listSkisUse.size()));
    for (int n = 0; n < page->contentSkis->childCount(); ++n) {
        const RotateZModels* spin = page->contentSkis->GetChild(n)->GetComponent<ChangeImageClick>()->spinner.get();
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->startStatus, n == 0) << n;
    }
}

TEST_F(HeroPage, TheBoardsTabShowsTheHeroRidingTheBoardLookedAt) {
    Modules::codeHeroUse = "006";
    Open();
    page->ButtonBuySkisClick(false);
    page->ButtonSkisClick("004");
    GameObject* show = page->heroChooseShow.get();
    ASSERT_NE(show, nullptr);
    GameObject* worn = Modules::GetChildObject(show, "Skis");
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE(worn->activeInHierarchy());
    ASSERT_NE(worn->GetComponent<SkisController>(), nullptr);
    EXPECT_EQ(worn->GetComponent<SkisController>()->idSkis, "004");
    EXPECT_TRUE(show->GetComponent<HeroController>()->aniHero->IsPlaying("runSkis"));
    EXPECT_EQ(page->iconSkisSale->color.a, 1.0f);  // "004" is on sale
    page->ButtonSkisClick("005");
    EXPECT_EQ(page->iconSkisSale->color.a, 0.0f);
}

TEST_F(HeroPage, PlayRebuildsTheMainPageOnlyAfterABuyOrAChoice) {
    Modules::totalCoin = 50000;
    Open();
    const GameObject* before = Modules::mainCharacter.get();
    LookAtHero("002");  // only looked at
    page->ButtonPlayClick();
    EXPECT_FALSE(main->containHeroConstruct->activeSelf());
    EXPECT_TRUE(main->containMainGame->activeSelf());
    // The run starts at once with the same hero: the main page was not rebuilt.
    EXPECT_FALSE(main->containUIMenu->activeSelf());
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::mainCharacter.get(), before);
    EXPECT_EQ(Modules::mainCharacter->GetComponent<HeroController>()->idHero, "001");

    // Bought and back home: the main page is rebuilt with the new hero.
    main->ResetGame();
    Frames(2);
    Open();
    LookAtHero("002");
    page->ButtonCoinHeroClick();
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    page->ButtonGoHomeClick();
    Frames(2);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::mainCharacter->GetComponent<HeroController>()->idHero, "002");
    EXPECT_FALSE(RenderTexture::Find(page->thumbTexture)->live);  // nothing drawn while the page is away
}

TEST_F(HeroPage, TheBackKeyClosesThePageFirst) {
    Open();
    Input::BeginFrame();
    Input::KeyDown(KeyCode::Escape);
    Engine::Get().Frame(1.0 / 60);
    EXPECT_FALSE(main->containHeroConstruct->activeSelf());
    EXPECT_TRUE(main->containMainGame->activeSelf());
    Frames(5);
    EXPECT_FALSE(main->mesSetting->activeSelf());  // the same press did not open the settings
}

}  // namespace
}  // namespace glacier
