// Two real games racing each other through the real room server on loopback, headless, with the
// autoplay bot and fixed seeds, keeping to the clock: the finder matches them, the start
// handshake runs, and the race ends by the rules for each way out of it. Both post their results
// to the real score server.
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <functional>
#include <thread>

#include "GameBinaryFixture.h"
#include "server/ServerFixtures.h"

namespace glacier {
namespace {

using test::RoomServerProcess;
using test::ScoreServerProcess;

/// One game process running in the background; its pid is the game's own (the shell execs it).
class GameProcess {
public:
    explicit GameProcess(const std::string& command) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~GameProcess() { Kill(); }
    /// Waits for the game to end by itself (at most `seconds`); its exit code, -1 when killed.
    int Wait(int seconds) {
        for (int i = 0; i < seconds * 20 && pid_ > 0; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Kill();
        return -1;
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

class RaceBinary : public test::GameBinaryTest {
protected:
    void SetUp() override {
        GameBinaryTest::SetUp();
        scores = std::make_unique<ScoreServerProcess>(
            std::vector<std::string>{"--db", "sqlite:" + Path("scores.db"), "--rate-limit", "0"}, Path("scores.log"));
        ASSERT_TRUE(scores->started());
        rooms = std::make_unique<RoomServerProcess>(std::vector<std::string>{}, Path("rooms.log"));
        ASSERT_TRUE(rooms->started());
    }

    /// One player: its own data folder and store, a fixed seed and device, the autoplay bot racing.
    std::unique_ptr<GameProcess> Player(const std::string& id, int seed, std::vector<std::string> more = {}) const {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u GLACIER_SETTINGS LC_ALL= LANG=en_US.UTF-8 "
                          "GLACIER_DESKTOP_REMINDERS=no XDG_DATA_HOME=" + Quote(Path("xdg-" + id)) +
                          " GLACIER_SCORE_SERVER_BASE_ADDRESS=" + scores->base() +
                          " GLACIER_GEOCODING_SERVICE_ADDRESS=http://127.0.0.1:9 GLACIER_ROOM_SERVER_PORT=" +
                          std::to_string(rooms->port) + " " + Quote(GLACIER_GAME_BINARY);
        std::vector<std::string> args = {"--headless", "--realtime", "--autoplay", "--race", "--frames", "3000",
                                         "--seed", std::to_string(seed), "--device-id", id,
                                         "--store", Path(id + ".db"), "--dump-state", Path(id + ".json")};
        args.insert(args.end(), more.begin(), more.end());
        for (const auto& a : args) cmd += " " + Quote(a);
        cmd += " >" + Quote(Path(id + ".out")) + " 2>" + Quote(Path(id + ".err"));
        return std::make_unique<GameProcess>(cmd);
    }

    /// Waits until the room server's log holds `text` (at most `seconds`).
    bool RoomsSay(const std::string& text, int seconds) const {
        for (int i = 0; i < seconds * 20; ++i) {
            if (rooms->Log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    /// The master waits in a room of its own; the second player joins it; the race starts (the
    /// master closes the room to others at the end of its countdown).
    void StartRace(std::unique_ptr<GameProcess>& master, std::unique_ptr<GameProcess>& client,
                   std::vector<std::string> clientFlags = {}) {
        master = Player("master", 1);
        ASSERT_TRUE(RoomsSay("created room", 40)) << rooms->Log();
        client = Player("client", 2, clientFlags);
        ASSERT_TRUE(RoomsSay("as actor 2", 40)) << rooms->Log();
        ASSERT_TRUE(RoomsSay("closed room", 20)) << rooms->Log();
    }

    nlohmann::json State(const std::string& id) const { return ReadJson(Path(id + ".json")); }

    /// What a game's live-view objects said when they closed ("live picture 1001 (writer), 4.2 s
    /// racing: captured 42, sent 42, received 0, shown 0, dropped 0").
    struct LivePictures {
        double writerSeconds = 0;
        int sent = 0, received = 0, shown = 0, dropped = 0, objects = 0;
    };
    LivePictures Pictures(const std::string& id) const {
        LivePictures p;
        std::istringstream in(Read(Path(id + ".err")));
        for (std::string line; std::getline(in, line);) {
            int view = 0, captured = 0, sent = 0, received = 0, shown = 0, dropped = 0;
            char role[16] = {};
            double seconds = 0;
            if (std::sscanf(line.c_str(),
                            "live picture %d (%15[a-z]), %lf s racing: captured %d, sent %d, received %d, shown %d, dropped %d",
                            &view, role, &seconds, &captured, &sent, &received, &shown, &dropped) != 8)
                continue;
            ++p.objects;
            if (std::string(role) == "writer") p.writerSeconds = seconds;
            p.sent += sent;
            p.received += received;
            p.shown += shown;
            p.dropped += dropped;
        }
        return p;
    }

    /// The multiplayer list of the score server: "name;avatar;wins" per player who raced.
    std::string Multiplayer() const {
        httplib::Client cli(scores->host, scores->port);
        auto r = cli.Post("/server/GetDataMultiplayerST.php", "table=useSnowTrail&limit=30",
                          "application/x-www-form-urlencoded");
        return r ? r->body : "";
    }
    /// The lines of that list, sorted.
    std::vector<std::string> RaceLines() const {
        std::vector<std::string> lines;
        std::istringstream in(Multiplayer());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    /// A line of that list for a player of this state who won `wins` races.
    static std::string Line(const nlohmann::json& state, int wins) {
        return state["fbName"].get<std::string>() + ";Null;" + std::to_string(wins);
    }

    std::unique_ptr<ScoreServerProcess> scores;
    std::unique_ptr<RoomServerProcess> rooms;
};

TEST_F(RaceBinary, TheOneWhoCrashesLosesTheOtherWinsAndBothPostTheirResults) {
    std::unique_ptr<GameProcess> master, client;
    // The second player's bot gives up steering 3 s into the race.
    StartRace(master, client, {"--autoplay-steer", "3"});
    EXPECT_EQ(master->Wait(90), 0);
    EXPECT_EQ(client->Wait(90), 0);
    const auto m = State("master"), c = State("client");
    EXPECT_EQ(m["totalWin"], 1);
    EXPECT_EQ(c["totalWin"], 0);
    // The client left first (its crash), the master after it.
    const std::string log = rooms->Log();
    const size_t left = log.find("left room");
    ASSERT_NE(left, std::string::npos) << log;
    const std::string firstLeave = log.substr(log.rfind('\n', left) + 1, left - log.rfind('\n', left));
    EXPECT_NE(firstLeave.find("#2 "), std::string::npos) << log;
    // Both results reached the score server: one win, and a race lost.
    EXPECT_EQ(RaceLines(), (std::vector<std::string>{Line(c, 0), Line(m, 1)}));
    EXPECT_EQ(m["winNow"], 0) << "posted, not kept";
    EXPECT_EQ(c["loseNow"], 0) << "posted, not kept";
    // Each saw the other's screen: about ten pictures a second each way, every one that arrived
    // decoded and shown (the server may replace a frame still queued by a newer one).
    for (const auto& [from, to] : {std::pair{"master", "client"}, std::pair{"client", "master"}}) {
        const LivePictures w = Pictures(from), r = Pictures(to);
        ASSERT_EQ(w.objects, 2) << from << ": " << Read(Path(std::string(from) + ".err"));
        ASSERT_GT(w.writerSeconds, 2.0) << from;
        EXPECT_NEAR(w.sent / w.writerSeconds, 10.0, 1.5) << from << " sent " << w.sent << " in " << w.writerSeconds << " s";
        EXPECT_LE(r.received, w.sent) << from << " to " << to;
        EXPECT_GE(r.received, w.sent * 8 / 10) << from << " to " << to;
        EXPECT_EQ(r.shown, r.received) << to;
        EXPECT_EQ(r.dropped, 0) << to;
    }
}

TEST_F(RaceBinary, WithTheRoomServerGoneMidRaceBothCountAnInterruptionAndALoss) {
    std::unique_ptr<GameProcess> master, client;
    StartRace(master, client);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    rooms->Kill(SIGKILL);
    EXPECT_EQ(master->Wait(90), 0);
    EXPECT_EQ(client->Wait(90), 0);
    const auto m = State("master"), c = State("client");
    EXPECT_EQ(m["totalWin"], 0);
    EXPECT_EQ(c["totalWin"], 0);
    // Each posted a lost race (and an interruption): both on the list, with no win.
    EXPECT_EQ(RaceLines(), (std::vector<std::string>{Line(c, 0), Line(m, 0)}));
}

TEST_F(RaceBinary, WhenOneGameIsKilledMidRaceTheOtherWins) {
    std::unique_ptr<GameProcess> master, client;
    StartRace(master, client);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    client->Kill();
    EXPECT_EQ(master->Wait(90), 0);
    const auto m = State("master");
    EXPECT_EQ(m["totalWin"], 1);
    EXPECT_EQ(RaceLines(), std::vector<std::string>{Line(m, 1)});
}

}  // namespace
}  // namespace glacier
