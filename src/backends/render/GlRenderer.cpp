#include "backends/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "backends/render/GlUtil.h"
#include "backends/render/Meshes.h"
#include "backends/render/RenderTarget.h"
#include "backends/render/RenderTextures.h"
#include "backends/render/UiRenderer.h"

namespace glacier {
namespace {

constexpr int kShapeCount = 6;

// Per-instance data of the world program: model matrix, colour, emission, material flags.
struct Instance {
    float model[16];
    float color[4];
    float emission[4];
    float params[4];
};
static_assert(sizeof(Instance) == 28 * sizeof(float));

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// A run of instances of one shape, drawn with one call.
struct Batch {
    int shape;
    int first;
    int count;
};

Mat4 Perspective(float fovDeg, float aspect, float n, float f) {
    const float t = 1.0f / std::tan(0.5f * fovDeg * kDeg2Rad);
    Mat4 m;
    m.at(0, 0) = t / aspect;
    m.at(1, 1) = t;
    m.at(2, 2) = (f + n) / (n - f);
    m.at(2, 3) = 2.0f * f * n / (n - f);
    m.at(3, 2) = -1.0f;
    m.at(3, 3) = 0.0f;
    return m;
}

// The engine's cameras look along +z with x to the right; GL's look along -z.
Mat4 ViewMatrix(const ViewCamera& c) {
    Mat4 v;
    const Vec3 rows[3] = {c.right, c.up, -c.forward};
    for (int r = 0; r < 3; ++r) {
        v.at(r, 0) = rows[r].x;
        v.at(r, 1) = rows[r].y;
        v.at(r, 2) = rows[r].z;
        v.at(r, 3) = -Dot(rows[r], c.position);
    }
    return v;
}

Vec3 FlatOrForward(Vec3 v) {
    Vec3 f{v.x, 0, v.z};
    return Length(f) > 1e-4f ? Normalize(f) : Vec3{0, 0, 1};
}

// The drawing states the renderer uses; the driver builds its machine code for a program the first
// time it draws in a state, so each is drawn once before the game needs it (PrepareStep).
// World passes are numbered as the world programs: flat or round (+1), opaque or faded (+2).
enum Pass { kFlatPass, kRoundPass, kFlatFadedPass, kRoundFadedPass, kSkyPass, kPassCount };

// Spheres, cylinders and capsules have their highlight worked out per pixel (see the shaders).
bool IsRound(int shape) {
    const auto s = static_cast<MeshShape>(shape);
    return s == MeshShape::Sphere || s == MeshShape::Cylinder || s == MeshShape::Capsule;
}

struct WorldUniforms {
    GLint viewProj, cameraPos, bendForward, bendRight, bend, lightDir, lightColor, ambient, fog, fogColor;
};
struct SkyUniforms {
    GLint forward, right, up, rotation, zenith, horizon;
};

WorldUniforms WorldLocations(GLuint p) {
    auto W = [&](const char* n) { return glGetUniformLocation(p, n); };
    return {W("u_viewProj"), W("u_cameraPos"), W("u_bendForward"), W("u_bendRight"), W("u_bend"),
            W("u_lightDir"), W("u_lightColor"), W("u_ambient"), W("u_fog"), W("u_fogColor")};
}
SkyUniforms SkyLocations(GLuint p) {
    auto S = [&](const char* n) { return glGetUniformLocation(p, n); };
    return {S("u_forward"), S("u_right"), S("u_up"), S("u_rotation"), S("u_zenith"), S("u_horizon")};
}

}  // namespace

struct GlRenderer::Impl {
    GLuint world[4] = {}, sky = 0;  // the world programs by Pass
    GLuint instanceVbo = 0;
    GLsizeiptr instanceCapacity = 0;  // bytes the instance buffer holds
    GLuint skyVao = 0;
    std::array<GpuMesh, kShapeCount> meshes{};
    std::vector<Instance> instances;
    std::vector<Batch> batches;
    std::vector<std::pair<float, const DrawItem*>> order;
    UiRenderer ui;
    GlRenderTextures textures;
    // Passes drawn so far, into the window's framebuffer [0] and into render textures [1].
    bool drawn[2][kPassCount] = {};
    int firstUses = 0;      // passes drawn for the first time, over the whole run
    int prepareStage = 0;   // PrepareStep's progress
    RenderTarget warmTarget;

    WorldUniforms wu[4]{};
    bool worldFailed[4] = {};
    SkyUniforms su{};

    /// The world program of a pass, built the first time it is asked for; 0 (and a message on
    /// stderr, once) when the driver refuses it.
    GLuint World(int pass) {
        static constexpr ShaderProgram kPrograms[4] = {ShaderProgram::World, ShaderProgram::WorldRound,
                                                       ShaderProgram::WorldFaded, ShaderProgram::WorldRoundFaded};
        if (!world[pass] && !worldFailed[pass]) {
            std::string error;
            world[pass] = BuildProgram(kPrograms[pass], error);
            if (world[pass]) wu[pass] = WorldLocations(world[pass]);
            else std::fprintf(stderr, "glacier: renderer: %s\n", error.c_str());
            worldFailed[pass] = world[pass] == 0;
        }
        return world[pass];
    }

    /// Draws with every shape's vertex array a few times, its instance attributes moved between
    /// the draws as a frame's batches move them, with the sky's program (built already, and
    /// reading no attributes, so nothing new is compiled for it). The driver lays out a vertex
    /// array's attributes one way while their pointers stay put and another way once they have
    /// moved between a few draws, and the vertex code it compiles for a program follows that
    /// layout: settled first, the world's programs are compiled once, for the layout every later
    /// frame has, and not again on the main page. The sky's few pixels are cleared by the frame's
    /// own drawing.
    void SettleVertexArrays() {
        constexpr int kMoves = 8;  // the driver switches after about five
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const auto bytes = static_cast<GLsizeiptr>((kMoves + 1) * sizeof(Instance));
        if (bytes > instanceCapacity) {
            instanceCapacity = bytes;
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_DYNAMIC_DRAW);
        }
        glUseProgram(sky);
        for (const GpuMesh& m : meshes) {
            glBindVertexArray(m.vao);
            for (int move = 0; move < kMoves; ++move) {
                const auto base = static_cast<uintptr_t>(move) * sizeof(Instance);
                for (int a = 2; a <= 8; ++a)
                    glVertexAttribPointer(static_cast<GLuint>(a), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                          reinterpret_cast<const void*>(base + static_cast<uintptr_t>(a - 2) * 4 * sizeof(float)));
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
        }
        glBindVertexArray(0);
    }

    void Use(Pass pass) {
        GLint fb = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
        bool& d = drawn[fb == 0 ? 0 : 1][pass];
        if (!d) ++firstUses;
        d = true;
    }

    ~Impl() {
        for (auto& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        glDeleteBuffers(1, &instanceVbo);
        glDeleteVertexArrays(1, &skyVao);
        for (GLuint p : world) glDeleteProgram(p);
        glDeleteProgram(sky);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error) {
    Impl& g = *impl_;
    // Room for a busy scene from the start, so a frame with more to draw than any before it
    // does not grow these lists in the middle of a run.
    g.instances.reserve(4096);
    g.batches.reserve(512);
    g.order.reserve(4096);
    // The loading screen's programs now; the world's come with PrepareStep, or with the first
    // frame that draws a mesh.
    g.sky = BuildProgram(ShaderProgram::Sky, error);
    if (!g.sky) return false;
    if (!g.ui.Init(error)) return false;
    g.ui.SetTextures(&g.textures);

    g.su = SkyLocations(g.sky);

    glGenBuffers(1, &g.instanceVbo);
    for (int s = 0; s < kShapeCount; ++s) {
        const MeshData data = BuildMesh(static_cast<MeshShape>(s));
        GpuMesh& m = g.meshes[static_cast<size_t>(s)];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        for (int a = 2; a <= 8; ++a) {
            glEnableVertexAttribArray(static_cast<GLuint>(a));
            glVertexAttribDivisor(static_cast<GLuint>(a), 1);
        }
    }
    glGenVertexArrays(1, &g.skyVao);
    glBindVertexArray(0);
    return true;
}

void GlRenderer::Render(const Viewport& vp, int framebufferWidth, int framebufferHeight) {
    Impl& g = *impl_;
    const int firstUses = g.firstUses;
    RenderTextures();
    DrawCounter::calls = 0;
    stats_ = {};
    collector_.Collect(snapshot_);
    Draw(snapshot_, vp, framebufferWidth, framebufferHeight, true);
    stats_.drawCalls = DrawCounter::calls;
    stats_.firstUses = g.firstUses - firstUses;
}

// PrepareStep's pieces: the vertex arrays settled and the four world programs built, one a step;
// then drawings of the sky alone, the flat and the round shapes opaque, and both transparent, into
// the bound framebuffer and then into a render texture's kind of framebuffer.
constexpr int kBuildSteps = 5, kPreparePieces = 5, kPrepareSteps = kBuildSteps + 2 * kPreparePieces;

bool GlRenderer::prepared() const { return impl_->prepareStage >= kPrepareSteps; }

int GlRenderer::firstUses() const { return impl_->firstUses; }

bool GlRenderer::PrepareStep(const Viewport& vp, int framebufferWidth, int framebufferHeight) {
    Impl& g = *impl_;
    if (prepared()) return false;
    if (g.prepareStage < kBuildSteps) {
        if (g.prepareStage == 0) g.SettleVertexArrays();
        else g.World(g.prepareStage - 1);
        ++g.prepareStage;
        return true;
    }
    // A small scene before the camera with a mesh of each shape of one pass: each step has the
    // driver compile one program for one state, which keeps every loading frame short.
    static const Material opaque = [] {
        Material m;
        m.color = {0.7f, 0.8f, 0.9f, 1};
        return m;
    }();
    static const Material faded = [] {
        Material m;
        m.color = {0, 0, 0, 0.5f};
        m.transparent = true;
        m.radialFade = true;
        return m;
    }();
    const int piece = (g.prepareStage - kBuildSteps) % kPreparePieces;
    SceneSnapshot& s = targetSnapshot_;
    s = {};
    s.hasCamera = true;
    if (piece > 0) {
        const bool transparent = piece >= 3, round = piece % 2 == 0;
        for (int shape = 0; shape < kShapeCount; ++shape) {
            if (IsRound(shape) != round) continue;
            DrawItem d;
            d.shape = static_cast<MeshShape>(shape);
            d.material = transparent ? &faded : &opaque;
            d.world = Mat4::TRS({static_cast<float>(shape) - 2.5f, 0, 8}, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
            (transparent ? s.transparent : s.opaque).push_back(d);
        }
    }
    const RenderStats kept = stats_;
    const int calls = DrawCounter::calls;
    if (g.prepareStage < kBuildSteps + kPreparePieces) {
        // The frame's own drawing clears this picture away.
        Draw(s, vp, framebufferWidth, framebufferHeight, false);
    } else if (g.warmTarget.Resize(16, 16)) {
        GLint drawFb = 0, readFb = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFb);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFb);
        g.warmTarget.Bind();
        Draw(s, {0, 0, 16, 16}, 16, 16, false);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFb));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFb));
    }
    s = {};
    stats_ = kept;
    DrawCounter::calls = calls;
    ++g.prepareStage;
    return !prepared();
}

void GlRenderer::RenderTextures() {
    Impl& g = *impl_;
    g.textures.Collect();
    if (RenderTexture::All().empty()) return;
    GLint drawFb = 0, readFb = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFb);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFb);
    for (RenderTexture* t : RenderTexture::All()) {
        if (!t->drawDue()) continue;
        // A camera that is switched off draws nothing: the texture keeps its last picture and a
        // read waits until the camera is back.
        if (const Camera* c = t->camera.get(); c && !(c->enabled() && c->gameObject()->activeInHierarchy())) continue;
        const RenderTarget* target = g.textures.Target(*t);
        if (!target) {
            if (t->MarkDrawn()) t->ReadFailed();
            continue;
        }
        target->Bind();
        const Viewport vp{0, 0, t->width(), t->height()};
        if (const GameObject* root = t->interfaceRoot.get()) {
            glViewport(0, 0, vp.width, vp.height);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            g.ui.RenderSubtree(*root, vp);
            glBindVertexArray(0);
        } else {
            const Camera* cam = t->camera.get();
            if (!cam) cam = Camera::main();
            collector_.Collect(targetSnapshot_, cam, false);
            Draw(targetSnapshot_, vp, vp.width, vp.height, false);
        }
        if (t->MarkDrawn()) g.textures.StartRead(*t);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFb));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFb));
}

void GlRenderer::Draw(const SceneSnapshot& s, const Viewport& vp, int framebufferWidth, int framebufferHeight,
                      bool withInterface) {
    Impl& g = *impl_;

    // The whole framebuffer is cleared at once, to the fog colour the picture starts from: a
    // software rasteriser clears a whole buffer by marking its tiles, but a clear limited by the
    // scissor becomes a drawing of every pixel. Only the bars beside the picture (a window of
    // another shape) are then cleared to black, scissored, and they are narrow.
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_SCISSOR_TEST);
    const Color& fogColor = RenderSettings::fogColor;
    glClearColor(fogColor.r, fogColor.g, fogColor.b, 1);
    glClearDepthf(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (vp.x > 0 || vp.y > 0 || vp.width < framebufferWidth || vp.height < framebufferHeight) {
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        const int right = vp.x + vp.width, top = vp.y + vp.height;
        const int bars[4][4] = {{0, 0, framebufferWidth, vp.y},
                                {0, top, framebufferWidth, framebufferHeight - top},
                                {0, vp.y, vp.x, vp.height},
                                {right, vp.y, framebufferWidth - right, vp.height}};
        for (const auto& b : bars) {
            if (b[2] <= 0 || b[3] <= 0) continue;
            glScissor(b[0], b[1], b[2], b[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);

    if (s.hasCamera) {
        const ViewCamera& cam = s.camera;
        const float aspect = static_cast<float>(vp.width) / static_cast<float>(std::max(vp.height, 1));
        const Mat4 viewProj = Perspective(cam.fieldOfView, aspect, cam.nearClip, cam.farClip) * ViewMatrix(cam);
        const Vec3 bendForward = FlatOrForward(cam.forward);
        const Vec3 bendRight{bendForward.z, 0, -bendForward.x};
        const float bend[4] = {s.hasBend ? s.bend[0] : 0.0f, s.hasBend ? s.bend[1] : 0.0f,
                               s.hasBend ? s.bend[2] : 0.0f, s.hasBend ? s.bend[3] : 0.0f};
        const bool fog = RenderSettings::fog;
        const float fogEnd = RenderSettings::fogEndDistance;
        const float drawDistance = fog ? std::min(cam.farClip, fogEnd) : cam.farClip;
        const float tanY = std::tan(0.5f * cam.fieldOfView * kDeg2Rad);
        const float tanX = tanY * aspect;

        // Gather instances: cull by a bounding sphere bent like the vertices, then group by shape.
        g.instances.clear();
        g.batches.clear();
        auto visible = [&](const DrawItem& d, float& distance) {
            const Mat4& m = d.world;
            Vec3 c{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
            const float sx = Length({m.at(0, 0), m.at(1, 0), m.at(2, 0)});
            const float sy = Length({m.at(0, 1), m.at(1, 1), m.at(2, 1)});
            const float sz = Length({m.at(0, 2), m.at(1, 2), m.at(2, 2)});
            const float radius = 0.5f * std::sqrt(sx * sx + sy * sy + sz * sz);
            const float ahead = Dot(c - cam.position, bendForward);
            const float dx = std::max(ahead - bend[2], 0.0f) * 0.01f, dy = std::max(ahead - bend[3], 0.0f) * 0.01f;
            c += bendRight * (bend[0] * dx * dx) + Vec3{0, bend[1] * dy * dy, 0};
            const Vec3 rel = c - cam.position;
            distance = Length(rel);
            if (distance - radius > drawDistance) return false;
            const float z = Dot(rel, cam.forward);
            if (z + radius < cam.nearClip) return false;
            // Side planes of the view, widened by the sphere.
            const float x = Dot(rel, cam.right), y = Dot(rel, cam.up);
            const float kx = std::sqrt(1.0f + tanX * tanX), ky = std::sqrt(1.0f + tanY * tanY);
            if (std::fabs(x) - tanX * z > radius * kx) return false;
            if (std::fabs(y) - tanY * z > radius * ky) return false;
            return true;
        };
        auto push = [&](const DrawItem& d) {
            Instance in;
            std::copy(std::begin(d.world.m), std::end(d.world.m), in.model);
            const Material& mat = *d.material;
            const Color& color = d.ownColor ? d.color : mat.color;
            const Color& emission = d.ownColor ? d.emission : mat.emission;
            in.color[0] = color.r; in.color[1] = color.g; in.color[2] = color.b; in.color[3] = color.a;
            in.emission[0] = emission.r; in.emission[1] = emission.g; in.emission[2] = emission.b;
            in.emission[3] = emission.a;
            in.params[0] = mat.shininess;
            in.params[1] = mat.unlit ? 1.0f : 0.0f;
            in.params[2] = mat.radialFade ? 1.0f : 0.0f;
            in.params[3] = 0.0f;
            const int shape = static_cast<int>(d.shape);
            if (g.batches.empty() || g.batches.back().shape != shape)
                g.batches.push_back({shape, static_cast<int>(g.instances.size()), 0});
            ++g.batches.back().count;
            g.instances.push_back(in);
        };
        // Opaque: by shape, near to far inside a shape so the depth test rejects hidden pixels early.
        g.order.clear();
        for (const DrawItem& d : s.opaque) {
            float dist = 0;
            if (visible(d, dist)) g.order.emplace_back(static_cast<float>(d.shape) * 1e7f + dist, &d);
            else ++stats_.culled;
        }
        std::sort(g.order.begin(), g.order.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, d] : g.order) push(*d);
        const size_t opaqueBatches = g.batches.size();
        // Transparent: one run per shape, the shape whose meshes lie farthest first, far to near
        // inside a run. Meshes of different shapes rarely overlap on screen (shadows, glows,
        // lamps), so the batches stay few.
        g.order.clear();
        float farthest[kShapeCount] = {};
        for (const DrawItem& d : s.transparent) {
            float dist = 0;
            if (!visible(d, dist)) {
                ++stats_.culled;
                continue;
            }
            float& f = farthest[static_cast<int>(d.shape)];
            f = std::max(f, dist);
            g.order.emplace_back(dist, &d);
        }
        std::sort(g.order.begin(), g.order.end(), [&](const auto& a, const auto& b) {
            const float fa = farthest[static_cast<int>(a.second->shape)], fb = farthest[static_cast<int>(b.second->shape)];
            if (fa != fb) return fa > fb;
            if (a.second->shape != b.second->shape) return a.second->shape < b.second->shape;
            return a.first > b.first;
        });
        const int firstTransparent = static_cast<int>(g.instances.size());
        for (const auto& [key, d] : g.order) {
            if (static_cast<int>(g.instances.size()) == firstTransparent)
                g.batches.push_back({static_cast<int>(d->shape), firstTransparent, 0});
            push(*d);
        }
        stats_.meshInstances = static_cast<int>(g.instances.size());

        // The instance buffer keeps its storage from frame to frame and only grows (doubling):
        // storage made anew each frame costs the driver an allocation and a free of its size.
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        const auto bytes = static_cast<GLsizeiptr>(g.instances.size() * sizeof(Instance));
        if (bytes > g.instanceCapacity) {
            g.instanceCapacity = std::max<GLsizeiptr>(bytes, 2 * g.instanceCapacity);
            glBufferData(GL_ARRAY_BUFFER, g.instanceCapacity, nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, g.instances.data());

        const Vec3 toLight = -Normalize(s.lightDirection);
        const Color& amb = RenderSettings::ambient;
        auto setWorldUniforms = [&](GLuint program, const WorldUniforms& u) {
            glUseProgram(program);
            glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
            glUniform3f(u.cameraPos, cam.position.x, cam.position.y, cam.position.z);
            glUniform3f(u.bendForward, bendForward.x, bendForward.y, bendForward.z);
            glUniform3f(u.bendRight, bendRight.x, bendRight.y, bendRight.z);
            glUniform4f(u.bend, bend[0], bend[1], bend[2], bend[3]);
            glUniform3f(u.lightDir, toLight.x, toLight.y, toLight.z);
            glUniform3f(u.lightColor, s.lightColor.r * s.lightIntensity, s.lightColor.g * s.lightIntensity,
                        s.lightColor.b * s.lightIntensity);
            glUniform3f(u.ambient, amb.r, amb.g, amb.b);
            // The fog's share as a line in the distance: (end - d) / (end - start).
            const float fogScale = -1.0f / std::max(fogEnd - RenderSettings::fogStartDistance, 1e-4f);
            glUniform4f(u.fog, fogScale, -fogEnd * fogScale, fog ? 1.0f : 0.0f, 0.0f);
            glUniform3f(u.fogColor, fogColor.r, fogColor.g, fogColor.b);
        };
        // The world programs this frame draws with get the frame's uniforms.
        bool used[4] = {};
        for (size_t i = 0; i < g.batches.size(); ++i)
            used[(IsRound(g.batches[i].shape) ? kRoundPass : kFlatPass) + (i < opaqueBatches ? 0 : kFlatFadedPass)] = true;
        for (int p = 0; p < 4; ++p)
            if (used[p] && g.World(p)) setWorldUniforms(g.world[p], g.wu[p]);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // the view flips handedness (see ViewMatrix)
        glDisable(GL_BLEND);

        auto drawBatch = [&](const Batch& b, bool faded) {
            const int pass = (IsRound(b.shape) ? kRoundPass : kFlatPass) + (faded ? kFlatFadedPass : 0);
            if (!g.world[pass]) return;
            glUseProgram(g.world[pass]);
            g.Use(static_cast<Pass>(pass));
            const GpuMesh& m = g.meshes[static_cast<size_t>(b.shape)];
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
            const auto base = static_cast<uintptr_t>(b.first) * sizeof(Instance);
            for (int col = 0; col < 4; ++col)
                glVertexAttribPointer(static_cast<GLuint>(2 + col), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<const void*>(base + offsetof(Instance, model) + col * 4 * sizeof(float)));
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(base + offsetof(Instance, color)));
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(base + offsetof(Instance, emission)));
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(base + offsetof(Instance, params)));
            // Quads and planes are thin: seen from either side. Closed shapes cull their backs.
            const bool twoSided = b.shape == static_cast<int>(MeshShape::Quad) || b.shape == static_cast<int>(MeshShape::Plane);
            if (twoSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
            ++DrawCounter::calls;
        };
        for (size_t i = 0; i < opaqueBatches; ++i) drawBatch(g.batches[i], false);

        // Sky behind everything opaque: the far plane, only where nothing was drawn, so the depth
        // test turns the covered pixels away before they are shaded.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(g.sky);
        const Color& zenith = RenderSettings::skybox ? RenderSettings::skybox->color : Color{0.13f, 0.33f, 0.7f, 1};
        const float rotation = RenderSettings::skybox ? RenderSettings::skybox->GetFloat("_Rotation") : 0.0f;
        glUniform3f(g.su.forward, cam.forward.x, cam.forward.y, cam.forward.z);
        glUniform3f(g.su.right, cam.right.x * tanX, cam.right.y * tanX, cam.right.z * tanX);
        glUniform3f(g.su.up, cam.up.x * tanY, cam.up.y * tanY, cam.up.z * tanY);
        glUniform3f(g.su.zenith, zenith.r, zenith.g, zenith.b);
        glUniform3f(g.su.horizon, fogColor.r, fogColor.g, fogColor.b);
        glUniform1f(g.su.rotation, rotation * kDeg2Rad);
        glBindVertexArray(g.skyVao);
        // Below the horizon the sky is the fog colour the viewport was cleared to, so only the
        // grid's rows that reach the horizon or above are drawn: a row lies wholly below it when
        // all four of its outer corners look down (the height of a view ray is linear across the
        // screen), and those rows form one run.
        int firstRow = kSkyGridRows, endRow = 0;
        for (int row = 0; row < kSkyGridRows; ++row) {
            bool above = false;
            for (int edge = 0; edge < 2 && !above; ++edge) {
                const float py = 2.0f * static_cast<float>(row + edge) / static_cast<float>(kSkyGridRows) - 1.0f;
                for (const float px : {-1.0f, 1.0f})
                    if (cam.forward.y + px * tanX * cam.right.y + py * tanY * cam.up.y >= 0.0f) above = true;
            }
            if (!above) continue;
            firstRow = std::min(firstRow, row);
            endRow = row + 1;
        }
        if (endRow > firstRow) {
            g.Use(kSkyPass);
            glDrawArrays(GL_TRIANGLES, 6 * kSkyGridColumns * firstRow, 6 * kSkyGridColumns * (endRow - firstRow));
            ++DrawCounter::calls;
        }

        // Transparent meshes over the sky, blended, without writing depth.
        if (g.batches.size() > opaqueBatches) {
            glEnable(GL_BLEND);
            // Colour blends; the target's alpha stays as the opaque pass left it, so a render
            // texture stays opaque where glows and shadows were drawn into it, and an image that
            // shows it does not let what lies behind the image through.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glEnable(GL_CULL_FACE);
            for (size_t i = opaqueBatches; i < g.batches.size(); ++i) drawBatch(g.batches[i], true);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }

    if (withInterface) stats_.uiQuads = g.ui.Render(s.canvases, vp);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> GlRenderer::ReadPixels(const Viewport& vp) {
    std::vector<uint8_t> rows(static_cast<size_t>(vp.width) * static_cast<size_t>(vp.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(vp.x, vp.y, vp.width, vp.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images are stored top row first.
    std::vector<uint8_t> out(rows.size());
    const size_t stride = static_cast<size_t>(vp.width) * 4;
    for (int y = 0; y < vp.height; ++y)
        std::copy_n(rows.data() + static_cast<size_t>(vp.height - 1 - y) * stride, stride,
                    out.data() + static_cast<size_t>(y) * stride);
    // What the screen shows is opaque, whatever alpha the blending left behind.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace glacier
