// The curved world and the scenery effects of the main scene: the swaying bend, the turning sky,
// the balloon fog on the camera and the heroes' blob shadows.
#include "content/ContentRegistry.h"
#include "core/Modules.h"
#include "platform/Render.h"
#include "track/scenery/ChangeHeightFog.h"
#include "track/scenery/CurvedController.h"
#include "track/scenery/RotateSkyBox.h"
#include "track/scenery/ShadowFixed.h"

namespace glacier {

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
        }
    });
    // Every hero model gets its blob shadow once the roster exists (copies made later share the
    // template and find their own probe).
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts&) {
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
