// The shipped game against the real score server: a headless run fetches the day's mission and
// challenge the operator set, collects the mission's tokens and the challenge's letters in order
// and is paid for both, and the store keeps them as completed.
#include <nlohmann/json.hpp>

#include <ctime>

#include "Daily.h"
#include "GameBinaryFixture.h"
#include "server/ServerFixtures.h"

namespace glacier {
namespace {

class GameMission : public test::GameBinaryTest {};

TEST_F(GameMission, AHeadlessRunFetchesTheDaysMissionAndChallengeCollectsThemAndIsPaid) {
    const std::string db = "sqlite:" + Path("scores.db");
    const std::string today = score::UtcDay(std::time(nullptr));
    const std::string record = today + ";op;1;2;1;500";         // two tokens for 500 keys
    const std::string challenge = today + ";op;GO;1;300,301";  // G then O for 300 keys
    for (const std::string& set : {"set-mission " + today + " 1 2 1 500", "set-challenge " + today + " GO 1 300,301"})
        ASSERT_EQ(std::system((std::string(GLACIER_SCORE_SERVER) + " " + set + " --db " + test::ShellQuote(db) +
                               " >/dev/null")
                                  .c_str()),
                  0)
            << set;
    test::ScoreServerProcess server({"--db", db, "--rate-limit", "0"}, Path("server.log"));
    ASSERT_TRUE(server.started());
    extraEnv = "GLACIER_SCORE_SERVER_BASE_ADDRESS=" + server.base();
    const auto r = Run({"--headless", "--autoplay", "--frames", "60000", "--seed", "1", "--device-id", "dev-m",
                        "--store", Path("store.db"), "--dump-state", Path("state.json"), "--dump-store",
                        Path("store.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto state = nlohmann::json::parse(Read(Path("state.json")));
    const auto store = nlohmann::json::parse(Read(Path("store.json")));
    EXPECT_NE(server.Log().find("POST /server/GetMissions.php 200"), std::string::npos);
    EXPECT_NE(server.Log().find("POST /server/GetChallenge.php 200"), std::string::npos);
    // Completed: kept as the last completed record, nothing accepted, the keys paid and saved.
    EXPECT_EQ(store.value("SaveDataMissionsOld", ""), record);
    EXPECT_EQ(store.value("SaveDataMissions", "x"), "");
    EXPECT_EQ(state["dataMissionsOld"].get<std::string>(), record);
    EXPECT_EQ(store.value("SaveDataChallengeOld", ""), challenge);
    EXPECT_EQ(store.value("SaveDataChallenge", "x"), "");
    EXPECT_EQ(state["dataChallengeOld"].get<std::string>(), challenge);
    EXPECT_GE(state["totalKey"].get<int>(), 800);
    EXPECT_EQ(std::stoi(store.value("SaveKey", "0")), state["totalKey"].get<int>());
}

}  // namespace
}  // namespace glacier
