#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace glacier {

/// A scripted player: pointer and key events at given frames, so a headless run is a pure function
/// of its seed, clock and script. One event per line, `#` starts a comment, positions are on the
/// 480 x 800 reference screen (origin bottom left, y up) and scaled to the real screen:
///
///     <frame> down X Y | move X Y | up X Y      raw pointer edges
///     <frame> tap [X Y]                         press, release on the next frame
///     <frame> doubletap [X Y]                   two taps 6 frames (0.1 s) apart
///     <frame> swipe left|right|up|down [X Y [D]]  press, D reference pixels (default 120) over
///                                               4 frames, release (from the centre by default)
///     <frame> left | right | up | down          the same swipes, from the centre
///     <frame> double-tap                        the same as doubletap
///     <frame> key escape|back|enter|space|backspace|left|right|up|down
///     <frame> text WORDS...                     typed text (the rest of the line)
///     <frame> focus-lost | focus-gained         the window loses or regains the focus (the
///                                               game sent to the background and back)
///
/// Events of one frame apply in the order they were written.
class InputScript {
public:
    struct Event {
        enum class Kind { Down, Move, Up, Key, Text, FocusLost, FocusGained } kind = Kind::Move;
        int64_t frame = 0;
        Vec2 position{};  // reference screen
        KeyCode key = KeyCode::None;
        std::string text;
    };

    /// The latest frame an event may name: years of play, and far enough below the 64-bit limit
    /// that the frames a gesture adds after its first (at most 6) never overflow.
    static constexpr int64_t kMaxFrame = 1'000'000'000'000;

    /// Parses a script; false with `error` ("line N: ...") on the first bad line.
    bool Parse(std::string_view script, std::string& error);
    /// Reads and parses a file; false with `error` when it cannot be read or parsed.
    bool Load(const std::string& path, std::string& error);
    /// Writes this frame's events into Input (call after Input::BeginFrame, before the frame).
    void Apply(int64_t frame);

    const std::vector<Event>& events() const { return events_; }
    /// The frame after the last event (0 for an empty script).
    int64_t length() const { return events_.empty() ? 0 : events_.back().frame + 1; }

private:
    std::vector<Event> events_;  // sorted by frame, stable
    size_t next_ = 0;
};

}  // namespace glacier
