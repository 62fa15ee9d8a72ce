/*
 * Checks the pixel buffer against the stated size before stb_image_write, compiled privately into
 * this unit, encodes it.
 */
#include "backends/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace glacier {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    // Widened before multiplying, so the product cannot overflow int; 640 x 480 needs 1,228,800
    // bytes, and extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    // Rows are tightly packed, hence the stride of width * 4 bytes.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace glacier
