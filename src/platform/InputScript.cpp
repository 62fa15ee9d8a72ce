/*
 * Turns a text script into a list of input events sorted by frame and plays them into Input. Load
 * reads the file and passes its text to Parse, which takes one event per line and expands taps and
 * swipes into pointer steps over several frames. Apply then sends the events of one frame, with
 * next_ marking how far the list has been played. It only moves forward, so frames must be applied
 * in rising order.
 */
#include "platform/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/UI.h"

namespace glacier {

namespace {

// Cuts the first word off the front of line and leaves the rest with its separator: " tap 10"
// gives "tap" and leaves " 10". An empty result means nothing was left. Carriage returns count as
// blanks, so lines ending in CR LF parse alike.
std::string_view NextWord(std::string_view& line) {
    size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        line = {};
        return {};
    }
    size_t e = line.find_first_of(" \t\r", b);
    std::string_view w = line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
    line = e == std::string_view::npos ? std::string_view{} : line.substr(e);
    return w;
}

// A finite number: "nan" and "inf" would turn into undefined pixel positions further on.
bool ToFloat(std::string_view w, float& out) {
    if (w.empty()) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    // The whole word must be used up, so "12px" is refused rather than read as 12.
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && std::isfinite(out);
}

bool ToKey(std::string_view w, KeyCode& out) {
    static const std::pair<std::string_view, KeyCode> keys[] = {
        {"escape", KeyCode::Escape}, {"back", KeyCode::Escape}, {"enter", KeyCode::Enter},
        {"space", KeyCode::Space},   {"left", KeyCode::Left},   {"right", KeyCode::Right},
        {"up", KeyCode::Up},         {"down", KeyCode::Down},   {"backspace", KeyCode::Backspace},
        {"f11", KeyCode::F11},
    };
    for (auto& [name, code] : keys)
        if (name == w) {
            out = code;
            return true;
        }
    return false;
}

}  // namespace

// Collects into a local list and replaces events_ only at the end, so a script with an error
// leaves the earlier events and position as they were.
bool InputScript::Parse(std::string_view script, std::string& error) {
    std::vector<Event> out;
    int lineNo = 0;
    while (!script.empty()) {
        size_t nl = script.find('\n');
        std::string_view line = script.substr(0, nl);
        script = nl == std::string_view::npos ? std::string_view{} : script.substr(nl + 1);
        ++lineNo;
        // Cut before the verb is known, so a text event cannot contain '#' either.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::string_view frameWord = NextWord(line);
        if (frameWord.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        int64_t frame = 0;
        auto fr = std::from_chars(frameWord.data(), frameWord.data() + frameWord.size(), frame);
        // from_chars passes over all digits even when the value does not fit, so a huge number
        // still counts as whole and gets the message that names the limit.
        const bool whole = fr.ptr == frameWord.data() + frameWord.size() && fr.ec != std::errc::invalid_argument;
        if (whole && (fr.ec == std::errc::result_out_of_range || frame > kMaxFrame))
            return fail("frame " + std::string(frameWord) + " is past the last frame a script may name (" +
                        std::to_string(kMaxFrame) + ")");
        if (!whole || fr.ec != std::errc() || frame < 0)
            return fail("the frame must be a whole number >= 0, not '" + std::string(frameWord) + "'");
        std::string_view verb = NextWord(line);
        // Optional point (and for swipes a distance) after the verb.
        std::vector<float> nums;
        // Reads from a copy of line and fails on a word that is no number or on more than most
        // numbers. Fewer are accepted, so callers check the count themselves.
        auto readNumbers = [&](size_t most) {
            std::string_view rest = line;
            while (nums.size() < most) {
                std::string_view w = NextWord(rest);
                if (w.empty()) break;
                float v = 0;
                if (!ToFloat(w, v)) return false;
                nums.push_back(v);
            }
            return NextWord(rest).empty();
        };
        auto point = [&](size_t at, Vec2 fallback) {
            return nums.size() >= at + 2 ? Vec2{nums[at], nums[at + 1]} : fallback;
        };
        const Vec2 centre{UIRect::kReferenceWidth * 0.5f, UIRect::kReferenceHeight * 0.5f};
        auto add = [&](Event::Kind k, int64_t f, Vec2 p) { out.push_back({k, f, p, KeyCode::None, {}}); };
        // Short forms of the gestures: "left" and "right" are swipes, so are "up" and "down" with
        // no point after them; "double-tap" is "doubletap".
        std::string_view swipeDir;
        {
            std::string_view rest = line;
            const bool bare = NextWord(rest).empty();
            if (verb == "double-tap") verb = "doubletap";
            if (verb == "left" || verb == "right" || (bare && (verb == "up" || verb == "down"))) {
                swipeDir = verb;
                verb = "swipe";
            }
        }
        if (verb == "down" || verb == "move" || verb == "up") {
            if (!readNumbers(2) || nums.size() != 2) return fail(std::string(verb) + " needs X Y");
            add(verb == "down" ? Event::Kind::Down : verb == "move" ? Event::Kind::Move : Event::Kind::Up, frame,
                point(0, centre));
        } else if (verb == "tap" || verb == "doubletap") {
            // A single number is half a point and is refused; with none the tap lands in the
            // centre.
            if (!readNumbers(2) || nums.size() == 1) return fail(std::string(verb) + " takes no point or X Y");
            Vec2 p = point(0, centre);
            // A doubletap at frame 10 presses at 10 and 16 and releases at 11 and 17.
            for (int64_t f : verb == "tap" ? std::vector<int64_t>{frame} : std::vector<int64_t>{frame, frame + 6}) {
                add(Event::Kind::Down, f, p);
                add(Event::Kind::Up, f + 1, p);
            }
        } else if (verb == "swipe") {
            // Takes the direction off line so that only numbers remain for readNumbers; in the
            // short forms the verb itself was the direction.
            std::string_view dir = swipeDir.empty() ? NextWord(line) : swipeDir;
            Vec2 d;
            if (dir == "left") d = {-1, 0};
            else if (dir == "right") d = {1, 0};
            else if (dir == "up") d = {0, 1};
            else if (dir == "down") d = {0, -1};
            else return fail("swipe needs left, right, up or down, not '" + std::string(dir) + "'");
            if (!readNumbers(3) || nums.size() == 1) return fail("swipe takes [X Y [DISTANCE]]");
            Vec2 from = point(0, centre);
            float dist = nums.size() == 3 ? nums[2] : 120.0f;
            add(Event::Kind::Down, frame, from);
            // Four even moves, the last already at the end point. From x 240 at frame 10, a left
            // swipe of 120 moves to 210, 180, 150 and 120 at frames 11 to 14 and releases at 120
            // at frame 15.
            for (int i = 1; i <= 4; ++i) add(Event::Kind::Move, frame + i, from + d * (dist * i / 4.0f));
            add(Event::Kind::Up, frame + 5, from + d * dist);
        } else if (verb == "key") {
            std::string_view name = NextWord(line);
            KeyCode k{};
            if (!ToKey(name, k)) return fail("unknown key '" + std::string(name) + "'");
            out.push_back({Event::Kind::Key, frame, {}, k, {}});
        } else if (verb == "text") {
            // Takes the rest of the line rather than words, so spaces inside the text survive
            // while those around it are dropped.
            size_t b = line.find_first_not_of(" \t");
            std::string_view t = b == std::string_view::npos ? std::string_view{} : line.substr(b);
            while (!t.empty() && (t.back() == '\r' || t.back() == ' ')) t.remove_suffix(1);
            out.push_back({Event::Kind::Text, frame, {}, KeyCode::None, std::string(t)});
        } else if (verb == "focus-lost" || verb == "focus-gained") {
            const auto kind = verb == "focus-lost" ? Event::Kind::FocusLost : Event::Kind::FocusGained;
            out.push_back({kind, frame, {}, KeyCode::None, {}});
        } else {
            return fail("unknown event '" + std::string(verb) + "'");
        }
    }
    // Lines may come in any order, and a gesture's later steps can fall behind the next line's
    // frame. The stable sort keeps script order within a frame, so a press stays ahead of a
    // release written after it.
    std::stable_sort(out.begin(), out.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    events_ = std::move(out);
    next_ = 0;
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // Empty text parses without error, so a folder that read as empty would pass for a valid
    // script.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + " is a folder, not an input script";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until Parse returns, and text events keep their own copies, so no
    // view into it remains.
    return Parse(text.str(), error);
}

// Events of frames that were skipped are dropped, not sent late, and a second call for the same
// frame sends nothing.
void InputScript::Apply(int64_t frame) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames already past
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        const Event& e = events_[next_];
        // Converted when played rather than when parsed, so the stored events stay in reference
        // coordinates.
        const Vec2 p = UIScale::ReferenceToScreen(e.position);
        switch (e.kind) {
            case Event::Kind::Down: Input::PointerDown(p); break;
            case Event::Kind::Move: Input::PointerMove(p); break;
            case Event::Kind::Up: Input::PointerUp(p); break;
            case Event::Kind::Key: Input::KeyDown(e.key); break;
            case Event::Kind::Text: Input::TypeText(e.text); break;
            case Event::Kind::FocusLost: Input::SetFocus(false); break;
            case Event::Kind::FocusGained: Input::SetFocus(true); break;
        }
    }
}

}  // namespace glacier
