#include "content/TrackContent.h"

#include "content/ContentRegistry.h"
#include "content/TrackBuilder.h"
#include "runner/HeroHooks.h"
#include "track/BonusRoadDown.h"
#include "track/TerrainController.h"

namespace glacier {

void RegisterTrackContent() {
    ContentRegistry::AddLoadingBuilder([](LoadingSceneParts& parts) {
        SetUpTerrainPool(GameTrackData(), parts.poolTerrains);
    });
    ContentRegistry::AddMainGameBuilder([](MainGameParts& parts) {
        if (!parts.camera) return;
        auto* tc = parts.camera->AddComponent<TerrainController>();
        ConfigureTerrainController(GameTrackData(), *tc);
        // The hero's ground test asks whether a road piece it stands on has begun to drop.
        HeroHooks::bonusPieceDropped = [](GameObject* hit) -> std::optional<bool> {
            for (GameObject* o = hit; o; o = o->parent())
                if (auto* piece = o->GetComponent<BonusRoadDown>()) return piece->GetStatusTrap();
            return std::nullopt;
        };
    });
}

}  // namespace glacier
