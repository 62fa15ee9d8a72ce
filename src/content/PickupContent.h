#pragma once

namespace glacier {

/// Connects the pickups and power-ups with the run screen (timer panels, "+" effects), the camera,
/// the chaser and the collisions' clearing, and the timer panels back to the hero. Called when the
/// main scene is built; tests call it on their own scenes.
void WirePickupHooks();

/// Adds the pickups to the scenes: the look of every pickup spot of the track, the pickup pool and
/// the challenge letters to the loading scene; the worn models, the flight streaks, the bonus-road
/// transition and the heroes' power-up values to the main scene.
void RegisterPickupContent();

}  // namespace glacier
