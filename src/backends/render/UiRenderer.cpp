#include "backends/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "backends/render/GlRenderer.h"
#include "backends/render/GlUtil.h"
#include "backends/render/RenderTextures.h"
#include "backends/render/Sprites.h"
#include "backends/text/TextRenderer.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"

namespace glacier {

// ---------------------------------------------------------------------------------------------

bool UiAtlas::Init() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    regions_.reserve(4096);
    scratch_.reserve(256 * 1024);
    return texture_ != 0;
}

UiAtlas::~UiAtlas() { glDeleteTextures(1, &texture_); }

void UiAtlas::Clear() {
    regions_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

const UiAtlas::Region* UiAtlas::Find(uint64_t key) const {
    auto it = regions_.find(key);
    return it == regions_.end() ? nullptr : &it->second;
}

bool UiAtlas::Fits(int width, int height) const {
    constexpr int pad = 1;
    int y = shelfY_, h = shelfH_;
    if (shelfX_ + width + 2 * pad > kSize) {
        y += h;
        h = 0;
    }
    return y + height + 2 * pad <= kSize;
}

bool UiAtlas::Reserve(int width, int height, int& x, int& y) {
    constexpr int pad = 1;  // a ring between pictures keeps linear filtering from bleeding
    if (width + 2 * pad > kSize || height + 2 * pad > kSize || width <= 0 || height <= 0) return false;
    if (shelfX_ + width + 2 * pad > kSize) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + height + 2 * pad > kSize) {
        Clear();
        ++resets_;
    }
    x = shelfX_ + pad;
    y = shelfY_ + pad;
    shelfX_ += width + 2 * pad;
    shelfH_ = std::max(shelfH_, height + 2 * pad);
    return true;
}

const UiAtlas::Region* UiAtlas::Copy(uint64_t key, const RenderTarget& from, uint64_t serial) {
    const int width = from.width(), height = from.height();
    int x = 0, y = 0;
    if (const Region* had = Find(key); had && had->width == width && had->height == height) {
        // Drawn again: the same place takes the new pixels.
        x = static_cast<int>(std::lround(had->u0 * kSize));
        y = static_cast<int>(std::lround(had->v0 * kSize));
    } else if (!Reserve(width, height, x, y)) {
        return nullptr;
    }
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    from.BindRead();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 0, 0, width, height);
    // The edge rows and columns once more into the ring, so filtering at the border blends with itself.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y - 1, 0, 0, width, 1);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y + height, 0, height - 1, width, 1);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x - 1, y, 0, 0, 1, height);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x + width, y, width - 1, 0, 1, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The bottom row went in first, so v0 (the picture's bottom) is the first row.
    const float s = 1.0f / static_cast<float>(kSize);
    Region r{static_cast<float>(x) * s, static_cast<float>(y) * s, static_cast<float>(x + width) * s,
             static_cast<float>(y + height) * s, width, height, serial, x, y, width, height};
    return &Store(key, r);
}

UiAtlas::Region& UiAtlas::Store(uint64_t key, const Region& r) {
    auto [it, added] = regions_.try_emplace(key, r);
    if (added) ++FirstDrawings::count;  // a new picture: its entry is the atlas's one allocation
    else it->second = r;
    return it->second;
}

void UiAtlas::Room(int& width, int& height, bool spare) {
    if (!spare) return;
    width = std::min(kSize - 2, width + width / 4 + 16);
    height = std::min(kSize - 2, height + height / 8 + 4);
}

const UiAtlas::Region* UiAtlas::Put(uint64_t key, int width, int height, const uint8_t* rgba, uint64_t serial,
                                   bool spare) {
    constexpr int pad = 1;
    int x = 0, y = 0, roomW = width, roomH = height;
    if (const Region* had = Find(key); had && width <= had->roomW && height <= had->roomH && width > 0 && height > 0) {
        // Drawn again and still fits: the same place takes the new pixels.
        x = had->x;
        y = had->y;
        roomW = had->roomW;
        roomH = had->roomH;
    } else {
        Room(roomW, roomH, spare && width + 2 <= kSize && height + 2 <= kSize);
        if (!Reserve(roomW, roomH, x, y)) return nullptr;
    }
    // The picture goes in with its edge pixels repeated into the padding ring, so that linear
    // filtering at its border blends with itself, not with a neighbour or with nothing.
    const int pw = width + 2, ph = height + 2;
    const size_t bytes = static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4;
    if (scratch_.capacity() < bytes) scratch_.reserve(bytes + bytes / 2);
    scratch_.resize(bytes);
    for (int row = 0; row < ph; ++row) {
        const int sy = std::clamp(row - 1, 0, height - 1);
        for (int col = 0; col < pw; ++col) {
            const int sx = std::clamp(col - 1, 0, width - 1);
            std::copy_n(rgba + (static_cast<size_t>(sy) * width + sx) * 4, 4,
                        scratch_.data() + (static_cast<size_t>(row) * pw + col) * 4);
        }
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x - pad, y - pad, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    // Rows are stored top first, so v0 (the top of the picture) is the first row.
    const float s = 1.0f / static_cast<float>(kSize);
    Region r{static_cast<float>(x) * s, static_cast<float>(y + height) * s, static_cast<float>(x + width) * s,
             static_cast<float>(y) * s, width, height, serial, x, y, roomW, roomH};
    return &Store(key, r);
}

// ---------------------------------------------------------------------------------------------

struct UiRenderer::Context {
    float clip[4];
    // A pressed button pushes its subtree in about its centre.
    float pressScale = 1.0f;
    Vec2 pressCentre{};
    bool pressed = false;
    // A rectangle here or above is scaled (its screen box is not its laid-out box).
    bool scaled = false;
    const Viewport* vp = nullptr;
};

namespace {
bool ScalesItsSubtree(const GameObject& obj) {
    const Vec3& s = obj.transform().localScale;
    return (s.x != 1.0f || s.y != 1.0f) && obj.GetComponent<UIRect>();
}
bool ScaledAbove(const GameObject& obj) {
    for (const GameObject* up = obj.parent(); up; up = up->parent())
        if (ScalesItsSubtree(*up)) return true;
    return false;
}
}  // namespace

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() {
    glDeleteProgram(program_);
    glDeleteBuffers(1, &cornerVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(std::string& error) {
    program_ = BuildProgram(ShaderProgram::Ui, error);
    if (!program_) return false;
    screenLoc_ = glGetUniformLocation(program_, "u_screen");
    atlasLoc_ = glGetUniformLocation(program_, "u_atlas");
    if (!atlas_.Init()) {
        error = "cannot create the interface atlas texture";
        return false;
    }
    text_ = std::make_unique<TextRenderer>();

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenBuffers(1, &cornerVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int a = 1; a <= 7; ++a) {
        glEnableVertexAttribArray(static_cast<GLuint>(a));
        glVertexAttribDivisor(static_cast<GLuint>(a), 1);
        glVertexAttribPointer(static_cast<GLuint>(a), 4, GL_FLOAT, GL_FALSE, sizeof(Quad),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(a - 1) * 4 * sizeof(float)));
    }
    glBindVertexArray(0);
    return true;
}

void UiRenderer::Begin(float screenWidth, float screenHeight) {
    quads_.clear();
    drawn_ = 0;
    glUseProgram(program_);
    glUniform2f(screenLoc_, screenWidth, screenHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glUniform1i(atlasLoc_, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // everything here is premultiplied
}

int UiRenderer::Render(const std::vector<const Canvas*>& canvases, const Viewport& vp) {
    Begin(static_cast<float>(vp.width), static_cast<float>(vp.height));
    for (const Canvas* canvas : canvases) {
        Context ctx;
        ctx.clip[0] = 0;
        ctx.clip[1] = 0;
        ctx.clip[2] = static_cast<float>(vp.width);
        ctx.clip[3] = static_cast<float>(vp.height);
        ctx.vp = &vp;
        ctx.scaled = ScaledAbove(*canvas->gameObject());
        Visit(*canvas->gameObject(), ctx);
    }
    Flush();
    glDisable(GL_BLEND);
    return drawn_;
}

int UiRenderer::RenderSubtree(const GameObject& root, const Viewport& vp) {
    const UIRect* ur = root.GetComponent<UIRect>();
    if (!ur) return 0;
    const Rect src = ur->ScreenRect();
    if (src.width <= 0 || src.height <= 0) return 0;
    // The quads stay in screen pixels; the viewport scales and shifts the whole screen so that
    // the subtree's rectangle lands on the target.
    const float sx = static_cast<float>(vp.width) / src.width, sy = static_cast<float>(vp.height) / src.height;
    const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
    glViewport(vp.x - static_cast<GLint>(std::lround(src.x * sx)), vp.y - static_cast<GLint>(std::lround(src.y * sy)),
               static_cast<GLsizei>(std::lround(sw * sx)), static_cast<GLsizei>(std::lround(sh * sy)));
    Begin(sw, sh);
    Context ctx;
    ctx.clip[0] = src.x;
    ctx.clip[1] = src.y;
    ctx.clip[2] = src.xMax();
    ctx.clip[3] = src.yMax();
    ctx.vp = &vp;
    ctx.scaled = ScaledAbove(root);
    Visit(root, ctx);
    Flush();
    glDisable(GL_BLEND);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    return drawn_;
}

void UiRenderer::Flush() {
    if (quads_.empty()) return;
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(Quad)), quads_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quads_.size()));
    ++DrawCounter::calls;
    drawn_ += static_cast<int>(quads_.size());
    quads_.clear();
}

namespace {

Rect Pressed(const Rect& r, float scale, Vec2 centre) {
    if (scale == 1.0f) return r;
    return {centre.x + (r.x - centre.x) * scale, centre.y + (r.y - centre.y) * scale, r.width * scale, r.height * scale};
}

void Intersect(float clip[4], const Rect& r) {
    clip[0] = std::max(clip[0], r.x);
    clip[1] = std::max(clip[1], r.y);
    clip[2] = std::min(clip[2], r.xMax());
    clip[3] = std::min(clip[3], r.yMax());
}

int SpriteBucket(float pixels) {
    int size = 32;
    while (size < pixels && size < 512) size *= 2;
    return size;
}

}  // namespace

void UiRenderer::Visit(const GameObject& obj, Context ctx) {
    if (obj.IsDestroyed() || !obj.activeInHierarchy()) return;
    if (const UIRect* ur = obj.GetComponent<UIRect>()) {
        if (!ctx.scaled) ctx.scaled = ScalesItsSubtree(obj);
        Rect r = Pressed(ur->ScreenRect(), ctx.pressScale, ctx.pressCentre);
        bool pressedHere = false;
        if (const Button* b = obj.GetComponent<Button>(); b && b->enabled() && b->pressed) {
            // A held button sinks a little and darkens: it answers the thumb at once.
            pressedHere = true;
            ctx.pressCentre = r.center();
            ctx.pressScale *= 0.94f;
            r = Pressed(r, 0.94f, ctx.pressCentre);
        }
        const float angle = obj.transform().eulerAngles().z * kDeg2Rad;
        if (const Image* img = obj.GetComponent<Image>(); img && img->enabled()) AddImage(*img, r, ctx, angle, pressedHere);
        if (const Label* lbl = obj.GetComponent<Label>(); lbl && lbl->enabled()) AddLabel(*lbl, *ur, r, ctx, angle);
        if (const ScrollView* sv = obj.GetComponent<ScrollView>(); sv && sv->enabled()) {
            const UIRect* view = sv->viewport.get();
            Intersect(ctx.clip, view && view != ur ? Pressed(view->ScreenRect(), ctx.pressScale, ctx.pressCentre) : r);
        }
    }
    for (int i = 0; i < obj.childCount(); ++i)
        if (const GameObject* child = obj.GetChild(i)) Visit(*child, ctx);
}

namespace {

// Atlas keys: the kind of picture in the top bits, its identity below. Render textures, text
// bitmaps, icons and run-time pictures never share a key, whatever their serials.
constexpr uint64_t kRenderTextureKey = 0, kTextKey = 1ull << 62, kSpriteKey = 2ull << 62, kPictureKey = 3ull << 62;
constexpr uint64_t kTextSlotKey = 1ull << 61;  // with kTextKey: a label's slot, not one bitmap

}  // namespace

uint32_t UiRenderer::NameId(const std::string& name) {
    auto it = nameIds_.find(name);
    if (it == nameIds_.end()) {
        ++FirstDrawings::count;
        it = nameIds_.emplace(name, static_cast<uint32_t>(nameIds_.size())).first;
    }
    return it->second;
}

const UiRenderer::SpriteFacts& UiRenderer::Sprite(const std::string& name) {
    // Looked up in the registry once per name: its lookup builds the name's canonical text.
    const uint32_t id = NameId(name);
    if (id >= spriteFacts_.size()) spriteFacts_.resize(id + 1);
    SpriteFacts& f = spriteFacts_[id];
    if (!f.looked) {
        f.looked = true;
        f.known = SpriteRegistry::Has(name);
        f.aspect = f.known ? SpriteRegistry::Aspect(name) : 1.0f;
    }
    return f;
}

const UiAtlas::Region* UiRenderer::Picture(uint64_t key, int width, int height, const uint8_t* rgba,
                                           uint64_t serial, bool spare) {
    // Draw what is queued before the atlas starts over, so those quads keep their pictures.
    const UiAtlas::Region* had = atlas_.Find(key);
    if (!had || width > had->roomW || height > had->roomH) {
        int roomW = width, roomH = height;
        UiAtlas::Room(roomW, roomH, spare);
        if (!atlas_.Fits(roomW, roomH)) Flush();
    }
    return atlas_.Put(key, width, height, rgba, serial, spare);
}

void UiRenderer::Push(const Rect& r, const float uv[4], Color color, const float params[4], const Context& ctx, float angle,
                      const Gradient* gradient) {
    if (r.width <= 0 || r.height <= 0) return;
    if (ctx.clip[0] >= ctx.clip[2] || ctx.clip[1] >= ctx.clip[3]) return;
    Quad q;
    q.rect[0] = r.x; q.rect[1] = r.y; q.rect[2] = r.width; q.rect[3] = r.height;
    std::copy_n(uv, 4, q.uv);
    q.color[0] = color.r; q.color[1] = color.g; q.color[2] = color.b; q.color[3] = color.a;
    std::copy_n(params, 4, q.params);
    std::copy_n(ctx.clip, 4, q.clip);
    q.extra[0] = angle; q.extra[1] = q.extra[2] = q.extra[3] = 0;
    std::copy_n(q.color, 4, q.color2);
    if (gradient) {
        // The vertex colours run from EndColor at the bottom (or left) to StartColor at the top
        // (or right), times the label's alpha.
        const Color end = gradient->EndColor, start = gradient->StartColor;
        q.color[0] = end.r; q.color[1] = end.g; q.color[2] = end.b; q.color[3] = end.a * color.a;
        q.color2[0] = start.r; q.color2[1] = start.g; q.color2[2] = start.b; q.color2[3] = start.a * color.a;
        q.extra[1] = gradient->GradientType == Gradient::Type::Vertical ? 1.0f : 2.0f;
        q.extra[2] = gradient->Offset;
    }
    quads_.push_back(q);
}

void UiRenderer::AddImage(const Image& image, const Rect& r, const Context& ctx, float angle, bool darken) {
    Color c = image.color;
    if (c.a <= 0.0f) return;
    if (image.fillMethod != FillMethod::None && image.fillAmount <= 0.0f) return;
    if (darken) c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    const float fill = image.fillMethod == FillMethod::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
    // A fill from the far edge is told to the shader as its method plus 4.
    const bool fromEnd = image.fillOrigin == FillOrigin::End &&
                         (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical);
    const float method = static_cast<float>(static_cast<int>(image.fillMethod) + (fromEnd ? 4 : 0));
    if (const RenderTexture* tex = image.sprite.empty() || !textures_ ? nullptr : RenderTexture::Find(image.sprite)) {
        // A render texture: its framebuffer copied into the atlas each time it was drawn anew.
        const RenderTarget* target = textures_->Drawn(*tex);
        if (!target) return;  // not drawn yet
        const uint64_t key = kRenderTextureKey | tex->serial();
        const UiAtlas::Region* reg = atlas_.Find(key);
        if (!reg || reg->serial != tex->drawCount()) {
            if (!atlas_.Fits(target->width(), target->height()) && !reg) Flush();
            reg = atlas_.Copy(key, *target, tex->drawCount());
        }
        if (!reg) return;
        // The image may show one cell of the texture (a strip of thumbnails drawn in one pass).
        const Rect& cell = image.uvRect;
        const float du = reg->u1 - reg->u0, dv = reg->v1 - reg->v0;
        const float uv[4] = {reg->u0 + du * cell.x, reg->v0 + dv * cell.y, reg->u0 + du * cell.xMax(),
                             reg->v0 + dv * cell.yMax()};
        const float params[4] = {1.0f, 0.0f, method, fill};
        Push(r, uv, c, params, ctx, angle);
        return;
    }
    if (const TextureLibrary::Picture* pic = image.sprite.empty() ? nullptr : TextureLibrary::Find(image.sprite)) {
        // A picture made at run time (an avatar, the opponent's screen): stretched over the box.
        const uint64_t key = kPictureKey | NameId(image.sprite);
        const UiAtlas::Region* reg = atlas_.Find(key);
        if (!reg || reg->serial != pic->version) {
            std::vector<uint8_t>& premultiplied = premultiplied_;
            premultiplied.assign(pic->rgba.begin(), pic->rgba.end());
            for (size_t i = 0; i + 3 < premultiplied.size(); i += 4) {
                const unsigned a = premultiplied[i + 3];
                for (size_t k = 0; k < 3; ++k) premultiplied[i + k] = static_cast<uint8_t>((premultiplied[i + k] * a + 127) / 255);
            }
            reg = Picture(key, pic->width, pic->height, premultiplied.data(), pic->version);
        }
        if (!reg) return;
        const float uv[4] = {reg->u0, reg->v0, reg->u1, reg->v1};
        const float params[4] = {1.0f, 0.0f, method, fill};
        Push(r, uv, c, params, ctx, angle);
        return;
    }
    if (const SpriteFacts& facts = Sprite(image.sprite); facts.known) {
        // Icons keep their shape: fitted into the rectangle, centred.
        const float aspect = facts.aspect;
        const float h = std::min(r.height, r.width / aspect), w = h * aspect;
        const Rect fitted{r.x + 0.5f * (r.width - w), r.y + 0.5f * (r.height - h), w, h};
        const int bucket = SpriteBucket(h);
        const uint64_t key = kSpriteKey | (static_cast<uint64_t>(NameId(image.sprite)) << 16) | static_cast<uint64_t>(bucket);
        const UiAtlas::Region* reg = atlas_.Find(key);
        if (!reg) {
            ++FirstDrawings::count;
            const Bitmap bmp = SpriteRegistry::Draw(image.sprite, bucket);
            reg = Picture(key, bmp.width, bmp.height, bmp.rgba.data(), 0);
        }
        if (!reg) return;
        const float uv[4] = {reg->u0, reg->v0, reg->u1, reg->v1};
        const float params[4] = {1.0f, 0.0f, method, fill};
        Push(fitted, uv, c, params, ctx, angle);
        return;
    }
    const float uv[4] = {0, 0, 0, 0};
    const float radius = image.cornerRadius * std::min(UIScale::ScaleX(), UIScale::ScaleY()) * ctx.pressScale;
    const float params[4] = {0.0f, std::max(radius, 0.0f), method, fill};
    Push(r, uv, c, params, ctx, angle);
}

void UiRenderer::AddLabel(const Label& label, const UIRect& rect, const Rect& shown, const Context& ctx, float angle) {
    if (label.text.empty() || label.color.a <= 0.0f || !text_) return;
    if (shown.width <= 0.0f || shown.height <= 0.0f) return;
    const int px = static_cast<int>(std::lround(label.fontSize * UIScale::ScaleY() * ctx.pressScale));
    if (px < 4) return;
    // A label under a scaled rectangle (a banner or dialog growing in) is laid out in its own
    // unscaled box and its picture drawn scaled, as the scaled box shows it: the text is fitted
    // once, not again at a new font size in every frame of the animation.
    // Only then is the laid-out box worked out: most labels are drawn where they were laid out.
    const Rect r = ctx.scaled ? Pressed(UIScale::ReferenceToScreen(rect.LayoutRect()), ctx.pressScale, ctx.pressCentre)
                              : shown;
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const float sx = shown.width / r.width, sy = shown.height / r.height;
    const bool scaled = std::fabs(sx - 1.0f) > 1e-4f || std::fabs(sy - 1.0f) > 1e-4f;
    // Wrapped into its box, smaller only when wrapping cannot make it fit.
    const TextFit fit = text_->Fit(label, px, r.width, r.height);
    const Gradient* gradient = label.gameObject()->GetComponent<Gradient>();
    if (gradient && !gradient->enabled()) gradient = nullptr;
    const TextBitmap* bmp = &text_->Render(label, fit.pixelHeight, fit.wrapWidth, gradient != nullptr);
    if (bmp->empty()) return;
    // A label's own slot keeps one place in the atlas, updated in place as its text changes.
    const uint64_t key = bmp->slot ? kTextKey | kTextSlotKey | bmp->slot : kTextKey | bmp->serial;
    const UiAtlas::Region* reg = atlas_.Find(key);
    if (!reg || reg->serial != bmp->serial)
        reg = Picture(key, bmp->width, bmp->height, bmp->rgba.data(), bmp->serial, bmp->slot != 0);
    if (!reg) return;
    // The laid-out text is placed by the alignment; its outline and shadow stand around it.
    const float w = static_cast<float>(bmp->width - bmp->padLeft - bmp->padRight);
    const float h = static_cast<float>(bmp->height - bmp->padTop - bmp->padBottom);
    float x = r.x + 0.5f * (r.width - w);
    if (label.align == TextAlign::Left) x = r.x;
    if (label.align == TextAlign::Right) x = r.xMax() - w;
    float y = r.y + 0.5f * (r.height - h);
    x -= static_cast<float>(bmp->padLeft);
    y -= static_cast<float>(bmp->padBottom);
    Rect quad{x, y, static_cast<float>(bmp->width), static_cast<float>(bmp->height)};
    if (scaled) {
        quad = {shown.x + (x - r.x) * sx, shown.y + (y - r.y) * sy, quad.width * sx, quad.height * sy};
    } else {
        quad.x = shown.x + (x - r.x);
        quad.y = shown.y + (y - r.y);
        if (angle == 0.0f) {
            quad.x = std::round(quad.x);
            quad.y = std::round(quad.y);
        }
    }
    const float uv[4] = {reg->u0, reg->v0, reg->u1, reg->v1};
    const float params[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    Push(quad, uv, Color::white(), params, ctx, angle, gradient);
}

}  // namespace glacier
