// The settings file (settings.ini, --settings): any text reads as key = value settings over the
// defaults; every value read back is text and numbers read through the checked getter.
#include "fuzz/FuzzInput.h"
#include "platform/Services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    glacier::Settings settings;
    settings.LoadText(glacier::fuzz::Text(data, size));
    for (const auto& [key, value] : settings.all()) {
        (void)settings.GetInt(key, 7);
        (void)glacier::Settings::EnvName(key);
    }
    return 0;
}
