// Runs the game binary headless, the way bugs are reported and whole runs are checked.
#include "GameBinaryFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include "core/SaveLoadData.h"

namespace glacier {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::RunResult;

class HeadlessRunTest : public test::GameBinaryTest {
protected:
    // A scenario with a fixed seed, clock and device, on the store file of the test.
    std::vector<std::string> Scenario(const std::string& clock, std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"--headless", "--frames", "400", "--seed", "7", "--clock", clock,
                                         "--device-id", "k3x9q2device", "--device-language", "English",
                                         "--store", Path("store.db"), "--dump-store", Path("store.json"),
                                         "--dump-state", Path("state.json")};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
};

TEST_F(HeadlessRunTest, FreshInstallReachesTheMainSceneAndTheSecondLaunchCounts) {
    RunResult first = Run(Scenario("2026-03-07T09:30:00"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("400 frames, scene \"MainGame\""), std::string::npos) << first.out;
    EXPECT_EQ(first.out.find("No display"), std::string::npos);  // --headless asked for it

    json store = ReadJson(Path("store.json"));
    EXPECT_EQ(store["SaveTotalUseGame"], 1);
    EXPECT_EQ(store["SaveVersionCode"], 2);
    EXPECT_EQ(store["SaveOldDay"], "7;3;2026");
    for (const char* prefix : {"GetKey", "GetSkis"}) {
        EXPECT_EQ(store[std::string(prefix) + "Year"], 2026) << prefix;
        EXPECT_EQ(store[std::string(prefix) + "Day"], 7) << prefix;
        EXPECT_EQ(store[std::string(prefix) + "Hour"], 9) << prefix;
        EXPECT_EQ(store[std::string(prefix) + "Minute"], 30) << prefix;
    }
    json state = ReadJson(Path("state.json"));
    EXPECT_EQ(state["totalUseGame"], 1);
    EXPECT_EQ(state["totalKey"], 0);
    EXPECT_EQ(state["totalCoin"], 0);
    EXPECT_EQ(state["totalSkis"], 5);
    EXPECT_EQ(state["totalHeadStart"], 3);
    EXPECT_EQ(state["totalScoreBooster"], 0);
    EXPECT_EQ(state["totalScore"], 100);
    EXPECT_EQ(state["codeHeroUse"], "001");
    EXPECT_EQ(state["listSkisUnlock"], json::array({"001"}));
    EXPECT_EQ(state["gameGuide"], "YES");
    EXPECT_EQ(state["newMissions"], true);
    EXPECT_EQ(state["indexLanguage"], 0);  // an English device keeps English
    EXPECT_EQ(state["statusGame"], 0);
    EXPECT_EQ(state["namePlayOnline"].get<std::string>().rfind("Play", 0), 0u);
    // Nothing was made in the data folder: the id and the store came from the flags.
    EXPECT_FALSE(fs::exists(Path("xdg")));

    // Same store, two days later: the second launch, the reward timers untouched.
    RunResult second = Run(Scenario("2026-03-09T18:00:00"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    store = ReadJson(Path("store.json"));
    EXPECT_EQ(store["SaveTotalUseGame"], 2);
    EXPECT_EQ(store["GetKeyDay"], 7);
    EXPECT_EQ(store["GetSkisHour"], 9);
    EXPECT_EQ(store["SaveOldDay"], "9;3;2026");
    EXPECT_EQ(ReadJson(Path("state.json"))["totalUseGame"], 2);

    // And again on the same day: no new missions are due.
    RunResult third = Run(Scenario("2026-03-09T20:00:00"));
    ASSERT_EQ(third.exitCode, 0) << third.err;
    EXPECT_EQ(ReadJson(Path("state.json"))["newMissions"], false);
    EXPECT_EQ(ReadJson(Path("store.json"))["SaveTotalUseGame"], 3);
}

TEST_F(HeadlessRunTest, AutoplayFromAFreshStorePlaysTheTutorialThroughAndRunsOn) {
    // The tutorial asks for a swipe left, right, up, down, a double tap and the head start; the
    // bot does each, so a first run scores instead of waiting on "Swipe left" for ever.
    RunResult r = Run(Scenario("2026-03-07T09:30:00", {"--frames", "3000", "--autoplay"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json state = ReadJson(Path("state.json"));
    const json store = ReadJson(Path("store.json"));
    EXPECT_EQ(state["gameGuide"], "NO");
    EXPECT_EQ(state["stepGuide"], 6);
    EXPECT_EQ(store["SaveGameGuide"], "NO");
    // The double tap took one of the five boards and the last step one of the three head starts
    // (step 6 means both were accepted); boards and head starts found on the track after the
    // tutorial may add to the counts again.
    EXPECT_GE(state["totalSkis"], 4);
    EXPECT_GE(state["totalHeadStart"], 2);
    EXPECT_EQ(store["SaveHeadStart"], std::to_string(state["totalHeadStart"].get<int>()));
    const double scored = std::max(state["scorePlayer"].get<double>(), state["totalScore"].get<double>());
    EXPECT_GT(scored, 100.0);
}

TEST_F(HeadlessRunTest, AHeroOrBoardOutsideTheRosterFallsBackToTheDefault) {
    // Codes no roster has, saved (and verified) as this device would: the run starts with hero
    // and board "001" and scores, instead of running with no hero and never ending.
    const std::string key = SaveLoadData::DeviceKey("k3x9q2device");
    json seed = {{"SaveBodyHero", "999"}, {"SaveBodyHeromh", SaveLoadData::MaHoaVigenere("999", key)},
                 {"SaveSkisHero", "998"}, {"SaveSkisHeromh", SaveLoadData::MaHoaVigenere("998", key)},
                 {"SaveGameGuide", "NO"}, {"SaveGameGuidemh", SaveLoadData::MaHoaVigenere("NO", key)}};
    std::ofstream(Path("seed.json")) << seed.dump();
    RunResult r = Run(Scenario("2026-03-07T09:30:00", {"--frames", "1500", "--autoplay", "--store-json", Path("seed.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json state = ReadJson(Path("state.json"));
    EXPECT_EQ(state["codeHeroUse"], "001");
    EXPECT_EQ(state["codeSkisUse"], "001");
    const double scored = std::max(state["scorePlayer"].get<double>(), state["totalScore"].get<double>());
    EXPECT_GT(scored, 100.0);
}

TEST_F(HeadlessRunTest, ASecondCopyOnTheSameStoreSaysSoAndPlaysWithoutSaving) {
    ASSERT_EQ(Run(Scenario("2026-03-07T09:30:00")).exitCode, 0);
    EXPECT_EQ(ReadJson(Path("store.json"))["SaveTotalUseGame"], 1);
    // The first copy still runs: it holds the store's lock.
    const int fd = ::open((Path("store.db") + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    RunResult second = Run(Scenario("2026-03-07T10:30:00", {"--autoplay", "--frames", "1500"}));
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find("the game is already running"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("this copy plays without saving"), std::string::npos) << second.err;
    EXPECT_EQ(ReadJson(Path("state.json"))["totalUseGame"], 2);  // it plays on what was saved
    ::close(fd);
    // Nothing of the second copy reached the file: the next start is the second one.
    ASSERT_EQ(Run(Scenario("2026-03-07T11:30:00")).exitCode, 0);
    EXPECT_EQ(ReadJson(Path("store.json"))["SaveTotalUseGame"], 2);
}

// A lost device-id file gives a new id, and with it a new scrambling key: the progress saved with
// the old one is kept aside in a dated copy beside the store, the player is told, the game goes on.
TEST_F(HeadlessRunTest, ALostDeviceIdKeepsTheOldProgressAsideInADatedCopy) {
    const std::vector<std::string> run = {"--headless", "--frames", "5", "--clock", "2026-03-07T09:30:00",
                                          "--store", Path("store.db"), "--dump-state", Path("state.json")};
    ASSERT_EQ(Run(run).exitCode, 0);
    const std::string idFile = Path("xdg/glacier-sprint-hero/device-id");
    std::string id = Read(idFile);
    ASSERT_FALSE(id.empty());
    id.pop_back();  // the line break
    const std::string key = SaveLoadData::DeviceKey(id);
    json seed = json::object();
    for (const auto& [k, v] : {std::pair{"SaveCoin", "314"}, {"SaveScore", "463"}, {"SaveKey", "9"}, {"SaveSkis", "2"}}) {
        seed[k] = v;
        seed[std::string(k) + "mh"] = SaveLoadData::MaHoaVigenere(v, key);
    }
    std::ofstream(Path("seed.json")) << seed.dump();
    std::vector<std::string> seeded = run;
    seeded.insert(seeded.end(), {"--store-json", Path("seed.json")});
    ASSERT_EQ(Run(seeded).exitCode, 0);
    EXPECT_EQ(ReadJson(Path("state.json"))["totalCoin"], 314);

    fs::remove(idFile);
    RunResult lost = Run(run);
    ASSERT_EQ(lost.exitCode, 0) << lost.err;
    const std::string copy = Path("store.db") + ".20260307-093000.old";
    EXPECT_NE(lost.err.find("the old store was kept in " + copy), std::string::npos) << lost.err;
    json state = ReadJson(Path("state.json"));
    EXPECT_EQ(state["keyChangedAtStart"], true);
    EXPECT_EQ(state["totalCoin"], 0);
    ASSERT_TRUE(fs::exists(copy));
    // The copy is the old store: back with the old id, it loads the old progress.
    std::ofstream(idFile, std::ios::trunc) << id << "\n";
    ASSERT_EQ(Run({"--headless", "--frames", "5", "--store", copy, "--dump-state", Path("state.json")}).exitCode, 0);
    EXPECT_EQ(ReadJson(Path("state.json"))["totalCoin"], 314);
    EXPECT_EQ(ReadJson(Path("state.json"))["totalScore"], 463);
}

TEST_F(HeadlessRunTest, AnUnusableDeviceIdFileStopsTheStartAndIsLeftAlone) {
    const std::string idFile = Path("xdg/glacier-sprint-hero/device-id");
    fs::create_directories(idFile);  // a folder in its place
    for (int start = 0; start < 2; ++start) {
        RunResult r = Run({"--headless", "--frames", "5", "--store", Path("store.db")});
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_NE(r.err.find("the device id file " + idFile + " is a folder"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_empty(idFile));
    fs::remove(idFile);
    std::ofstream(idFile, std::ios::binary) << std::string("\x7f\x45\x4c\x46\x02\x01", 6);
    RunResult r = Run({"--headless", "--frames", "5", "--store", Path("store.db")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("is not text"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("store.db")));  // stopped before anything was opened or saved
}

TEST_F(HeadlessRunTest, SameScenarioGivesTheSameDumps) {
    ASSERT_EQ(Run(Scenario("2026-03-07T09:30:00", {"--store", Path("a.db")})).exitCode, 0);
    const std::string state = Read(Path("state.json")), store = Read(Path("store.json"));
    ASSERT_EQ(Run(Scenario("2026-03-07T09:30:00", {"--store", Path("b.db")})).exitCode, 0);
    EXPECT_EQ(Read(Path("state.json")), state);
    EXPECT_EQ(Read(Path("store.json")), store);
}

TEST_F(HeadlessRunTest, SeededStoreIsUsedAndTheCounterStaysAtOneThousand) {
    std::ofstream(Path("seed.json")) << R"({"SaveTotalUseGame": 1000, "Note": "kept"})";
    RunResult r = Run(Scenario("2026-03-07T09:30:00", {"--store-json", Path("seed.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json store = ReadJson(Path("store.json"));
    EXPECT_EQ(store["SaveTotalUseGame"], 1000);
    EXPECT_EQ(store["Note"], "kept");
    EXPECT_FALSE(store.contains("GetKeyYear"));  // not a first launch
}

TEST_F(HeadlessRunTest, WithoutFlagsTheDeviceIsTheSystemsAndTheDataFolderIsUsed) {
    RunResult r = Run({"--headless", "--frames", "5", "--dump-state", Path("state.json"), "--dump-store",
                       Path("store.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(Path("xdg/glacier-sprint-hero/store.db")));
    EXPECT_TRUE(fs::exists(Path("xdg/glacier-sprint-hero/device-id")));
    EXPECT_EQ(ReadJson(Path("store.json"))["SaveTotalUseGame"], 1);
    // The environment says Russian; Russian is one of the game's languages.
    EXPECT_EQ(ReadJson(Path("state.json"))["indexLanguage"], 1);
    ASSERT_EQ(Run({"--headless", "--frames", "5", "--dump-store", Path("store.json")}).exitCode, 0);
    EXPECT_EQ(ReadJson(Path("store.json"))["SaveTotalUseGame"], 2);
}

TEST_F(HeadlessRunTest, NoDisplayRunsHeadlessAndSaysSo) {
    RunResult r = Run({"--frames", "3", "--device-id", "abcdef", "--store", Path("s.db")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("No display found: running headless."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3 frames"), std::string::npos) << r.out;
}

TEST_F(HeadlessRunTest, RunsWithoutAWindowEndByThemselvesAfterSixHundredFrames) {
    for (bool asked : {true, false}) {  // --headless, or no display to open a window on
        std::vector<std::string> args = {"--device-id", "abcdef", "--store", Path("s.db")};
        if (asked) args.push_back("--headless");
        RunResult r = Run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("600 frames"), std::string::npos) << r.out;
    }
}

TEST_F(HeadlessRunTest, BadArgumentsExitWithTwoAndSayWhy) {
    std::ofstream(Path("bad.json")) << R"({"SaveCoin": 1.5})";
    fs::create_directories(Path("folder.db"));
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames", "many"},
        {"--clock", "2026-13-01T00:00:00"},
        {"--device-language", "Elvish"},
        {"--settings", Path("missing.ini")},
        {"--store-json", Path("missing.json")},
        {"--store-json", Path("bad.json")},
        {"--store", Path("folder.db")},
        // A folder where a file is wanted is refused, not read as an empty file.
        {"--input", Path("folder.db")},
        {"--settings", Path("folder.db")},
        {"--store-json", Path("folder.db")},
    };
    for (const auto& args : bad) {
        std::vector<std::string> full = {"--headless", "--frames", "1", "--device-id", "abcdef"};
        full.insert(full.end(), args.begin(), args.end());
        RunResult r = Run(full);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.err.find("glacier: "), std::string::npos) << args[0] << ": " << r.err;
    }
    RunResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--dump-state PATH"), std::string::npos);
}

TEST_F(HeadlessRunTest, BrokenGameDataStopsTheStartNamingTheFileAndTheFault) {
    // A copy of the shipped data, pointed at with GLACIER_DATA_DIR, with one fault each time.
    const fs::path shipped = fs::path(GLACIER_SOURCE_DIR) / "data";
    struct Case {
        const char* file;
        std::string text;  // empty: the file is removed
        const char* fault;
    };
    std::string deep = R"({"segments":[{"code":"A","obstacles":[)";
    for (int i = 0; i < 20000; ++i) deep += R"({"kind":"block","parts":[)";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    deep += "]}]}";
    const Case cases[] = {
        {"segments.json", "", "segments.json: is missing"},
        {"scenes.json", "{", "scenes.json: scenes is not a JSON object"},
        {"segments.json", deep, "segments.json: segment \"A\": parts nest deeper"},
        {"segments.json", R"({"segments":[{"code":"A","coins":[{"count":1.1e57}]}]})", "\"count\" must be a whole"},
        {"segments.json", R"({"segments":[{"code":"S1","coins":[{"count":1000000}]}]})", "a coin line of 1000000"},
    };
    for (const Case& c : cases) {
        const fs::path data = Path("data");
        fs::remove_all(data);
        fs::copy(shipped, data, fs::copy_options::recursive);
        if (c.text.empty()) fs::remove(data / "track" / c.file);
        else std::ofstream(data / "track" / c.file, std::ios::trunc) << c.text;
        RunResult r = RunWithEnv("GLACIER_DATA_DIR=" + Quote(data.string()),
                                 {"--headless", "--frames", "2", "--device-id", "abcdef", "--store", Path("s.db")});
        EXPECT_EQ(r.exitCode, 3) << c.fault << ": " << r.err;
        EXPECT_NE(r.err.find("glacier: " + (data / "track").string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.fault), std::string::npos) << c.fault << ": " << r.err.substr(0, 400);
    }
    // The untouched copy plays.
    fs::remove_all(Path("data"));
    fs::copy(shipped, Path("data"), fs::copy_options::recursive);
    RunResult good = RunWithEnv("GLACIER_DATA_DIR=" + Quote(Path("data")),
                                {"--headless", "--frames", "2", "--device-id", "abcdef", "--store", Path("s.db")});
    EXPECT_EQ(good.exitCode, 0) << good.err;
}

TEST_F(HeadlessRunTest, SettingsFileIsRead) {
    // The file's server address reaches the game: the score-server links follow it.
    std::ofstream(Path("game.ini")) << "scoreServerBaseAddress = http://127.0.0.1:9999\n";
    noServerEnv.clear();
    RunResult r = Run({"--headless", "--frames", "2", "--device-id", "abcdef", "--store", Path("s.db"),
                       "--settings", Path("game.ini"), "--dump-state", Path("state.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadJson(Path("state.json"))["linkPost"], "http://127.0.0.1:9999/server/PostScoreST.php");
}

TEST_F(HeadlessRunTest, BrokenScreenDataStopsTheGameAtStartAndSaysWhere) {
    // A copy of the shipped data with one typo in the main page's layout.
    const fs::path data = Path("data");
    fs::copy(fs::path(GLACIER_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
    std::string page = Read((data / "ui" / "main_page.json").string());
    const std::string good = R"("name": "TextNoteGetFree",)";
    const size_t at = page.find(good);
    ASSERT_NE(at, std::string::npos);
    page.replace(at, good.size(), R"("name": "TextNoteGetFree", "colour": "ice",)");
    std::ofstream(data / "ui" / "main_page.json") << page;
    std::ofstream(Path("game.ini")) << "dataDir = " << data.string() << "\n";

    RunResult r = Run({"--headless", "--frames", "2", "--device-id", "abcdef", "--store", Path("s.db"),
                       "--settings", Path("game.ini")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("glacier: data/ui/main_page.json: node \"ContainUIMenu/TextNoteGetFree\": unknown key "
                         "\"colour\""),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("frames"), std::string::npos);  // no run at all

    // The same copy, mended, plays.
    page.replace(page.find(R"( "colour": "ice",)"), std::string(R"( "colour": "ice",)").size(), "");
    std::ofstream(data / "ui" / "main_page.json") << page;
    r = Run({"--headless", "--frames", "2", "--device-id", "abcdef", "--store", Path("s.db"), "--settings",
             Path("game.ini")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace glacier
