// The shop in the shipped binary, by taps: an upgrade, a good and a chest box bought, the box
// opened, and the store left with exactly what they cost and gave.
#include "GameBinaryFixture.h"

#include <fstream>
#include <string>

#include "core/SaveLoadData.h"

namespace glacier {
namespace {

using nlohmann::json;

class ShopBinary : public test::GameBinaryTest {
protected:
    // A store with `coins` for `device`: the plain value and its scrambled copy.
    void SeedCoins(const std::string& device, int coins) {
        const std::string v = std::to_string(coins);
        json seed = {{"SaveCoin", v},
                     {"SaveCoinmh", SaveLoadData::MaHoaVigenere(v, SaveLoadData::DeviceKey(device))},
                     {"SaveVersionCode", 2}};
        std::ofstream(Path("seed.json")) << seed.dump();
    }
};

TEST_F(ShopBinary, TapsBuyAnUpgradeAGoodAndAChestBoxAndTheStoreHoldsExactlyThat) {
    SeedCoins("shop0device", 20000);
    // The main page's shop button; the upgrades tab and the jetpack's buy button; the goods tab
    // and the head start's; the chest box's; a tap opens the box, one more returns to the shop.
    std::ofstream(Path("input.txt")) << "300 tap 298 150\n"
                                        "340 tap 356 626\n"
                                        "360 tap 388 485\n"
                                        "380 tap 124 626\n"
                                        "400 tap 388 269\n"
                                        "420 tap 388 363\n"
                                        "480 tap 240 400\n"
                                        "560 tap 240 400\n";
    test::RunResult r = Run({"--headless", "--frames", "600", "--seed", "3", "--clock", "2026-05-02T10:00:00",
                             "--device-id", "shop0device", "--device-language", "English", "--store", Path("store.db"),
                             "--store-json", Path("seed.json"), "--input", Path("input.txt"), "--dump-store",
                             Path("store.json"), "--dump-state", Path("state.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json store = ReadJson(Path("store.json"));
    const json state = ReadJson(Path("state.json"));
    auto saved = [&](const char* key, int fallback) {
        return store.contains(key) ? std::stoi(store[key].get<std::string>()) : fallback;
    };
    EXPECT_EQ(saved("SaveLevelRocket", 0), 1);
    // What the purchases leave before the box's reward: 500 for the jetpack, 3000 for a head start
    // (three at a first start), 6000 for the chest box.
    const int coins = 20000 - 500 - 3000 - 6000;
    struct Count {
        const char* key;
        const char* field;
        int before;
    };
    const Count counts[] = {{"SaveCoin", "totalCoin", coins},      {"SaveKey", "totalKey", 0},
                            {"SaveSkis", "totalSkis", 5},          {"SaveHeadStart", "totalHeadStart", 4},
                            {"SaveScoreBooster", "totalScoreBooster", 0}};
    // The box paid exactly one kind, within its range; every count is saved as the game holds it.
    const int lows[] = {100, 1, 1, 1, 1}, highs[] = {1500, 3, 3, 2, 2};
    int changed = 0;
    for (int k = 0; k < 5; ++k) {
        const Count& c = counts[k];
        const int now = saved(c.key, c.before);
        EXPECT_EQ(now, state[c.field].get<int>()) << c.key;
        if (now == c.before) continue;
        ++changed;
        EXPECT_GE(now - c.before, lows[k]) << c.key;
        EXPECT_LE(now - c.before, highs[k]) << c.key;
        if (k == 0) EXPECT_EQ((now - c.before) % 100, 0);
    }
    EXPECT_EQ(changed, 1) << store.dump(1);
    EXPECT_EQ(state["totalMysteryBox"], 0);
    EXPECT_EQ(state["nextPageOpenBox"], "ShopItems");
}

}  // namespace
}  // namespace glacier
