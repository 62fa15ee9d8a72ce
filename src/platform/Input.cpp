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

}  // namespace glacier
