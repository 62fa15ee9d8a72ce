// Frames per second and draw calls of the renderer on a busy run of the real game, offscreen
// (SDL_VIDEODRIVER=offscreen, Mesa llvmpipe where there is no GPU), at 480 x 800.
//
//   render_bench [--benchmark_filter=...]
//
// The game is loaded and a run started (the main page's automatic start), then played on for a
// while with no input so that the track, pickups, hero, chaser and HUD are all on screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppServices.h"
#include "backends/render/GameWindow.h"
#include "backends/render/GlRenderer.h"
#include "backends/render/RenderTarget.h"
#include "backends/render/Screenshot.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/UI.h"

#include "AllocationCounter.h"
#include "OffscreenGame.h"

using namespace glacier;

namespace {

struct Game : bench::OffscreenGame {
    bool ok = false;

    Game() {
        if (!Open("glacier-render-bench")) return;
        Engine& engine = Engine::Get();
        Modules::autoTapPlay = true;  // the main page starts the run by itself
        for (int i = 0; i < 240; ++i) {
            Input::BeginFrame();
            engine.Frame(1.0 / 60.0);
        }
        ok = true;
        // GLACIER_BENCH_PICTURE=path keeps a picture of the frame that is measured.
        if (const char* path = std::getenv("GLACIER_BENCH_PICTURE")) {
            Draw();
            std::string err;
            WritePng(path, 480, 800, target.Read(), err);
        }
    }
};

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

Game& TheGame() {
    static Game* game = new Game();
    return *game;
}

void Report(benchmark::State& state, const RenderStats& s) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["meshes"] = s.meshInstances;
    state.counters["culled"] = s.culled;
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["status"] = static_cast<double>(static_cast<int>(Modules::statusGame));
}

// The same frame drawn again and again: the renderer's cost alone.
void BM_RenderRunFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) {
        state.SkipWithError(("no game to draw: " + g.error).c_str());
        return;
    }
    for (auto _ : state) {
        g.Draw();
        glFinish();  // count the drawing, not just the queueing
    }
    Report(state, g.renderer->stats());
}
BENCHMARK(BM_RenderRunFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame at a phone's size (width, height in the arguments): the picture's cost grows with
// the pixels, so this is where the fragment work shows. `cpu_ms` is the process's processor time
// per frame (all of llvmpipe's threads), which a busy machine disturbs less than the wall time.
void BM_RenderRunFrameAtSize(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) {
        state.SkipWithError(("no game to draw: " + g.error).c_str());
        return;
    }
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    RenderTarget target;
    if (!target.Resize(w, h)) {
        state.SkipWithError("no framebuffer of that size");
        return;
    }
    Screen::width = w;
    Screen::height = h;
    auto draw = [&] {
        target.Bind();
        g.renderer->Render({0, 0, w, h}, w, h);
        glFinish();
    };
    draw();  // the interface's pictures at this size
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) draw();
    const double cpu = ProcessCpuSeconds() - cpu0;
    Report(state, g.renderer->stats());
    state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    Screen::width = 480;
    Screen::height = 800;
}
BENCHMARK(BM_RenderRunFrameAtSize)->Args({480, 800})->Args({720, 1280})->Unit(benchmark::kMillisecond)->UseRealTime();

// The game and the renderer together, one 60 Hz frame after another, as the window plays it,
// with the heap allocations (operator new: the game's and the driver's) of those frames.
void BM_PlayAndRenderFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) {
        state.SkipWithError(("no game to draw: " + g.error).c_str());
        return;
    }
    long long frames = 0;
    bench::gAllocations = 0;
    bench::gCounting = true;
    for (auto _ : state) {
        Input::BeginFrame();
        Engine::Get().Frame(1.0 / 60.0);
        g.Draw();
        glFinish();
        ++frames;
    }
    bench::gCounting = false;
    Report(state, g.renderer->stats());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::gAllocations.load()) / static_cast<double>(frames);
}
BENCHMARK(BM_PlayAndRenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

// A heavier stand-in scene drawn on its own: 2000 meshes of every shape over 250 units of track
// (some transparent), 60 interface panels and icons. Built once, after the game's benchmarks.
void BM_RenderSyntheticBusyScene(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) {
        state.SkipWithError(("no GL: " + g.error).c_str());
        return;
    }
    static bool built = false;
    if (!built) {
        built = true;
        Engine::Get().Reset();
        GameObject* cam = GameObject::Create("MainCamera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 4.5f, -7.5f};
        cam->transform().localEulerAngles = {14, 0, 0};
        cam->AddComponent<Camera>();
        GameObject::Create("Sun")->AddComponent<Light>();
        GameObject::Create("Bend")->AddComponent<WorldBend>()->yBend = -4.0f;
        const MeshShape shapes[] = {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Quad, MeshShape::Plane};
        for (int i = 0; i < 2000; ++i) {
            GameObject* o = GameObject::Create("M");
            o->transform().localPosition = {static_cast<float>(i % 9 - 4) * 2.0f, 0.5f, static_cast<float>(i / 9) * 1.1f};
            auto* r = o->AddComponent<MeshRenderer>();
            r->shape = shapes[i % 6];
            r->material.color = {0.7f, 0.85f, 1.0f, 1};
            if (i % 25 == 0) {
                r->material.transparent = true;
                r->material.color.a = 0.5f;
            }
        }
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>()->Stretch();
        for (int i = 0; i < 60; ++i) {
            GameObject* p = GameObject::Create("P", canvas);
            p->AddComponent<UIRect>()->Place({0, 0}, {20.0f + static_cast<float>(i % 10) * 45, 20.0f + static_cast<float>(i / 10) * 60},
                                             {40, 40}, {0, 0});
            p->AddComponent<Image>()->sprite = i % 2 ? "coin" : "";
        }
    }
    auto cpu = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
        return std::pair{s(u.ru_utime), s(u.ru_stime)};
    };
    const auto [user0, sys0] = cpu();
    for (auto _ : state) {
        g.Draw();
        glFinish();
    }
    const auto [user1, sys1] = cpu();
    Report(state, g.renderer->stats());
    // The share of the process's time spent in the kernel (heap growth and trimming show up here).
    const double user = user1 - user0, sys = sys1 - sys0;
    state.counters["kernel_share"] = user + sys > 0 ? sys / (user + sys) : 0.0;
}
BENCHMARK(BM_RenderSyntheticBusyScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The run's frame while a race photographs it: a 60 x 80 picture of the main camera's view drawn
// and read back every sixth frame (ten a second at 60 Hz), taken a frame or more later.
void BM_RenderRunFrameWithLivePicture(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) {
        state.SkipWithError(("no game to draw: " + g.error).c_str());
        return;
    }
    auto picture = RenderTexture::Create("benchLivePicture", 60, 80);
    picture->live = false;
    std::vector<uint8_t> rgba;
    long frame = 0, taken = 0;
    for (auto _ : state) {
        if (frame++ % 6 == 0) picture->RequestRead();
        g.Draw();
        glFinish();
        if (picture->TakePixels(rgba)) ++taken;
    }
    Report(state, g.renderer->stats());
    state.counters["pictures"] = static_cast<double>(taken);
}
BENCHMARK(BM_RenderRunFrameWithLivePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
