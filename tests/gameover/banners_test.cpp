// The run's banners, their gradients, the race result colours and the resume countdown.
#include <gtest/gtest.h>

#include <memory>

#include "gameover/GameOverFixture.h"
#include "i18n/AllLanguages.h"
#include "platform/Animator.h"
#include "platform/UI.h"
#include "ui/gameover/Banners.h"
#include "ui/gameover/MessageTimeCount.h"

using namespace glacier;
using namespace glacier::test;

namespace {

/// A banner as the run screen lays it out: child 0 a backdrop, child 1 the lines, each a label
/// with a gradient.
GameObject* MakeBanner(const char* name, int lines, const char* state) {
    GameObject* banner = GameObject::Create(name);
    GameObject::Create("Backdrop", banner);
    GameObject* holder = GameObject::Create("Lines", banner);
    for (int i = 0; i < lines; ++i) {
        GameObject* line = GameObject::Create("Line" + std::to_string(i), holder);
        line->AddComponent<Label>();
        line->AddComponent<Gradient>();
    }
    // The entry state is Idle, so a later IsInState check on the run state passes only if the show
    // call started it. The run state lasts 1.5 seconds and then hands over to Idle, so such a
    // check has to come soon after the call.
    auto* anim = banner->AddComponent<Animator>();
    AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    AnimatorState run;
    run.name = state;
    run.length = 1.5f;
    run.next = "Idle";
    anim->states = {idle, run};
    anim->entryState = "Idle";
    // Starts hidden, so that finding it active later proves the show call turned it on.
    banner->SetActive(false);
    return banner;
}

// Relies on the child order MakeBanner sets up: the holder must stay child 1, and i must be below
// the line count the banner was made with.
Label* Line(GameObject* banner, int i) { return banner->GetChild(1)->GetChild(i)->GetComponent<Label>(); }

class BannerTest : public GameOverFixture {};

// One row of the win/lose table. linesShown stands for the whole bonus outcome: it decides the two
// lower lines, the coin total and the saved value together.
struct WinLoseCase {
    const char* name;
    int type;
    const char* title;
    int bonus;
    bool linesShown;
};

TEST_F(BannerTest, WinLoseShowsTitleAndBonusOnlyWithBoth) {
    const WinLoseCase cases[] = {
        {"win, title and bonus", 0, "Race won", 500, true},
        {"win, no title", 0, "", 500, false},
        {"win, no bonus", 0, "Race won", 0, false},
        {"lose", 1, "", 0, false},
    };
    for (const WinLoseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once for the test; calling it again per row gives each a
        // fresh engine and store. Without it, the "600" saved by the first row would still be
        // there when the next expects "<absent>". The fixture's SetUp and TearDown must therefore
        // stand being run repeatedly.
        SetUp();
        GameObject* banner = MakeBanner("WinLose", 3, "TextEffectWinLoseRun");
        Modules::panelTextEffectWinLose = banner;
        // A non-zero start tells adding from overwriting: 100 + 500 gives 600, and a row without a
        // payout stays at 100.
        Modules::totalCoin = 100;
        Modules::ShowMessageWinLose(c.type, c.title, c.bonus);
        Engine::Get().RunFrames(1);
        EXPECT_TRUE(banner->activeSelf());
        Label* head = Line(banner, 0);
        // The headline and its colour follow the type alone, so a win lacking a title or bonus
        // still reads "YOU WIN" in green.
        EXPECT_EQ(head->text, c.type == 0 ? "YOU WIN" : "YOU LOSE");
        EXPECT_EQ(head->gameObject()->GetComponent<Gradient>()->EndColor,
                  c.type == 0 ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
        EXPECT_EQ(Line(banner, 1)->gameObject()->activeSelf(), c.linesShown);
        EXPECT_EQ(Line(banner, 2)->gameObject()->activeSelf(), c.linesShown);
        if (c.linesShown) {
            EXPECT_EQ(Line(banner, 1)->text, c.title);
            EXPECT_EQ(Line(banner, 2)->text, "+500 coins");
        }
        EXPECT_EQ(Modules::totalCoin, c.linesShown ? 600 : 100);
        // With no payout nothing is written at all, not even the unchanged 100.
        EXPECT_EQ(Plain("SaveCoin"), c.linesShown ? "600" : "<absent>");
        EXPECT_TRUE(banner->GetComponent<Animator>()->IsInState("TextEffectWinLoseRun"));
        TearDown();
    }
}

TEST_F(BannerTest, BonusRoadBannerInTheCurrentLanguage) {
    GameObject* banner = MakeBanner("BonusRoad", 2, "TextEffectBonusRoadRun");
    Modules::panelTextEffectBonus = banner;
    Modules::indexLanguage = kLangDE;
    Modules::ShowMessageBonusRoad(2);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(Line(banner, 0)->text, Text(AllLanguages::playBonus, kLangDE));
    EXPECT_EQ(Line(banner, 1)->text, Text(AllLanguages::playRoad, kLangDE));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Line(banner, i)->gameObject()->GetComponent<Gradient>()->EndColor, Color(1, 0.59f, 0, 1));
    EXPECT_TRUE(banner->GetComponent<Animator>()->IsInState("TextEffectBonusRoadRun"));
    // Missing banners are skipped.
    Modules::panelTextEffectBonus = nullptr;
    // With no panel the win call pays nothing either: it has both a title and a bonus of 5, yet
    // the total stays 0.
    Modules::panelTextEffectWinLose = nullptr;
    Modules::ShowMessageBonusRoad(2);
    Modules::ShowMessageWinLose(0, "x", 5);
    EXPECT_EQ(Modules::totalCoin, 0);
}

// ColorAt takes the height to colour, then the bottom and top of the text. From -10 to 30 is 40
// high, so 10 lies 20 / 40 = 0.5 of the way up and gets the even mix of red and white.
TEST_F(BannerTest, GradientBlendsFromEndToStartAlongItsAxis) {
    Gradient g;
    g.StartColor = Color::white();
    g.EndColor = Color(1, 0, 0, 1);
    EXPECT_EQ(g.ColorAt(-10, -10, 30), Color(1, 0, 0, 1));  // bottom
    EXPECT_EQ(g.ColorAt(30, -10, 30), Color::white());      // top
    EXPECT_EQ(g.ColorAt(10, -10, 30), Color(1, 0.5f, 0.5f, 1));
    g.Offset = 0.5f;  // the offset moves the whole blend towards EndColor
    EXPECT_EQ(g.ColorAt(30, -10, 30), Color(1, 0.5f, 0.5f, 1));
    // Bottom equals top here, which leaves no height to divide by; StartColor is expected even
    // though Offset is still 0.5.
    EXPECT_EQ(g.ColorAt(5, 5, 5), Color::white());  // a text with no height
}

TEST_F(BannerTest, RaceResultColours) {
    GameObject* bg = GameObject::Create("ResultBackground");
    auto* colours = bg->AddComponent<ColorBGWinLose>();
    colours->matBackground = std::make_shared<Material>();
    colours->matGlow = std::make_shared<Material>();
    colours->SetColor(true);
    EXPECT_EQ(colours->matBackground->color, colours->winBackground);
    EXPECT_EQ(colours->matGlow->color, colours->winGlow);
    // Same component as the win case, so this also shows that a second call replaces the first
    // colours.
    colours->SetColor(false);
    EXPECT_EQ(colours->matBackground->color, colours->loseBackground);
    EXPECT_EQ(colours->matGlow->color, colours->loseGlow);
}

TEST_F(BannerTest, ResumeCountdownRunsInRealTimeWhileTheGameIsStopped) {
    GameObject* dialog = GameObject::Create("MessageCountTime");
    auto* message = dialog->AddComponent<MessageTimeCount>();
    message->textStartIn = GameObject::Create("TextStartIn", dialog)->AddComponent<Label>();
    GameObject* templ = GameObject::Create("EffectTime");
    templ->AddComponent<Label>();
    templ->AddComponent<UpdateCountTime>();
    templ->SetActive(false);
    message->effectTimeShow = templ;

    // A countdown on scaled time would never leave "3" here, and the loop below would use up its
    // frames.
    Engine::Get().time.timeScale = 0.0f;  // the pause dialog stopped the game's clock
    message->StartCount();
    EXPECT_EQ(message->textStartIn->text, "Resume in");
    // Child 0 is the "Resume in" label, child 1 the counter StartCount added.
    ASSERT_EQ(dialog->childCount(), 2);
    GameObject* counter = dialog->GetChild(1);
    // Turns false once the object is destroyed. The raw counter and number pointers do not, so
    // they may be used only while this holds.
    const Ref<GameObject> counterRef = counter;
    EXPECT_EQ(counter->transform().localPosition, Vec3(0, -35, 0));
    Label* number = counter->GetComponent<Label>();

    std::vector<std::string> shown;
    // At most 240 frames, or 4 seconds, so a counter that never ends fails the checks instead of
    // hanging the test.
    for (int frame = 0; frame < 4 * 60 && counterRef; ++frame) {
        Engine::Get().Frame(1.0 / 60.0);
        // The counter may have gone during the frame just run, hence the second check before
        // reading its text. Only changes are recorded, so the many frames showing "3" leave one
        // entry.
        if (counterRef && (shown.empty() || shown.back() != number->text)) shown.push_back(number->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(counterRef);  // destroyed itself at 0
    EXPECT_EQ(Engine::Get().time.timeScale, 1.0f);
    EXPECT_FALSE(dialog->activeSelf());
    // The tolerance of 0.05 seconds is three frames of 1/60.
    EXPECT_NEAR(Engine::Get().time.unscaledTime, 3.0, 0.05);
}

TEST_F(BannerTest, BannerSoundPlaysWhenShown) {
    GameObject* speaker = GameObject::Create("Speaker");
    auto* src = speaker->AddComponent<AudioSource>();
    Modules::audioSource = {src};
    Modules::audioBonusText = AudioLibrary::Get("bonusText");
    GameObject* text = GameObject::Create("BannerText");
    // Hidden before the component is added, so the sound can be tied to the SetActive(true) below.
    text->SetActive(false);
    text->AddComponent<PlayAudioOnEnable>();
    EXPECT_FALSE(src->isPlaying());
    text->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip, Modules::audioBonusText);
}

}  // namespace
