#include "platform/Input.h"

namespace glacier {

void Input::BeginFrame() {
    down_ = up_ = false;
    for (bool& k : keysDown_) k = false;
    typed_.clear();
}

void Input::Reset() {
    BeginFrame();
    held_ = false;
    pos_ = {};
}

}  // namespace glacier
