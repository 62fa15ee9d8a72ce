#pragma once
// The game's own scenes in a test: a clean engine, hub and input, a memory store and a fake
// device, and the way from the loading scene to the main scene.
#include <gtest/gtest.h>

#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"

namespace glacier::test {

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Modules::RestoreDefaults();
        ContentRegistry::Clear();
        Services::store = &store;
        Services::device = &device;
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        ContentRegistry::Clear();
        Services::store = nullptr;
        Services::device = nullptr;
        Modules::RestoreDefaults();
    }
    /// Builds the scenes and runs frames from the loading scene until the main scene is up.
    static bool LoadMainGame() {
        RegisterGameScenes();
        Engine::Get().LoadSceneNow(kLoadingSceneName);
        for (int frame = 0; frame < 1800 && Engine::Get().sceneName() != kMainGameSceneName; ++frame) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / 60);
        }
        return Engine::Get().sceneName() == kMainGameSceneName;
    }
    MemoryStore store;
    FakeDevice device;
};

}  // namespace glacier::test
