#pragma once
// Runs of the game binary (GLACIER_GAME_BINARY) in a folder of the test's own, the way bugs are
// reported and whole runs are checked.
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

namespace glacier::test {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

class GameBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("glacier-run-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    /// More VAR=value words for the game's environment (they win over the ones above).
    std::string extraEnv;
    /// Points the score server and the geocoder at a closed port; cleared by a test that sets
    /// them in a settings file (the environment would win over the file).
    std::string noServerEnv =
        "GLACIER_SCORE_SERVER_BASE_ADDRESS=http://127.0.0.1:9 GLACIER_GEOCODING_SERVICE_ADDRESS=http://127.0.0.1:9";

    /// A file in the test's folder.
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    /// `s` quoted for the shell.
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    /// The game with `args`, in an environment of its own: no display, a data folder in the
    /// test's folder, no settings file, a Russian locale (which the flags may override), and no
    /// score server (a closed port on loopback), so nothing outside the test changes the run.
    RunResult Run(const std::vector<std::string>& args) const { return RunWithEnv("", args); }

    /// The same with more environment (`env` is "NAME=value ...", quoted for the shell).
    RunResult RunWithEnv(const std::string& env, const std::vector<std::string>& args) const {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u GLACIER_SETTINGS LC_ALL= "
                          "LANG=ru_RU.UTF-8 GLACIER_DESKTOP_REMINDERS=no " + noServerEnv + " XDG_DATA_HOME=" + Quote(Path("xdg")) + " " + extraEnv +
                          " " + env + " " + Quote(GLACIER_GAME_BINARY);
        for (const auto& a : args) cmd += " " + Quote(a);
        cmd += " >" + Quote(Path("out.txt")) + " 2>" + Quote(Path("err.txt"));
        RunResult r;
        const int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Read(Path("out.txt"));
        r.err = Read(Path("err.txt"));
        return r;
    }

    /// The whole file (empty when it cannot be read).
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static nlohmann::json ReadJson(const std::string& path) { return nlohmann::json::parse(Read(path)); }

    std::filesystem::path dir_;
};

}  // namespace glacier::test
