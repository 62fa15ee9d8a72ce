// Track data (data/track): the first byte picks which of segments, scenes and tuning the rest
// replaces. A document that reads goes through every check the game makes at start.
#include "content/TrackData.h"
#include "content/TrackPassability.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using glacier::fuzz::DataFile;
    static const std::string shipped[3] = {DataFile("track/segments.json"), DataFile("track/scenes.json"),
                                           DataFile("track/tuning.json")};
    const uint8_t* d = data;
    size_t n = size;
    std::string texts[3] = {shipped[0], shipped[1], shipped[2]};
    texts[glacier::fuzz::Pick(d, n, 3)] = glacier::fuzz::Text(d, n);
    glacier::TrackData track;
    std::string error;
    if (!glacier::ParseTrackData(texts[0], texts[1], texts[2], track, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const bool sound = glacier::ValidateTrackData(track).empty();
    (void)glacier::ValidateTrackScenery(track);
    if (sound) (void)glacier::ValidatePassability(track);
    (void)glacier::SanitizeTrackData(track);
    return 0;
}
