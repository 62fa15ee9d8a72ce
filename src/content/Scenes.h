#pragma once

namespace glacier {

inline constexpr const char* kLoadingSceneName = "loading";
inline constexpr const char* kMainGameSceneName = "MainGame";

/// Registers the scenes "loading" and "MainGame" with the engine, and (once per process) every
/// subsystem's contributors to them. Call after Engine::Reset as well.
void RegisterGameScenes();

/// Builds the loading scene: the saved state is read, the resources published and the pools
/// built behind a progress bar, then "MainGame" is loaded.
void BuildLoadingScene();
/// Builds the main scene: camera, light, the canvas with the main page root, and whatever the
/// subsystems contribute.
void BuildMainGameScene();

/// Adds every subsystem's scene contributors (each subsystem adds one line there).
void RegisterSubsystemContent();

}  // namespace glacier
