#include "app/FrontEnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Input.h"

namespace glacier {

bool HeadlessFrontEnd::BeginFrame(int64_t) {
    Input::BeginFrame();
    return true;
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
    std::unique_ptr<FrontEnd> headless = std::make_unique<HeadlessFrontEnd>();
    if (options.WantsScreenshots()) {
        // Pictures of a headless run are drawn offscreen; the run stays the same frame for frame.
        std::string why;
        if (auto capture = MakeCaptureFrontEnd(options, std::move(headless), why)) return capture;
        std::fprintf(stderr, "glacier: no screenshots: %s\n", why.c_str());
        return std::make_unique<HeadlessFrontEnd>();
    }
    return MakeLazyCaptureFrontEnd(options, std::move(headless));
}

}  // namespace glacier
