#pragma once
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

namespace glacier {

/// An offscreen framebuffer (RGBA8 colour, 24-bit depth) to render into and read back: tests,
/// screenshots of a hidden window and pictures of the screen for the opponent's view.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)creates the buffers at that size; false when the driver refuses.
    bool Resize(int width, int height);
    /// Makes it the framebuffer that draws go to.
    void Bind() const;
    /// Makes it the framebuffer that reads and copies come from (draws go where they went).
    void BindRead() const;
    GLuint framebuffer() const { return fbo_; }
    /// Back to the window's own framebuffer.
    static void BindDefault();
    int width() const { return width_; }
    int height() const { return height_; }
    /// Its pixels as RGBA rows, top row first (it stays the bound framebuffer).
    std::vector<uint8_t> Read() const;

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace glacier
