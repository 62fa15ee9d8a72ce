#pragma once
// Turns the authored track into scene objects: segment templates drawn from procedural meshes in
// the glacier style, the segment pool that builds their instances behind the loading bar, and
// the track controller's tuning.
#include <vector>

#include "content/TrackData.h"
#include "platform/GameObject.h"

namespace glacier {

class CreatePoolTerrains;
class TerrainController;

/// Builds one inactive template per segment under `parent`; in data order.
std::vector<GameObject*> BuildSegmentTemplates(const TrackData& data, GameObject* parent);

/// Name of the inactive root that holds the segment templates while the pool builds.
inline constexpr const char* kTerrainTemplatesName = "TerrainTemplates";

/// Puts the segment pool on `poolObject` (which must survive the scene change): the templates under
/// an inactive root of the current scene, the scenes' code lists, nothing built yet.
CreatePoolTerrains* SetUpTerrainPool(const TrackData& data, GameObject* poolObject);

/// Sets the controller's authored values and scene lists from the data.
void ConfigureTerrainController(const TrackData& data, TerrainController& controller);

}  // namespace glacier
