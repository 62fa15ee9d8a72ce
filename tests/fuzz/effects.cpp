// Particle effects (data/effects/effects.json): any text is either emitter descriptions or refused
// with a reason.
#include "content/EffectData.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, glacier::EmitterDesc> out;
    std::string error;
    if (!glacier::ParseEffects(glacier::fuzz::Text(data, size), out, error) && error.empty()) __builtin_trap();
    return 0;
}
