// The house advertising network: loads that take their time and may find nothing, events in a
// later frame, the two cards over the game with its clock and sound held, and the rewarded
// countdown that pays only at its end.
#include "AdsFixture.h"
#include "backends/ads/HouseAdNetwork.h"
#include "platform/Audio.h"
#include "platform/UI.h"

namespace glacier {
namespace {

// Turns each ad network callback into a short string in one ordered list, so the tests can compare
// whole sequences as well as counts. The network tests register this recorder before they request
// a load, step engine frames, then check both the network's state and the list. The list belongs
// to the fixture and the network is a local of the test body, so the recorder outlives the network
// that reports to it.
struct Heard : AdNetworkListener {
    std::vector<std::string> events;
    void OnInitialized(bool ok, std::string_view) override { events.push_back(ok ? "initialised" : "init failed"); }
    void OnInterstitialLoaded(std::string_view p) override { events.push_back("interstitial loaded " + std::string(p)); }
    void OnInterstitialFailedToLoad(std::string_view p, std::string_view e) override {
        events.push_back("interstitial failed " + std::string(e));
    }
    void OnInterstitialClosed(std::string_view p) override { events.push_back("interstitial closed"); }
    void OnRewardedVideoLoaded(std::string_view p) override { events.push_back("video loaded " + std::string(p)); }
    void OnRewardedVideoFailedToLoad(std::string_view p, std::string_view e) override {
        events.push_back("video failed " + std::string(e));
    }
    void OnRewardedVideoClosed(std::string_view) override { events.push_back("video closed"); }
    void OnRewardedVideoClicked(std::string_view) override { events.push_back("video clicked"); }
    void OnRewardedVideoCompleted(std::string_view, std::string_view) override { events.push_back("video completed"); }
};

class HouseNetwork : public test::AdsFixture {
protected:
    // The pause flag is static and would carry over into the next test if an ASSERT ended this one
    // with a card still up, so it is reset here.
    void TearDown() override {
        AudioListener::pause = false;
        test::AdsFixture::TearDown();
    }
    // At the 60 frames a second used below, a load takes 30 frames, the interstitial wait 60 and
    // the rewarded countdown 120. A fill of 100 makes loads succeed and 0 makes them fail, which
    // keeps chance out of the tests.
    static HouseAdSettings Quick(int fill = 100) {
        HouseAdSettings s;
        s.fillRate = fill;
        s.loadSeconds = 0.5f;
        s.interstitialWaitSeconds = 1.0f;
        s.rewardedSeconds = 2.0f;
        return s;
    }
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting off: 0.3 s gives
    // 18 frames and 1.9 s gives 114.
    static void Seconds(float s) { Engine::Get().RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    Heard heard;
};

TEST_F(HouseNetwork, LoadsTakeTheirTimeAndReportInALaterFrame) {
    HouseAdNetwork net(Quick());
    net.SetListener(&heard);
    net.LoadInterstitial("Game Screen");
    net.LoadRewardedVideo("Home Screen");
    EXPECT_TRUE(heard.events.empty());  // never inside the call
    Seconds(0.3f);
    EXPECT_EQ(heard.events, std::vector<std::string>{"initialised"});
    EXPECT_FALSE(net.IsInterstitialLoaded("Game Screen"));
    // 18 + 24 frames make 0.7 s, past the 0.5 s load.
    Seconds(0.4f);
    EXPECT_TRUE(net.IsInterstitialLoaded("Game Screen"));
    EXPECT_TRUE(net.IsRewardedVideoLoaded("Home Screen"));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"initialised", "interstitial loaded Game Screen",
                                                      "video loaded Home Screen"}));
}

TEST_F(HouseNetwork, NoFillMeansNothingLoadsAndNothingShows) {
    HouseAdNetwork net(Quick(0));
    net.SetListener(&heard);
    net.LoadInterstitial("Game Screen");
    net.LoadRewardedVideo("Home Screen");
    Seconds(1.0f);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"initialised", "interstitial failed no fill", "video failed no fill"}));
    // A show without a loaded ad must leave no trace: a stopped clock with no card up would leave
    // the player nothing to close.
    net.ShowInterstitial("Game Screen");
    net.ShowRewardedVideo("Home Screen");
    EXPECT_FALSE(net.showing());
    EXPECT_EQ(Engine::Get().FindObject(HouseAdNetwork::kCardName), nullptr);
    EXPECT_EQ(Engine::Get().time.timeScale, 1.0f);
}

TEST_F(HouseNetwork, InterstitialCoversTheGameHoldsItAndClosesAfterItsWait) {
    HouseAdNetwork net(Quick());
    net.SetListener(&heard);
    net.SetAutoReload(true);
    net.LoadInterstitial("Game Screen");
    Seconds(1.0f);
    net.ShowInterstitial("Game Screen");
    ASSERT_TRUE(net.showing());
    // Showing uses up the loaded ad at once, even with automatic reloading on.
    EXPECT_FALSE(net.IsInterstitialLoaded("Game Screen"));
    EXPECT_EQ(Engine::Get().time.timeScale, 0.0f);
    EXPECT_TRUE(AudioListener::pause);
    // The close button is topmost where a player presses it; it waits first.
    Component* hit = UIEventSystem::HitTest({436, 756});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject()->name, "ButtonClose");
    // Anywhere else the card takes the press, so nothing under it reacts.
    hit = UIEventSystem::HitTest({30, 30});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject()->parent()->name, HouseAdNetwork::kCardName);
    // Only 0.5 s of the 1 s wait has passed, so the Close below must be ignored and the card stay
    // up.
    Seconds(0.5f);
    EXPECT_FALSE(net.closable());
    net.Close();
    EXPECT_TRUE(net.showing());
    const double gameTime = Engine::Get().time.time;
    // 0.5 + 0.6 s passes the 1 s wait. The wait ends although the time scale is 0, so it cannot
    // run on the game's clock.
    Seconds(0.6f);
    EXPECT_EQ(Engine::Get().time.time, gameTime);  // the game's clock held
    ASSERT_TRUE(net.closable());
    net.Close();
    EXPECT_FALSE(net.showing());
    EXPECT_EQ(Engine::Get().time.timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
    // The closed event is delivered in a later frame, not inside Close. One frame is also too
    // short for the reload to finish, so the event is still the last in the list.
    Engine::Get().RunFrames(1);
    EXPECT_EQ(heard.events.back(), "interstitial closed");
    // Re-loaded by itself after the show.
    Seconds(0.6f);
    EXPECT_TRUE(net.IsInterstitialLoaded("Game Screen"));
}

TEST_F(HouseNetwork, RewardedVideoPaysOnlyWhenItRunsToItsEnd) {
    HouseAdNetwork net(Quick());
    net.SetListener(&heard);
    net.LoadRewardedVideo("Home Screen");
    Seconds(1.0f);
    // Closed early: closed, never completed.
    net.ShowRewardedVideo("Home Screen");
    // Unlike the interstitial, this card can be closed from its first moment; leaving early costs
    // only the reward.
    ASSERT_TRUE(net.closable());
    // One of the two seconds has run, so the label must read 1.
    Seconds(1.0f);
    GameObject* card = Engine::Get().FindObject(HouseAdNetwork::kCardName);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Find("Countdown/Seconds")->GetComponent<Label>()->text, "1");
    net.Close();
    Engine::Get().RunFrames(2);
    EXPECT_EQ(heard.events.back(), "video closed");
    EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), "video completed"), 0);

    // Watched to the end: completed once, then closed by the player.
    net.LoadRewardedVideo("Home Screen");
    // The first show used up its ad, so this second load needs its own time.
    Seconds(1.0f);
    net.ShowRewardedVideo("Home Screen");
    Seconds(1.9f);
    // 114 of 120 frames have run. The list is not cleared between the shows, so a count of 0
    // covers both.
    EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), "video completed"), 0);
    // 114 + 18 = 132 frames, past the end at 120.
    Seconds(0.3f);
    EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), "video completed"), 1);
    EXPECT_EQ(net.secondsLeft(), 0.0f);
    // Staying on after the end must neither pay a second time nor take the card down.
    Seconds(1.0f);
    EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), "video completed"), 1);
    EXPECT_TRUE(net.showing());
    net.Close();
    Engine::Get().RunFrames(1);
    EXPECT_EQ(heard.events.back(), "video closed");
}

// One value for each way of reading: 150 is cut to the upper bound of 100, 0.25 is kept, "x" is no
// number and gives 3 seconds, and -3 is raised to the lower bound of 0.1.
TEST_F(HouseNetwork, SettingsAreReadAndBounded) {
    Settings s;
    s.Set("adsFillRate", "150");
    s.Set("adsLoadSeconds", "0.25");
    s.Set("adsInterstitialWaitSeconds", "x");
    s.Set("adsRewardedSeconds", "-3");
    const HouseAdSettings h = HouseAdSettings::From(s);
    EXPECT_EQ(h.fillRate, 100);
    EXPECT_FLOAT_EQ(h.loadSeconds, 0.25f);
    EXPECT_FLOAT_EQ(h.interstitialWaitSeconds, 3.0f);
    EXPECT_FLOAT_EQ(h.rewardedSeconds, 0.1f);
}

}  // namespace
}  // namespace glacier
