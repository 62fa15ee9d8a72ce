// The dialogs in the shipped binary, played by taps on the reference screen: the settings saved
// under their keys, the privacy page and the store page handed to the browser, the share texts put
// on the clipboard, quitting, and a run paused, resumed and left for the main page.
#include "GameBinaryFixture.h"

#include <fstream>
#include <string>
#include <vector>

namespace glacier {
namespace {

using nlohmann::json;

class DialogsBinary : public test::GameBinaryTest {
protected:
    test::RunResult Play(const std::string& input, int frames) {
        std::ofstream(Path("input.txt")) << input;
        return Run({"--headless", "--frames", std::to_string(frames), "--seed", "3", "--clock", "2026-05-02T10:00:00",
                    "--device-id", "dlg0device", "--device-language", "English", "--store", Path("store.db"),
                    "--input", Path("input.txt"), "--dump-store", Path("store.json"), "--dump-state",
                    Path("state.json")});
    }
    static std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            if (l.rfind(prefix, 0) == 0) lines.push_back(l.substr(prefix.size()));
        return lines;
    }
};

TEST_F(DialogsBinary, SettingsTappedThroughAreSavedAndQuitEndsTheGame) {
    // The gear at the top right; the rows from the top of the panel; the slider at 70%; the
    // privacy page and quit at the bottom.
    const test::RunResult r = Play(
        "300 tap 362 754\n"
        "340 tap 240 603\n"   // music off
        "360 tap 240 479\n"   // effects: High -> Low
        "380 tap 240 293\n"   // competitors: country -> friends
        "400 tap 240 231\n"   // curved world off
        "420 tap 359 355\n"   // sensitivity 70
        "440 tap 138 97\n"    // privacy page
        "470 tap 342 97\n",   // quit
        3000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(", quit"), std::string::npos) << r.out;
    EXPECT_EQ(Lines(r.out, "glacier: open "), std::vector<std::string>{"http://127.0.0.1:8080/privacy.html"});
    const json store = ReadJson(Path("store.json"));
    EXPECT_EQ(store["SaveSetVolumeBG"], "0");
    EXPECT_EQ(store["SaveSetVolumeAT"], "1");
    EXPECT_EQ(store["SaveReducedEffect"], "2");
    EXPECT_EQ(store["SaveCountryEnemy"], "0");
    EXPECT_EQ(store["SaveCurvedWorld"], "0");
    EXPECT_EQ(store["SaveSensitivity"], "70");
    EXPECT_EQ(store["SaveSetLanguage"], "EN");
}

TEST_F(DialogsBinary, RateOpensTheStoresWebPageAndShareCopiesTheTexts) {
    const test::RunResult r = Play(
        "300 tap 420 60\n"   // rate button
        "340 tap 240 246\n"  // rate now
        "400 tap 60 60\n"    // share button
        "440 tap 240 246\n"  // share
        "700 tap 60 60\n",   // share again: the hero is owned, the texts go at once
        760);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Nothing on this desktop opens "market:" links: the store's web page instead.
    EXPECT_EQ(Lines(r.out, "glacier: open "),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.glacier.sprinthero"});
    const std::string text =
        "Glacier Sprint Hero: run across the glacier, dodge the obstacles and collect coins. I scored 100 points in "
        "Glacier Sprint Hero! Can you beat me?";
    EXPECT_EQ(Lines(r.out, "glacier: clipboard "), (std::vector<std::string>{text, text}));
    const json store = ReadJson(Path("store.json"));
    EXPECT_EQ(store["SaveRateGame"], "1");
    EXPECT_NE(store["SaveHeroUnlock"].get<std::string>().find("002"), std::string::npos);
}

TEST_F(DialogsBinary, ARunPausedResumedAndLeftForHomeKeepsItsCoinsAndBestScore) {
    // Past the tutorial (the seeded store was scrambled for "shotdevice"), the bot steering.
    std::ofstream(Path("input.txt")) << "300 tap 240 400\n"   // play
                                        "1000 tap 40 760\n"   // pause
                                        "1040 tap 240 450\n"  // resume
                                        "1046 tap 240 450\n"  // resume again while the dialog pops out
                                        "1400 tap 40 760\n"   // pause once more
                                        "1440 tap 240 284\n"; // home
    const test::RunResult r =
        Run({"--headless", "--autoplay", "--frames", "1500", "--seed", "3", "--device-id", "shotdevice",
             "--store", Path("store.db"), "--store-json", std::string(GLACIER_SOURCE_DIR) + "/scripts/scenarios/run_store.json",
             "--input", Path("input.txt"), "--dump-store", Path("store.json"), "--dump-state", Path("state.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json state = ReadJson(Path("state.json"));
    const json store = ReadJson(Path("store.json"));
    EXPECT_EQ(state["statusGame"], 0) << "back on the main page";
    // The run went on after the resume and its coins and score were kept by home.
    EXPECT_GT(state["totalCoin"].get<int>(), 0);
    EXPECT_EQ(store["SaveCoin"], std::to_string(state["totalCoin"].get<int>()));
    EXPECT_GT(state["totalScore"].get<double>(), 100.0);
    EXPECT_TRUE(store.contains("SaveScore"));
}

}  // namespace
}  // namespace glacier
