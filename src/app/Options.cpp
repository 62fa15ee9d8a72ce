/*
 * Turns the command line into an Options value, driven by one table. Each entry joins a flag's
 * name and help with a function that checks the value and stores it. ParseOptions looks up and
 * applies entries in argument order, and Usage prints the same table, so a new entry reaches both.
 * Errors travel as text: an empty string means the value was accepted, and the first other answer
 * ends the parse.
 */
#include "app/Options.h"

#include <charconv>

#include "backends/device/DeviceLanguage.h"

namespace glacier {

namespace {

// Succeeds only when the whole text is a number: from_chars stops at the first character that does
// not fit, so "12x" fails the end test, and a number too large for T fails the error code. `out`
// may have changed by then ("12x" leaves 12), so callers parse into a local.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Flags that take a path accept any non-empty text.
std::string SetPath(std::string& field, std::string_view value, std::string_view what) {
    if (value.empty()) return std::string(what) + " must not be empty";
    field = std::string(value);
    return {};
}

// A number of seconds from 0 to a million, or the message that says what the option needs.
std::string SetSeconds(double& field, std::string_view value, std::string_view what) {
    double s = 0;
    // The negated test also catches NaN, which from_chars reads from "nan" and for which s >= 0 is
    // false; infinity fails the upper limit.
    if (!ParseNumber(value, s) || !(s >= 0) || s > 1e6)
        return std::string(what) + " needs a number of seconds >= 0, not '" + std::string(value) + "'";
    field = s;
    return std::string();
}

}  // namespace

const std::vector<Flag>& Flags() {
    // Built once, on the first call, and not changed afterwards, so the Flag pointer that
    // ParseOptions takes stays valid. The views in the entries point at string literals.
    static const std::vector<Flag> flags = {
        {"--headless", "", "run without a window (frame time 1/60 s, 600 frames unless --frames)",
         [](Options& o, std::string_view) { o.headless = true; return std::string(); }},
        {"--frames", "N", "run N frames, then exit",
         [](Options& o, std::string_view v) {
             int64_t n = 0;
             // 0 is accepted and differs from leaving the flag out: `frames` is then set, so
             // FrameLimit returns 0 and not the headless default.
             if (!ParseNumber(v, n) || n < 0) return "--frames needs a whole number >= 0, not '" + std::string(v) + "'";
             o.frames = n;
             return std::string();
         }},
        {"--seed", "N", "seed of the random source (a whole number >= 0)",
         [](Options& o, std::string_view v) {
             uint64_t n = 0;
             // No sign test is needed: from_chars takes no minus for an unsigned type, so "-1"
             // fails instead of wrapping to a huge seed.
             if (!ParseNumber(v, n)) return "--seed needs a whole number >= 0, not '" + std::string(v) + "'";
             o.seed = n;
             return std::string();
         }},
        {"--clock", "YYYY-MM-DDTHH:MM:SS", "local date and time at start; it then advances with the game",
         [](Options& o, std::string_view v) {
             DateTime t;
             if (!DateTime::Parse(std::string(v), t))
                 return "--clock needs a date and time like 2026-03-07T09:30:00, not '" + std::string(v) + "'";
             o.clock = t;
             return std::string();
         }},
        {"--device-id", "TEXT", "the device's unique id",
         [](Options& o, std::string_view v) {
             if (v.empty()) return std::string("--device-id must not be empty");
             o.deviceId = std::string(v);
             return std::string();
         }},
        {"--device-language", "NAME", "the device's system language by its English name (\"Russian\")",
         [](Options& o, std::string_view v) {
             if (!IsDeviceLanguageName(v)) {
                 std::string names;
                 for (std::string_view n : DeviceLanguageNames()) names += (names.empty() ? "" : ", ") + std::string(n);
                 return "--device-language: unknown language '" + std::string(v) + "' (one of: " + names + ")";
             }
             o.deviceLanguage = std::string(v);
             return std::string();
         }},
        {"--store", "PATH", "the store file (default: store.db in the data folder)",
         [](Options& o, std::string_view v) { return SetPath(o.storePath, v, "--store"); }},
        {"--store-json", "PATH", "seed the store from a JSON object of keys to strings or integers",
         [](Options& o, std::string_view v) { return SetPath(o.storeJsonPath, v, "--store-json"); }},
        {"--dump-store", "PATH", "write the whole store as a JSON object at exit",
         [](Options& o, std::string_view v) { return SetPath(o.dumpStorePath, v, "--dump-store"); }},
        {"--dump-state", "PATH", "write the game state as a JSON object at exit",
         [](Options& o, std::string_view v) { return SetPath(o.dumpStatePath, v, "--dump-state"); }},
        {"--settings", "PATH", "the settings file (default: $GLACIER_SETTINGS, else settings.ini in the data folder)",
         [](Options& o, std::string_view v) { return SetPath(o.settingsPath, v, "--settings"); }},
        {"--screenshot", "PATH", "write the last frame as a PNG (drawn offscreen when there is no display)",
         [](Options& o, std::string_view v) { return SetPath(o.screenshotPath, v, "--screenshot"); }},
        {"--screenshot-at", "FRAME:PATH", "write frame FRAME (counted from 0) as a PNG; repeatable",
         [](Options& o, std::string_view v) {
             // The split is at the first colon, so the path may hold more of them: "120:C:/a.png"
             // gives frame 120 and the path "C:/a.png".
             const size_t colon = v.find(':');
             int64_t n = 0;
             // The npos test comes first because the later ones compute with `colon`. An empty
             // path fails the last one: in "120:" colon is 3, and colon + 1 equals the size, 4.
             if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), n) || n < 0 ||
                 colon + 1 >= v.size())
                 return "--screenshot-at needs FRAME:PATH with a whole frame number >= 0, not '" + std::string(v) + "'";
             // Appends instead of overwriting, so each use of the flag adds one picture.
             o.screenshotsAt.push_back({n, std::string(v.substr(colon + 1))});
             return std::string();
         }},
        {"--autoplay", "", "let the autoplay bot play the runs",
         [](Options& o, std::string_view) { o.autoplay = true; return std::string(); }},
        {"--race", "", "with --autoplay: the bot plays one online race (it opens the race finder instead of a solo run, and takes the race's result)",
         [](Options& o, std::string_view) { o.race = true; return std::string(); }},
        {"--autoplay-steer", "SECONDS", "with --autoplay: the bot steers only the first SECONDS of each run, then lets the hero crash",
         [](Options& o, std::string_view v) {
             // SetSeconds fills a plain double, while steerSeconds is an optional that may be set
             // only once the value has been accepted; hence the local.
             double s = 0;
             std::string error = SetSeconds(s, v, "--autoplay-steer");
             if (error.empty()) o.steerSeconds = s;
             return error;
         }},
        {"--race-result-wait", "SECONDS", "with --race: the bot reads the race's result screen at least SECONDS before it presses OK (default: as soon as it may)",
         [](Options& o, std::string_view v) { return SetSeconds(o.resultWaitSeconds, v, "--race-result-wait"); }},
        {"--realtime", "", "a headless run keeps to the clock, 1/60 s of real time a frame as on a device (for runs that meet other programs over the network)",
         [](Options& o, std::string_view) { o.realtime = true; return std::string(); }},
        {"--window", "WxH", "open the game window at W x H pixels (default 480x800)",
         [](Options& o, std::string_view v) {
             // "480x800" splits at index 3 into 480 and 800. Only a lower-case x separates the
             // sides.
             const size_t x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                 w < 64 || h < 64 || w > 8192 || h > 8192)
                 return "--window needs WxH with sides from 64 to 8192 pixels, not '" + std::string(v) + "'";
             // Stored only after both sides have passed, so a bad height cannot leave a new width
             // behind.
             o.windowWidth = w;
             o.windowHeight = h;
             return std::string();
         }},
        {"--frame-stats", "PATH", "write every shown frame's timings (logic, drawing, swap, interval) as CSV at exit",
         [](Options& o, std::string_view v) { return SetPath(o.frameStatsPath, v, "--frame-stats"); }},
        {"--input", "PATH", "play the input script PATH (lines like '120 left', '300 down 240 400')",
         [](Options& o, std::string_view v) { return SetPath(o.inputPath, v, "--input"); }},
        {"--record", "PATH", "write a replay file of the game played (windowed too)",
         [](Options& o, std::string_view v) { return SetPath(o.recordPath, v, "--record"); }},
        {"--replay", "PATH", "play the replay file PATH headless; exit 5 naming the first frame that differs",
         [](Options& o, std::string_view v) { return SetPath(o.replayPath, v, "--replay"); }},
        {"--help", "", "show this help",
         [](Options& o, std::string_view) { o.help = true; return std::string(); }},
    };
    return flags;
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg, value;
        bool inlineValue = false;
        // Only the first "=" splits, so a value may hold others: "--store=a=b.db" gives the path
        // "a=b.db".
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : Flags())
            if (f.name == name) flag = &f;
        if (!flag) {
            error = "unknown argument '" + std::string(arg) + "' (see --help)";
            return false;
        }
        if (flag->valueName.empty()) {
            // A switch refuses even an empty inline value, as in "--headless=", so this tests
            // inlineValue and not whether `value` is empty.
            if (inlineValue) {
                error = std::string(name) + " takes no value";
                return false;
            }
        } else if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value: " + std::string(flag->valueName);
                return false;
            }
            // The next argument is taken whatever it looks like, even when it starts with "--".
            // The increment keeps the loop from reading it again as a flag.
            value = args[++i];
        }
        // Flags applied earlier keep their effect when a later one fails, so `out` is complete
        // only when the function returns true.
        if (std::string why = flag->apply(out, value); !why.empty()) {
            error = why;
            return false;
        }
    }
    return true;
}

std::string Usage() {
    std::string text = "usage: glacier [flags]\n\n";
    for (const Flag& f : Flags()) {
        std::string left = "  " + std::string(f.name);
        if (!f.valueName.empty()) left += " " + std::string(f.valueName);
        // Pads the left column to 34 characters so the help texts line up: "  --seed N" is 10 long
        // and gets 24 spaces. A longer entry gets two spaces, so the flag and its help never
        // touch.
        if (left.size() < 34) left.resize(34, ' '); else left += "  ";
        text += left + std::string(f.help) + "\n";
    }
    return text;
}

}  // namespace glacier
