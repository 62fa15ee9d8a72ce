// The hero and physics-lite in a busy stretch of track: ten segments of ground, obstacles and
// coins scrolling past while the hero changes lanes, jumps and rolls. Reports the time of one
// 60 Hz frame and the heap allocations of steady-state frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/physics/Physics.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/HeroModel.h"

namespace {

std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};

}  // namespace

// Counts every heap allocation while a measured stretch runs.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace glacier {
namespace {

// Moves its segment towards the hero and lays it again far ahead once it is behind.
class Scroller : public Behaviour<Scroller> {
public:
    float speed = 20.0f;
    void Update() override {
        Vec3& p = transform().localPosition;
        p.z -= speed * Engine::Get().time.deltaTime;
        if (p.z < -40.0f) p.z += 300.0f;
    }
};

// Lands the hero (the collision handling's landing rule) so that jumps complete.
class Lander : public Behaviour<Lander> {
public:
    HeroController* hero = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        if (c.contact.normal.y < 0.5f || !hero->checkFalling) return;
        hero->HandleOnTerrain();
        if (!hero->isDown) hero->SetReturnRunBasic(false);
        hero->AutoControlLast();
    }
};

HeroController* BuildScene() {
    Engine::Get().Reset();
    Modules::RestoreDefaults();
    HeroHooks::Clear();
    Random::Seed(3);
    Modules::gameGuide = "NO";
    for (int s = 0; s < 10; ++s) {
        GameObject* seg = GameObject::Create("Segment");
        seg->transform().localPosition = {0, 0, 30.0f * static_cast<float>(s)};
        seg->AddComponent<Scroller>();
        GameObject* ground = GameObject::Create("Ground", seg);
        ground->layer = Layers::Terrain;
        ground->transform().localPosition = {0, -0.5f, 0};
        ground->transform().localScale = {16, 1, 30};
        ground->AddComponent<BoxCollider>();
        for (int i = 0; i < 20; ++i) {
            GameObject* o = GameObject::Create("Barrier", seg);
            o->layer = Layers::Barrier;
            o->transform().localPosition = {5.0f * static_cast<float>(i % 3 - 1), 0.5f, -14.0f + 1.4f * i};
            o->transform().localScale = {3.5f, 1.0f, 0.4f};
            o->AddComponent<BoxCollider>();
            GameObject* coin = GameObject::Create("Coin", seg);
            coin->transform().localPosition = {5.0f * static_cast<float>((i + 1) % 3 - 1), 1.0f, -14.0f + 1.4f * i};
            coin->AddComponent<BoxCollider>()->isTrigger = true;
        }
    }
    GameObject* h = BuildHeroModel();
    auto* hero = h->GetComponent<HeroController>();
    hero->speedMoveLeftRight = 6.0f;  // scene-data speeds, snappier than the code defaults
    hero->speedJumpNormal = 6.0f;
    h->AddComponent<Lander>()->hero = hero;
    Engine::Get().RunFrames(1);
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    return hero;
}

void Act(HeroController* hero, long frame) {
    switch ((frame / 20) % 4) {
        case 0: hero->MoveLeft(true); break;
        case 1: hero->MoveUp(true); break;
        case 2: hero->MoveRight(true); break;
        default: hero->MoveDown(true); break;
    }
}

void BM_HeroFrame(benchmark::State& state) {
    HeroController* hero = BuildScene();
    long frame = 0;
    for (int i = 0; i < 600; ++i, ++frame) {  // warm up: pools and buffers reach their size
        if (frame % 20 == 0) Act(hero, frame);
        Engine::Get().Frame(1.0 / 60.0);
    }
    gAllocations = 0;
    long frames = 0;
    gCounting = true;
    for (auto _ : state) {
        if (frame % 20 == 0) Act(hero, frame);
        Engine::Get().Frame(1.0 / 60.0);
        ++frame;
        ++frames;
    }
    gCounting = false;
    state.counters["colliders"] = Physics::colliderCount();
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load()) / static_cast<double>(frames);
    Engine::Get().Reset();
}
BENCHMARK(BM_HeroFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glacier

BENCHMARK_MAIN();
