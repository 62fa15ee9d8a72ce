#pragma once
#include <deque>

#include "backends/render/GlRenderer.h"
#include "platform/Math.h"

namespace glacier {

/// The largest area of the drawable with the game's portrait shape (480 x 800), centred; the rest
/// of the window stays black.
Viewport FitPortrait(int drawableWidth, int drawableHeight);

/// A window position (pixels from the top left of the drawable) as a game screen position
/// (pixels from the bottom left of the viewport).
Vec2 DrawableToScreen(Vec2 drawable, const Viewport& vp, int drawableHeight);

/// Touch gestures made from keys, so that keys go through the same swipe and double-tap
/// recognizer as a finger: a swipe is a press, two moves and a release over four frames; a tap
/// a press and a release; a double tap two taps on the same spot.
enum class KeyGesture { SwipeLeft, SwipeRight, SwipeUp, SwipeDown, Tap, DoubleTap };

class KeyGestures {
public:
    /// Reference pixels a synthesized swipe travels (the recognizer's threshold is 40 to 60).
    static constexpr float kSwipeLength = 150.0f;

    /// Queues a gesture; it starts after those queued before it.
    void Push(KeyGesture g);
    /// Feeds this frame's step of the current gesture into Input; false when none is running
    /// (the real pointer then has the frame).
    bool Step();
    bool busy() const { return !steps_.empty(); }
    void Clear() { steps_.clear(); }

private:
    enum class Kind { Down, Move, Up };
    struct StepEvent {
        Kind kind;
        Vec2 reference;  // position on the 480 x 800 reference screen
    };
    std::deque<StepEvent> steps_;
    int started_ = 0;  // gestures started so far: consecutive swipes start at different spots
};

}  // namespace glacier
