// The single-player loop in the shipped binary: --autoplay plays the runs, a tap every few seconds
// takes the save-me offers and the pages after them, and the store the run leaves holds what the
// game state says the player has.
#include "GameBinaryFixture.h"

#include <cmath>
#include <fstream>
#include <string>

#include "core/SaveLoadData.h"

namespace glacier {
namespace {

using nlohmann::json;

class BinaryLoop : public test::GameBinaryTest {};

TEST_F(BinaryLoop, AutoplayedRunsEndSaveAndStartAgain) {
    // A player past the tutorial with three keys: the first save-me of a run costs 1, the second 2.
    const std::string deviceId = "k3x9q2device";
    const std::string key = SaveLoadData::DeviceKey(deviceId);
    json seed = json::object();
    for (auto [name, value] : {std::pair<std::string, std::string>{"SaveGameGuide", "NO"}, {"SaveKey", "3"}}) {
        seed[name] = value;
        seed[name + "mh"] = SaveLoadData::MaHoaVigenere(value, key);
    }
    std::ofstream(Path("seed.json")) << seed.dump();
    // A tap in the middle of the screen every 2.5 s: Play on the main page, the price button of a
    // save-me offer, "Tap to continue" on the high-score page, nothing at all in a run. Between
    // the taps, swipes that the bot did not ask for send the hero into what it was avoiding.
    {
        std::ofstream script(Path("taps.txt"));
        for (int f = 700; f < 24000; f += 150)
            script << f << " tap 240 400\n" << f + 50 << " swipe left\n" << f + 100 << " swipe right\n";
    }
    // No advert loads here (the adverts' own test plays this loop with their cards), so the taps
    // fall where this scenario was tuned for.
    std::ofstream(Path("settings.ini")) << "adsFillRate = 0\n";
    test::RunResult r = Run({"--headless", "--frames", "24000", "--seed", "4", "--clock", "2026-05-02T10:00:00",
                             "--settings", Path("settings.ini"),
                             "--device-id", deviceId, "--device-language", "English", "--store", Path("store.db"),
                             "--store-json", Path("seed.json"), "--autoplay", "--input", Path("taps.txt"),
                             "--dump-store", Path("store.json"), "--dump-state", Path("state.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json store = ReadJson(Path("store.json"));
    const json state = ReadJson(Path("state.json"));

    // Runs were played and ended: the best score was beaten and saved, a save-me was paid for.
    ASSERT_TRUE(store.contains("SaveScore"));
    const double best = state["totalScore"].get<double>();
    EXPECT_GT(best, 100.0);
    // The best is saved as a whole number, rounded (halves to even).
    EXPECT_EQ(store["SaveScore"], std::to_string(static_cast<long long>(std::nearbyint(best))));
    EXPECT_LT(state["totalKey"].get<int>(), 3);
    EXPECT_EQ(store["SaveKey"], std::to_string(state["totalKey"].get<int>()));
    // The coins saved are the coins the player has.
    const int coins = state["totalCoin"].get<int>();
    EXPECT_EQ(store.value("SaveCoin", std::string("0")), std::to_string(coins));
    // The loop came round: the last state is a run or the main page, never a page left waiting.
    const int status = state["statusGame"].get<int>();
    EXPECT_TRUE(status == 0 || status == 1 || status == 2 || status == 5) << status;
}

// Losing the focus in a run (alt-tab, minimising, the app sent to the background) stops the game's
// clock at once, for as long as the player is away; coming back finds the pause dialog, whose
// resume button runs the countdown, and the run goes on. The same scripted run is stopped at
// several frames to look at it.
TEST_F(BinaryLoop, FocusLossStopsTheRunUntilThePlayerReturns) {
    std::ofstream(Path("focus.txt")) << "1000 focus-lost\n37000 focus-gained\n37010 tap 240 450\n";
    auto stateAt = [&](int frames) {
        const std::string tag = std::to_string(frames);
        test::RunResult r = Run({"--headless", "--frames", tag, "--seed", "4", "--autoplay", "--input", Path("focus.txt"),
                                 "--store", Path("store" + tag + ".db"), "--dump-state", Path("state" + tag + ".json")});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return ReadJson(Path("state" + tag + ".json"));
    };
    const json away = stateAt(1001);      // the frame the focus went
    const json later = stateAt(37000);    // ten minutes later, still away
    const json counting = stateAt(37100); // back, the countdown running
    const json resumed = stateAt(37300);  // after the countdown
    ASSERT_EQ(away["statusGame"], 2) << "no run in progress when the focus went";
    EXPECT_EQ(later["statusGame"], 2);
    EXPECT_EQ(later["scorePlayer"], away["scorePlayer"]);
    EXPECT_EQ(later["coinPlayer"], away["coinPlayer"]);
    EXPECT_EQ(counting["scorePlayer"], away["scorePlayer"]);
    EXPECT_EQ(resumed["statusGame"], 2);
    EXPECT_GT(resumed["scorePlayer"].get<double>(), away["scorePlayer"].get<double>() + 10);
}

}  // namespace
}  // namespace glacier
