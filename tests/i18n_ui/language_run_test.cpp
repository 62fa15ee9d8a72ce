// Whole runs of the game binary: the first start follows the device's language, a language chosen
// in the list outlasts a restart.
#include <fstream>
#include <string>
#include <vector>

#include "GameBinaryFixture.h"

namespace glacier::test {
namespace {

class LanguageRun : public GameBinaryTest {
protected:
    // One headless start on the test's store, on a device speaking `language`; the exit code.
    int Start(const std::string& language, int frames, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--seed", "3",
                                         "--clock", "2026-04-02T10:00:00", "--device-id", "lang7device",
                                         "--device-language", language, "--store", Path("store.db"),
                                         "--dump-store", Path("store.json"), "--dump-state", Path("state.json")};
        args.insert(args.end(), more.begin(), more.end());
        last_ = Run(args);
        return last_.exitCode;
    }
    nlohmann::json State() const { return ReadJson(Path("state.json")); }
    nlohmann::json Store() const { return ReadJson(Path("store.json")); }
    const std::string& Err() const { return last_.err; }

    RunResult last_;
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
    EXPECT_EQ(last_.out.find("quit"), std::string::npos) << last_.out;
    // The later tap lands on the main page, not on a row of the closed list.
    EXPECT_EQ(State()["indexLanguage"], 2);
    EXPECT_EQ(Store()["SaveSetLanguage"], "FR");
}

}  // namespace
}  // namespace glacier::test
