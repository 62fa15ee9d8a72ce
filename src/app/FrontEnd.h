#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/Options.h"

namespace glacier {

/// What stands between the game and the person playing: it gathers each frame's input, says how
/// much time the frame covers and shows the result. The game itself never knows which one runs.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    /// Gathers the input of frame `frame` into Input; false when the player closed the game.
    virtual bool BeginFrame(int64_t frame) = 0;
    /// Real seconds the frame covers.
    virtual double FrameSeconds() = 0;
    /// Shows frame `frame` (draws the scene graph, plays the sound).
    virtual void EndFrame(int64_t frame) = 0;
    /// True when no one is watching (no window): the run needs a frame limit to end.
    virtual bool headless() const { return false; }
};

/// No window and no sound (a run is the same every time): fixed 1/60 s frames, input only from what the run is given.
class HeadlessFrontEnd : public FrontEnd {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    /// `realtime`: each frame ends no sooner than 1/60 s of real time after the one before, so a
    /// run meets servers and other games at a device's pace (the frame time stays fixed).
    explicit HeadlessFrontEnd(bool realtime = false) : realtime_(realtime) {}
    bool BeginFrame(int64_t frame) override;
    double FrameSeconds() override { return kFrameSeconds; }
    void EndFrame(int64_t frame) override;
    bool headless() const override { return true; }

private:
    bool realtime_;
    std::chrono::steady_clock::time_point start_{};
};

/// The windowed front end (window, renderer, audio device), or nullptr with `why` set when no
/// window can be opened here.
std::unique_ptr<FrontEnd> MakeWindowedFrontEnd(const Options& options, std::string& why);

/// Wraps `inner` (which keeps the run's input and frame time) with an offscreen renderer that
/// writes the screenshots the options ask for; nullptr with `why` set when no GL context can be
/// made here.
std::unique_ptr<FrontEnd> MakeCaptureFrontEnd(const Options& options, std::unique_ptr<FrontEnd> inner, std::string& why);

/// Wraps `inner` with an offscreen renderer made only when the game makes its first render
/// texture (it never fails: without GL the textures stay undrawn and say so once).
std::unique_ptr<FrontEnd> MakeLazyCaptureFrontEnd(const Options& options, std::unique_ptr<FrontEnd> inner);

/// The moment the program was launched: start-up times count from it. A launcher may name it in
/// GLACIER_LAUNCHED_AT (CLOCK_MONOTONIC nanoseconds taken just before it started the game, as the
/// benchmarks do), which then also covers loading and linking the program; otherwise it is taken
/// as the program's static objects are made, before main runs.
std::chrono::steady_clock::time_point LaunchTime();

/// Records that start-up reached `what` (a string literal) now; the marks are kept in a fixed
/// table (later ones past its end are dropped) and --frame-stats writes them next to the frames.
void MarkStartup(const char* what);
struct StartupMark {
    const char* what;
    double ms;  // since LaunchTime
};
/// The marks recorded so far, in order.
std::pair<const StartupMark*, int> StartupMarks();

/// True when the environment names a display (X11 or Wayland) or an offscreen video driver.
bool DisplayNamed();

/// The front end the options ask for: headless when asked, or when no window can be opened (then
/// it says so on stdout).
std::unique_ptr<FrontEnd> ChooseFrontEnd(const Options& options);

}  // namespace glacier
