// The game: parse the flags, set up the services, load the first scene, run the loop (input,
// update, draw), shut down.
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/FrontEnd.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "backends/device/SystemDevice.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "platform/Engine.h"
#include "platform/InputScript.h"
#include "platform/Random.h"

using namespace glacier;

int main(int argc, char** argv) {
    MarkStartup("main");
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

    // A replay is the recorded game, headless: its seed, clock, device, store and input.
    Replay replay;
    if (!options.replayPath.empty()) {
        if (!options.recordPath.empty() || !options.inputPath.empty() || options.autoplay || options.race) {
            std::fprintf(stderr,
                         "glacier: --replay plays the recorded input: it takes no --record, --input, --autoplay or --race\n");
            return kExitUsage;
        }
        if (!replay.Load(options.replayPath, error)) {
            std::fprintf(stderr, "glacier: --replay: %s\n", error.c_str());
            return kExitUsage;
        }
        options.headless = true;
        options.seed = replay.seed;
        options.clock = replay.clock;
        options.deviceId = replay.deviceId;
        options.deviceLanguage = replay.deviceLanguage;
        options.autoplay = replay.autoplay;
        options.steerSeconds = replay.steerSeconds;
        if (!options.frames) options.frames = replay.frames;
    }
    // A recorded game runs on a clock that advances with the game, from now, so that its replay
    // sees the same dates.
    if (!options.recordPath.empty() && !options.clock) options.clock = SystemLocalNow();

    // 2. Services: settings, device, store.
    AppServices services;
    if (!services.Setup(options, error)) {
        std::fprintf(stderr, "glacier: %s\n", error.c_str());
        return services.SetupExitCode();
    }
    MarkStartup("services");
    // The shipped data is read on a worker while the window opens, which needs none of it; a broken
    // file stops the game once both are done, naming the file and the fault.
    std::future<std::vector<std::string>> dataFaults = std::async(std::launch::async, LoadGameData);
    std::unique_ptr<FrontEnd> frontEnd = ChooseFrontEnd(options);
    MarkStartup("front end");
    if (const std::vector<std::string> faults = dataFaults.get(); !faults.empty()) {
        for (const std::string& fault : faults) std::fprintf(stderr, "glacier: %s\n", fault.c_str());
        return kExitData;
    }
    MarkStartup("data loaded");
    if (!options.replayPath.empty() && !services.SeedStore(replay.storeJson, error)) {
        std::fprintf(stderr, "glacier: --replay %s: the store: %s\n", options.replayPath.c_str(), error.c_str());
        return kExitUsage;
    }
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
        EnableAutoplay({options.race, options.steerSeconds ? static_cast<float>(*options.steerSeconds) : -1.0f,
                        static_cast<float>(options.resultWaitSeconds)});
    services.CommitSavesOncePerFrame();

    // 3. The game: one seeded random source (fixed when headless, so runs repeat), the scenes,
    //    the loading scene first.
    const uint64_t seed = options.seed ? *options.seed : (options.headless ? 1 : std::random_device{}());
    Random::Seed(seed);
    ReplayRecorder recorder;
    if (!options.recordPath.empty()) {
        Replay header;
        header.seed = seed;
        header.clock = *options.clock;
        header.deviceId = services.device().id;
        header.deviceLanguage = services.device().language;
        header.autoplay = options.autoplay;
        header.steerSeconds = options.steerSeconds;
        header.storeJson = services.StoreJson();
        if (!recorder.Open(options.recordPath, header, error)) {
            std::fprintf(stderr, "glacier: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    ReplayPlayer player(replay);
    const bool replaying = !options.replayPath.empty();
    int64_t diverged = -1;
    Engine& engine = Engine::Get();
    RegisterGameScenes();
    engine.LoadSceneNow(kLoadingSceneName);
    MarkStartup("loading scene built");

    // 4. The loop.
    const int64_t frameLimit = options.FrameLimit(frontEnd->headless());
    int64_t frame = 0;
    while ((frameLimit < 0 || frame < frameLimit) && !engine.quitRequested) {
        if (!frontEnd->BeginFrame(frame)) break;
        script.Apply(frame);
        const double seconds = replaying ? player.BeforeFrame(frame) : frontEnd->FrameSeconds();
        recorder.BeforeFrame(frame, seconds);
        engine.Frame(seconds);
        services.store().EndFrame();      // the frame's saves, in one durable commit
        services.store().RetryPending();  // saves the device refused land as soon as it takes them
        recorder.AfterFrame(frame);
        if (replaying && !player.AfterFrame(frame)) {
            diverged = frame;
            break;
        }
        frontEnd->EndFrame(frame);
        ++frame;
    }
    recorder.Close(frame);

    // 5. Shut down: dumps first (they show the state the run ended in), then the scene and the
    //    services, the store last so that what the scene writes while it goes is kept.
    bool dumped = services.WriteDumps(options, error);
    if (!dumped) std::fprintf(stderr, "glacier: %s\n", error.c_str());
    std::printf("glacier: %lld frames, scene \"%s\"%s\n", static_cast<long long>(frame),
                engine.sceneName().c_str(), engine.quitRequested ? ", quit" : "");
    frontEnd.reset();
    engine.Reset();
    services.Shutdown();
    if (diverged >= 0) {
        std::fprintf(stderr,
                     "glacier: --replay: the game diverged from the recording at frame %lld (state checksum "
                     "%016llx, recorded %016llx)\n",
                     static_cast<long long>(diverged), static_cast<unsigned long long>(player.lastActual),
                     static_cast<unsigned long long>(player.lastExpected));
        return kExitReplayDiverged;
    }
    if (replaying) std::printf("glacier: --replay: every state checksum matched\n");
    if (services.UnsavedAtExit() > 0) return kExitUnsaved;
    return dumped ? 0 : 1;
}
