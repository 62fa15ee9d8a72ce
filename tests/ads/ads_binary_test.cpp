// Adverts in the shipped binary: an interstitial card after every n-th game over of autoplayed
// runs, and the free-key and free-boards dialogs' rewarded card that pays only when it runs to its end.
#include "GameBinaryFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/SaveLoadData.h"

namespace glacier {
namespace {

using nlohmann::json;

class AdsBinary : public test::GameBinaryTest {
protected:
    /// The advert lines of a run's log, in order.
    static std::vector<std::string> AdsLines(const std::string& err) {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("ADS: ", 0) == 0) lines.push_back(l.substr(5));
        return lines;
    }
    std::vector<std::string> Scenario(const std::string& settings, const std::string& input, int frames,
                                      bool autoplay) {
        std::ofstream(Path("settings.ini")) << settings;
        std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--seed", "4", "--clock",
                                         "2026-05-02T10:00:00", "--device-id", "ads0device", "--device-language",
                                         "English", "--store", Path("store.db"), "--settings", Path("settings.ini"),
                                         "--input", Path("input.txt"), "--dump-store", Path("store.json"),
                                         "--dump-state", Path("state.json")};
        if (autoplay) args.push_back("--autoplay");
        std::ofstream(Path("input.txt")) << input;
        return args;
    }
};

TEST_F(AdsBinary, AnInterstitialCardComesAfterEveryNthGameOver) {
    // Taps and stray swipes send the autoplayed hero into obstacles now and then, so runs end.
    std::string taps;
    for (int f = 700; f < 30000; f += 150)
        taps += std::to_string(f) + " tap 240 400\n" + std::to_string(f + 50) + " swipe left\n" +
                std::to_string(f + 100) + " swipe right\n";
    for (int every : {1, 3}) {
        std::filesystem::remove(Path("store.db"));
        test::RunResult r = Run(Scenario("adsInterstitialEvery = " + std::to_string(every) + "\n", taps, 40000, true));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Every game over is a due moment; every n-th one shows a card, which is closed (by the
        // player, once its wait is over) before the next run ends.
        int due = 0, shown = 0, closed = 0;
        for (const std::string& l : AdsLines(r.err)) {
            if (l.rfind("interstitial due", 0) == 0) {
                ++due;
                EXPECT_EQ(closed, shown) << "a run ended while the last card was still up";
                const bool now = l == "interstitial due now";
                EXPECT_EQ(now, due % every == 0) << "due moment " << due << ": " << l;
                shown += now;
            }
            if (l == "interstitial closed (Game Screen)") ++closed;
        }
        EXPECT_GE(due, 2 * every) << r.err;
        EXPECT_EQ(shown, due / every);
        EXPECT_GE(closed, shown - 1);
        // The game went on between the cards: the store holds what the state says was earned.
        const json store = ReadJson(Path("store.json"));
        const json state = ReadJson(Path("state.json"));
        EXPECT_EQ(store.value("SaveCoin", std::string("0")), std::to_string(state["totalCoin"].get<int>()));
        EXPECT_TRUE(store.contains("SaveScore"));
        EXPECT_EQ(state["runTimeShowInterstitial"], due % every);
    }
}

TEST_F(AdsBinary, EachFreeRewardDialogsVideoPaysOnlyWhenWatchedToTheEnd) {
    // The main page's board or key counter opens the free-boards or free-key dialog (its cooldown
    // is over 20 s after the first start); its button plays the rewarded card; the card's close
    // button is at the top right. A first start holds 5 boards and no key.
    struct Case {
        const char* what;
        bool boards;
        const char* settings;
        int closeFrame;
        bool completed;
    };
    const Case cases[] = {
        {"a key, watched to the end", false, "adsRewardedSeconds = 10\n", 2000, true},
        {"a key, closed early", false, "adsRewardedSeconds = 10\n", 1700, false},
        {"a key, no advert to be had", false, "adsFillRate = 0\n", 2000, false},
        {"boards, watched to the end", true, "adsRewardedSeconds = 10\n", 2000, true},
        {"boards, closed early", true, "adsRewardedSeconds = 10\n", 1700, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Path("store.db"));
        const std::string menu = c.boards ? "1200 tap 90 754\n" : "1200 tap 250 754\n";
        const std::string input = menu + "1300 tap 240 252\n" + std::to_string(c.closeFrame) + " tap 436 756\n";
        test::RunResult r = Run(Scenario(c.settings, input, 2300, false));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const json store = ReadJson(Path("store.json"));
        const json state = ReadJson(Path("state.json"));
        const int keys = std::stoi(store.value("SaveKey", std::string("0")));
        const int boards = std::stoi(store.value("SaveSkis", std::string("5")));
        EXPECT_EQ(state["totalKey"].get<int>(), keys) << c.what;
        EXPECT_EQ(state["totalSkis"].get<int>(), boards) << c.what;
        if (c.boards) {
            EXPECT_EQ(keys, 0) << c.what;
            // One or two boards for a video watched to the end, none otherwise.
            if (c.completed) {
                EXPECT_GE(boards, 6) << c.what;
                EXPECT_LE(boards, 7) << c.what;
            } else {
                EXPECT_EQ(boards, 5) << c.what;
            }
        } else {
            EXPECT_EQ(keys, c.completed ? 1 : 0) << c.what;
            EXPECT_EQ(boards, 5) << c.what;
        }
        const char* kind = c.boards ? "Skis" : "Key";
        EXPECT_EQ(state["itemBonusViewAds"], kind) << c.what;  // the dialog set the reward kind
        const std::vector<std::string> lines = AdsLines(r.err);
        const bool completed = std::find(lines.begin(), lines.end(),
                                         std::string("rewarded video completed (Home Screen), reward reward: ") + kind) !=
                               lines.end();
        EXPECT_EQ(completed, c.completed) << c.what << "\n" << r.err;
        if (std::string(c.settings).find("adsFillRate = 0") != std::string::npos) {
            EXPECT_NE(r.err.find("rewarded video failed to load (Home Screen): no fill"), std::string::npos);
        } else {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "rewarded video closed (Home Screen)"), lines.end());
        }
        // The cooldown restarted at the press; the other dialog's did not.
        EXPECT_EQ(store[c.boards ? "GetSkisSecond" : "GetKeySecond"], 21) << c.what;
        EXPECT_NE(store.value(c.boards ? "GetKeySecond" : "GetSkisSecond", 0), 21) << c.what;
    }
}

TEST_F(AdsBinary, TheFreeRewardCooldownIsTheOneTheRewardsFileSets) {
    // A data folder whose free key comes once a minute: 21 s after the first start the dialog's
    // button still waits, asks for no video and restarts no cooldown.
    namespace fs = std::filesystem;
    const fs::path data = Path("data");
    fs::copy(std::string(GLACIER_SOURCE_DIR) + "/data", data, fs::copy_options::recursive);
    const std::string rewardsFile = (data / "shop" / "rewards.json").string();
    nlohmann::ordered_json rewards = nlohmann::ordered_json::parse(Read(rewardsFile));
    rewards["cooldown"]["secondsKey"] = 60;
    std::ofstream(rewardsFile, std::ios::trunc) << rewards.dump(1);
    test::RunResult r = Run(Scenario("adsRewardedSeconds = 10\ndataDir = " + data.string() + "\n",
                                     "1200 tap 250 754\n1300 tap 240 252\n", 1400, false));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json store = ReadJson(Path("store.json"));
    const json state = ReadJson(Path("state.json"));
    EXPECT_EQ(store.value("GetKeySecond", -1), 0);
    EXPECT_NE(state["itemBonusViewAds"], "Key");
    for (const std::string& l : AdsLines(r.err)) EXPECT_EQ(l.find("rewarded"), std::string::npos) << l;
}

}  // namespace
}  // namespace glacier
