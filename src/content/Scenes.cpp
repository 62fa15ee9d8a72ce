/*
 * Registers the two scene builders with the engine on each call, but runs the subsystem
 * registration only the first time.
 */
#include "content/Scenes.h"

#include "platform/Engine.h"

namespace glacier {

void RegisterGameScenes() {
    static bool contributorsAdded = false;
    if (!contributorsAdded) {
        contributorsAdded = true;
        RegisterSubsystemContent();
    }
    Engine::Get().RegisterScene(kLoadingSceneName, BuildLoadingScene);
    Engine::Get().RegisterScene(kMainGameSceneName, BuildMainGameScene);
}

}  // namespace glacier
