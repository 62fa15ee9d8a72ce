#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "backends/render/RenderTarget.h"

namespace glacier {

class RenderTexture;

/// The GL side of the game's render textures: a framebuffer for each, and a pixel-buffer object
/// for its read back. A read is started right after the texture is drawn, fenced, and mapped only
/// once the fence has passed (checked without waiting, a frame or more later), so the frame never
/// waits for the GPU.
class GlRenderTextures {
public:
    GlRenderTextures() = default;
    ~GlRenderTextures();
    GlRenderTextures(const GlRenderTextures&) = delete;
    GlRenderTextures& operator=(const GlRenderTextures&) = delete;

    /// Hands over the reads that have arrived and frees what belonged to textures that are gone.
    void Collect();
    /// The framebuffer of that texture, made (or resized) on demand; nullptr when the driver refuses.
    const RenderTarget* Target(const RenderTexture& texture);
    /// The framebuffer the texture was last drawn into, nullptr when it never was.
    const RenderTarget* Drawn(const RenderTexture& texture) const;
    /// Starts reading the texture's framebuffer into its pixel buffer (just after drawing it).
    void StartRead(RenderTexture& texture);

private:
    struct Entry {
        uint64_t serial = 0;
        RenderTarget target;
        GLuint pbo = 0;
        GLsync fence = nullptr;
        bool drawn = false;
    };
    Entry* Find(uint64_t serial) const;
    static void Free(Entry& e);
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace glacier
