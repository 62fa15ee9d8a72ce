// A frame of the real game with the heroes-and-boards page open and idle, offscreen
// (SDL_VIDEODRIVER=offscreen, Mesa llvmpipe where there is no GPU), at 480 x 800: the game's frame
// and the drawing of the page with its large model and the strip's live thumbnails, the draw
// calls of the screen and of the thumbnails' one offscreen pass, and the heap allocations of an
// idle frame.
//
//   hero_page_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "app/AppServices.h"
#include "backends/render/GameWindow.h"
#include "backends/render/GlRenderer.h"
#include "backends/render/GlUtil.h"
#include "backends/render/RenderTarget.h"
#include "backends/render/Screenshot.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "ui/PageMainGame.h"

#include "AllocationCounter.h"
#include "OffscreenGame.h"

using namespace glacier;

namespace {

struct Game : bench::OffscreenGame {
    bool ok = false;

    Game() {
        if (!Open("glacier-hero-page-bench")) return;
        for (int i = 0; i < 120; ++i) Step();
        PageMainGame* page = PageMainGame::Current();
        if (!page) {
            error = "no main page";
            return;
        }
        page->ButtonHeroClick();  // the heroes page, its strip filled and its thumbnails drawn
        for (int i = 0; i < 60; ++i) Step();
        ok = page->containHeroConstruct && page->containHeroConstruct->activeSelf();
        if (!ok) error = "the heroes page did not open";
        // GLACIER_BENCH_PICTURE=path keeps a picture of the frame that is measured.
        if (const char* path = std::getenv("GLACIER_BENCH_PICTURE"); ok && path) {
            std::string err;
            WritePng(path, 480, 800, target.Read(), err);
        }
    }

    void Step() {
        Input::BeginFrame();
        Engine::Get().Frame(1.0 / 60.0);
        Draw();
    }
};

Game& TheGame() {
    static Game* game = new Game();
    return *game;
}

// The game's frame and the drawing together, one 60 Hz frame after another, as the window plays
// them; allocations counted over the same frames.
void BM_HeroPageFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) {
        state.SkipWithError(("no game to draw: " + g.error).c_str());
        return;
    }
    long long frames = 0;
    bench::gAllocations = 0;
    bench::gCounting = true;
    for (auto _ : state) {
        g.Step();
        glFinish();  // count the drawing, not just the queueing
        ++frames;
    }
    bench::gCounting = false;
    const RenderStats& s = g.renderer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["meshes"] = s.meshInstances;
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::gAllocations.load()) / static_cast<double>(frames);
}
BENCHMARK(BM_HeroPageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

// The game's frame alone (no drawing): its allocations are the game's own.
void BM_HeroPageGameFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) {
        state.SkipWithError(("no game: " + g.error).c_str());
        return;
    }
    long long frames = 0;
    bench::gAllocations = 0;
    bench::gCounting = true;
    for (auto _ : state) {
        Input::BeginFrame();
        Engine::Get().Frame(1.0 / 60.0);
        ++frames;
    }
    bench::gCounting = false;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::gAllocations.load()) / static_cast<double>(frames);
}
BENCHMARK(BM_HeroPageGameFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The thumbnails' offscreen pass on its own: every thumbnail of the strip in one camera's view.
void BM_ThumbnailPass(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) {
        state.SkipWithError(("no game to draw: " + g.error).c_str());
        return;
    }
    int calls = 0;
    for (auto _ : state) {
        DrawCounter::calls = 0;
        g.renderer->RenderTextures();
        calls = DrawCounter::calls;
        glFinish();
    }
    state.counters["draw_calls"] = calls;
    state.counters["thumbnails"] = static_cast<double>(Modules::listHeroUse.size());
}
BENCHMARK(BM_ThumbnailPass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
