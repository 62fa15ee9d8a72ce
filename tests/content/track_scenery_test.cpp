// The track's scenery in the game's main scene: the far city shares the material the balloon's
// height fog fades and leaves with the bonus road; each scene lays its own look; the signal lamps
// of the yard change while a run goes on.
#include <gtest/gtest.h>

#include <vector>

#include "GameSceneFixture.h"
#include "content/TrackData.h"
#include "core/Modules.h"
#include "platform/Render.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/scenery/ChangeHeightFog.h"
#include "track/scenery/ChangeLightFence.h"
#include "track/scenery/SceneLook.h"

namespace glacier::test {
namespace {

using TrackScenery = GameSceneTest;

TEST_F(TrackScenery, TheCityFadesWithTheHeightFogAndLeavesWithTheBonusRoad) {
    ASSERT_TRUE(LoadMainGame());
    Engine::Get().Frame(1.0 / 60);
    GameObject* city = Modules::panelFakeCity.get();
    ASSERT_NE(city, nullptr);
    EXPECT_TRUE(city->activeInHierarchy());
    TerrainController* tc = FindTerrainController();
    ASSERT_NE(tc, nullptr);
    auto* fog = tc->gameObject()->GetComponent<ChangeHeightFog>();
    ASSERT_NE(fog, nullptr);
    ASSERT_TRUE(fog->matBGFakeCity);
    std::vector<MeshRenderer*> parts;
    city->GetComponentsInChildren(parts, true);
    ASSERT_GT(parts.size(), 10u);
    for (MeshRenderer* r : parts) EXPECT_EQ(r->sharedMaterial, fog->matBGFakeCity);

    // Half-way up a balloon ride the city is half gone; the reset brings it back.
    Modules::statusGame = StatusGame::flyScene;
    Modules::mainCharacter->transform().SetPosition({0, 0.5f * fog->maxHeight, 0});
    fog->SetEnabled(true);
    for (int i = 0; i < 3; ++i) Engine::Get().Frame(1.0 / 60);
    EXPECT_NEAR(fog->matBGFakeCity->color.a, 0.5f, 0.02f);
    fog->ResetValue();
    EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.a, 1.0f);

    Modules::statusGame = StatusGame::play;
    tc->SetBonusScene();
    EXPECT_FALSE(city->activeSelf());
    tc->SetNewScene(-1);
    EXPECT_TRUE(city->activeSelf());
}

TEST_F(TrackScenery, EachSceneHasItsOwnHazeAndTheLampsChange) {
    ASSERT_TRUE(LoadMainGame());
    Engine::Get().Frame(1.0 / 60);
    TerrainController* tc = FindTerrainController();
    ASSERT_NE(tc, nullptr);
    auto* look = tc->gameObject()->GetComponent<SceneLook>();
    ASSERT_NE(look, nullptr);
    const TrackData& data = GameTrackData();
    ASSERT_EQ(look->looks.size(), data.scenes.size());
    for (int a : data.NormalScenes())
        for (int b : data.NormalScenes())
            if (a != b) EXPECT_NE(look->looks[static_cast<size_t>(a)].fog, look->looks[static_cast<size_t>(b)].fog);

    // Lay the yard from its sixth segment on, where its lamps stand: the haze moves to its colour.
    const int other = data.NormalScenes().back();
    Modules::gameGuide = "NO";  // the tutorial would repeat the scene's first segments
    Modules::indexTypeTerrain = other;
    Modules::indexRunTerrain = 5;
    Modules::pointRunTerrain = 0;
    Modules::listCodeTerrain.clear();
    tc->ResetTerrain();
    for (int i = 0; i < 600; ++i) Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(RenderSettings::fogColor, look->looks[static_cast<size_t>(other)].fog);

    // The lamps on the shown segments have changed their light at least once by now.
    int lamps = 0, changed = 0;
    for (const auto& seg : tc->listShowTerrain) {
        std::vector<ChangeLightFence*> found;
        seg->gameObject()->GetComponentsInChildren(found, true);
        for (ChangeLightFence* l : found) {
            ++lamps;
            const MeshRenderer* r = l->gameObject()->GetComponent<MeshRenderer>();
            changed += r && r->sharedMaterial != l->lightRed;
        }
    }
    EXPECT_GT(lamps, 0);
    EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace glacier::test
