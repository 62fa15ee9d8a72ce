#include "content/TrackContent.h"

#include <algorithm>
#include <cstdio>

#include "content/ContentRegistry.h"
#include "content/TrackBuilder.h"
#include "runner/HeroHooks.h"
#include "track/BonusRoadDown.h"
#include "track/TerrainController.h"

namespace glacier {

std::vector<std::string> SanitizeTrackData(TrackData& data) {
    std::vector<std::string> faults = ValidateTrackData(data);
    const TrackTuning& t = data.tuning;
    for (auto& sc : data.scenes) {
        sc.codes.erase(std::remove_if(sc.codes.begin(), sc.codes.end(),
                                      [&](const std::string& c) { return !data.FindSegment(c); }),
                       sc.codes.end());
        const size_t need = static_cast<size_t>(sc.bonus ? std::max(t.maxShowTerrainFront, t.maxShowTerrainBack)
                                                         : t.maxShowTerrainFront) + 1;
        // A scene the track cannot stream is emptied; the controller never picks an empty one.
        if (sc.codes.size() < need) sc.codes.clear();
    }
    return faults;
}

const TrackData& GameTrackData() {
    static const TrackData data = [] {
        TrackData d;
        std::string error;
        if (!LoadTrackData(ContentDataDir(), d, error)) {
            std::fprintf(stderr, "track data: %s\n", error.c_str());
            return TrackData{};
        }
        for (const auto& f : SanitizeTrackData(d)) std::fprintf(stderr, "track data: %s\n", f.c_str());
        return d;
    }();
    return data;
}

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
