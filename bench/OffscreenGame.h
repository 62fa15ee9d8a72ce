#pragma once
// The real game on a hidden offscreen window (SDL_VIDEODRIVER=offscreen, Mesa llvmpipe where there
// is no GPU) at 480 x 800, loaded up to its main page, for the benchmarks that draw it. The data
// folder is a fresh temporary one of the benchmark's own name.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppServices.h"
#include "app/Options.h"
#include "backends/render/GameWindow.h"
#include "backends/render/GlRenderer.h"
#include "backends/render/RenderTarget.h"
#include "content/Scenes.h"
#include "platform/Engine.h"
#include "platform/Random.h"

namespace bench {

struct OffscreenGame {
    std::unique_ptr<glacier::GameWindow> window;
    std::unique_ptr<glacier::GlRenderer> renderer;
    glacier::RenderTarget target;
    glacier::AppServices services;
    std::string error;

    /// Opens the window and the renderer, sets the game up in the temporary folder `folderName`
    /// and plays the loading scene through to the main page. False (with `error`) on any failure.
    bool Open(const char* folderName) {
        using namespace glacier;
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / folderName;
        fs::remove_all(dir);
        fs::create_directories(dir);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GameWindow::Config cfg;
        cfg.visible = false;
        cfg.vsync = false;
        window = GameWindow::Open(cfg, error);
        if (!window) return false;
        renderer = std::make_unique<GlRenderer>();
        if (!renderer->Init(error) || !target.Resize(480, 800)) return false;

        Options options;
        options.headless = true;
        options.storePath = (dir / "store.db").string();
        if (!services.Setup(options, error)) return false;
        Random::Seed(7);
        RegisterGameScenes();
        Engine& engine = Engine::Get();
        engine.LoadSceneNow(kLoadingSceneName);
        for (int i = 0; i < 1200 && engine.sceneName() != kMainGameSceneName; ++i) engine.Frame(1.0 / 60.0);
        return true;
    }

    void Draw() {
        target.Bind();
        renderer->Render({0, 0, 480, 800}, 480, 800);
    }
};

}  // namespace bench
