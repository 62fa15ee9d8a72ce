#pragma once
#include <string>
#include <vector>

#include "content/TrackData.h"

namespace glacier {

/// Drops what the track cannot run safely and says why: scene codes without a template, scenes
/// too short for the shown window (and bonus scenes shorter than their backward run) leave the
/// scene lists. Returns the faults ValidateTrackData found.
std::vector<std::string> SanitizeTrackData(TrackData& data);

/// The track data of the game's data folder, read, checked and sanitised once per process.
const TrackData& GameTrackData();

/// Adds the track to the scenes: the segment pool to the loading scene, the track controller to
/// the main camera.
void RegisterTrackContent();

}  // namespace glacier
