/*
 * Finds the main camera and the active world bend, and keeps the material properties, runtime
 * pictures, sky defaults and offscreen textures that a renderer draws from. Pictures and textures
 * sit in process-wide containers reached through accessor functions. Reading a texture back goes
 * through fixed steps: RequestRead marks the read wanted, MarkDrawn turns that into in flight,
 * DeliverPixels stores the rows and TakePixels hands them over once.
 */
#include "platform/Render.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"

namespace glacier {

namespace {
// The first instance of T that `accept` takes in a depth-first walk over the active objects of the
// scene (components in their object's order): the same answer as walking the scene, found among
// the few live instances (the renderer and the scenery ask for the main camera and the bend
// several times a frame).
template <class T, class Accept>
T* FirstInScene(const Accept& accept) {
    T* best = nullptr;
    // The result does not depend on the visiting order, because each accepted instance is compared
    // with the best so far.
    TrackedBehaviour<T>::ForEachInstance([&](T* t) {
        if (!ReachableInScene(t) || !accept(*t)) return;
        if (!best) {
            best = t;
            return;
        }
        const GameObject* o = t->gameObject();
        const GameObject* bo = best->gameObject();
        if (o != bo) {
            if (BeforeInScene(o, bo)) best = t;
            return;
        }
        for (const auto& c : o->components()) {  // one object: the earlier component
            if (c.get() == best) return;
            if (c.get() == t) {
                best = t;
                return;
            }
        }
    });
    return best;
}
}  // namespace

Camera* Camera::main() {
    return FirstInScene<Camera>([](const Camera& c) { return c.enabled() && c.gameObject()->tag == "MainCamera"; });
}

void Material::SetFloat(std::string_view property, float value) {
    for (auto& [name, v] : floats)
        if (name == property) {
            v = value;
            return;
        }
    // The loop found no such name, so appending adds no duplicate and keeps first-set order.
    floats.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    for (const auto& [name, v] : floats)
        if (name == property) return v;
    return fallback;
}

const WorldBend* WorldBend::active() {
    return FirstInScene<WorldBend>([](const WorldBend& b) { return b.enabled(); });
}

namespace {
std::map<std::string, TextureLibrary::Picture, std::less<>>& Pictures() {
    static std::map<std::string, TextureLibrary::Picture, std::less<>> pictures;
    return pictures;
}
// One counter serves all names, so a picture removed and set again still gets a higher version:
// set a (1), set b (2), remove a, set a (3).
uint64_t g_pictureVersion = 0;
}  // namespace

void TextureLibrary::Set(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    // The sign tests come first because a negative int cast to size_t would turn huge. A 2 x 3
    // picture needs exactly 24 bytes; on a mismatch an earlier picture of that name stays as it
    // was.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    Picture& p = Pictures()[name];
    p.width = width;
    p.height = height;
    p.rgba = std::move(rgba);
    p.version = ++g_pictureVersion;
}

// The pointer leads to the map's own entry: setting other names leaves it valid, setting this name
// changes the picture behind it, and removing the entry leaves it dangling.
const TextureLibrary::Picture* TextureLibrary::Find(std::string_view name) {
    auto it = Pictures().find(name);
    return it == Pictures().end() ? nullptr : &it->second;
}

void TextureLibrary::Remove(std::string_view name) {
    auto it = Pictures().find(name);
    if (it != Pictures().end()) Pictures().erase(it);
}

void TextureLibrary::Clear() { Pictures().clear(); }

std::shared_ptr<Material> RenderSettings::DefaultSkybox() {
    auto sky = std::make_shared<Material>();
    sky->name = "Sky";
    sky->color = {0.13f, 0.33f, 0.70f, 1};  // deep blue overhead
    sky->unlit = true;
    sky->SetFloat("_Rotation", 0.0f);
    return sky;
}

void RenderSettings::Reset() {
    ambient = {0.45f, 0.5f, 0.6f, 1};
    fog = true;
    fogColor = {0.85f, 0.92f, 1.0f, 1};
    fogStartDistance = 60.0f;
    fogEndDistance = 220.0f;
    // A fresh Material drops edits made to the previous sky, though code still holding the old
    // pointer keeps that one. The values above repeat the header's initialisers, so change both
    // together.
    skybox = DefaultSkybox();
}

namespace {
std::vector<RenderTexture*>& Textures() {
    static std::vector<RenderTexture*> textures;
    return textures;
}
uint64_t g_textureSerial = 0;
}  // namespace

RenderTexture::RenderTexture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::clamp(width, 1, kMaxSize)),
      height_(std::clamp(height, 1, kMaxSize)),
      serial_(++g_textureSerial) {
    Textures().push_back(this);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(std::string name, int width, int height) {
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<RenderTexture>(new RenderTexture(std::move(name), width, height));
}

// Erasing keeps the order of the rest, so All() stays oldest first. Dropping a last handle inside
// a loop over All() changes the vector being walked.
RenderTexture::~RenderTexture() { std::erase(Textures(), this); }

const std::vector<RenderTexture*>& RenderTexture::All() { return Textures(); }

RenderTexture* RenderTexture::Find(std::string_view name) {
    for (RenderTexture* t : Textures())
        if (t->name_ == name) return t;
    return nullptr;
}

bool RenderTexture::RequestRead() {
    if (readPending()) return false;
    readWanted_ = true;
    return true;
}

bool RenderTexture::TakePixels(std::vector<uint8_t>& rgba) {
    if (!hasPixels_) return false;
    // The swap copies no pixels and leaves the caller's old buffer in `pixels_`; `hasPixels_`
    // keeps those stale bytes from being taken.
    rgba.swap(pixels_);
    hasPixels_ = false;
    return true;
}

// After a true result the caller must end the read with DeliverPixels or ReadFailed; until then
// readPending() stays true and RequestRead refuses.
bool RenderTexture::MarkDrawn() {
    ++drawCount_;
    drawWanted_ = false;
    if (!readWanted_) return false;
    readWanted_ = false;
    readInFlight_ = true;
    return true;
}

void RenderTexture::DeliverPixels(const uint8_t* rgba, bool bottomUp) {
    readInFlight_ = false;
    const size_t stride = static_cast<size_t>(width_) * 4;
    pixels_.resize(stride * static_cast<size_t>(height_));  // keeps the capacity TakePixels handed back
    for (int y = 0; y < height_; ++y) {
        // With height 4 and `bottomUp`, output row 0 comes from source row 3. Source rows must be
        // packed, width x 4 bytes each.
        const int from = bottomUp ? height_ - 1 - y : y;
        std::copy_n(rgba + static_cast<size_t>(from) * stride, stride, pixels_.data() + static_cast<size_t>(y) * stride);
    }
    // What the renderer draws is opaque, whatever alpha the blending left behind.
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    hasPixels_ = true;
}

}  // namespace glacier
