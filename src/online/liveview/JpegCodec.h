#pragma once
// JPEG frames of the live picture (libjpeg-turbo): RGB pictures in, byte arrays out, and back.
// A received frame is only decoded when its size and the width and height its header declares
// are within the caps, so a hostile or broken frame cannot make the decoder allocate or work
// beyond a picture of the expected size.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glacier {

/// What a received frame may be.
struct JpegCaps {
    std::size_t maxBytes = 16 * 1024;  // the room service's largest state frame
    int maxWidth = 60, maxHeight = 80;
};

class JpegCodec {
public:
    /// The quality frames are encoded at (the encoder's usual default).
    static constexpr int kQuality = 75;
    enum class Decoded { Ok, Empty, TooManyBytes, BadHeader, TooLarge, BadData };

    JpegCodec();
    ~JpegCodec();
    JpegCodec(const JpegCodec&) = delete;
    JpegCodec& operator=(const JpegCodec&) = delete;

    /// Encodes `rgb` (width x height, 3 bytes a pixel, rows top first) into `out` (replaced);
    /// false when the encoder refuses.
    bool Encode(const std::uint8_t* rgb, int width, int height, std::vector<std::uint8_t>& out);
    /// Decodes a frame into `rgb` (resized to its width x height, 3 bytes a pixel, rows top
    /// first) when it passes the caps; anything else leaves `rgb`, `width` and `height` as they were.
    Decoded Decode(const std::vector<std::uint8_t>& jpeg, const JpegCaps& caps, std::vector<std::uint8_t>& rgb,
                   int& width, int& height);

private:
    void* encoder_ = nullptr;
    void* decoder_ = nullptr;
    std::vector<std::uint8_t> scratch_;  // the decoded pixels before they are known to be good
};

}  // namespace glacier
