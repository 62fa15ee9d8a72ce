#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace glacier {

/// Procedural mesh shapes, each of unit size centred on its object (the object's scale sizes it).
enum class MeshShape { Box, Cylinder, Sphere, Capsule, Quad, Plane };

struct Material {
    std::string name;
    Color color = Color::white();
    Color emission = Color::clear();  // added light (lamps, glowing letters)
    float shininess = 0.2f;
    bool unlit = false;
    bool transparent = false;
    bool radialFade = false;  // a quad or plane fading out from its centre (blob shadows, glows)
    /// Named float properties ("_Rotation" of the sky), in the order they were first set.
    std::vector<std::pair<std::string, float>> floats;

    /// Sets (or adds) the named float property.
    void SetFloat(std::string_view property, float value);
    /// The named float property, `fallback` when it was never set.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
};

/// Draws one procedural mesh with a material. `enabled` is the renderer's visibility.
class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshShape shape = MeshShape::Box;
    Material material;
    Vec3 offset{};           // mesh centre in the object's local frame
    Vec3 size{1, 1, 1};      // mesh size in the object's local frame
    bool castShadow = true;
    /// A material shared with other renderers (and scenery components that recolour it); when set
    /// it is drawn instead of `material`. Copies of the object share it.
    std::shared_ptr<Material> sharedMaterial;

    /// The material that is drawn: the shared one when set, else the renderer's own.
    const Material& drawnMaterial() const { return sharedMaterial ? *sharedMaterial : material; }
};

/// The world-bending controller: the renderer bends every vertex of the world sideways and up or
/// down by the square of its distance ahead of the camera past a bias distance: a vertex d units
/// ahead moves by bend * (max(d - bias, 0) / 100)^2, so `xBend` and `yBend` are the shift in units
/// 100 units past the bias. Visual only: physics and the game's positions stay straight. The
/// renderer uses the first one that is active and enabled; with none (or its object hidden) the
/// world is drawn straight.
class WorldBend : public TrackedBehaviour<WorldBend> {
public:
    float xBend = 0.0f;  // sideways shift 100 units past the bias (+ bends right)
    float yBend = 0.0f;  // vertical shift 100 units past the bias (+ bends up)
    float xBias = 0.0f;  // distance ahead before the sideways bend starts
    float yBias = 0.0f;  // distance ahead before the vertical bend starts

    /// The bend the renderer uses this frame, nullptr when the world is straight.
    static const WorldBend* active();
};

class Camera : public TrackedBehaviour<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color background{0.55f, 0.75f, 0.95f, 1};
    int depth = 0;
    int cullingMask = ~0;
    static Camera* main();  // the active camera with the object tag "MainCamera"
};

class Light : public Behaviour<Light> {
public:
    Vec3 direction = Normalize(Vec3{-0.3f, -1.0f, 0.4f});
    Color color = Color::white();
    float intensity = 1.0f;
};

/// Pictures made while the game runs (downloaded avatars, the opponent's screen), by name: an
/// interface Image whose sprite names one shows it, stretched over its rectangle.
class TextureLibrary {
public:
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // RGBA8, rows top first, straight alpha
        uint64_t version = 0;       // grows with every Set, so a viewer can tell new pixels
    };
    /// Stores (or replaces) the picture; ignored when the pixels do not match the size.
    static void Set(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
    /// The picture of that name, nullptr when there is none.
    static const Picture* Find(std::string_view name);
    static void Remove(std::string_view name);
    static void Clear();
};

/// A picture the renderer draws offscreen, width x height pixels: what `camera` sees of the world
/// (no interface), or, when `interfaceRoot` is set, that interface subtree's screen rectangle
/// stretched over the picture. An interface Image whose sprite is the texture's name shows it.
///
/// A live texture is drawn every frame; one that is not is drawn once after each Draw(). Reading
/// the pixels never makes the frame wait: RequestRead asks for the pixels of the next drawing,
/// which arrive a frame or two later for TakePixels. The game window draws them; a headless run
/// makes its offscreen renderer when the first texture exists. Textures are owned by the code that
/// makes them and leave the renderer when the last handle goes.
class RenderTexture {
public:
    static constexpr int kMaxSize = 1024;
    /// A new texture; its name should be unique (the first of a name is the one an Image shows).
    /// The size is clamped to 1 ... kMaxSize.
    static std::shared_ptr<RenderTexture> Create(std::string name, int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    Ref<Camera> camera;             // the view drawn (nullptr: the main camera); none while it is off
    Ref<GameObject> interfaceRoot;  // an interface subtree drawn instead of the world
    bool live = true;               // drawn every frame, or only after Draw()

    /// Draws it once more in the next frame (for textures that are not live).
    void Draw() { drawWanted_ = true; }
    /// Asks for the pixels of the next drawing (and draws it then, live or not); false while an
    /// earlier read is still on its way.
    bool RequestRead();
    bool readPending() const { return readWanted_ || readInFlight_; }
    /// The pixels that arrived since the last take (RGBA rows, top row first, opaque): true and
    /// `rgba` filled, or false and `rgba` untouched.
    bool TakePixels(std::vector<uint8_t>& rgba);
    /// How many times the renderer has drawn it.
    uint64_t drawCount() const { return drawCount_; }

    // The renderer's side.
    /// Every texture that exists, oldest first.
    static const std::vector<RenderTexture*>& All();
    static RenderTexture* Find(std::string_view name);
    bool drawDue() const { return live || drawWanted_ || readWanted_; }
    /// Called after drawing it; true when that drawing's pixels are to be read back.
    bool MarkDrawn();
    /// The read of a drawing arrived: width x height RGBA rows, bottom row first when `bottomUp`
    /// (as GL reads them). They are kept top row first and opaque.
    void DeliverPixels(const uint8_t* rgba, bool bottomUp);
    /// The read could not be made (no renderer, the driver refused): a new one may be asked.
    void ReadFailed() { readInFlight_ = false; }
    /// Tells different textures apart for a renderer's caches, even ones at the same address.
    uint64_t serial() const { return serial_; }

private:
    RenderTexture(std::string name, int width, int height);
    std::string name_;
    int width_ = 1, height_ = 1;
    uint64_t serial_ = 0, drawCount_ = 0;
    bool drawWanted_ = false, readWanted_ = false, readInFlight_ = false, hasPixels_ = false;
    std::vector<uint8_t> pixels_;
};

/// Global look of the world: ambient light and linear fog.
struct RenderSettings {
    static inline Color ambient{0.45f, 0.5f, 0.6f, 1};
    static inline bool fog = true;
    static inline Color fogColor{0.85f, 0.92f, 1.0f, 1};
    static inline float fogStartDistance = 60.0f;
    static inline float fogEndDistance = 220.0f;
    /// The sky: `color` is the colour overhead, fading to `fogColor` at the horizon; its float
    /// property "_Rotation" turns the sky's clouds and far mountains about the vertical (degrees).
    static std::shared_ptr<Material> DefaultSkybox();
    static inline std::shared_ptr<Material> skybox = DefaultSkybox();
    static void Reset();
};

}  // namespace glacier
