/*
 * Clears, copies and restores the static input state that the front end fills. BeginFrame drops
 * what lasts a single frame, while the pointer position, held button and focus carry over until
 * changed or Reset.
 */
#include "platform/Input.h"

namespace glacier {

void Input::BeginFrame() {
    down_ = up_ = false;
    for (bool& k : keysDown_) k = false;
    for (bool& k : keysTaken_) k = false;
    typed_.clear();
    focusLost_ = focusGained_ = false;
}

void Input::Reset() {
    BeginFrame();
    held_ = false;
    focused_ = true;
    pos_ = {};
}

Input::FrameState Input::Capture() {
    FrameState s;
    s.pos = pos_;
    s.down = down_, s.held = held_, s.up = up_;
    // Left has the value 2, so its press sets bit 2 and adds 4 to keys.
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k)
        if (keysDown_[k]) s.keys |= 1u << k;
    s.typed = typed_;
    s.focused = focused_, s.focusLost = focusLost_, s.focusGained = focusGained_;
    return s;
}

void Input::Restore(const FrameState& s) {
    pos_ = s.pos;
    down_ = s.down, held_ = s.held, up_ = s.up;
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) keysDown_[k] = (s.keys >> k) & 1u;
    typed_ = s.typed;
    focused_ = s.focused, focusLost_ = s.focusLost, focusGained_ = s.focusGained;
}

}  // namespace glacier
