// The shipped game against the real score server: a headless run fetches the day's mission the
// operator set, collects its tokens and is paid, and the store keeps it as completed.
#include <nlohmann/json.hpp>

#include <ctime>

#include "Daily.h"
#include "GameBinaryFixture.h"
#include "server/ServerFixtures.h"

namespace glacier {
namespace {

class GameMission : public test::GameBinaryTest {};

TEST_F(GameMission, AHeadlessRunFetchesTheDaysMissionCollectsItsTokensAndIsPaid) {
    const std::string db = "sqlite:" + Path("scores.db");
    const std::string today = score::UtcDay(std::time(nullptr));
    const std::string record = today + ";op;1;2;1;500";  // two tokens for 500 keys
    ASSERT_EQ(std::system((std::string(GLACIER_SCORE_SERVER) + " set-mission " + today + " 1 2 1 500 --db " +
                           test::ShellQuote(db) + " >/dev/null")
                              .c_str()),
              0);
    test::ScoreServerProcess server({"--db", db, "--rate-limit", "0"}, Path("server.log"));
    ASSERT_TRUE(server.started());
    extraEnv = "GLACIER_SCORE_SERVER_BASE_ADDRESS=" + server.base();
    const auto r = Run({"--headless", "--autoplay", "--frames", "20000", "--seed", "1", "--device-id", "dev-m",
                        "--store", Path("store.db"), "--dump-state", Path("state.json"), "--dump-store",
                        Path("store.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto state = nlohmann::json::parse(Read(Path("state.json")));
    const auto store = nlohmann::json::parse(Read(Path("store.json")));
    EXPECT_NE(server.Log().find("POST /server/GetMissions.php 200"), std::string::npos);
    // Completed: kept as the last completed record, nothing accepted, the keys paid and saved.
    EXPECT_EQ(store.value("SaveDataMissionsOld", ""), record);
    EXPECT_EQ(store.value("SaveDataMissions", "x"), "");
    EXPECT_EQ(state["dataMissionsOld"].get<std::string>(), record);
    EXPECT_GE(state["totalKey"].get<int>(), 500);
    EXPECT_EQ(std::stoi(store.value("SaveKey", "0")), state["totalKey"].get<int>());
}

}  // namespace
}  // namespace glacier
