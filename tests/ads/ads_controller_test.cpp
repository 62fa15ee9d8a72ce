// The advert controller: the date gate, the n-th interstitial, the auto-show requests, the paths
// where no advert loads, and the rewards of completed videos with their caps.
#include <clocale>

#include "AdsFixture.h"
#include "ads/ADSController.h"

namespace glacier {
namespace {

class AdsController : public test::AdsFixture {
protected:
    /// A controller on a scene object, started by one frame.
    ADSController* Started() {
        auto* c = GameObject::Create("ADSController")->AddComponent<ADSController>();
        Engine::Get().RunFrames(1);
        return c;
    }
};

TEST_F(AdsController, GateMomentReadsInItsOneFormatWhateverTheLocale) {
    struct Case {
        const char* text;
        bool ok;
        DateTime expected;
    };
    const Case cases[] = {
        {"2/6/2019 8:30:52 AM", true, {2019, 2, 6, 8, 30, 52}},
        {"12/31/2020 12:05:00 AM", true, {2020, 12, 31, 0, 5, 0}},
        {"1/1/2020 12:00:00 PM", true, {2020, 1, 1, 12, 0, 0}},
        {"02/06/2019 08:30:52 PM", true, {2019, 2, 6, 20, 30, 52}},
        {"2019-02-06 08:30:52", false, {}},
        {"6.2.2019 08:30:52", false, {}},
        {"13/1/2019 1:00:00 AM", false, {}},
        {"2/30/2019 1:00:00 AM", false, {}},
        {"2/6/2019 8:30:52", false, {}},
        {"2/6/2019 13:30:52 PM", false, {}},
        {"", false, {}},
    };
    // A locale whose own date order and numbers differ must not change the reading.
    const char* locales[] = {"C", "de_DE.UTF-8", "ar_EG.UTF-8", "ja_JP.UTF-8"};
    for (const char* loc : locales) {
        std::setlocale(LC_ALL, loc);
        for (const Case& c : cases) {
            DateTime out;
            EXPECT_EQ(ADSController::ParseGateMoment(c.text, out), c.ok) << c.text << " in " << loc;
            if (c.ok) {
                EXPECT_EQ(out, c.expected) << c.text;
            }
        }
    }
    std::setlocale(LC_ALL, "C");
}

TEST_F(AdsController, GateOpensOnTheDayAfterTheMomentWhateverTheTime) {
    struct Case {
        DateTime now;
        bool allowed;
    };
    const Case cases[] = {
        {{2019, 2, 5, 12, 0, 0}, false}, {{2019, 2, 6, 0, 0, 0}, false}, {{2019, 2, 6, 23, 59, 59}, false},
        {{2019, 2, 7, 0, 0, 0}, true},   {{2019, 2, 7, 23, 0, 0}, true},  {{2026, 3, 7, 10, 30, 0}, true},
    };
    ADSController gate;
    for (const Case& c : cases) {
        device.start = c.now;
        EXPECT_EQ(gate.AllowedShowingAds(), c.allowed) << c.now.ToString();
    }
    gate.ShowAdsAfter = "not a moment";
    device.start = {2026, 1, 1, 0, 0, 0};
    EXPECT_FALSE(gate.AllowedShowingAds());
}

TEST_F(AdsController, BeforeTheGateNothingIsLoadedShownOrPaid) {
    device.start = {2019, 2, 6, 18, 0, 0};
    ADSController* ads = Started();
    EXPECT_TRUE(network.calls.empty());
    EXPECT_EQ(network.listener, nullptr);
    EXPECT_EQ(ADSController::Instance.get(), ads);
    Modules::CheckShowAds();
    ads->RequestInterstitial(true);
    ads->RequestRewardBasedVideo(true);
    Modules::itemBonusViewAds = "Key";
    ads->OnRewardedVideoCompleted("Home Screen", "reward");
    EXPECT_TRUE(network.calls.empty());
    EXPECT_EQ(Modules::totalKey, 10);
}

TEST_F(AdsController, StartSwitchesReloadingOnAndPreloadsBothPlacementsFromTheSettings) {
    Settings settings;
    settings.Set("adsInterstitialId", "Between Runs");
    Services::settings = &settings;
    Started();
    Services::settings = nullptr;
    EXPECT_EQ(network.calls, (std::vector<std::string>{"SetAutoReload on", "LoadInterstitial Between Runs",
                                                       "LoadRewardedVideo Home Screen"}));
    EXPECT_NE(network.listener, nullptr);
}

TEST_F(AdsController, CheckShowAdsWithoutAControllerDoesNothing) {
    // No controller in the scene.
    Modules::CheckShowAds();
    EXPECT_EQ(Modules::runTimeShowInterstitial, 0);
    // One created but not started yet.
    auto* ads = GameObject::Create("ADSController")->AddComponent<ADSController>();
    Modules::CheckShowAds();
    EXPECT_TRUE(network.calls.empty());
    // Started, then destroyed with its object.
    Engine::Get().RunFrames(1);
    GameObject::Destroy(ads->gameObject());
    Engine::Get().RunFrames(1);
    EXPECT_EQ(ADSController::Instance.get(), nullptr);
    network.calls.clear();
    Modules::CheckShowAds();
    EXPECT_TRUE(network.calls.empty());
    EXPECT_EQ(network.listener, nullptr);
}

TEST_F(AdsController, EveryNthDueMomentShowsAnInterstitial) {
    Started();
    for (int every : {1, 3}) {
        Modules::timeShowInterstitial = every;
        Modules::runTimeShowInterstitial = 0;
        std::vector<int> shownAt;
        for (int moment = 1; moment <= 9; ++moment) {
            network.calls.clear();
            Modules::CheckShowAds();
            if (network.Count("ShowInterstitial Game Screen") == 1) shownAt.push_back(moment);
        }
        if (every == 1) {
            EXPECT_EQ(shownAt, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        }
        else EXPECT_EQ(shownAt, (std::vector<int>{3, 6, 9}));
    }
    // Nothing loaded when one is due: the show still goes to the network, the count starts again.
    EXPECT_FALSE(network.IsInterstitialLoaded("Game Screen"));
    EXPECT_EQ(Modules::runTimeShowInterstitial, 0);
}

TEST_F(AdsController, InterstitialRequestsShowNowOrWhenLoadedAsAsked) {
    ADSController* ads = Started();
    network.calls.clear();
    // The main page's request for a new run: load, and do not show when it arrives.
    ads->RequestInterstitial(false);
    EXPECT_EQ(network.calls, std::vector<std::string>{"LoadInterstitial Game Screen"});
    network.FinishInterstitialLoad("Game Screen");
    EXPECT_EQ(network.Count("ShowInterstitial"), 0);
    // Loaded and asked to show: at once.
    ads->RequestInterstitial(true);
    EXPECT_EQ(network.Count("ShowInterstitial Game Screen"), 1);
    // Not loaded and asked to show: as soon as it arrives, once.
    ads->RequestInterstitial(true);
    EXPECT_TRUE(ads->interstitialAutoShow);
    network.FinishInterstitialLoad("Game Screen");
    EXPECT_EQ(network.Count("ShowInterstitial Game Screen"), 2);
    EXPECT_FALSE(ads->interstitialAutoShow);
    network.FinishInterstitialLoad("Game Screen");
    EXPECT_EQ(network.Count("ShowInterstitial Game Screen"), 2);
}

TEST_F(AdsController, FailedVideoLoadKeepsTheAutoShowAndALaterLoadStillPlaysIt) {
    ADSController* ads = Started();
    network.calls.clear();
    ads->RequestRewardBasedVideo(true);
    EXPECT_EQ(network.calls, std::vector<std::string>{"LoadRewardedVideo Home Screen"});
    network.listener->OnRewardedVideoFailedToLoad("Home Screen", "no fill");
    EXPECT_TRUE(ads->rewardVideoAutoShow);
    EXPECT_TRUE(Logged("rewarded video failed to load (Home Screen): no fill"));
    EXPECT_EQ(network.Count("ShowRewardedVideo"), 0);
    // The next request loads again; when that load succeeds the video plays.
    ads->RequestRewardBasedVideo(true);
    network.FinishRewardedVideoLoad("Home Screen");
    EXPECT_EQ(network.Count("ShowRewardedVideo Home Screen"), 1);
    EXPECT_FALSE(ads->rewardVideoAutoShow);
    // Loaded already: the request plays it at once.
    network.FinishRewardedVideoLoad("Home Screen");
    ads->RequestRewardBasedVideo(true);
    EXPECT_EQ(network.Count("ShowRewardedVideo Home Screen"), 2);
}

TEST_F(AdsController, OnlyACompletedVideoPaysByKindWithinItsRangeAndCap) {
    ADSController* ads = Started();
    struct Case {
        const char* kind;
        Vec2 range;
        int skisBefore, keysBefore;
        int skisMin, skisMax, keys;
    };
    const Case cases[] = {
        {"Skis", {1, 3}, 5, 10, 6, 7, 10},              // one or two boards
        {"Skis", {2, 3}, 9998, 10, 9999, 9999, 10},     // 9998 + 2 stops at the cap
        {"Skis", {1, 3}, 12000, 10, 9999, 9999, 10},    // above the cap is lowered to it
        {"Key", {1, 2}, 5, 10, 5, 5, 11},               // always one key
        {"Key", {0.6f, 1.4f}, 5, 0, 5, 5, 1},           // bounds rounded: 1 up to 1 gives 1
        {"DoubleCoins", {1, 3}, 5, 10, 5, 5, 10},       // pays nothing here
    };
    for (const Case& c : cases) {
        Modules::itemBonusViewAds = c.kind;
        Modules::numberSkisBonus = c.range;
        Modules::numberKeyBonus = c.kind == std::string("Key") ? c.range : Vec2(1, 2);
        Modules::totalSkis = c.skisBefore;
        Modules::totalKey = c.keysBefore;
        for (int i = 0; i < 20; ++i) {
            Modules::totalSkis = c.skisBefore;
            Modules::totalKey = c.keysBefore;
            ads->OnRewardedVideoCompleted("Home Screen", "reward");
            EXPECT_GE(Modules::totalSkis, c.skisMin) << c.kind;
            EXPECT_LE(Modules::totalSkis, c.skisMax) << c.kind;
            EXPECT_EQ(Modules::totalKey, c.keys) << c.kind;
        }
        EXPECT_EQ(Modules::itemBonusViewAds, c.kind);
    }
    // Paid rewards are saved at once.
    EXPECT_EQ(store.GetString("SaveKey"), "1");
    EXPECT_EQ(store.GetString("SaveSkis"), "9999");
    // A video closed before its end raises no completed event: nothing is paid.
    Modules::itemBonusViewAds = "Key";
    Modules::totalKey = 3;
    network.listener->OnRewardedVideoClosed("Home Screen");
    EXPECT_EQ(Modules::totalKey, 3);
}

TEST_F(AdsController, BothBoardCountsComeUp) {
    Started();
    Modules::itemBonusViewAds = "Skis";
    bool one = false, two = false;
    for (int i = 0; i < 200 && !(one && two); ++i) {
        Modules::totalSkis = 0;
        Modules::RewardKeysSkis();
        one |= Modules::totalSkis == 1;
        two |= Modules::totalSkis == 2;
        ASSERT_TRUE(Modules::totalSkis == 1 || Modules::totalSkis == 2) << Modules::totalSkis;
    }
    EXPECT_TRUE(one && two);
}

}  // namespace
}  // namespace glacier
