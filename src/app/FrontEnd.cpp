/*
 * Chooses how a run is shown, paces headless frames and times start-up. ChooseFrontEnd tries a
 * window first unless told not to, then falls back to a headless front end wrapped for offscreen
 * drawing. Start-up marks count from one launch moment, fixed while static objects are made. Their
 * table has no lock, so marks must not be recorded from several threads at once.
 */
#include "app/FrontEnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>

#include "platform/Input.h"

namespace glacier {

namespace {

using Clock = std::chrono::steady_clock;

// Must stay above `launch`: statics in one file are initialised in order, and Launch() reads this
// one.
const Clock::time_point madeStatics = Clock::now();

Clock::time_point Launch() {
    // The launcher's moment counts only when it lies before this process's first one and not
    // long before (a value inherited from an earlier launch would not).
    if (const char* at = std::getenv("GLACIER_LAUNCHED_AT")) {
        char* end = nullptr;
        const long long ns = std::strtoll(at, &end, 10);
        const Clock::time_point named{std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns))};
        // The whole text must be a number: "12x" and an empty value are refused. A moment 3 s
        // before madeStatics is taken, one 5 s before is not.
        if (end != at && *end == '\0' && named <= madeStatics && madeStatics - named < std::chrono::seconds(5))
            return named;
    }
    return madeStatics;
}
const Clock::time_point launch = Launch();

StartupMark marks[32];
int markCount = 0;

}  // namespace

std::chrono::steady_clock::time_point LaunchTime() { return launch; }

void MarkStartup(const char* what) {
    if (markCount == static_cast<int>(std::size(marks))) return;
    marks[markCount++] = {what, std::chrono::duration<double, std::milli>(Clock::now() - launch).count()};
}

std::pair<const StartupMark*, int> StartupMarks() { return {marks, markCount}; }

bool HeadlessFrontEnd::BeginFrame(int64_t frame) {
    if (frame == 0) start_ = std::chrono::steady_clock::now();
    Input::BeginFrame();
    return true;
}

void HeadlessFrontEnd::EndFrame(int64_t frame) {
    if (!realtime_) return;
    // Deadlines count from the start of frame 0, so sleep errors do not add up: frame 59 is due 1
    // s after it.
    const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(kFrameSeconds * static_cast<double>(frame + 1)));
    std::this_thread::sleep_until(due);
}

bool DisplayNamed() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && v[0] != '\0') return true;
    // Any other driver name, "dummy" for example, does not count as a display.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "offscreen") == 0;
}

std::unique_ptr<FrontEnd> ChooseFrontEnd(const Options& options) {
    if (!options.headless) {
        std::string why;
        if (DisplayNamed())
            if (auto windowed = MakeWindowedFrontEnd(options, why)) return windowed;
        std::printf("No display found: running headless.\n");
        std::fflush(stdout);
    }
    std::unique_ptr<FrontEnd> headless = std::make_unique<HeadlessFrontEnd>(options.realtime);
    if (options.WantsScreenshots()) {
        // Pictures of a headless run are drawn offscreen; the run stays the same frame for frame.
        std::string why;
        if (auto capture = MakeCaptureFrontEnd(options, std::move(headless), why)) return capture;
        std::fprintf(stderr, "glacier: no screenshots: %s\n", why.c_str());
        // The first headless front end was moved into the failed call, so a new one is made.
        return std::make_unique<HeadlessFrontEnd>(options.realtime);
    }
    return MakeLazyCaptureFrontEnd(options, std::move(headless));
}

}  // namespace glacier
