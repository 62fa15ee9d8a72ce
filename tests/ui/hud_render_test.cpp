// What the run screen shows, drawn offscreen: the timer panel's bar empties with its power-up's
// time, and the panels keep to the screen's sides.
#include "render/GlFixture.h"
#include "ui/SmallWidgets.h"

#include "core/Modules.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "ui/MainGameHooks.h"
#include "ui/MainGameLayout.h"
#include "ui/PageMainGame.h"
#include "ui/PanelShowUseItem.h"

using namespace glacier;
using namespace glacier::test;

namespace {

constexpr Color kBar{0.45f, 0.85f, 1.0f, 1};  // the timer bar's colour in the layout

class HudRender : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        Services::store = &store;
        Modules::RestoreDefaults();
        MainGameHooks::Clear();
        Random::Seed(3);
        GameObject* cam = MakeCamera({0, 4.5f, -7.5f}, {14, 0, 0});
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>()->Stretch();
        GameObject* root = GameObject::Create("MainGame", canvas);
        root->AddComponent<UIRect>()->Stretch();
        page = BuildMainGameLayout(cam, canvas, root);
        Step(1);
        // The run screen as in a run, with the world out of the way.
        if (GameObject* hero = Modules::mainCharacter.get()) hero->SetActive(false);
        page->containUIMenu->SetActive(false);
        page->containUIPlay->SetActive(true);
        Modules::statusGame = StatusGame::play;
    }
    void TearDown() override {
        Modules::RestoreDefaults();
        Services::store = nullptr;
        GlTest::TearDown();
    }
    static void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / Time::stepsPerSecond);
        }
    }
    /// How many pixels of the bar's colour a row of the screen holds between two x values.
    int BarPixels(int y, int x0, int x1) const {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += Near(AtBottomUp(x, y), kBar, 0.08f) ? 1 : 0;
        return n;
    }
    MemoryStore store;
    PageMainGame* page = nullptr;
};

TEST_F(HudRender, TimerBarEmptiesWithThePowerUpsTime) {
    Modules::totalHeadStart = 1;  // right column
    Modules::SetPanelShowItem(TypeItems::magnet, "magnet");
    Step(20);  // opened and settled
    PanelShowUseItem* p = PanelShowUseItem::Find(TypeItems::magnet);
    ASSERT_NE(p, nullptr);
    const Rect bar = p->imgProgressBar->gameObject()->GetComponent<UIRect>()->WorldRect();
    ASSERT_GT(bar.x, 240.0f);        // the right column keeps to the right side
    ASSERT_LE(bar.xMax(), 480.0f);
    const int y = static_cast<int>(bar.center().y);
    Draw();
    const int full = BarPixels(y, 0, 480);
    EXPECT_GT(full, static_cast<int>(bar.width * 0.9f));
    Step(p->totalTime / 2);
    ASSERT_EQ(PanelShowUseItem::Find(TypeItems::magnet), p);
    const float left = p->imgProgressBar->fillAmount;
    EXPECT_NEAR(left, 0.5f, 0.05f);
    Draw();
    const int half = BarPixels(y, 0, 480);
    EXPECT_NEAR(half, full * left, full / 10.0f);
    // What is left of the bar is its left part.
    EXPECT_GT(BarPixels(y, static_cast<int>(bar.x), static_cast<int>(bar.center().x)), half * 8 / 10);
}

TEST_F(HudRender, LeftColumnPanelStaysOnTheScreen) {
    Modules::SetPanelShowItem(TypeItems::sneaker, "sneaker");
    Step(20);
    PanelShowUseItem* p = PanelShowUseItem::Find(TypeItems::sneaker);
    ASSERT_NE(p, nullptr);
    const Rect panel = p->gameObject()->GetComponent<UIRect>()->WorldRect();
    EXPECT_GE(panel.x, 0.0f);
    EXPECT_LT(panel.xMax(), 240.0f);
    Draw();
    const Rect bar = p->imgProgressBar->gameObject()->GetComponent<UIRect>()->WorldRect();
    EXPECT_GT(BarPixels(static_cast<int>(bar.center().y), 0, 240), static_cast<int>(bar.width * 0.9f));
}

TEST_F(HudRender, MainPageShowsItsButtonsOverTheWorld) {
    page->containUIPlay->SetActive(false);
    page->containUIMenu->SetActive(true);
    Modules::statusGame = StatusGame::menu;
    Modules::indexLanguage = 0;
    page->ChangeAllLanguage();
    for (GameObject* root : {page->containAchievement.get(), page->containHeroConstruct.get(),
                             page->containShopItem.get(), page->findOpponentsBox.get()})
        root->AddComponent<ScreenBuilt>();  // the pages behind the buttons exist
    page->RefreshNavigation();
    Step(2);
    Draw();
    // Each navigation button shows its colour at its edge and its label inside.
    for (const char* name : {"ButtonTopRun", "ButtonHero", "ButtonShop", "ButtonOnline"}) {
        GameObject* b = Modules::GetChildObject(page->containUIMenu.get(), name);
        ASSERT_NE(b, nullptr) << name;
        const Rect r = b->GetComponent<UIRect>()->WorldRect();
        const Color bg = b->GetComponent<Image>()->color;
        EXPECT_TRUE(Near(AtBottomUp(static_cast<int>(r.x + 6), static_cast<int>(r.center().y)), bg, 0.1f)) << name;
        const int labelY = static_cast<int>(b->Find("Text")->GetComponent<UIRect>()->WorldRect().center().y);
        int text = 0;
        for (int x = static_cast<int>(r.x + 8); x < static_cast<int>(r.xMax() - 8); ++x)
            text += Near(AtBottomUp(x, labelY), bg, 0.1f) ? 0 : 1;
        EXPECT_GT(text, 3) << name << ": no label drawn";
    }
}

}  // namespace
