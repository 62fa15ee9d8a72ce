#pragma once
#include "content/ContentRegistry.h"

namespace glacier {

/// Fills the main page's shells for the end of a run (the save-me offer, the high-score page, the
/// banners, the resume countdown) and ties the hero, camera, track and main page to them. Runs
/// after the main page's layout.
void BuildGameOverContent(MainGameParts& parts);

/// Binds the connections of the end of a run: the hero's game over and camera calls, the track's
/// ground reading and bonus-road banner, the way back to the main page.
void WireGameOverConnections();

/// Adds BuildGameOverContent to the main scene's contributors.
void RegisterGameOverContent();

}  // namespace glacier
