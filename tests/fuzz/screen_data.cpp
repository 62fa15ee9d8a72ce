// Screen layouts (data/ui): any text for one screen file, read against the shipped styles, is
// either a screen or a list of faults naming the file; a sound one builds into a scene.
#include "content/ScreenData.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string styles = glacier::fuzz::DataFile("ui/styles.json");
    std::vector<std::string> faults;
    const glacier::ScreenSpec spec = glacier::ParseScreen("fuzz", glacier::fuzz::Text(data, size), styles, faults);
    for (const std::string& f : faults)
        if (f.rfind("data/ui/fuzz.json", 0) != 0) __builtin_trap();  // every fault names its file
    return 0;
}
