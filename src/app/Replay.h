#pragma once
// Replay files: one game, windowed or headless, as a file a player can send with a bug report.
// It holds what makes a run what it is (seed, clock, device id and language, autoplay, the store
// as it was at the start), every frame's input and frame time where they change, and a checksum
// of the game state every few seconds; --replay plays it headless and names the first frame
// whose state differs.
//
// The file is text, one record a line:
//     glacier-replay 1
//     seed N | clock YYYY-MM-DDTHH:MM:SS | device-id TEXT | device-language NAME | autoplay 0|1
//     autoplay-steer SECONDS  (hexadecimal float; only when the bot steered part of each run)
//     store {JSON object of keys to strings or integers}
//     screen FRAME W H        the screen size from this frame on
//     dt FRAME SECONDS        the frame time from this frame on (hexadecimal float)
//     in FRAME X Y FLAGS KEYS TEXT   a frame's input: pointer position (hexadecimal floats),
//                             flags (d down, h held, u up, f focused, l focus lost, g gained, or
//                             "-"), the keys that went down (hexadecimal bits), typed text
//                             (percent-encoded, "-" for none)
//     check FRAME HASH        the state checksum after that frame (16 hexadecimal digits)
//     end FRAMES              the number of frames the game ran
// A frame with no "in" line keeps the pointer and focus of the frame before, with no edges.
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Input.h"

namespace glacier {

/// A replay file's contents.
struct Replay {
    uint64_t seed = 0;
    DateTime clock;
    std::string deviceId;
    std::string deviceLanguage;
    bool autoplay = false;
    std::optional<double> steerSeconds;  // the bot steers only this long into each run
    std::string storeJson = "{}";
    std::map<int64_t, std::pair<int, int>> screens;  // frame -> width, height
    std::map<int64_t, double> frameSeconds;          // frame -> seconds from then on
    std::map<int64_t, Input::FrameState> inputs;
    std::map<int64_t, uint64_t> checks;
    int64_t frames = 0;

    /// Largest file --replay reads, and the longest line (the store's line).
    static constexpr size_t kMaxFileBytes = 256u << 20;
    static constexpr size_t kMaxLineBytes = 4u << 20;
    /// Parses a replay file's text; false with `error` ("line N: ...") on the first fault.
    bool Parse(const std::string& text, std::string& error);
    /// Reads and parses a file; false with `error` when it cannot be read or parsed.
    bool Load(const std::string& path, std::string& error);
};

/// The checksum of the game state (every shared field, as the state dump writes it).
uint64_t StateChecksum();

/// Frames between two state checksums of a recording (two seconds at 60 frames a second).
inline constexpr int64_t kReplayCheckEvery = 120;

/// Writes a replay file as the game runs: the header at once, then each frame's changes; the
/// file is flushed at every checksum, so a game that crashes still leaves a usable file.
class ReplayRecorder {
public:
    ~ReplayRecorder();
    /// Creates `path` and writes the header; false with `error` set when it cannot.
    bool Open(const std::string& path, const Replay& header, std::string& error);
    /// Records frame `frame`'s input and frame time (call before the frame runs).
    void BeforeFrame(int64_t frame, double seconds);
    /// Records the state checksum when one is due (call after the frame ran).
    void AfterFrame(int64_t frame);
    /// Writes the end record and closes the file.
    void Close(int64_t frames);

private:
    void Write(const std::string& line);
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
    std::optional<Input::FrameState> last_;
    std::optional<double> lastSeconds_;
    std::pair<int, int> lastScreen_{-1, -1};
};

/// Plays a replay's input and frame times into the game and checks its checksums.
class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}
    /// Puts frame `frame`'s recorded input into Input and the screen size; returns its frame time.
    double BeforeFrame(int64_t frame);
    /// False when a checksum recorded for this frame differs from the state now.
    bool AfterFrame(int64_t frame);
    uint64_t lastExpected = 0, lastActual = 0;

private:
    const Replay& replay_;
    Input::FrameState state_;
    double seconds_ = 1.0 / 60.0;
};

}  // namespace glacier
