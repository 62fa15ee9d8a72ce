#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace glacier {

enum class KeyCode { None, Escape, Left, Right, Up, Down, Space, Enter, F11, Backspace, Count };

/// Pointer and key state of the current frame, written by the front end (window or input script)
/// before each frame. Pointer positions are in screen pixels with the origin at the bottom left.
class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
    static bool GetMouseButton(int button = 0) { return button == 0 && held_; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }
    static Vec2 mousePosition() { return pos_; }
    static bool GetKeyDown(KeyCode k) { return keysDown_[static_cast<int>(k)]; }
    /// True once per press: the first caller of the frame takes the key, so the back key closes
    /// only the topmost dialog even when several would answer it.
    static bool TakeKeyDown(KeyCode k) {
        if (!keysDown_[static_cast<int>(k)] || keysTaken_[static_cast<int>(k)]) return false;
        keysTaken_[static_cast<int>(k)] = true;
        return true;
    }
    /// Text typed this frame (UTF-8), for the focused text field.
    static std::string_view inputString() { return typed_; }
    /// Whether the game has the player's attention: its window has the focus and the app is in
    /// the foreground (true at start).
    static bool HasFocus() { return focused_; }
    /// The focus went (or came back) this frame.
    static bool GetFocusLost() { return focusLost_; }
    static bool GetFocusGained() { return focusGained_; }

    // Written by the front end.
    static void BeginFrame();  // clears the one-frame edges
    static void PointerDown(Vec2 p) { pos_ = p; down_ = true; held_ = true; }
    static void PointerMove(Vec2 p) { pos_ = p; }
    static void PointerUp(Vec2 p) { pos_ = p; up_ = true; held_ = false; }
    static void KeyDown(KeyCode k) { keysDown_[static_cast<int>(k)] = true; }
    static void TypeText(std::string_view utf8) { typed_.append(utf8); }
    /// The window lost or regained the focus (minimised, another window in front, the app sent to
    /// the background, the screen locked); a repeat of the current state is no edge.
    static void SetFocus(bool focused) {
        if (focused == focused_) return;
        focused_ = focused;
        (focused ? focusGained_ : focusLost_) = true;
    }
    static void Reset();

    /// Everything the current frame's input holds (a recorded game keeps it frame by frame).
    struct FrameState {
        Vec2 pos{};
        bool down = false, held = false, up = false;
        uint32_t keys = 0;  // bit k: KeyCode k went down
        std::string typed;
        bool focused = true, focusLost = false, focusGained = false;
        bool operator==(const FrameState&) const = default;
    };
    static FrameState Capture();
    /// Makes `state` the current frame's input.
    static void Restore(const FrameState& state);

private:
    static inline Vec2 pos_{};
    static inline bool down_ = false, held_ = false, up_ = false;
    static inline bool keysDown_[static_cast<int>(KeyCode::Count)] = {};
    static inline bool keysTaken_[static_cast<int>(KeyCode::Count)] = {};
    static inline std::string typed_;
    static inline bool focused_ = true, focusLost_ = false, focusGained_ = false;
};

/// Size of the real screen in pixels (the reference layout is 480 x 800).
struct Screen {
    static inline int width = 480;
    static inline int height = 800;
};

}  // namespace glacier
