// The curved world and the scenery effects of the main scene: the swaying bend, the turning sky,
// the balloon fog on the camera, the far city, each scene's haze and sky, and the heroes' blob
// shadows.
#include <cmath>
#include <memory>

#include "content/ContentRegistry.h"
#include "content/TrackData.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "track/scenery/ChangeHeightFog.h"
#include "track/scenery/CurvedController.h"
#include "track/scenery/FarCity.h"
#include "track/scenery/RotateSkyBox.h"
#include "track/scenery/SceneLook.h"
#include "track/scenery/ShadowFixed.h"
#include "ui/PageMainGame.h"

namespace glacier {

namespace {

// The painted city on the horizon: a skyline of towers, all in one material that the balloon's
// height fog fades out; hidden on the bonus road (the track switches Modules::panelFakeCity).
GameObject* BuildFakeCity(std::shared_ptr<Material>& look) {
    look = std::make_shared<Material>();
    look->name = "FakeCity";
    look->color = {0.34f, 0.42f, 0.58f, 1};
    look->shininess = 0.05f;
    look->transparent = true;
    GameObject* city = GameObject::Create("FakeCity");
    city->AddComponent<FarCity>();
    unsigned h = 2463534242u;
    auto next = [&h](int range) {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return static_cast<float>(h % static_cast<unsigned>(range));
    };
    for (float x = -170.0f; x < 170.0f;) {
        const float w = 6.0f + next(10), tall = 14.0f + next(34) + (std::fabs(x) < 60.0f ? next(18) : 0.0f);
        GameObject* tower = GameObject::Create("Tower", city);
        tower->transform().localPosition = {x + 0.5f * w, 0.5f * tall, next(30)};
        tower->transform().localScale = {w, tall, 6.0f};
        auto* r = tower->AddComponent<MeshRenderer>();
        r->shape = MeshShape::Box;
        r->castShadow = false;
        r->sharedMaterial = look;
        if (next(3) == 0) {  // a spire on some of them
            GameObject* spire = GameObject::Create("Spire", city);
            spire->transform().localPosition = {x + 0.5f * w, tall + 4.0f, next(30)};
            spire->transform().localScale = {1.2f, 8.0f, 1.2f};
            auto* sr = spire->AddComponent<MeshRenderer>();
            sr->shape = MeshShape::Cylinder;
            sr->castShadow = false;
            sr->sharedMaterial = look;
        }
        x += w + 1.0f + next(6);
    }
    return city;
}

Color ColorOf(const Rgb& c) { return {c.r, c.g, c.b, 1}; }

}  // namespace

void RegisterSceneryContent() {
    ContentRegistry::AddMainGameBuilder([](MainGameParts& parts) {
        // The bend: the track curves gently away to either side and always dips a little past
        // the hero, so the far end sinks below the horizon like the edge of the world. A leg
        // takes some ten to twenty seconds at the default rates.
        GameObject* curved = GameObject::Create("CurvedWorld");
        WorldBend* bend = curved->AddComponent<WorldBend>();
        bend->yBend = -4.0f;
        bend->xBias = bend->yBias = 10.0f;
        auto* sway = curved->AddComponent<CurvedController>();
        sway->minXBend = -6.0f;
        sway->maxXBend = 6.0f;
        sway->minYBend = -7.0f;
        sway->maxYBend = -2.0f;
        sway->minXBias = 5.0f;
        sway->maxXBias = 25.0f;
        sway->minYBias = 5.0f;
        sway->maxYBias = 20.0f;
        sway->speedXBias = sway->speedYBias = {-0.05f, 0.05f};

        if (parts.camera) {
            parts.camera->AddComponent<RotateSkyBox>()->speed = 1.0f;
            // Off until a balloon flight switches it on; a landing or a new run returns the fog
            // to the scene's own.
            auto* fog = parts.camera->AddComponent<ChangeHeightFog>();
            fog->fogOrigin = {RenderSettings::fogStartDistance, RenderSettings::fogEndDistance};
            fog->SetEnabled(false);
            // The city stands in the haze between the fog's start and end.
            GameObject* city = BuildFakeCity(fog->matBGFakeCity);
            fog->colorOrigin = fog->matBGFakeCity->color;
            city->GetComponent<FarCity>()->distance =
                RenderSettings::fogStartDistance + 0.5f * (RenderSettings::fogEndDistance - RenderSettings::fogStartDistance);
            Modules::panelFakeCity = city;
            // Each scene's haze and sky, as the data gives them.
            const TrackData& track = GameTrackData();
            auto* looks = parts.camera->AddComponent<SceneLook>();
            for (const SceneSpec& sc : track.scenes) {
                const LookSpec* l = track.FindLook(sc.look);
                looks->looks.push_back(l ? SceneLook::Look{ColorOf(l->fog), ColorOf(l->sky)}
                                         : SceneLook::Look{RenderSettings::fogColor,
                                                           RenderSettings::skybox ? RenderSettings::skybox->color
                                                                                  : Color::white()});
            }
        }
    });
    // Every hero model gets its blob shadow once the roster exists (copies made later share the
    // template and find their own probe).
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts&) {
            // The page publishes its fields into the hub: it carries the city too.
            if (GameObject* city = Engine::Get().FindObject("FakeCity")) {
                Modules::panelFakeCity = city;
                if (PageMainGame* page = PageMainGame::Current()) page->panelFakeCity = city;
            }
            GameObject* holder = GameObject::Create("ShadowTemplates");
            holder->SetActive(false);
            GameObject* blob = BuildBlobShadow(holder);
            for (const Ref<GameObject>& h : Modules::listHeroUse) {
                GameObject* hero = h.get();
                if (!hero || hero->GetComponent<ShadowFixed>()) continue;
                auto* shadow = hero->AddComponent<ShadowFixed>();
                shadow->fakeShadow = blob;
                shadow->pointRaycast = hero->Find("pointCheckRay");
            }
        },
        30);
}

}  // namespace glacier
