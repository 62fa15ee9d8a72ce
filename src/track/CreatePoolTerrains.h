#pragma once
#include <string>
#include <vector>

#include "core/startup/PoolBuilder.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "track/TerrainInformation.h"

namespace glacier {

/// One scene's ordered segment codes (authored; codes may repeat).
struct ListCodeTerrain {
    std::vector<std::string> listTerrain;
};

/// One scene's segment instances, position for position equal to its code list. An empty
/// reference marks a code that named no template; the track skips it.
struct ListUseTerrain {
    std::vector<Ref<TerrainInformation>> listTerrain;
    ListUseTerrain() = default;
    explicit ListUseTerrain(std::vector<Ref<TerrainInformation>> list) : listTerrain(std::move(list)) {}
};

/// The segment pool: builds every segment instance of every scene once, one per fixed step,
/// while the loading screen shows its progress. Its object survives the scene change, so the
/// game scene streams these instances and never creates a segment.
class CreatePoolTerrains : public Behaviour<CreatePoolTerrains>, public PoolBuilder {
public:
    std::vector<Ref<GameObject>> listTypeTerrain;  // templates, one per segment kind
    std::vector<ListCodeTerrain> listSceneTerrain; // scenes; the index is the scene index
    std::vector<ListUseTerrain> listUseTerrain;    // built instances, same index
    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0, indexJ = 0;
    std::vector<Ref<TerrainInformation>> listTerrainNow;

    /// Starts building (once, from the loading screen).
    void CallStart();
    /// Loading progress, 0 to 1.
    float GetPercent() const;
    /// True once every instance has been built.
    bool IsReady() const { return mesStart && runTime >= totalObject; }
    void StartBuild() override { CallStart(); }
    float Progress() const override { return GetPercent(); }

    /// Builds every remaining instance at once (tests and tools that need no progress bar).
    void BuildAll();
    /// Instances created since the pool was made (the track never adds to it after loading).
    int instancesCreated() const { return instancesCreated_; }

    void Awake() override;
    void FixedUpdate() override;

private:
    void BuildOne();
    const GameObject* FindTemplate(const std::string& code) const;
    int instancesCreated_ = 0;
};

}  // namespace glacier
