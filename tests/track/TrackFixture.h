#pragma once
// Small hand-built tracks for the track tests: templates with a few obstacles, a pool built at
// once and a controller on a camera, with the engine, the hub and the random source reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "track/BarrierController.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"
#include "track/TrackHooks.h"

namespace glacier::testing {

struct SegmentDef {
    std::string code;
    float length = 20.0f;
    bool supportMenu = true;
    std::vector<std::string> ran;
    int percentRan = 0;
};

class TrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        TrackHooks::Clear();
        Modules::gameGuide = "NO";
        Random::Seed(1234);
        templates_ = GameObject::Create("Templates");
        templates_->SetActive(false);
    }
    void TearDown() override { Engine::Get().Reset(); }

    /// A segment template with empty content groups (display objects added by the caller).
    GameObject* MakeTemplate(const SegmentDef& d) {
        GameObject* root = GameObject::Create("Seg" + d.code, templates_);
        auto* info = root->AddComponent<TerrainInformation>();
        info->codeTerrain = d.code;
        info->lengthTerrain = d.length;
        info->supportMenu = d.supportMenu;
        info->listTerrainRan = d.ran;
        info->percentRan = d.percentRan;
        info->containDisplays = GameObject::Create("Displays", root);
        info->containInsteads = GameObject::Create("Insteads", root);
        info->coinDisplays = GameObject::Create("CoinDisplays", root);
        info->coinInsteads = GameObject::Create("CoinInsteads", root);
        templateList_.emplace_back(root);
        return root;
    }

    /// The pool over the templates made so far, built at once and published in the hub.
    CreatePoolTerrains* MakePool(const std::vector<std::vector<std::string>>& scenes) {
        GameObject* obj = GameObject::Create("PoolTerrains");
        auto* pool = obj->AddComponent<CreatePoolTerrains>();
        pool->listTypeTerrain = templateList_;
        for (const auto& s : scenes) pool->listSceneTerrain.push_back({s});
        Modules::poolTerrains = obj;
        pool->CallStart();
        pool->BuildAll();
        pool_ = pool;
        return pool;
    }

    /// The controller on a main camera, started, with the given shown counts.
    TerrainController* MakeController(std::vector<int> normal, std::vector<int> bonus = {}, int show = 4) {
        GameObject* cam = GameObject::Create("MainCamera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        auto* tc = cam->AddComponent<TerrainController>();
        tc->listIndexScenesNormal = std::move(normal);
        tc->listIndexScenesBonus = std::move(bonus);
        tc->maxShowTerrainFront = show;
        tc->maxShowTerrainBack = show;
        tc->Start();
        tc_ = tc;
        return tc;
    }

    std::vector<std::string> ShownCodes() const {
        std::vector<std::string> out;
        for (auto& r : tc_->listShowTerrain) out.push_back(r ? r->codeTerrain : "<empty>");
        return out;
    }

    /// Runs frames and checks the shown window after each one.
    void RunChecked(int frames) {
        for (int i = 0; i < frames; ++i) {
            Engine::Get().Frame(1.0 / 60.0);
            const std::string bad = tc_->CheckShownWindow();
            ASSERT_EQ(bad, "") << "after frame " << i;
        }
    }

    GameObject* templates_ = nullptr;
    std::vector<Ref<GameObject>> templateList_;
    CreatePoolTerrains* pool_ = nullptr;
    TerrainController* tc_ = nullptr;
};

}  // namespace glacier::testing
