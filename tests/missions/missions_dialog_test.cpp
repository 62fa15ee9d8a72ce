// The missions and challenge dialogs of the main page and the reward banner, in the game's own
// scene with the score server's replies given by the recording HTTP fake.
#include "GameSceneFixture.h"

#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "missions/DailyRecords.h"
#include "platform/Web.h"
#include "ui/PageMainGame.h"

namespace glacier {
namespace {

class MissionsDialog : public test::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        WebServices::http = &http;
        WebServices::InstallPump();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        WebServices::http = nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / 60);
        }
    }
    // Answers every pending request to `url` with `reply`.
    void Answer(const std::string& url, const std::string& reply) {
        for (std::size_t i = 0; i < http.sent.size(); ++i)
            if (http.sent[i].url == url) http.Finish(i, {200, reply});
        Frames(2);
    }
    void Back() {
        Input::BeginFrame();
        Input::KeyDown(KeyCode::Escape);
        Engine::Get().Frame(1.0 / 60);
        Frames(30);  // the closing animation
    }
    static GameObject* Part(GameObject* box, std::string_view name) { return Modules::GetChildObject(box, name); }
    static std::string TextOf(GameObject* box, std::string_view name) {
        GameObject* g = Part(box, name);
        Label* l = g ? g->GetComponent<Label>() : nullptr;
        return l ? l->text : "<none>";
    }
    static bool Shown(GameObject* g) { return g && g->activeInHierarchy(); }
    FakeHttp http;
};

TEST_F(MissionsDialog, TheDaysRecordsShowInTheirDialogsWhichTheBackKeyClosesTopmostFirst) {
    ASSERT_TRUE(LoadMainGame());
    PageMainGame* page = PageMainGame::Current();
    ASSERT_NE(page, nullptr);
    Frames(120);  // the scene's opening cover goes
    // The first start-up accepts the day's records at once.
    Answer(Modules::linkGetMissions, "2027-01-05;s3;2;10;1;250");
    Answer(Modules::linkGetChallenge, "2027-01-05;s0;RUN;0;200,600");
    ASSERT_EQ(Modules::dataMissionsUse, "2027-01-05;s3;2;10;1;250");

    GameObject* missions = page->missionsBox.get();
    GameObject* challenge = page->challengeBox.get();
    page->ButtonMissionsClick();
    Frames(20);
    ASSERT_TRUE(Shown(missions));
    EXPECT_TRUE(Shown(Part(missions, "Content")));
    EXPECT_FALSE(Shown(Part(missions, "TextNoContent")));
    EXPECT_EQ(Part(missions, "IconRequire")->GetComponent<Image>()->sprite, "IconRedGem");
    EXPECT_EQ(Part(missions, "IconResult")->GetComponent<Image>()->sprite, "IconKey");
    EXPECT_EQ(TextOf(missions, "NumRequire"), "x10");
    EXPECT_EQ(TextOf(missions, "NumResult"), "x250");
    EXPECT_EQ(TextOf(Part(missions, "ButtonApplyCancel"), "Text"), Text(AllLanguages::menuCancel, 0));

    // The challenge's dialog over it (as the language list may open over settings): the back key
    // closes the one on top, then the one under it, and opens nothing else.
    page->ButtonChallengeClick();
    Frames(20);
    ASSERT_TRUE(Shown(challenge));
    EXPECT_EQ(TextOf(challenge, "TextValueText"), "RUN");
    Back();
    EXPECT_FALSE(Shown(challenge));
    EXPECT_TRUE(Shown(missions));
    Back();
    EXPECT_FALSE(Shown(missions));
    EXPECT_TRUE(page->CheckNoMessageShow());

    // Cancel, then the same record offered with Apply; in another language the dialog opens
    // relabelled.
    page->ButtonMissionsClick();
    Frames(20);
    Part(missions, "ButtonApplyCancel")->GetComponent<Button>()->onClick();
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    Answer(Modules::linkGetMissions, "2027-01-05;s3;2;10;1;250");
    EXPECT_EQ(TextOf(Part(missions, "ButtonApplyCancel"), "Text"), Text(AllLanguages::menuApply, 0));
    Part(missions, "ButtonClose")->GetComponent<Button>()->onClick();
    Frames(30);
    EXPECT_FALSE(Shown(missions));
    const int lang = 6;
    Modules::indexLanguage = lang;
    page->ChangeAllLanguage();
    page->ButtonMissionsClick();
    Frames(20);
    EXPECT_EQ(TextOf(Part(missions, "ButtonApplyCancel"), "Text"), Text(AllLanguages::menuApply, lang));
    EXPECT_EQ(TextOf(missions, "Title"), Text(AllLanguages::menuMissions, lang));
    Part(missions, "ButtonApplyCancel")->GetComponent<Button>()->onClick();  // Apply
    EXPECT_EQ(Modules::dataMissionsUse, "2027-01-05;s3;2;10;1;250");
    EXPECT_EQ(TextOf(Part(missions, "ButtonApplyCancel"), "Text"), Text(AllLanguages::menuCancel, lang));
}

TEST_F(MissionsDialog, TheRewardBannerPopsInWithTheRewardAndHidesItself) {
    ASSERT_TRUE(LoadMainGame());
    Frames(2);
    GameObject* banner = Modules::panelBonus.get();
    ASSERT_NE(banner, nullptr);
    for (int round = 0; round < 2; ++round) {
        missions::BonusMissionsChallenge(1, "", 5);
        Frames(1);
        ASSERT_TRUE(Shown(banner)) << round;
        EXPECT_EQ(Part(banner, "Icon")->GetComponent<Image>()->sprite, "IconKey");
        EXPECT_EQ(TextOf(banner, "Amount"), "x5");
        EXPECT_FALSE(Shown(Part(banner, "Title")));
        Frames(60);
        EXPECT_TRUE(Shown(banner)) << "stays a moment";
        Frames(180);
        EXPECT_FALSE(Shown(banner)) << "hides itself";
    }
}

}  // namespace
}  // namespace glacier
