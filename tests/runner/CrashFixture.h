#pragma once
// Shared fixture of the collision, save-me, chaser and camera tests: a fresh engine and hub on an
// in-memory store, a ground slab, a hero built like the game's and running, and helpers to put
// obstacles and pickups on the track.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/physics/Physics.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/HeroModel.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"

namespace glacier::test {

class CrashFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        HeroHooks::Clear();
        InstallId::Forget();
        Random::Seed(11);
        Services::store = &store;
        Services::device = &device;
        Modules::gameGuide = "NO";
        gameOvers = boardsLost = 0;
        ground = Box("Ground", {0, -0.5f, 20}, {40, 1, 120}, Layers::Terrain);
        heroObj = BuildHeroModel();
        hero = heroObj->GetComponent<HeroController>();
        Modules::mainCharacter = heroObj;
        HeroHooks::handleGameOver = [this] { ++gameOvers; };
        HeroHooks::endSkisTimers = [this] {
            ++boardsLost;
            Modules::useSkis = false;
        };
        Engine::Get().RunFrames(2);  // one physics step: standing on the ground
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        Engine::Get().RunFrames(5);
    }
    void TearDown() override {
        Engine::Get().Reset();
        HeroHooks::Clear();
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        InstallId::Forget();
        Services::store = nullptr;
        Services::device = nullptr;
    }

    /// A unit box scaled to `scale` at `pos` with a collider.
    static GameObject* Box(const std::string& name, Vec3 pos, Vec3 scale, int layer) {
        GameObject* g = GameObject::Create(name);
        g->layer = layer;
        g->transform().localPosition = pos;
        g->transform().localScale = scale;
        g->AddComponent<BoxCollider>();
        return g;
    }
    /// An obstacle: a root with its controller and one collider child carrying the record.
    static BarrierInformation* Obstacle(const std::string& name, Vec3 pos, Vec3 scale,
                                        TypeBarrier type = TypeBarrier::normal,
                                        TypeFalling falling = TypeFalling::back) {
        GameObject* root = GameObject::Create(name);
        root->AddComponent<BarrierController>();
        GameObject* body = GameObject::Create(name + "Box", root);
        body->layer = Layers::Barrier;
        body->transform().localPosition = pos;
        body->transform().localScale = scale;
        body->AddComponent<BoxCollider>();
        auto* r = body->AddComponent<BarrierInformation>();
        r->typeBarrier = type;
        r->typeFalling = falling;
        r->parentBarrier = root;
        return r;
    }
    /// The contact the physics would report for a touch at `local` in the hero's collision volume.
    Collision ContactAt(Vec3 local, GameObject* other) const {
        Collision c;
        c.gameObject = other;
        c.collider = other->GetComponent<Collider>();
        c.contactCount = 1;
        c.contact.point = hero->myCollider->transform().TransformPoint(local);
        return c;
    }
    Vec3 Pos() const { return heroObj->transform().position(); }
    void RunSeconds(float s) { Engine::Get().RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    MemoryStore store;
    FakeDevice device;
    GameObject* ground = nullptr;
    GameObject* heroObj = nullptr;
    HeroController* hero = nullptr;
    int gameOvers = 0;
    int boardsLost = 0;
};

}  // namespace glacier::test
