#pragma once
#include <functional>

#include "platform/GameObject.h"

namespace glacier {

class ListResourcesGame;
class LoadController;

/// What the loading scene offers its contributors while it is built.
struct LoadingSceneParts {
    GameObject* camera = nullptr;
    GameObject* canvas = nullptr;
    GameObject* poolTerrains = nullptr;  // kept across the scene change; the track builds on it
    GameObject* poolOthers = nullptr;    // kept across the scene change; pickups live here
    ListResourcesGame* resources = nullptr;  // fill mission kinds, models, ... before it starts
    LoadController* loader = nullptr;
};

/// What the main scene offers its contributors while it is built.
struct MainGameParts {
    GameObject* camera = nullptr;        // "Main Camera", tagged "MainCamera"
    GameObject* light = nullptr;
    GameObject* canvas = nullptr;        // the screen-space interface
    GameObject* mainPageRoot = nullptr;  // root of the main page, under the canvas
};

/// The lists of scene contributors: each subsystem adds the objects it owns to a scene with a
/// builder function, so no scene is one big function. Builders run in order of `order`, then in
/// the order they were added, after the scene's own objects exist.
class ContentRegistry {
public:
    using LoadingBuilder = std::function<void(LoadingSceneParts&)>;
    using MainGameBuilder = std::function<void(MainGameParts&)>;

    static void AddLoadingBuilder(LoadingBuilder fn, int order = 0);
    static void AddMainGameBuilder(MainGameBuilder fn, int order = 0);
    /// Runs the contributors of one scene (called by the scene builders).
    static void BuildLoading(LoadingSceneParts& parts);
    static void BuildMainGame(MainGameParts& parts);
    /// Forgets every contributor (tests).
    static void Clear();
};

}  // namespace glacier
