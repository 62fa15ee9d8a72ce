#include "app/FrontEnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/Input.h"

namespace glacier {

namespace {
const std::chrono::steady_clock::time_point launch = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point LaunchTime() { return launch; }

bool HeadlessFrontEnd::BeginFrame(int64_t frame) {
    if (frame == 0) start_ = std::chrono::steady_clock::now();
    Input::BeginFrame();
    return true;
}

void HeadlessFrontEnd::EndFrame(int64_t frame) {
    if (!realtime_) return;
    const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(kFrameSeconds * static_cast<double>(frame + 1)));
    std::this_thread::sleep_until(due);
}

bool DisplayNamed() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && v[0] != '\0') return true;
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
        return std::make_unique<HeadlessFrontEnd>(options.realtime);
    }
    return MakeLazyCaptureFrontEnd(options, std::move(headless));
}

}  // namespace glacier
