#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/render/SceneCollector.h"

namespace glacier {

/// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;  // world meshes drawn (after culling)
    int culled = 0;         // world meshes skipped as out of view or fully fogged
    int uiQuads = 0;
    int firstUses = 0;      // drawing passes used for the first time (the driver compiles for them)
};

/// Screen area the game draws into, in framebuffer pixels from the bottom left.
struct Viewport {
    int x = 0, y = 0, width = 480, height = 800;
};

class UiRenderer;

/// Draws the scene graph with OpenGL 3.3 core (or ES 3.0): the sky, the world's meshes instanced
/// by shape, then the user interface over it. Needs a current GL context for its whole life.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the shaders the loading screen needs and builds the meshes; false with `error`
    /// set when that fails. The world's programs are built by PrepareStep or when first needed.
    bool Init(std::string& error);
    /// Draws the render textures that are due (RenderTextures), then the current scene into `vp`
    /// of the bound framebuffer (the rest is left black).
    void Render(const Viewport& vp, int framebufferWidth, int framebufferHeight);
    /// Does one piece of the work the first frames of the world would otherwise do: building one
    /// of the world's programs, or a first drawing in each of the renderer's passes (which is when the driver compiles its code for them) into
    /// the bound framebuffer, whose picture the frame's own drawing then replaces, or into a render
    /// texture's kind of framebuffer. True while pieces are left; a loading screen calls it once a
    /// frame before drawing.
    bool PrepareStep(const Viewport& vp, int framebufferWidth, int framebufferHeight);
    /// True once PrepareStep has nothing left to do.
    bool prepared() const;
    /// Passes drawn for the first time so far (by PrepareStep or by frames), in either kind of
    /// framebuffer: each is a program the driver compiled at that drawing.
    int firstUses() const;
    /// Draws every render texture that is due into its own framebuffer, starts the reads asked
    /// for and hands over those that arrived; the bound framebuffers stay as they were.
    void RenderTextures();
    const RenderStats& stats() const { return stats_; }
    /// The snapshot the last frame drew (tests inspect what was gathered).
    const SceneSnapshot& snapshot() const { return snapshot_; }

    /// Reads `vp` of the bound framebuffer as RGBA rows, top row first.
    static std::vector<uint8_t> ReadPixels(const Viewport& vp);

private:
    void Draw(const SceneSnapshot& s, const Viewport& vp, int framebufferWidth, int framebufferHeight, bool withInterface);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SceneCollector collector_;
    SceneSnapshot snapshot_;
    SceneSnapshot targetSnapshot_;  // what a render texture's camera sees
    RenderStats stats_;
};

}  // namespace glacier
