// The opponent's live picture in a race: any frame a peer streams either decodes within the caps
// into a picture of its declared size or is refused, and leaves the last picture as it was.
#include "fuzz/FuzzInput.h"
#include "online/liveview/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static glacier::JpegCodec codec;  // one codec for the whole race, as the game keeps it
    const std::vector<uint8_t> frame(data, data + size);
    const glacier::JpegCaps caps;
    std::vector<uint8_t> rgb(3, 7);
    int w = 1, h = 1;
    const auto result = codec.Decode(frame, caps, rgb, w, h);
    if (result == glacier::JpegCodec::Decoded::Ok) {
        if (w <= 0 || h <= 0 || w > caps.maxWidth || h > caps.maxHeight || rgb.size() != static_cast<size_t>(w) * h * 3)
            __builtin_trap();
    } else if (w != 1 || h != 1 || rgb != std::vector<uint8_t>(3, 7)) {
        __builtin_trap();  // a refused frame keeps the previous picture
    }
    return 0;
}
