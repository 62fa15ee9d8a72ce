// The particle system with 2,000 live particles: the update step alone (the game's side), and
// gathering plus drawing them offscreen (SDL_VIDEODRIVER=offscreen, Mesa llvmpipe without a GPU)
// at 480 x 800, with the allocations of the update counted.
//
//   particle_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "backends/render/GameWindow.h"
#include "backends/render/GlRenderer.h"
#include "backends/render/RenderTarget.h"
#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/Render.h"

namespace {
// Counts from program start with no switch, so a measurement uses the difference of two readings.
// Atomic because other threads, such as the GL driver's, may allocate too.
std::atomic<long long> allocations{0};
}  // namespace

// Replaces operator new for the whole program. A request for 0 bytes becomes 1, because malloc(0)
// may return null, which would end in bad_alloc.
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace glacier;

namespace {

constexpr int kParticles = 2000;

// An emitter that keeps 2,000 particles alive: each lives 2 s and 1,000 are born a second.
ParticleSystem* MakeCloud() {
    GameObject* fx = GameObject::Create("Cloud");
    fx->transform().localPosition = {0, 1, 6};
    auto* ps = fx->AddComponent<ParticleSystem>();
    EmitterDesc& d = ps->desc;
    d.maxParticles = kParticles;
    // The burst asks for all 2000 at once, so the cloud need not build up; after that, 1000 births
    // a second times 2 s of life balance at the same number.
    d.burst = kParticles;
    d.rate = kParticles / 2.0f;
    d.loop = true;
    d.duration = 2.0f;
    d.lifetimeMin = d.lifetimeMax = 2.0f;
    d.speedMin = 0.5f;
    d.speedMax = 2.5f;
    d.gravity = 1.0f;
    d.drag = 0.3f;
    d.sizeStart = 0.25f;
    d.sizeEnd = 0.05f;
    d.colorStart = {1, 0.85f, 0.3f, 1};
    d.colorEnd = {1, 0.4f, 0.8f, 0};
    d.glow = 0.8f;
    ps->Play();
    return ps;
}

void BM_ParticleUpdate2000(benchmark::State& state) {
    Engine::Get().Reset();
    ParticleSystem* ps = MakeCloud();
    // 120 steps of 1/60 s make 2 s, a whole lifetime, so the opening burst has aged out and the
    // timed steps include births and deaths.
    for (int i = 0; i < 120; ++i) ps->Step(1.0f / 60);
    // Read after the warm-up, so creating the cloud does not count toward allocs_per_step.
    const long long before = allocations.load();
    for (auto _ : state) {
        ps->Step(1.0f / 60);
        benchmark::DoNotOptimize(ps->particles());
    }
    state.counters["alive"] = ps->aliveCount();
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    Engine::Get().Reset();
}
BENCHMARK(BM_ParticleUpdate2000)->Unit(benchmark::kMicrosecond);

void BM_ParticleUpdateAndDraw2000(benchmark::State& state) {
    // The last argument, 0, keeps a driver already set in the environment. This has to precede
    // opening the window, since SDL chooses its video driver on initialisation.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    GameWindow::Config cfg;
    cfg.visible = false;
    cfg.vsync = false;
    static std::unique_ptr<GameWindow> window = GameWindow::Open(cfg, error);
    static std::unique_ptr<GlRenderer> renderer;
    static RenderTarget target;
    if (!window) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    if (!renderer) {
        renderer = std::make_unique<GlRenderer>();
        if (!renderer->Init(error) || !target.Resize(480, 800)) {
            state.SkipWithError(("no renderer: " + error).c_str());
            return;
        }
    }
    Engine::Get().Reset();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    ParticleSystem* ps = MakeCloud();
    for (int i = 0; i < 120; ++i) ps->Step(1.0f / 60);
    for (auto _ : state) {
        ps->Step(1.0f / 60);
        target.Bind();
        renderer->Render({0, 0, 480, 800}, 480, 800);
        // Waits until GL has finished the frame; without it the time could cover little more than
        // queueing commands.
        glFinish();
    }
    state.counters["alive"] = ps->aliveCount();
    state.counters["instances"] = renderer->stats().meshInstances;
    state.counters["draw_calls"] = renderer->stats().drawCalls;
    Engine::Get().Reset();
}
// Wall time, because llvmpipe rasterises on threads of its own, whose work the default CPU time of
// the benchmark's thread would leave out.
BENCHMARK(BM_ParticleUpdateAndDraw2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
