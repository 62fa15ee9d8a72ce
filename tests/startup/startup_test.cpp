/*
 * Puts startup components on game objects, moves a simulated engine forward by frames or seconds,
 * and reads the result from the key-value store, the Modules and AllLanguages globals, or a label.
 * The store, the device clock and Advance come from the shared fixture. Modules and the engine are
 * global state, so a test that plays a second launch has to reset both itself while the store
 * keeps its contents. Timing checks stand just before and just after the moment a step is due.
 */
#include <climits>

#include "StartupFixture.h"
#include "core/startup/CheckActiveMain.h"
#include "core/startup/DebugController.h"
#include "core/startup/ListResourcesGame.h"
#include "core/startup/LoadDataGame.h"
#include "core/startup/QuitOnEscapeOrBack.h"
#include "core/startup/RunEffectPanel.h"
#include "core/startup/TextLoading.h"
#include "i18n/AllLanguages.h"
#include "platform/Animator.h"

namespace glacier {
namespace {

// Callers check the store straight after this with no frame stepped, so loading has to finish
// while the component is being added.
void Launch() { GameObject::Create("GameData")->AddComponent<LoadDataGame>(); }

TEST_F(StartupTest, FirstLaunchCountsOneAndStartsTheRewardTimers) {
    device.start = {2026, 3, 7, 9, 30, 15};
    // Starting from a stopped clock gives the later check for 1.0 its meaning: the launch itself
    // must have set the scale.
    Engine::Get().time.timeScale = 0.0f;
    Launch();

    EXPECT_EQ(store.GetInt("SaveTotalUseGame"), 1);
    EXPECT_EQ(std::get<int>(store.flushed().at("SaveTotalUseGame")), 1);  // flushed, not just written
    EXPECT_EQ(Modules::totalUseGame, 1);
    for (const char* prefix : {"GetKey", "GetSkis"}) {
        EXPECT_EQ(Modules::LoadOldDateTime(prefix), (DateTime{2026, 3, 7, 9, 30, 15})) << prefix;
        // Reads the raw key as well, because a writer and a reader sharing a wrong key name would
        // still agree with each other.
        EXPECT_EQ(store.GetInt(std::string(prefix) + "Year"), 2026);
    }
    EXPECT_EQ(Engine::Get().time.timeScale, 1.0f);
    // The saved state was loaded: a fresh install has 3 head starts (the hub's own default is 0).
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_EQ(store.GetInt("SaveVersionCode"), 2);
}

TEST_F(StartupTest, SecondLaunchCountsTwoAndLeavesTheTimersAlone) {
    device.start = {2026, 3, 7, 9, 30, 15};
    Launch();
    // Drops what lives in memory and keeps the store, so the second Launch knows only what the
    // first one saved.
    Engine::Get().Reset();
    Modules::RestoreDefaults();
    // The later clock would expose a rewritten timer: the reads below would then give 9 March
    // 18:00:00 instead of 7 March 9:30:15.
    device.start = {2026, 3, 9, 18, 0, 0};
    Launch();
    EXPECT_EQ(store.GetInt("SaveTotalUseGame"), 2);
    EXPECT_EQ(Modules::totalUseGame, 2);
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (DateTime{2026, 3, 7, 9, 30, 15}));
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), (DateTime{2026, 3, 7, 9, 30, 15}));
}

TEST_F(StartupTest, LaunchCounterStopsAtOneThousand) {
    struct Case { int stored, next; };
    // 999 still steps to 1000, 1000 stays, and 5000 is pulled back to 1000. INT_MAX needs the
    // limit tested before the addition, since adding one to it overflows a signed int.
    for (Case c : {Case{0, 1}, {1, 2}, {998, 999}, {999, 1000}, {1000, 1000}, {5000, 1000}, {INT_MAX, 1000}})
        EXPECT_EQ(LoadDataGame::NextTotalUseGame(c.stored), c.next) << c.stored;

    store.SetInt("SaveTotalUseGame", 1000);
    Launch();
    EXPECT_EQ(store.GetInt("SaveTotalUseGame"), 1000);
    EXPECT_FALSE(store.HasKey("GetKeyYear"));  // not a first launch
}

TEST_F(StartupTest, ResourcesArePublishedAndTheWaitingLabelSpeaksTheLanguage) {
    Modules::indexLanguage = kLangRU;
    GameObject* canvas = GameObject::Create("Canvas");
    auto* label = GameObject::Create("Wait", canvas)->AddComponent<Label>();
    GameObject* obj = GameObject::Create("Resources");
    auto* res = obj->AddComponent<ListResourcesGame>();
    res->UseDefaultResources(3);
    // The names carry the list letter and the index, so finding "B1" and "A1" later shows which
    // list and which entry were used. Those checks rely on kLangRU being 1.
    for (int i = 0; i < kLanguageCount; ++i) {
        res->listFontLangA.push_back(Font{"A" + std::to_string(i), "/fonts/a.ttf", 0, "Latn", false});
        res->listFontLangB.push_back(Font{"B" + std::to_string(i), "/fonts/b.ttf", 0, "Latn", false});
    }
    res->textWaitAMoment = label;
    // Switched on beforehand so that finding it off after the frame proves the component changed
    // it.
    Engine::Get().time.vSync = true;
    EXPECT_EQ(Modules::audioButton, nullptr);  // nothing before it starts

    Engine::Get().Frame(1.0 / 60);

    EXPECT_EQ(label->text, Text(AllLanguages::menuWaitMoment, kLangRU));
    EXPECT_EQ(label->font.name, "B1");
    EXPECT_EQ(AllLanguages::listFontLangA[kLangRU].name, "A1");
    ASSERT_NE(Modules::audioButton, nullptr);
    EXPECT_EQ(Modules::audioButton, AudioLibrary::Get("Button"));
    EXPECT_TRUE(Modules::audioBackgrond->music);
    EXPECT_NE(Modules::audioPoFar, nullptr);
    ASSERT_EQ(Modules::audioSource.size(), 3u);
    EXPECT_EQ(Modules::audioSource[0]->gameObject(), obj);
    EXPECT_EQ(Modules::listIconItem.size(), 6u);
    EXPECT_EQ(Modules::listIconBonus.size(), 5u);
    EXPECT_EQ(AllLanguages::listIconLang.size(), static_cast<size_t>(kLanguageCount));
    EXPECT_FALSE(Modules::iconAvatarNull.empty());
    EXPECT_EQ(Engine::Get().time.targetFrameRate, 60);
    EXPECT_FALSE(Engine::Get().time.vSync);
}

TEST_F(StartupTest, TextLoadingCountsDotsAndRestartsCleanly) {
    auto* label = GameObject::Create("Text")->AddComponent<Label>();
    auto* loading = label->gameObject()->AddComponent<TextLoading>();
    loading->textLoading = label;
    Modules::indexLanguage = kLangFR;
    const std::string base = Text(AllLanguages::topLoading, kLangFR);

    loading->CallStart();
    EXPECT_EQ(loading->originText, base);
    // The first step is due at 0.25 s, so at 0.24 s the label has not been written at all, not
    // even with the base text.
    Advance(0.24);
    EXPECT_EQ(label->text, "");
    // 1, 2, 3, then no dot, and round again, one step a second after the first at 0.25 s.
    const char* expected[] = {".", "..", "...", "", "."};
    // Brings the clock to 0.26 s. The whole seconds added in the loop then keep each check about
    // 0.01 s behind a step.
    Advance(0.02);
    for (const char* dots : expected) {
        EXPECT_EQ(label->text, base + dots);
        Advance(1.0);
    }

    // Restarted in the middle: one dot 0.25 s later, and only one pending step.
    Advance(0.5);
    // The label shows two dots here. Without resetting the count the next step would show three;
    // if the old chain survived next to the new one, both would step during the last 1.26 s and
    // the final check would find three dots instead of two.
    loading->CallStart();
    EXPECT_EQ(loading->PendingInvokes("UpdateText"), 1);
    Advance(0.26);
    EXPECT_EQ(label->text, base + ".");
    Advance(1.0);
    EXPECT_EQ(label->text, base + "..");
}

TEST_F(StartupTest, DebugLinesAreCutToTheLastThirty) {
    struct Case { std::string text; std::string kept; };
    std::string thirty, thirtyOne, tail;
    // Builds l1 to l30, l1 to l31, and l2 to l31, the last being what must remain when the 31-line
    // text loses its oldest line.
    for (int i = 1; i <= 31; ++i) {
        std::string line = "l" + std::to_string(i);
        if (i <= 30) thirty += (i > 1 ? "\n" : "") + line;
        thirtyOne += (i > 1 ? "\n" : "") + line;
        if (i >= 2) tail += (i > 2 ? "\n" : "") + line;
    }
    // In the last case the leading newline makes an empty first line, so there are 31 lines and
    // the empty one is dropped.
    for (const Case& c : {Case{"", ""}, Case{"one", "one"}, Case{thirty, thirty}, Case{thirtyOne, tail},
                          Case{"\n" + thirty, thirty}})
        EXPECT_EQ(DebugController::LastLines(c.text, 30), c.kept);
}

TEST_F(StartupTest, DebugReadOutAddsTheFrameRateAndTrimsWithinThreeSeconds) {
    auto* label = GameObject::Create("Debug")->AddComponent<Label>();
    auto* debug = label->gameObject()->AddComponent<DebugController>();
    debug->textDebug = label;
    for (int i = 0; i < 40; ++i) label->text += "line\n";
    Advance(1.05, 1.0 / 60);  // it starts in the first frame; the read-out follows 1 s later
    ASSERT_NE(label->text.find("\nFPS:"), std::string::npos);
    // Searching from the end picks the newest read-out. The 4 skips "FPS:", and stof stops at the
    // first character that is not part of the number.
    const float fps = std::stof(label->text.substr(label->text.rfind("FPS:") + 4));
    EXPECT_NEAR(fps, 60.0f, 0.5f);
    Advance(2.0, 1.0 / 60);
    // 43 lines were cut to 30 at 3 s (a read-out due at the same moment may follow the cut).
    EXPECT_LE(std::count(label->text.begin(), label->text.end(), '\n'), 30);
    // The filler lines hold no capital F, so each one found belongs to a read-out: those of about
    // 1, 2 and 3 s.
    EXPECT_EQ(std::count(label->text.begin(), label->text.end(), 'F'), 3);  // every read-out kept

    // Without the frame rate only the trimming runs.
    auto* quiet = GameObject::Create("Quiet")->AddComponent<DebugController>();
    quiet->checkFPS = false;
    Advance(0.1);
    EXPECT_FALSE(quiet->IsInvoking("ShowFPS"));
    EXPECT_TRUE(quiet->IsInvoking("ClearText"));
}

TEST_F(StartupTest, BackKeyQuits) {
    GameObject::Create("Flow")->AddComponent<QuitOnEscapeOrBack>();
    Engine::Get().Frame(1.0 / 60);
    EXPECT_FALSE(Engine::Get().quitRequested);
    Input::BeginFrame();
    // Space is the control: a component reacting to any key would already ask to quit in this
    // frame.
    Input::KeyDown(KeyCode::Space);
    Engine::Get().Frame(1.0 / 60);
    EXPECT_FALSE(Engine::Get().quitRequested);
    Input::BeginFrame();
    Input::KeyDown(KeyCode::Escape);
    Engine::Get().Frame(1.0 / 60);
    EXPECT_TRUE(Engine::Get().quitRequested);
}

TEST_F(StartupTest, OpeningPanelPlaysAndGoesAwayClosingPanelStays) {
    // Builds a panel resting in "Closed", so its state after one frame shows what startOpen did.
    // It hands back a Ref because the opening panel is destroyed during the test, and a Ref then
    // tests false where a raw pointer would dangle.
    auto makePanel = [](const char* name, bool open) {
        GameObject* obj = GameObject::Create(name);
        auto* animator = obj->AddComponent<Animator>();
        Animator::SetupPanel(*animator, 0.25f, 0.2f, false);
        animator->Play("Closed");
        obj->AddComponent<RunEffectPanel>()->startOpen = open;
        return Ref<GameObject>(obj);
    };
    Ref<GameObject> opening = makePanel("Opening", true), closing = makePanel("Closing", false);
    Engine::Get().Frame(0.01);
    EXPECT_TRUE(opening->GetComponent<Animator>()->IsInState("Open"));
    EXPECT_TRUE(closing->GetComponent<Animator>()->IsInState("Closed"));
    // Together with the first frame this makes 1.06 s, just short of the removal; the next 0.1 s
    // passes it.
    Advance(1.05);
    EXPECT_TRUE(opening);
    Advance(0.1);
    EXPECT_FALSE(opening);  // gone after 1.1 s
    // Closing plays its animation but must not remove the object, hence the wait of 2 s, well
    // beyond the opening panel's lifetime.
    closing->GetComponent<RunEffectPanel>()->CallClose();
    EXPECT_TRUE(closing->GetComponent<Animator>()->IsInState("Close"));
    Advance(2.0);
    EXPECT_TRUE(closing);
}

TEST_F(StartupTest, SegmentPoolIsShownOnlyWithTheMainOwner) {
    GameObject* pool = GameObject::Create("PoolTerrains");
    GameObject* owner = GameObject::Create("MainGame");
    // Switched off before the component is added, so that its first activation is the
    // SetActive(true) below.
    owner->SetActive(false);
    owner->AddComponent<CheckActiveMain>();
    owner->SetActive(true);  // before the pool is published: nothing to show, no crash
    Modules::poolTerrains = pool;
    // The pool is not a child of the owner and activeSelf reads its own flag, so the change can
    // come only through the component.
    owner->SetActive(false);
    EXPECT_FALSE(pool->activeSelf());
    owner->SetActive(true);
    EXPECT_TRUE(pool->activeSelf());
}

}  // namespace
}  // namespace glacier
