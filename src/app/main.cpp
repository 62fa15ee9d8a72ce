// The game: parse the flags, set up the services, load the first scene, run the loop (input,
// update, draw), shut down.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/FrontEnd.h"
#include "app/Options.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "platform/Engine.h"
#include "platform/InputScript.h"
#include "platform/Random.h"

using namespace glacier;

int main(int argc, char** argv) {
    // 1. Flags.
    Options options;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "glacier: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }

    // 2. Services: settings, device, store.
    AppServices services;
    if (!services.Setup(options, error)) {
        std::fprintf(stderr, "glacier: %s\n", error.c_str());
        return services.SetupExitCode();
    }
    // The shipped data: a broken file stops the game here, naming the file and the fault.
    if (const std::vector<std::string> faults = LoadGameData(); !faults.empty()) {
        for (const std::string& fault : faults) std::fprintf(stderr, "glacier: %s\n", fault.c_str());
        return kExitData;
    }
    std::unique_ptr<FrontEnd> frontEnd = ChooseFrontEnd(options);
    // Outside addresses and share texts leave the game only for a player at a real window.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool drawnOffscreen = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    services.InstallSystemApps(!frontEnd->headless() && !drawnOffscreen);
    InputScript script;
    if (!options.inputPath.empty() && !script.Load(options.inputPath, error)) {
        std::fprintf(stderr, "glacier: --input: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options.autoplay)
        EnableAutoplay({options.race, options.steerSeconds ? static_cast<float>(*options.steerSeconds) : -1.0f});
    services.CommitSavesOncePerFrame();

    // 3. The game: one seeded random source (fixed when headless, so runs repeat), the scenes,
    //    the loading scene first.
    Random::Seed(options.seed ? *options.seed : (options.headless ? 1 : std::random_device{}()));
    Engine& engine = Engine::Get();
    RegisterGameScenes();
    engine.LoadSceneNow(kLoadingSceneName);

    // 4. The loop.
    const int64_t frameLimit = options.FrameLimit(frontEnd->headless());
    int64_t frame = 0;
    while ((frameLimit < 0 || frame < frameLimit) && !engine.quitRequested) {
        if (!frontEnd->BeginFrame(frame)) break;
        script.Apply(frame);
        engine.Frame(frontEnd->FrameSeconds());
        services.store().EndFrame();      // the frame's saves, in one durable commit
        services.store().RetryPending();  // saves the device refused land as soon as it takes them
        frontEnd->EndFrame(frame);
        ++frame;
    }

    // 5. Shut down: dumps first (they show the state the run ended in), then the scene and the
    //    services, the store last so that what the scene writes while it goes is kept.
    bool dumped = services.WriteDumps(options, error);
    if (!dumped) std::fprintf(stderr, "glacier: %s\n", error.c_str());
    std::printf("glacier: %lld frames, scene \"%s\"%s\n", static_cast<long long>(frame),
                engine.sceneName().c_str(), engine.quitRequested ? ", quit" : "");
    frontEnd.reset();
    engine.Reset();
    services.Shutdown();
    if (services.UnsavedAtExit() > 0) return kExitUnsaved;
    return dumped ? 0 : 1;
}
