#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

struct Viewport;
class TextRenderer;
class GlRenderTextures;
class RenderTarget;

/// Packs pictures (icons, text) into one RGBA texture, shelf by shelf. When it is full it starts
/// over empty; what a frame needs is packed again on demand.
class UiAtlas {
public:
    static constexpr int kSize = 2048;
    struct Region {
        float u0, v0, u1, v1;
        int width, height;
        uint64_t serial;  // text bitmaps: the serial they were made from
        int x = 0, y = 0;          // the picture's top-left texel
        int roomW = 0, roomH = 0;  // the room kept for it there (a picture that changes size in place)
    };
    bool Init();
    ~UiAtlas();
    /// The region stored under `key`, nullptr when there is none.
    const Region* Find(uint64_t key) const;
    /// Stores premultiplied RGBA pixels under `key` (replacing what was there: in the same place
    /// when the picture fits in the room kept there); nullptr when the picture is larger than the
    /// atlas. With `spare`, a new place keeps room for a somewhat larger picture (a label whose
    /// text changes), so the picture is updated in place as it changes.
    const Region* Put(uint64_t key, int width, int height, const uint8_t* rgba, uint64_t serial = 0, bool spare = false);
    /// The room a picture takes, with or without spare room.
    static void Room(int& width, int& height, bool spare);
    /// Stores the colour of a framebuffer (bottom row first, as GL keeps it) under `key`, copied
    /// on the GPU; nullptr when it is larger than the atlas.
    const Region* Copy(uint64_t key, const RenderTarget& from, uint64_t serial);
    /// False when storing a picture of that size would first empty the atlas.
    bool Fits(int width, int height) const;
    GLuint texture() const { return texture_; }
    /// Times the atlas was emptied because it was full.
    int resets() const { return resets_; }

private:
    void Clear();
    Region& Store(uint64_t key, const Region& r);
    /// Room for a picture with a one-pixel ring around it: its corner (inside the ring), or false.
    bool Reserve(int width, int height, int& x, int& y);
    GLuint texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int resets_ = 0;
    std::unordered_map<uint64_t, Region> regions_;
    std::vector<uint8_t> scratch_;
};

/// Draws the user interface over the world: every active canvas in sorting order, each object's
/// image (a rounded panel, or an icon from the sprite registry) and label in paint order, pressed
/// buttons darkened and pushed in, scroll views clipping their content. One draw call for the
/// whole interface, as long as the atlas does not fill up within a frame.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    bool Init(std::string& error);
    /// Draws the canvases into the viewport; returns the number of rectangles drawn.
    int Render(const std::vector<const Canvas*>& canvases, const Viewport& vp);
    /// Draws one interface subtree so that its screen rectangle fills the viewport.
    int RenderSubtree(const GameObject& root, const Viewport& vp);
    /// Where images naming a render texture find its pixels.
    void SetTextures(const GlRenderTextures* textures) { textures_ = textures; }

    struct Quad {
        float rect[4];
        float uv[4];
        float color[4];
        float params[4];
        float clip[4];
        float extra[4];   // rotation (radians), gradient (0 none, 1 vertical, 2 horizontal), gradient offset, unused
        float color2[4];  // a gradient's top or right colour (color is its bottom or left one)
    };

private:
    struct Context;
    void Begin(float screenWidth, float screenHeight);
    void Visit(const GameObject& obj, Context ctx);
    void AddImage(const Image& image, const Rect& r, const Context& ctx, float angle, bool darken);
    /// `shown` is the label's box on screen; `rect` gives its unscaled box, where the text is laid out.
    void AddLabel(const Label& label, const UIRect& rect, const Rect& shown, const Context& ctx, float angle);
    const UiAtlas::Region* Picture(uint64_t key, int width, int height, const uint8_t* rgba, uint64_t serial,
                                   bool spare = false);
    /// A number for a sprite or picture name, the same for the whole run (the atlas's keys are
    /// numbers, so looking a picture up each frame builds no text).
    uint32_t NameId(const std::string& name);
    /// Whether a sprite name is one of the registry's icons, and its shape, by name id.
    struct SpriteFacts {
        bool looked = false, known = false;
        float aspect = 1.0f;
    };
    const SpriteFacts& Sprite(const std::string& name);
    void Push(const Rect& r, const float uv[4], Color color, const float params[4], const Context& ctx, float angle,
              const Gradient* gradient = nullptr);
    void Flush();

    GLuint program_ = 0, vao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0;
    GLint screenLoc_ = -1, atlasLoc_ = -1;
    UiAtlas atlas_;
    std::unique_ptr<TextRenderer> text_;
    std::vector<Quad> quads_;
    std::unordered_map<std::string, uint32_t> nameIds_;
    std::vector<SpriteFacts> spriteFacts_;  // by name id
    std::vector<uint8_t> premultiplied_;  // scratch of run-time pictures
    int drawn_ = 0;
    const GlRenderTextures* textures_ = nullptr;
};

}  // namespace glacier
