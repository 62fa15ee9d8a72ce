// What the end of a run shows, drawn offscreen: the save-me offer's countdown ring empties with
// its time round the price button, and the high-score page shows its title over the hero who
// walks in below it.
#include "render/GlFixture.h"

#include "content/GameOverContent.h"
#include "core/Modules.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Animator.h"
#include "runner/HeroController.h"
#include "runner/HeroModel.h"
#include "runner/MessageSaveMe.h"
#include "ui/MainGameHooks.h"
#include "ui/MainGameLayout.h"
#include "ui/PageMainGame.h"
#include "ui/gameover/PageHighScore.h"

using namespace glacier;
using namespace glacier::test;

namespace {

constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};  // the countdown ring and the page title

class GameOverRender : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        Services::store = &store;
        Services::device = &device;
        Modules::RestoreDefaults();
        MainGameHooks::Clear();
        Random::Seed(3);
        MainGameParts parts;
        parts.camera = MakeCamera({0, 4.5f, -7.5f}, {14, 0, 0});
        parts.canvas = GameObject::Create("Canvas");
        parts.canvas->AddComponent<Canvas>();
        parts.canvas->AddComponent<UIRect>()->Stretch();
        parts.mainPageRoot = GameObject::Create("MainGame", parts.canvas);
        parts.mainPageRoot->AddComponent<UIRect>()->Stretch();
        page = BuildMainGameLayout(parts.camera, parts.canvas, parts.mainPageRoot);
        BuildGameOverContent(parts);
        Step(2);
    }
    void TearDown() override {
        Modules::RestoreDefaults();
        Services::store = nullptr;
        Services::device = nullptr;
        GlTest::TearDown();
    }
    static void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / Time::stepsPerSecond);
        }
    }
    /// Pixels near `c` inside a rectangle of the reference screen (origin bottom left).
    int Count(const Rect& r, Color c, float tol) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                n += Near(AtBottomUp(x, y), c, tol) ? 1 : 0;
        return n;
    }
    MemoryStore store;
    FakeDevice device;
    PageMainGame* page = nullptr;
};

TEST_F(GameOverRender, SaveMeRingEmptiesWithItsCountdown) {
    GameObject* box = Modules::mesSaveMeBox.get();
    ASSERT_NE(box, nullptr);
    auto* offer = box->GetComponent<MessageSaveMe>();
    ASSERT_NE(offer, nullptr);
    if (GameObject* hero = Modules::mainCharacter.get()) hero->SetActive(false);
    Modules::statusGame = StatusGame::over;
    Modules::totalKey = 9;
    box->SetActive(true);
    box->GetComponent<Animator>()->SetTrigger("TriOpen");
    offer->StartShowMessage();
    Step(20);  // opened; 20 of the 150 steps gone
    const Rect ring = offer->iconCooldown->gameObject()->GetComponent<UIRect>()->WorldRect();
    Draw();
    const int early = Count(ring, kGold, 0.12f);
    EXPECT_GT(early, 300);
    // The price button sits inside the ring, in its own blue.
    const Rect button = Modules::GetChildObject(box, "ButtonSaveMe")->GetComponent<UIRect>()->WorldRect();
    EXPECT_GT(Count(button, Color(0.16f, 0.62f, 0.9f, 1), 0.1f), 2000);
    Step(55);  // half the countdown in all
    Draw();
    const int half = Count(ring, kGold, 0.12f);
    EXPECT_NEAR(static_cast<float>(half) / static_cast<float>(early), 0.5f / (130.0f / 150.0f), 0.12f);
    while (offer->mesShow) Step(1);
    EXPECT_FALSE(box->activeSelf());  // run out: the offer is gone
}

TEST_F(GameOverRender, HighScorePageShowsTitleOverTheHero) {
    Modules::scorePlayer = 4321;
    Modules::HandleGameOver();
    GameObject* root = Modules::containHighScore.get();
    ASSERT_TRUE(root->activeSelf());
    auto* hs = root->Find("MainCamera")->GetComponent<PageHighScore>();
    ASSERT_NE(hs->myHero.get(), nullptr);
    EXPECT_EQ(hs->textHighScore->text, "4321");
    Step(120);  // the hero has walked in
    Draw();
    const Rect title = hs->textTitleHighScore->gameObject()->GetComponent<UIRect>()->WorldRect();
    EXPECT_GT(Count(title, kGold, 0.15f), 200);
    // The hero stands where the run's hero stood: its jacket shows in the lower middle.
    const Color jacket = HeroLook{}.jacket;
    int jacketPixels = 0;
    for (int y = 80; y < 400; ++y)
        for (int x = 160; x < 320; ++x) jacketPixels += Near(AtBottomUp(x, y), jacket, 0.25f) ? 1 : 0;
    EXPECT_GT(jacketPixels, 100);
}

}  // namespace
