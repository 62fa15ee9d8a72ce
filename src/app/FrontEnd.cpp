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
    return std::make_unique<HeadlessFrontEnd>();
}

}  // namespace glacier
