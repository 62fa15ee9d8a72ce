// The heroes-and-boards page played by taps in the shipped game: buying, choosing and the
// refusals leave exactly the expected store.
#include "GameBinaryFixture.h"

#include "core/SaveLoadData.h"

namespace glacier {
namespace {

using nlohmann::json;
using test::RunResult;

class HeroPageRunTest : public test::GameBinaryTest {};

TEST_F(HeroPageRunTest, TapsBuyAHeroAndABoardAtTheirRosterPricesAndNothingMore) {
    // 18,000 coins: the hero "003" (10,000) and the board "003" (8,000) leave none. A second tap on
    // the bought hero's button (it shows "SELECTED" then) charges nothing, and the board "002"
    // (5,000) is refused for want of coins.
    const std::string key = SaveLoadData::DeviceKey("k3x9q2device");
    json seed = {{"SaveCoin", "18000"}, {"SaveCoinmh", SaveLoadData::MaHoaVigenere("18000", key)},
                 {"SaveGameGuide", "NO"}, {"SaveGameGuidemh", SaveLoadData::MaHoaVigenere("NO", key)}};
    std::ofstream(Path("seed.json")) << seed.dump();
    // Reference-screen taps (480 x 800, y up): the main page's heroes button; strip items at
    // x = 80 + 132 n, y = 238; the buy button; the hoverboards tab; home.
    std::ofstream(Path("input.txt")) << "300 tap 182 150\n"
                                        "360 tap 344 238\n"
                                        "400 tap 118 384\n"
                                        "440 tap 118 384\n"
                                        "480 tap 354 692\n"
                                        "540 tap 344 238\n"
                                        "580 tap 118 384\n"
                                        "620 tap 212 238\n"
                                        "660 tap 118 384\n"
                                        "700 tap 70 72\n";
    RunResult r = Run({"--headless", "--frames", "800", "--seed", "7", "--clock", "2026-03-07T09:30:00", "--device-id",
                       "k3x9q2device", "--device-language", "English", "--store", Path("store.db"), "--store-json",
                       Path("seed.json"), "--input", Path("input.txt"), "--dump-store", Path("store.json"),
                       "--dump-state", Path("state.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json store = ReadJson(Path("store.json"));
    EXPECT_EQ(store["SaveCoin"], "0");
    EXPECT_EQ(store["SaveHeroUnlock"], "001;003");
    EXPECT_EQ(store["SaveSkisUnlock"], "001;003");
    EXPECT_EQ(store["SaveBodyHero"], "003");
    EXPECT_EQ(store["SaveSkisHero"], "003");
    for (const char* k : {"SaveCoin", "SaveHeroUnlock", "SaveSkisUnlock", "SaveBodyHero", "SaveSkisHero"})
        EXPECT_EQ(store[std::string(k) + "mh"], SaveLoadData::MaHoaVigenere(store[k].get<std::string>(), key)) << k;
    // Home rebuilt the main page with the new hero on it.
    const json state = ReadJson(Path("state.json"));
    EXPECT_EQ(state["totalCoin"], 0);
    EXPECT_EQ(state["codeHeroUse"], "003");
    EXPECT_EQ(state["statusGame"], 0);
}

}  // namespace
}  // namespace glacier
