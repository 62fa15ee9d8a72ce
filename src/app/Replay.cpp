/*
 * Records a game as text and plays it back frame by frame. ReplayRecorder writes a header, then
 * what changed before each frame and, at intervals, a checksum after it. Replay::Load and Parse
 * turn the file into maps keyed by frame, from which ReplayPlayer feeds Input and Screen. Both
 * sides need BeforeFrame, the frame, then AfterFrame, for consecutive frames from 0, because a
 * missing record means "as in the frame before". The player keeps only a reference to the Replay,
 * which must outlive it.
 */
#include "app/Replay.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "core/Modules.h"
#include "platform/InputScript.h"

namespace glacier {

namespace {

constexpr std::string_view kMagic = "glacier-replay 1";
constexpr int kMaxScreenSide = 16384;
constexpr size_t kMaxTypedBytes = 1024;

// Hexadecimal digits give back the same value when parsed, so replayed times and positions equal
// the recorded ones exactly. 0.5 is written "1p-1", without "0x", which is the form ParseHexFloat
// reads.
std::string HexFloat(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    return std::string(buf, r.ptr);
}

template <class T>
bool ParseHexFloat(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::hex);
    // from_chars also reads "inf" and "nan". isfinite keeps them out, since a range test such as v
    // < 0 lets NaN through.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

template <class T>
bool ParseWhole(std::string_view s, T& out, int base = 10) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Bytes outside printable ASCII, and "%" itself, as %XX; "-" stands for no text.
std::string Encode(const std::string& text) {
    if (text.empty()) return "-";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // A space is encoded too, because Parse splits a record into words at spaces: "a b"
        // becomes "a%20b". Text that is a lone "-" becomes "%2D", so it is not read back as empty.
        if (c > 0x20 && c < 0x7f && c != '%' && !(out.empty() && c == '-' && text.size() == 1)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool Decode(std::string_view s, std::string& out) {
    out.clear();
    if (s == "-") return true;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        unsigned v = 0;
        // Two hexadecimal digits must follow the "%": in "%4" i + 2 equals the size, 2, and the
        // text is refused.
        if (i + 2 >= s.size() || !ParseWhole(s.substr(i + 1, 2), v, 16)) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return out.size() <= kMaxTypedBytes;
}

// Runs of spaces give no empty words. The words are views into the line and last only as long as
// its text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

bool ParseFrame(std::string_view s, int64_t& frame) {
    return ParseWhole(s, frame) && frame >= 0 && frame <= InputScript::kMaxFrame;
}

}  // namespace

uint64_t StateChecksum() {
    // FNV-1a over the state dump: every shared field by name, numbers as the dump prints them,
    // except the server links, which follow the settings of the machine that plays.
    nlohmann::json state = nlohmann::json::parse(Modules::DumpStateJson(), nullptr, false);
#define GLACIER_DROP_SETTING_FIELD(type, name, value) state.erase(#name);
    // erase by name throws on anything but an object, so a dump that did not parse must skip it.
    if (state.is_object()) { GLACIER_MODULES_SETTING_FIELDS(GLACIER_DROP_SETTING_FIELD) }
#undef GLACIER_DROP_SETTING_FIELD
    uint64_t h = 1469598103934665603ull;
    // The library keeps an object's keys sorted, so the checksum does not depend on the order of
    // the fields in the dump.
    for (unsigned char c : state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool Replay::Parse(const std::string& text, std::string& error) {
    *this = Replay{};
    if (text.size() > kMaxFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    std::string_view rest = text;
    int lineNo = 0;
    bool ended = false, sawStore = false, sawSeed = false, sawClock = false, sawId = false, sawLanguage = false;
    int64_t lastFrame = -1;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // A last line without a newline is still read: find gives npos, substr takes all that is
        // left, and the empty `rest` ends the loop.
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        ++lineNo;
        if (line.size() > kMaxLineBytes) return fail("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        if (lineNo == 1) {
            if (line != kMagic) return fail("not a replay file (it must begin with \"" + std::string(kMagic) + "\")");
            continue;
        }
        if (line.empty()) continue;
        if (ended) return fail("nothing may follow the end record");
        const size_t sp = line.find(' ');
        const std::string_view kind = line.substr(0, sp);
        // Keeps the rest of the line untouched for records whose text may hold spaces, such as
        // store and device-language; the frame records use the words.
        const std::string_view value = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
        const std::vector<std::string_view> w = Words(value);
        // Frame records come in frame order, so the file is played as it was written.
        auto frameOf = [&](std::string_view word, int64_t& frame) {
            if (!ParseFrame(word, frame)) return false;
            // An equal frame is accepted, since one frame may have screen, dt, in and check
            // records.
            if (frame < lastFrame) return false;
            lastFrame = frame;
            return true;
        };
        int64_t frame = 0;
        if (kind == "seed") {
            if (w.size() != 1 || !ParseWhole(w[0], seed)) return fail("seed needs a whole number");
            sawSeed = true;
        } else if (kind == "clock") {
            if (w.size() != 1 || !DateTime::Parse(std::string(w[0]), clock)) return fail("clock needs YYYY-MM-DDTHH:MM:SS");
            sawClock = true;
        } else if (kind == "device-id") {
            if (w.size() != 1 || w[0].size() > 128) return fail("device-id needs one word of at most 128 characters");
            deviceId = std::string(w[0]);
            sawId = true;
        } else if (kind == "device-language") {
            if (value.empty() || value.size() > 64) return fail("device-language needs a language name");
            deviceLanguage = std::string(value);
            sawLanguage = true;
        } else if (kind == "autoplay") {
            if (value != "0" && value != "1") return fail("autoplay must be 0 or 1");
            autoplay = value == "1";
        } else if (kind == "autoplay-steer") {
            double v = 0;
            if (w.size() != 1 || !ParseHexFloat(w[0], v) || v < 0 || v > 1e6) return fail("autoplay-steer needs seconds");
            steerSeconds = v;
        } else if (kind == "store") {
            // Parsed only to check it; the text itself is what is kept.
            const nlohmann::json doc = nlohmann::json::parse(value, nullptr, /*allow_exceptions=*/false);
            if (doc.is_discarded() || !doc.is_object()) return fail("store needs a JSON object");
            storeJson = std::string(value);
            sawStore = true;
        } else if (kind == "screen") {
            int width = 0, height = 0;
            if (w.size() != 3 || !frameOf(w[0], frame) || !ParseWhole(w[1], width) || !ParseWhole(w[2], height) ||
                width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide)
                return fail("screen needs a frame (in order) and a width and height of 1 to 16384");
            screens[frame] = {width, height};
        } else if (kind == "dt") {
            double seconds = 0;
            if (w.size() != 2 || !frameOf(w[0], frame) || !ParseHexFloat(w[1], seconds) || seconds < 0 || seconds > 10)
                return fail("dt needs a frame (in order) and a frame time of 0 to 10 s");
            frameSeconds[frame] = seconds;
        } else if (kind == "in") {
            Input::FrameState s;
            uint32_t keys = 0;
            // The keys are bits, so a value of 1 << Count or more holds a bit past the last key
            // and is refused.
            if (w.size() != 6 || !frameOf(w[0], frame) || !ParseHexFloat(w[1], s.pos.x) || !ParseHexFloat(w[2], s.pos.y) ||
                !ParseWhole(w[4], keys, 16) || keys >= (1u << static_cast<int>(KeyCode::Count)) || !Decode(w[5], s.typed))
                return fail("in needs a frame (in order), a position, flags, keys and text");
            // Cleared so that only an "f" among the flags sets focus, whatever a new FrameState
            // starts with.
            s.focused = false;
            if (w[3] != "-") {
                for (char c : w[3]) {
                    switch (c) {
                        case 'd': s.down = true; break;
                        case 'h': s.held = true; break;
                        case 'u': s.up = true; break;
                        case 'f': s.focused = true; break;
                        case 'l': s.focusLost = true; break;
                        case 'g': s.focusGained = true; break;
                        default: return fail("unknown input flag '" + std::string(1, c) + "'");
                    }
                }
            }
            s.keys = keys;
            if (inputs.count(frame)) return fail("two input records for frame " + std::to_string(frame));
            inputs[frame] = std::move(s);
        } else if (kind == "check") {
            uint64_t hash = 0;
            // Exactly 16 digits, as the recorder pads them, so a hash cut short is not taken for a
            // smaller number.
            if (w.size() != 2 || !frameOf(w[0], frame) || w[1].size() != 16 || !ParseWhole(w[1], hash, 16))
                return fail("check needs a frame (in order) and 16 hexadecimal digits");
            checks[frame] = hash;
        } else if (kind == "end") {
            // Frames count from 0, so a last record for frame 119 needs an end of at least 120.
            if (w.size() != 1 || !ParseFrame(w[0], frames) || frames < lastFrame + 1)
                return fail("end needs the number of frames, after every frame recorded");
            ended = true;
        } else {
            return fail("unknown record '" + std::string(kind.substr(0, 40)) + "'");
        }
    }
    // Empty text never enters the loop, so the test of the first line cannot catch it.
    if (lineNo == 0) {
        error = "the file is empty";
        return false;
    }
    // The two autoplay records are not required; without them the bot stays off and its steering
    // time unset.
    if (!sawSeed || !sawClock || !sawId || !sawLanguage || !sawStore) {
        error = "the header is incomplete (seed, clock, device-id, device-language and store are needed)";
        return false;
    }
    // A game that never ended (it crashed) is played up to the last frame it recorded.
    if (!ended) frames = lastFrame + 1;
    return true;
}

bool Replay::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // Tested apart because some systems open a folder as a stream and fail only on reading. The
    // error_code form reports trouble without throwing.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + " is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string text;
    char buf[65536];
    // A short last chunk makes read fail, so gcount tells whether there is still something to
    // append: 70000 bytes arrive as 65536 and then 4464.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            error = path + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
            return false;
        }
    }
    if (!Parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// --- Recording -------------------------------------------------------------------------------

ReplayRecorder::~ReplayRecorder() {
    // Without Close the file has no end record, and Parse then takes the frame count from the last
    // frame recorded.
    if (file_) std::fclose(file_);
}

bool ReplayRecorder::Open(const std::string& path, const Replay& h, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "--record: " + path + " is a folder";
        return false;
    }
    // Binary mode keeps line ends as a bare newline; with a carriage return before it the first
    // line would not equal kMagic.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "--record: cannot create " + path;
        return false;
    }
    path_ = path;
    // Parsed and dumped again to bring the store onto one line, since a line break inside it would
    // begin a new record. Text that does not parse is recorded as an empty object.
    const nlohmann::json store = nlohmann::json::parse(h.storeJson, nullptr, false);
    Write(std::string(kMagic));
    Write("seed " + std::to_string(h.seed));
    Write("clock " + h.clock.ToString());
    Write("device-id " + h.deviceId);
    Write("device-language " + h.deviceLanguage);
    Write(std::string("autoplay ") + (h.autoplay ? "1" : "0"));
    if (h.steerSeconds) Write("autoplay-steer " + HexFloat(*h.steerSeconds));
    Write("store " + (store.is_discarded() ? std::string("{}")
                                           : store.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    std::fflush(file_);
    return !failed_;
}

void ReplayRecorder::Write(const std::string& line) {
    // After the first failure nothing more is written, so the file gets no gap in its middle and
    // the message appears once.
    if (!file_ || failed_) return;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) {
        failed_ = true;
        std::fprintf(stderr, "glacier: --record: cannot write %s; the recording stops here\n", path_.c_str());
    }
}

void ReplayRecorder::BeforeFrame(int64_t frame, double seconds) {
    const std::string f = std::to_string(frame);
    // lastScreen_ starts at -1 by -1 and lastSeconds_ unset, so the first call writes both a
    // screen and a dt record.
    if (std::pair<int, int> screen{Screen::width, Screen::height}; screen != lastScreen_) {
        Write("screen " + f + " " + std::to_string(screen.first) + " " + std::to_string(screen.second));
        lastScreen_ = screen;
    }
    if (!lastSeconds_ || *lastSeconds_ != seconds) {
        Write("dt " + f + " " + HexFloat(seconds));
        lastSeconds_ = seconds;
    }
    // Only a frame that is not the quiet follow-on of the one before is written.
    const Input::FrameState now = Input::Capture();
    // Holds what the player assumes when there is no record. ReplayPlayer::BeforeFrame builds the
    // same state, so the two must change together. A press held still, for instance, needs one
    // record when it starts and one when it ends.
    Input::FrameState quiet;
    if (last_) {
        quiet.pos = last_->pos;
        quiet.held = last_->held;
        quiet.focused = last_->focused;
    }
    if (now != quiet) {
        std::string flags;
        if (now.down) flags += 'd';
        if (now.held) flags += 'h';
        if (now.up) flags += 'u';
        if (now.focused) flags += 'f';
        if (now.focusLost) flags += 'l';
        if (now.focusGained) flags += 'g';
        char keys[16];
        std::snprintf(keys, sizeof keys, "%x", now.keys);
        Write("in " + f + " " + HexFloat(now.pos.x) + " " + HexFloat(now.pos.y) + " " + (flags.empty() ? "-" : flags) +
              " " + keys + " " + Encode(now.typed));
    }
    last_ = now;
}

void ReplayRecorder::AfterFrame(int64_t frame) {
    // Due after every 120 frames run, which is at frames 119, 239, 359 and so on.
    if (!file_ || (frame + 1) % kReplayCheckEvery != 0) return;
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(StateChecksum()));
    Write("check " + std::to_string(frame) + " " + hash);
    std::fflush(file_);
}

void ReplayRecorder::Close(int64_t frames) {
    if (!file_) return;
    // 240 frames already have a check at 239, while 250 get a last one here at 249. It goes before
    // the end record, because Parse refuses any record after that.
    if (frames > 0 && frames % kReplayCheckEvery != 0) {
        char hash[24];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(StateChecksum()));
        Write("check " + std::to_string(frames - 1) + " " + hash);  // the state the game ended in
    }
    Write("end " + std::to_string(frames));
    // fclose writes out what is still buffered, so it can be the first call to fail; failed_
    // prevents a second message.
    if (std::fclose(file_) != 0 && !failed_)
        std::fprintf(stderr, "glacier: --record: cannot write %s\n", path_.c_str());
    file_ = nullptr;
}

// --- Playing ---------------------------------------------------------------------------------

double ReplayPlayer::BeforeFrame(int64_t frame) {
    // Records are found by exact frame number, so a skipped frame would lose its change of size
    // for all the frames after it.
    if (auto it = replay_.screens.find(frame); it != replay_.screens.end()) {
        Screen::width = it->second.first;
        Screen::height = it->second.second;
    }
    if (auto it = replay_.frameSeconds.find(frame); it != replay_.frameSeconds.end()) seconds_ = it->second;
    if (auto it = replay_.inputs.find(frame); it != replay_.inputs.end()) {
        state_ = it->second;
    } else {
        // state_ still holds the previous frame's input here. Copying three fields into a fresh
        // state drops its presses, releases, keys and typed text, so they do not repeat.
        Input::FrameState quiet;
        quiet.pos = state_.pos;
        quiet.held = state_.held;
        quiet.focused = state_.focused;
        state_ = quiet;
    }
    Input::Restore(state_);
    return seconds_;
}

bool ReplayPlayer::AfterFrame(int64_t frame) {
    const auto it = replay_.checks.find(frame);
    if (it == replay_.checks.end()) return true;
    // Both values stay available to the caller after a mismatch. A frame without a check returns
    // true and leaves them as they were.
    lastExpected = it->second;
    lastActual = StateChecksum();
    return lastExpected == lastActual;
}

}  // namespace glacier
