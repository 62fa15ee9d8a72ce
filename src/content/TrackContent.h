#pragma once
namespace glacier {

/// Adds the track to the scenes: the segment pool to the loading scene, the track controller to
/// the main camera.
void RegisterTrackContent();

}  // namespace glacier
