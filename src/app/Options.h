#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"

namespace glacier {

/// What the command line asks of the game. A run with --headless is a pure function of the seed,
/// the clock, the device, the store and the input.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames;        // frames to run; headless default kDefaultHeadlessFrames
    std::optional<uint64_t> seed;         // the random source's seed
    std::optional<DateTime> clock;        // the device's local time at frame 0, then advancing
    std::optional<std::string> deviceId;
    std::optional<std::string> deviceLanguage;  // an English language name ("Russian")
    std::string storePath;                // empty: the store in the data folder
    std::string storeJsonPath;            // seed the store from this JSON object
    std::string dumpStorePath;            // write the whole store as JSON at exit
    std::string dumpStatePath;            // write every Modules field as JSON at exit
    std::string settingsPath;             // empty: $GLACIER_SETTINGS, else the data folder
    std::string screenshotPath;           // write the last frame as a PNG at exit
    struct ScreenshotAt {
        int64_t frame;
        std::string path;
    };
    std::vector<ScreenshotAt> screenshotsAt;  // write frame N as a PNG (repeatable)
    bool autoplay = false;                // the autoplay bot steers the hero
    bool race = false;                    // the bot plays online races instead of solo runs
    std::optional<double> steerSeconds;   // the bot steers only this long into each run
    double resultWaitSeconds = 0;         // the bot reads a race's result screen this long
    bool realtime = false;                // headless frames keep to the wall clock
    int windowWidth = 480, windowHeight = 800;  // the game window's size in pixels
    std::string frameStatsPath;           // write every shown frame's timings as CSV at exit
    std::string inputPath;                // an input script of timed gestures and pointer edges
    std::string recordPath;               // write a replay file of the game played
    std::string replayPath;               // play a replay file headless and check it
    bool help = false;

    /// True when a picture of a frame is asked for (it is drawn offscreen when headless).
    bool WantsScreenshots() const { return !screenshotPath.empty() || !screenshotsAt.empty(); }

    static constexpr int64_t kDefaultHeadlessFrames = 600;
    /// Frames to run; -1 for "until the game quits". A run without a window has no player to quit
    /// it, so it ends after kDefaultHeadlessFrames unless --frames says otherwise.
    int64_t FrameLimit(bool runsHeadless) const {
        return frames ? *frames : (runsHeadless ? kDefaultHeadlessFrames : -1);
    }
};

/// One command-line flag: its name, the name of its value (empty for a switch), a line of help,
/// and what it does with the value (returns an error text, empty when the value is good).
struct Flag {
    std::string_view name;
    std::string_view valueName;
    std::string_view help;
    std::function<std::string(Options&, std::string_view value)> apply;
};

/// The flags the game understands, in the order the help lists them.
const std::vector<Flag>& Flags();

/// Fills `out` from the arguments ("--flag value" or "--flag=value"); false with `error` set on
/// an unknown flag, a missing value or a bad value.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
/// The usage text listing every flag.
std::string Usage();

/// Exit code of a run stopped by bad command-line arguments.
inline constexpr int kExitUsage = 2;
// Exit code of a start stopped by a broken data file.
inline constexpr int kExitData = 3;
/// Exit code of a run that ended with saves the device never took.
inline constexpr int kExitUnsaved = 4;
/// Exit code of a replay whose game state came out differently from the recording.
inline constexpr int kExitReplayDiverged = 5;

}  // namespace glacier
