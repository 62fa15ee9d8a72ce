// Downloaded pictures (player avatars): any bytes decode within the limits or are refused.
#include "backends/net/CurlHttp.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    glacier::ImageLimits limits;
    limits.maxWidth = limits.maxHeight = 512;  // keeps each run small; the header check is the same
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (glacier::DecodePicture(glacier::fuzz::Text(data, size), limits, w, h, rgba)) {
        if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight ||
            rgba.size() != static_cast<size_t>(w) * h * 4)
            __builtin_trap();
    }
    return 0;
}
