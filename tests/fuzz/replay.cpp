// Replay files (--replay): any text either parses into a replay whose frame records are in order
// and within its length, or is refused with a reason.
#include "app/Replay.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    glacier::Replay replay;
    std::string error;
    if (replay.Parse(glacier::fuzz::Text(data, size), error)) {
        if (replay.frames < 0) __builtin_trap();
        for (const auto& records : {replay.inputs.empty() ? -1 : replay.inputs.rbegin()->first,
                                    replay.checks.empty() ? -1 : replay.checks.rbegin()->first})
            if (records >= replay.frames) __builtin_trap();  // every record is within the game
    } else if (error.empty()) {
        __builtin_trap();  // a refused file always says why
    }
    return 0;
}
