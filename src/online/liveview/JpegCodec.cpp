/*
 * Wraps one libjpeg-turbo compressor and one decompressor, each created with the object and freed
 * with it. Encoding writes straight into the caller's vector, while decoding goes through a
 * private buffer that is swapped out only on success.
 */
#include "online/liveview/JpegCodec.h"

#include <turbojpeg.h>

namespace glacier {

// Either handle can be null when the library fails to create it; Encode and Decode each test their
// own before use.
JpegCodec::JpegCodec() : encoder_(tjInitCompress()), decoder_(tjInitDecompress()) {}

JpegCodec::~JpegCodec() {
    if (encoder_) tjDestroy(encoder_);
    if (decoder_) tjDestroy(decoder_);
}

bool JpegCodec::Encode(const std::uint8_t* rgb, int width, int height, std::vector<std::uint8_t>& out) {
    if (!encoder_ || !rgb || width <= 0 || height <= 0) return false;
    // Into a buffer of the worst-case size that is kept between frames, so encoding allocates nothing.
    const unsigned long bound = tjBufSize(width, height, TJSAMP_420);
    if (out.capacity() < bound) out.reserve(bound);
    out.resize(bound);
    unsigned char* dst = out.data();
    unsigned long size = bound;
    // TJFLAG_NOREALLOC keeps the library writing into `out`, which is why `size` must start as the
    // full bound; it returns as the real length. The 0 pitch means rows without padding.
    if (tjCompress2(encoder_, rgb, width, 0, height, TJPF_RGB, &dst, &size, TJSAMP_420, kQuality,
                    TJFLAG_NOREALLOC) != 0) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

JpegCodec::Decoded JpegCodec::Decode(const std::vector<std::uint8_t>& jpeg, const JpegCaps& caps,
                                     std::vector<std::uint8_t>& rgb, int& width, int& height) {
    if (jpeg.empty()) return Decoded::Empty;
    if (jpeg.size() > caps.maxBytes) return Decoded::TooManyBytes;
    if (!decoder_) return Decoded::BadData;
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder_, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &w, &h, &subsampling,
                            &colorspace) != 0)
        return Decoded::BadHeader;
    // Checked before the buffer is sized: a 60 x 80 frame needs 14400 bytes.
    if (w <= 0 || h <= 0 || w > caps.maxWidth || h > caps.maxHeight) return Decoded::TooLarge;
    scratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // A warning (a frame cut short, filled in grey by the decoder) counts as a bad frame too.
    if (tjDecompress2(decoder_, jpeg.data(), static_cast<unsigned long>(jpeg.size()), scratch_.data(), w, 0, h, TJPF_RGB,
                      TJFLAG_STOPONWARNING) != 0)
        return Decoded::BadData;
    // The caller's old buffer becomes the next scratch, so its memory is reused.
    rgb.swap(scratch_);
    width = w;
    height = h;
    return Decoded::Ok;
}

}  // namespace glacier
