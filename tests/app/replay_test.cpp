// Replay files: a game played in the window (the offscreen video driver, an input script as the
// player's hands) is recorded and played back headless bit for bit; a changed file is caught.
#include "GameBinaryFixture.h"

#include <regex>

#include "app/Replay.h"

namespace glacier {
namespace {

using test::RunResult;

class ReplayTest : public test::GameBinaryTest {
protected:
    static constexpr const char* kWindow = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
    std::string Replace(std::string text, const std::regex& what, const std::string& with) {
        return std::regex_replace(text, what, with, std::regex_constants::format_first_only);
    }
};

TEST_F(ReplayTest, AWindowedGameReplaysBitForBitAndAChangedFileIsCaught) {
    // A tap to play, swipes both ways, a jump and a roll: the player's input, at window frames.
    std::ofstream(Path("hands.txt")) << "200 tap 240 400\n420 left\n470 right\n520 up\n600 down\n660 right\n";
    RunResult played = RunWithEnv(kWindow, {"--frames", "780", "--device-id", "rec0rd3r", "--store", Path("store.db"),
                                            "--input", Path("hands.txt"), "--record", Path("game.replay"),
                                            "--dump-state", Path("played.json")});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(played.out.find("running headless"), std::string::npos) << "the game ran in a window";
    const std::string file = Read(Path("game.replay"));
    ASSERT_EQ(file.rfind("glacier-replay 1\n", 0), 0u) << file.substr(0, 200);
    EXPECT_NE(file.find("\ndevice-id rec0rd3r\n"), std::string::npos);
    EXPECT_NE(file.find("\nend 780\n"), std::string::npos);
    EXPECT_NE(file.find("\nin 200 "), std::string::npos);  // the tap went down on its frame
    Replay parsed;
    std::string error;
    ASSERT_TRUE(parsed.Parse(file, error)) << error;
    EXPECT_EQ(parsed.checks.size(), 7u);  // every two seconds, and the last frame

    // Played back headless, anywhere: every checksum matches and the game ends where it did.
    RunResult again = Run({"--replay", Path("game.replay"), "--dump-state", Path("replayed.json")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("every state checksum matched"), std::string::npos) << again.out;
    // The same state, field for field (the server links follow the settings of who plays).
    auto withoutLinks = [](nlohmann::json state) {
        for (auto it = state.begin(); it != state.end();) it = it.key().rfind("link", 0) == 0 ? state.erase(it) : std::next(it);
        return state;
    };
    const nlohmann::json playedState = withoutLinks(ReadJson(Path("played.json")));
    EXPECT_EQ(withoutLinks(ReadJson(Path("replayed.json"))), playedState);
    EXPECT_EQ(playedState["statusGame"], 2);  // the run was on when the game ended

    // Without the left swipe the game goes another way, and the first check after it says so.
    std::string moved = file;
    {
        // Drop the first input record after frame 400: the left swipe never happens.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(file, m, std::regex("\nin 4[2-9][0-9] [^\n]*")));
        moved = file.substr(0, m.position(0)) + file.substr(m.position(0) + m.length(0));
    }
    std::ofstream(Path("moved.replay"), std::ios::trunc) << moved;
    RunResult diverged = Run({"--replay", Path("moved.replay")});
    EXPECT_EQ(diverged.exitCode, 5) << diverged.err;
    // The first check after the missing swipe names its frame.
    std::smatch at;
    ASSERT_TRUE(std::regex_search(diverged.err, at, std::regex("diverged from the recording at frame ([0-9]+)"))) << diverged.err;
    const int64_t frame = std::stoll(at[1]);
    EXPECT_GE(frame, 420);
    EXPECT_TRUE(parsed.checks.count(frame)) << frame;

    // A broken file is refused before anything runs.
    for (const auto& [what, text] : std::vector<std::pair<std::string, std::string>>{
             {"no header", "seed 1\n"},
             {"frames out of order", Replace(file, std::regex("\ncheck 119 "), "\ncheck 9999 ")},
             {"a bad record", file + "launch missiles\n"},
             {"a huge frame", Replace(file, std::regex("\nin 200 "), "\nin 99999999999999999999 ")}}) {
        SCOPED_TRACE(what);
        std::ofstream(Path("bad.replay"), std::ios::trunc) << text;
        RunResult bad = Run({"--replay", Path("bad.replay")});
        EXPECT_EQ(bad.exitCode, 2) << bad.err;
        EXPECT_NE(bad.err.find("--replay: " + Path("bad.replay") + ": line "), std::string::npos) << bad.err;
    }
}

}  // namespace
}  // namespace glacier
