// The shipped binary with a broken data file: it stops at start, names the file and the fault,
// and exits with 3.
#include <filesystem>
#include <fstream>
#include <functional>

#include "GameBinaryFixture.h"

namespace glacier {
namespace {

namespace fs = std::filesystem;
using test::GameBinaryTest;
using test::RunResult;
using Json = nlohmann::ordered_json;

class DataCheckTest : public GameBinaryTest {
protected:
    // A copy of the shipped data folder in the test's folder, and a settings file pointing at it.
    std::string CopyData() {
        const fs::path to = Path("data");
        fs::copy(std::string(GLACIER_SOURCE_DIR) + "/data", to, fs::copy_options::recursive);
        std::ofstream(Path("game.ini")) << "dataDir = " << to.string() << "\n";
        return to.string();
    }
    void EditJson(const std::string& path, const std::function<void(Json&)>& edit) {
        Json j = Json::parse(Read(path));
        edit(j);
        std::ofstream(path, std::ios::trunc) << j.dump(2);
    }
    RunResult RunWithData() {
        return Run({"--headless", "--frames", "2", "--device-id", "abcdef", "--store", Path("s.db"), "--settings",
                    Path("game.ini")});
    }
};

TEST_F(DataCheckTest, ACopyOfTheShippedDataStarts) {
    CopyData();
    const RunResult r = RunWithData();
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

struct Breakage {
    const char* file;  // under the data folder
    std::function<void(Json&)> edit;
    const char* message;
};

TEST_F(DataCheckTest, ABrokenFileStopsTheStartNamingTheFileAndTheFault) {
    const Breakage cases[] = {
        {"i18n/Korean.json", [](Json& j) { j["texts"].erase("menuPlay"); },
         "i18n/Korean.json: text key \"menuPlay\" is missing"},
        {"i18n/languages.json", [](Json& j) { j["languages"].erase(3); }, "names 10 languages"},
        {"rosters/heroes.json", [](Json& j) { j["heroes"][6]["noteHero"] = 9; },
         "rosters/heroes.json: hero 6.noteHero must be a whole number from 0 to 6"},
        {"shop/rewards.json", [](Json& j) { j["mysteryBox"]["rewards"][4]["percent"] = 0; },
         "shop/rewards.json: mysteryBox chances add up to 90, not 100"},
        {"track/tuning.json", [](Json& j) { j["track"]["laneWidht"] = 5; },
         "track/tuning.json: unknown value track.laneWidht"},
        // Screens without the names their controllers bind: the free-key dialog's bar, the
        // free-boards dialog's watch button.
        {"ui/free_keys.json", [](Json& j) { j["nodes"][0].erase("style"); },
         "data/ui/free_keys.json: node \"Content/Progress\": missing; the game binds an image"},
        {"ui/free_skis.json", [](Json& j) { j["nodes"][0]["name"] = "Contents"; },
         "data/ui/free_skis.json: node \"Content/ButtonViewAds\": missing; the game binds a button"},
    };
    for (const Breakage& c : cases) {
        fs::remove_all(Path("data"));
        const std::string data = CopyData();
        EditJson(data + "/" + c.file, c.edit);
        const RunResult r = RunWithData();
        EXPECT_EQ(r.exitCode, 3) << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << ": " << r.err;
        EXPECT_EQ(r.out.find("frames"), std::string::npos) << "the game ran on: " << r.out;
    }
}

}  // namespace
}  // namespace glacier
