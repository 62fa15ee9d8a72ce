// Whole runs of the game binary: the first start follows the device's language, a language chosen
// in the list outlasts a restart.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace glacier {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class LanguageRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("glacier-lang-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // One headless start on the test's store, on a device speaking `language`; the exit code.
    int Start(const std::string& language, int frames, std::vector<std::string> more = {}) const {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u GLACIER_SETTINGS XDG_DATA_HOME=" +
                          Quote(Path("xdg")) + " " + Quote(GLACIER_GAME_BINARY);
        std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--seed", "3",
                                         "--clock", "2026-04-02T10:00:00", "--device-id", "lang7device",
                                         "--device-language", language, "--store", Path("store.db"),
                                         "--dump-store", Path("store.json"), "--dump-state", Path("state.json")};
        args.insert(args.end(), more.begin(), more.end());
        for (const auto& a : args) cmd += " " + Quote(a);
        cmd += " >" + Quote(Path("out.txt")) + " 2>" + Quote(Path("err.txt"));
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    json State() const { return json::parse(Read(Path("state.json"))); }
    json Store() const { return json::parse(Read(Path("store.json"))); }
    std::string Err() const { return Read(Path("err.txt")); }

    fs::path dir_;
};

// Taps of a player on the main page, once the game has settled there: the flag button in the top
// right corner opens the list, whose eleven rows fill the middle of the screen from the top.
constexpr const char* kOpenList = "500 tap 436 756\n";
constexpr const char* kPickJapanese = "560 tap 240 257\n";  // the eighth row
constexpr const char* kBackKey = "560 key back\n";
constexpr int kScriptFrames = 640;

TEST_F(LanguageRun, FirstStartFollowsTheDeviceAndAChosenLanguageOutlastsARestart) {
    ASSERT_EQ(Start("Russian", 120), 0) << Err();
    EXPECT_EQ(State()["indexLanguage"], 1);
    EXPECT_EQ(Store()["SaveSetLanguage"], "RU");

    std::ofstream(Path("pick.txt")) << kOpenList << kPickJapanese;
    ASSERT_EQ(Start("Russian", kScriptFrames, {"--input", Path("pick.txt")}), 0) << Err();
    EXPECT_EQ(State()["indexLanguage"], 7);
    EXPECT_EQ(Store()["SaveSetLanguage"], "JP");
    EXPECT_EQ(Store()["SaveSensitivity"], "60");  // the other settings are saved with it

    // The device still speaks Russian: the choice stays.
    ASSERT_EQ(Start("Russian", 120), 0) << Err();
    EXPECT_EQ(State()["indexLanguage"], 7);
    EXPECT_EQ(Store()["SaveSetLanguage"], "JP");
}

TEST_F(LanguageRun, BackKeyClosesTheListWithoutAChoiceAndWithoutQuitting) {
    std::ofstream(Path("back.txt")) << kOpenList << kBackKey << "600 tap 240 257\n";
    ASSERT_EQ(Start("French", kScriptFrames, {"--input", Path("back.txt")}), 0) << Err();
    EXPECT_EQ(Read(Path("out.txt")).find("quit"), std::string::npos) << Read(Path("out.txt"));
    // The later tap lands on the main page, not on a row of the closed list.
    EXPECT_EQ(State()["indexLanguage"], 2);
    EXPECT_EQ(Store()["SaveSetLanguage"], "FR");
}

}  // namespace
}  // namespace glacier
