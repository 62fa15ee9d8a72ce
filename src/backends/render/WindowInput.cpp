#include "backends/render/WindowInput.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/UI.h"

namespace glacier {

Viewport FitPortrait(int dw, int dh) {
    const float aspect = UIRect::kReferenceWidth / UIRect::kReferenceHeight;
    Viewport vp;
    if (dw <= 0 || dh <= 0) return {0, 0, std::max(dw, 1), std::max(dh, 1)};
    if (static_cast<float>(dw) / static_cast<float>(dh) > aspect) {
        vp.height = dh;
        vp.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(dh) * aspect)));
    } else {
        vp.width = dw;
        vp.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(dw) / aspect)));
    }
    vp.x = (dw - vp.width) / 2;
    vp.y = (dh - vp.height) / 2;
    return vp;
}

Vec2 DrawableToScreen(Vec2 d, const Viewport& vp, int drawableHeight) {
    // The viewport's y is counted from the bottom of the drawable, window positions from the top.
    const float fromBottom = static_cast<float>(drawableHeight) - d.y;
    return {d.x - static_cast<float>(vp.x), fromBottom - static_cast<float>(vp.y)};
}

void KeyGestures::Push(KeyGesture g) {
    // Taps land in the middle of the play area; swipes start a little apart each time so that
    // two quick swipes never read as a double tap (that needs two presses within 10 pixels).
    const Vec2 centre{UIRect::kReferenceWidth * 0.5f, UIRect::kReferenceHeight * 0.45f};
    const float spread[] = {-60.0f, 0.0f, 60.0f};
    const Vec2 start{centre.x + spread[started_ % 3], centre.y + (started_ % 2 == 0 ? -25.0f : 25.0f)};
    ++started_;
    Vec2 dir{};
    switch (g) {
        case KeyGesture::SwipeLeft: dir = {-1, 0}; break;
        case KeyGesture::SwipeRight: dir = {1, 0}; break;
        case KeyGesture::SwipeUp: dir = {0, 1}; break;
        case KeyGesture::SwipeDown: dir = {0, -1}; break;
        case KeyGesture::Tap:
            steps_.push_back({Kind::Down, centre});
            steps_.push_back({Kind::Up, centre});
            return;
        case KeyGesture::DoubleTap:
            for (int i = 0; i < 2; ++i) {
                steps_.push_back({Kind::Down, start});
                steps_.push_back({Kind::Up, start});
            }
            return;
    }
    const Vec2 end = start + dir * kSwipeLength;
    steps_.push_back({Kind::Down, start});
    steps_.push_back({Kind::Move, start + dir * (kSwipeLength * 0.5f)});
    steps_.push_back({Kind::Move, end});
    steps_.push_back({Kind::Up, end});
}

bool KeyGestures::Step() {
    if (steps_.empty()) return false;
    const StepEvent e = steps_.front();
    steps_.pop_front();
    const Vec2 p = UIScale::ReferenceToScreen(e.reference);
    switch (e.kind) {
        case Kind::Down: Input::PointerDown(p); break;
        case Kind::Move: Input::PointerMove(p); break;
        case Kind::Up: Input::PointerUp(p); break;
    }
    return true;
}

}  // namespace glacier
