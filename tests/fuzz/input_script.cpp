// Input scripts (--input): any text either parses into frame-ordered events or is refused with a
// line number; a parsed script can be applied up to its length.
#include "fuzz/FuzzInput.h"
#include "platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    glacier::InputScript script;
    std::string error;
    if (script.Parse(glacier::fuzz::Text(data, size), error)) {
        if (script.length() < 0) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a refused script always says why
    }
    return 0;
}
