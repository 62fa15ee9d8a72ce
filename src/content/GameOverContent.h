#pragma once
#include "content/ContentRegistry.h"

namespace glacier {

/// Fills the main page's shells for the end of a run (the save-me offer, the high-score page, the
/// banners, the resume countdown) and ties the hero, camera, track and main page to them. Runs
/// after the main page's layout.
void BuildGameOverContent(MainGameParts& parts);

/// Adds BuildGameOverContent to the main scene's contributors.
void RegisterGameOverContent();

}  // namespace glacier
