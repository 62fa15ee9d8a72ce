#pragma once
// A run in a small hand-built world for the pickup and power-up tests: ground, the game's hero
// figure, the pickup pool, the worn models and a board, the run screen's timer panels and labels,
// all hooks of the game connected; optionally a short track that scrolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/PickupContent.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "platform/physics/Physics.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/HeroModel.h"
#include "runner/pickups/HighItemsController.h"
#include "runner/pickups/ItemInformation.h"
#include "runner/pickups/MagnetController.h"
#include "runner/pickups/PickupHooks.h"
#include "runner/pickups/PickupModels.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TrackHooks.h"
#include "ui/HudTemplates.h"
#include "ui/PanelShowUseItem.h"

namespace glacier::test {

class PickupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Screen::width = 480;
        Screen::height = 800;
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        HeroHooks::Clear();
        PickupHooks::Clear();
        TrackHooks::Clear();
        Random::Seed(5);
        Services::store = &store;
        Services::device = &device;
        Modules::gameGuide = "NO";
        Modules::listIconItem = {"IconHoverboard", "IconSneaker", "IconMagnet", "IconJetpack", "IconXPoint",
                                 "IconHoverbike"};

        ground = GameObject::Create("Ground");
        ground->layer = Layers::Terrain;
        ground->transform().localPosition = {0, -0.5f, 20};
        ground->transform().localScale = {40, 1, 120};
        ground->AddComponent<BoxCollider>();

        // The run screen: timer panels, the "+" effect, the coin and multiplier labels.
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>()->Stretch();
        GameObject* templates = GameObject::Create("Templates", canvas);
        templates->SetActive(false);
        Modules::panelShowEatItemsLeft = ui::BuildTimerPanelTemplate(templates, true);
        Modules::panelShowEatItemsRight = ui::BuildTimerPanelTemplate(templates, false);
        Modules::panelEffectAddPoint = ui::BuildAddPointTemplate(templates);
        panels = GameObject::Create("ContainMesItems", canvas);
        panels->AddComponent<UIRect>();
        Modules::containMesItems = panels;
        GameObject* effects = GameObject::Create("ContainEffectAddPoint", canvas);
        effects->AddComponent<UIRect>();
        Modules::containEffectAddPoint = effects;
        coinLabel = GameObject::Create("TextCoin", canvas)->AddComponent<Label>();
        xLabel = GameObject::Create("TextXPoint", canvas)->AddComponent<Label>();
        Modules::textCoinPlay = coinLabel;
        Modules::textXPointPlay = xLabel;

        // The pickup pool, the worn models and a board.
        GameObject* poolObj = GameObject::Create("PoolOthers");
        Modules::poolOthers = poolObj;
        pool = BuildPickupPool(poolObj, 24, 4);
        pool->heighItems = 21.2f;  // the shipped air stream (data/track/tuning.json), at a flying hero's chest
        heroObj = BuildHeroModel();
        hero = heroObj->GetComponent<HeroController>();
        Modules::mainCharacter = heroObj;
        GameObject* holder = GameObject::Create("Models");
        holder->SetActive(false);
        const WornModels worn = BuildWornModels(holder, {hero->codeBody});
        Modules::itemShoeLeft = worn.shoeLeft;
        Modules::itemShoeRight = worn.shoeRight;
        Modules::itemMagnet = worn.magnet;
        Modules::itemRocket = worn.rocket;
        Modules::itemCable = worn.cable;
        board = GameObject::Create("Skis001", holder);
        board->AddComponent<MeshRenderer>();
        AddBodyRecord(board, hero->codeBody, "Board", {});
        board->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::hoverboard;
        hero->mySkis = board;
        if (GameObject* bone = heroObj->Find("Board")) {
            bone->GetComponent<MeshRenderer>()->SetEnabled(false);
            bone->SetActive(true);
        }
        hero->speedJumpRocket = hero->speedJumpCable = hero->speedJumpJumper = 20.0f;
        hero->speedJumpBonus = 10.0f;
        hero->speedBalloonFly = 40.0f;
        hero->timeFlying = 1.0f;
        WirePickupHooks();
        // Rewards as the runner grants them itself.
        PickupHooks::bonusMissionsChallenge = [](int32_t index, std::string_view, int32_t amount, Vec3) {
            GrantInventoryReward(index, amount);
        };

        Engine::Get().RunFrames(2);  // one physics step: standing on the ground
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        Engine::Get().RunFrames(5);
    }
    void TearDown() override {
        Engine::Get().Reset();
        HeroHooks::Clear();
        PickupHooks::Clear();
        TrackHooks::Clear();
        PanelShowUseItem::endPowerUpHook = nullptr;
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        Services::store = nullptr;
        Services::device = nullptr;
    }

    /// Fixed steps of game time (frames of exactly one step each).
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0 / Time::stepsPerSecond);
    }
    static void Seconds(float s) { Steps(static_cast<int>(s * Time::stepsPerSecond + 0.5f)); }

    /// A pickup of that kind at a world position, armed.
    GameObject* Pickup(TypeItems kind, Vec3 at, bool air = false) {
        GameObject* obj = BuildPickup(kind, nullptr, air);
        obj->transform().localPosition = at;
        obj->GetComponent<ItemInformation>()->CallStart();
        return obj;
    }
    /// A revealed coin a little ahead; it has had its fixed step.
    GameObject* RevealedCoin(Vec3 at = {0, 1, 3}) {
        GameObject* c = Pickup(TypeItems::coin, at);
        Steps(1);
        return c;
    }
    /// Puts a pickup on the hero's chest and lets the physics step report the touch.
    void Touch(GameObject* obj) {
        obj->transform().SetPosition(heroObj->transform().position() + Vec3{0, 1.1f, 0});
        Steps(1);
    }
    ItemInformation* Item(GameObject* obj) const { return obj->GetComponent<ItemInformation>(); }
    Vec3 Pos() const { return heroObj->transform().position(); }
    /// How many descendants of the hero carry that name.
    int Worn(const char* name) const { return Count(heroObj, name); }
    static int Count(const GameObject* o, const char* name) {
        int n = 0;
        for (int i = 0; i < o->childCount(); ++i) {
            const GameObject* c = o->GetChild(i);
            if (!c || c->IsDestroyed()) continue;
            n += (c->name == name) + Count(c, name);
        }
        return n;
    }
    PanelShowUseItem* Panel(TypeItems code) const { return PanelShowUseItem::Find(code); }
    /// The saved value of a key, as the next start-up would read it.
    std::string Saved(const char* key) const { return SaveLoadData::LoadData(key, true); }

    /// A short track that scrolls: `count` plain segments of 40 on the controller of a camera.
    TerrainController* MakeTrack(int count = 8) {
        GameObject* tpl = GameObject::Create("Templates");
        tpl->SetActive(false);
        GameObject* seg = GameObject::Create("SegA", tpl);
        auto* info = seg->AddComponent<TerrainInformation>();
        info->codeTerrain = "A";
        info->lengthTerrain = 40;
        info->containDisplays = GameObject::Create("Displays", seg);
        info->containInsteads = GameObject::Create("Insteads", seg);
        info->coinDisplays = GameObject::Create("CoinDisplays", seg);
        info->coinInsteads = GameObject::Create("CoinInsteads", seg);
        GameObject* poolObj = GameObject::Create("PoolTerrains");
        auto* terrains = poolObj->AddComponent<CreatePoolTerrains>();
        terrains->listTypeTerrain.emplace_back(seg);
        terrains->listSceneTerrain.push_back({std::vector<std::string>(static_cast<size_t>(count), "A")});
        Modules::poolTerrains = poolObj;
        terrains->CallStart();
        terrains->BuildAll();
        GameObject* cam = GameObject::Create("MainCamera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        auto* tc = cam->AddComponent<TerrainController>();
        tc->listIndexScenesNormal = {0};
        tc->maxShowTerrainFront = tc->maxShowTerrainBack = 4;
        tc->numEditSpeed = 36.0f;
        tc->Start();
        tc->ResetTerrain();
        return tc;
    }

    MemoryStore store;
    FakeDevice device;
    GameObject* ground = nullptr;
    GameObject* panels = nullptr;
    GameObject* heroObj = nullptr;
    GameObject* board = nullptr;
    HeroController* hero = nullptr;
    HighItemsController* pool = nullptr;
    Label* coinLabel = nullptr;
    Label* xLabel = nullptr;
};

}  // namespace glacier::test
