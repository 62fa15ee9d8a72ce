// The hero and physics-lite in a busy stretch of track: ten segments of ground, obstacles and
// coins scrolling past while the hero changes lanes, jumps and rolls; and the camera's follow of
// the hero figure alone, running and on a balloon ride (where the camera measures the hero and
// its balloon every frame to aim at the middle of the ride). Reports the time of one 60 Hz frame
// and the heap allocations of steady-state frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Random.h"
#include "platform/physics/Physics.h"
#include "runner/CameraController.h"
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

// Bobs the hero up and down so that the follow always has somewhere to go.
class Bob : public Behaviour<Bob> {
public:
    float base = 0.0f, t = 0.0f;
    void Update() override {
        t += Engine::Get().time.deltaTime;
        transform().localPosition.y = base + 3.0f * std::sin(t);
    }
};

void Part(GameObject* parent, const char* name, MeshShape shape, Vec3 at, Vec3 size) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().localPosition = at;
    auto* r = g->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->size = size;
}

void BM_CameraFrame(benchmark::State& state) {
    const bool balloon = state.range(0) != 0;
    Engine::Get().Reset();
    Modules::RestoreDefaults();
    GameObject* hero = BuildHeroModel();
    Modules::mainCharacter = hero;
    hero->AddComponent<Bob>()->base = balloon ? 100.0f : 0.0f;
    if (balloon) {
        // Envelope, band, basket and four ropes, as the balloon the hero carries.
        GameObject* b = GameObject::Create("Balloon", hero);
        Part(b, "Envelope", MeshShape::Sphere, {0, 4.6f, 0}, {3.6f, 4.2f, 3.6f});
        Part(b, "Band", MeshShape::Cylinder, {0, 4.6f, 0}, {3.65f, 0.5f, 3.65f});
        Part(b, "Basket", MeshShape::Box, {0, -0.55f, 0}, {1.6f, 1.0f, 1.6f});
        for (int i = 0; i < 4; ++i) Part(b, "Rope", MeshShape::Box, {i % 2 ? 0.7f : -0.7f, 1.3f, i / 2 ? 0.7f : -0.7f}, {0.05f, 2.8f, 0.05f});
    }
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>();
    auto* cam = camObj->AddComponent<CameraController>();
    cam->originPoint = cam->deltaPoint = {0, 4.5f, -7.5f};
    cam->originAngle = cam->deltaAngle = {14, 0, 0};
    Engine::Get().RunFrames(2);
    cam->objectFollow = hero;
    cam->mesStartFollow = true;
    Modules::statusGame = balloon ? StatusGame::flyScene : StatusGame::play;
    Engine::Get().RunFrames(120);
    gAllocations = 0;
    long frames = 0;
    gCounting = true;
    for (auto _ : state) {
        Engine::Get().Frame(1.0 / 60);
        ++frames;
    }
    gCounting = false;
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(gAllocations.load()) / frames);
    Engine::Get().Reset();
}
BENCHMARK(BM_CameraFrame)->Arg(0)->Arg(1)->ArgName("balloon")->Unit(benchmark::kMicrosecond);


}  // namespace
}  // namespace glacier

BENCHMARK_MAIN();
