#pragma once
// Offscreen GL for the renderer's tests: a hidden window on the offscreen video driver (Mesa on
// EGL, no X server), drawing into a 480 x 800 framebuffer that is read back. The tests skip only
// when no GL context can be made at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "backends/render/GameWindow.h"
#include "backends/render/GlRenderer.h"
#include "backends/render/RenderTarget.h"
#include "backends/render/Screenshot.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"

namespace glacier::test {

struct GlContext {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    RenderTarget target;
    std::string error;

    static GlContext& Get() {
        static GlContext* ctx = [] {
            auto* pc = new GlContext();  // lives for the process, like the GL context
            GlContext& c = *pc;
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            GameWindow::Config cfg;
            cfg.visible = false;
            cfg.vsync = false;
            c.window = GameWindow::Open(cfg, c.error);
            if (!c.window) return pc;
            c.renderer = std::make_unique<GlRenderer>();
            if (!c.renderer->Init(c.error)) ADD_FAILURE() << "renderer: " << c.error;
            if (!c.target.Resize(480, 800)) ADD_FAILURE() << "no offscreen framebuffer";
            return pc;
        }();
        return *ctx;
    }
};

class GlTest : public ::testing::Test {
protected:
    static constexpr int kW = 480, kH = 800;

    void SetUp() override {
        GlContext& c = GlContext::Get();
        if (!c.window) GTEST_SKIP() << "no GL context: " << c.error;
        Engine::Get().Reset();
        RenderSettings::Reset();
        Screen::width = kW;
        Screen::height = kH;
    }
    void TearDown() override { Engine::Get().Reset(); }

    GlRenderer& renderer() { return *GlContext::Get().renderer; }

    /// Draws the scene and keeps the picture.
    void Draw() {
        GlContext& c = GlContext::Get();
        c.target.Bind();
        c.renderer->Render({0, 0, kW, kH}, kW, kH);
        pixels_ = c.target.Read();
        // GLACIER_TEST_PICTURES=dir keeps every drawn picture, to look at when a test fails.
        if (const char* dir = std::getenv("GLACIER_TEST_PICTURES")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string err;
            WritePng(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + "." +
                         std::to_string(drawCount_++) + ".png",
                     kW, kH, pixels_, err);
        }
    }
    /// The drawn colour at (x, y) in pixels from the top left, 0 to 1 per channel.
    Color At(int x, int y) const {
        if (x < 0 || y < 0 || x >= kW || y >= kH || pixels_.empty()) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the picture";
            return Color::clear();
        }
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    /// At, with y measured from the bottom (the interface's screen coordinates).
    Color AtBottomUp(int x, int y) const { return At(x, kH - 1 - y); }

    static GameObject* MakeCamera(Vec3 pos, Vec3 euler = {}, float fov = 60.0f) {
        GameObject* cam = GameObject::Create("MainCamera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = pos;
        cam->transform().localEulerAngles = euler;
        cam->AddComponent<Camera>()->fieldOfView = fov;
        return cam;
    }
    static MeshRenderer* MakeMesh(MeshShape shape, Vec3 pos, Vec3 scale, Color color, bool unlit = true,
                                  GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("Mesh", parent);
        go->transform().localPosition = pos;
        go->transform().localScale = scale;
        auto* r = go->AddComponent<MeshRenderer>();
        r->shape = shape;
        r->material.color = color;
        r->material.unlit = unlit;
        return r;
    }

    std::vector<uint8_t> pixels_;
    int drawCount_ = 0;
};

inline bool Near(Color a, Color b, float tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace glacier::test

namespace glacier {
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace glacier
