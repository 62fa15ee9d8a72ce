// The run's tuning as data: every shipped value that is not the game's default says why, and a
// broken tuning file is named with its fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "content/TrackData.h"
#include "platform/FileText.h"

namespace glacier {
namespace {

// Runs tuning text through the real parser together with the shipped segments and scenes, so that
// the tuning is the part that varies. The Values table links a section and name in the JSON to the
// parsed field, which lets one test compare the shipped file with the defaults row by row. Another
// test edits a copy of the shipped JSON and expects the parser to refuse it with a message naming
// the fault. The last one goes through LoadTrackData with a temporary directory to check the file
// path in the message.
const std::string kData = std::string(GLACIER_SOURCE_DIR) + "/data";

// Reads a file from the track directory. A failed read marks the test as failed but still returns,
// so the parse that follows will usually report an error as well.
std::string Read(const std::string& name) {
    std::string text;
    EXPECT_TRUE(ReadFileText(kData + "/track/" + name, text)) << name;
    return text;
}

// The shipped track with `tuning` as its tuning file.
bool ParseWith(const std::string& tuning, TrackData& out, std::string& error) {
    // The two other files are read again on each call. As long as they are sound, any error comes
    // from the tuning text.
    return ParseTrackData(Read("segments.json"), Read("scenes.json"), tuning, out, error);
}

// One tuning value seen from both sides: where it stands in the JSON and how to read it from the
// parsed track. The getter returns double, so whole numbers and floats can be compared by the same
// code.
struct Value {
    const char* section;
    const char* name;
    std::function<double(const TrackData&)> get;
};

// The table is built on first use and then shared. A tuning value that is not listed here is not
// checked for a reason, so a new one needs a row.
const std::vector<Value>& Values() {
    static const std::vector<Value> values = {
        {"track", "numEditSpeed", [](const TrackData& d) { return d.tuning.numEditSpeed; }},
        {"track", "pointBySpeed", [](const TrackData& d) { return d.tuning.pointBySpeed; }},
        {"track", "timeChangeSpeed", [](const TrackData& d) { return d.tuning.timeChangeSpeed; }},
        {"track", "stepSpeedMove", [](const TrackData& d) { return d.tuning.stepSpeedMove; }},
        {"track", "destanShowMore", [](const TrackData& d) { return d.tuning.destanShowMore; }},
        {"track", "maxShowTerrainFront", [](const TrackData& d) { return d.tuning.maxShowTerrainFront; }},
        {"track", "maxShowTerrainBack", [](const TrackData& d) { return d.tuning.maxShowTerrainBack; }},
        {"track", "laneWidth", [](const TrackData& d) { return d.tuning.laneWidth; }},
        {"track", "maxSpeedGame", [](const TrackData& d) { return d.tuning.maxSpeedGame; }},
        {"hero", "moveLeftRight", [](const TrackData& d) { return d.hero.moveLeftRight; }},
        {"hero", "speedMoveLeftRight", [](const TrackData& d) { return d.hero.speedMoveLeftRight; }},
        {"hero", "speedMoveBack", [](const TrackData& d) { return d.hero.speedMoveBack; }},
        {"hero", "jumpNormalHeight", [](const TrackData& d) { return d.hero.jumpNormalHeight; }},
        {"hero", "speedJumpNormal", [](const TrackData& d) { return d.hero.speedJumpNormal; }},
        {"hero", "jumpPowerHeight", [](const TrackData& d) { return d.hero.jumpPowerHeight; }},
        {"hero", "speedJumpPower", [](const TrackData& d) { return d.hero.speedJumpPower; }},
        {"hero", "numSpeedAct", [](const TrackData& d) { return d.hero.numSpeedAct; }},
        {"hero", "numSpeedAni", [](const TrackData& d) { return d.hero.numSpeedAni; }},
        {"pickups", "heighItems", [](const TrackData& d) { return d.pickups.heighItems; }},
        {"run", "maxSpeedAni", [](const TrackData& d) { return d.run.maxSpeedAni; }},
        {"run", "timeFarEnemy", [](const TrackData& d) { return d.run.timeFarEnemy; }},
        {"run", "speedAddUseRocket", [](const TrackData& d) { return d.run.speedAddUseRocket; }},
        {"run", "rangeShowCoin", [](const TrackData& d) { return d.run.rangeShowCoin; }},
        {"run", "rangeTakeOff", [](const TrackData& d) { return d.run.rangeTakeOff; }},
        {"run", "numChangePith", [](const TrackData& d) { return d.run.numChangePith; }},
    };
    return values;
}

TEST(TuningData, EveryShippedValueOffTheDefaultSaysWhy) {
    Modules::RestoreDefaults();
    TrackData defaults, shipped;
    std::string error;
    // An empty object sets nothing, so this track keeps the default for all the values in the
    // table.
    ASSERT_TRUE(ParseWith("{}", defaults, error)) << error;
    const std::string text = Read("tuning.json");
    ASSERT_TRUE(ParseWith(text, shipped, error)) << error;
    // The text is parsed a second time as plain JSON, because the reasons and the presence of a
    // name are checked in the file itself rather than in TrackData.
    const nlohmann::json j = nlohmann::json::parse(text);
    int departures = 0;
    for (const Value& v : Values()) {
        // A value must be written in the file even when it equals the default.
        ASSERT_TRUE(j[v.section].contains(v.name)) << v.section << "." << v.name << " is not in the file";
        // Exact comparison is fine here: both sides come from the same field, and a value left at
        // its default needs no reason.
        if (v.get(shipped) == v.get(defaults)) continue;
        ++departures;
        // Reasons sit in a "why" object within the section, under the name of the value. The
        // section may have none, so the iterator is tested before it is used.
        const auto why = j[v.section].find("why");
        EXPECT_TRUE(why != j[v.section].end() && why->contains(v.name))
            << v.section << "." << v.name << " is " << v.get(shipped) << ", not " << v.get(defaults)
            << ", and does not say why";
    }
    // Guards the loop itself. If both parses gave the same values, each row would be skipped and
    // the test would pass without having checked a reason.
    EXPECT_GT(departures, 0);
    // These are back at the game's own values: nothing needs more.
    EXPECT_FLOAT_EQ(shipped.tuning.pointBySpeed, 1.0f);
    EXPECT_FLOAT_EQ(shipped.hero.jumpPowerHeight, 7.0f);
}

TEST(TuningData, EachBrokenValueIsNamed) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* error;
    };
    // The cases cover names, reasons, ranges, types and one rule between two values. Indexing a
    // JSON object that is not const creates missing entries, so an edit can add a section or a
    // reason that is not there yet. The pitch case needs a maxPitchCoin below 1.2 in the shipped
    // file or the defaults.
    const Case cases[] = {
        {"a misspelt value", [](nlohmann::json& j) { j["track"]["numEditSped"] = 3; },
         "tuning.json: unknown value track.numEditSped"},
        {"an unknown section", [](nlohmann::json& j) { j["camera"] = nlohmann::json::object(); },
         "tuning.json: unknown section \"camera\""},
        {"a reason for no value", [](nlohmann::json& j) { j["hero"]["why"]["jumpHeight"] = "high"; },
         "tuning.json: hero.why.jumpHeight names no value"},
        {"a reason without words", [](nlohmann::json& j) { j["pickups"]["why"]["heighItems"] = ""; },
         "tuning.json: pickups.why.heighItems must say why"},
        {"a standing track", [](nlohmann::json& j) { j["track"]["numEditSpeed"] = 0; },
         "tuning.json: track.numEditSpeed must be above 0"},
        {"a half segment", [](nlohmann::json& j) { j["track"]["maxShowTerrainFront"] = 4.5; },
         "tuning.json: track.maxShowTerrainFront must be a whole number"},
        {"a text for a number", [](nlohmann::json& j) { j["run"]["rangeShowCoin"] = "far"; },
         "tuning.json: run.rangeShowCoin must be a number"},
        {"pitches upside down", [](nlohmann::json& j) { j["run"]["minPitchCoin"] = 1.2; },
         "tuning.json: run.minPitchCoin is above run.maxPitchCoin"},
    };
    for (const Case& c : cases) {
        // Starts from the shipped file again for each case, so one edit is the only difference
        // from a file that parses.
        nlohmann::json j = nlohmann::json::parse(Read("tuning.json"));
        c.edit(j);
        TrackData d;
        std::string error;
        EXPECT_FALSE(ParseWith(j.dump(), d, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// The game's own loader names the whole path of the file.
TEST(TuningData, TheLoaderNamesTheFile) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("glacier_tuning_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same id may have left, since copy_file fails when its
    // target already exists.
    fs::remove_all(dir);
    fs::create_directories(dir / "track");
    for (const char* name : {"segments.json", "scenes.json"}) fs::copy_file(kData + "/track/" + name, dir / "track" / name);
    // The stream is a temporary, destroyed at the end of this statement. That closes the file, so
    // its text is on disk before the loader reads it.
    std::ofstream(dir / "track" / "tuning.json") << R"({"hero": {"jumpNormalHeight": -1}})";
    TrackData d;
    std::string error;
    EXPECT_FALSE(LoadTrackData(dir.string(), d, error));
    // The whole message is compared, not a fragment. The full path stands where the parser alone
    // would put just "tuning.json".
    EXPECT_EQ(error, (dir / "track" / "tuning.json").string() + ": hero.jumpNormalHeight must be above 0");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace glacier
