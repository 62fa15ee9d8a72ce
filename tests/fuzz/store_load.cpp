// The protected store's load: whatever the saved values say, the start-up loader reads them into
// the hub. The input is lines "key=value"; a key starting with '!' is written in plain only (a
// hand-edited value whose scrambled copy does not match), others through the protected save.
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "fuzz/FuzzInput.h"
#include "platform/Services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace glacier;
    MemoryStore store;
    FakeDevice device;
    Services::store = &store;
    Services::device = &device;
    SaveLoadData::ResetKey();
    SaveLoadData::UseDeviceKey(device.id);
    const std::string text = fuzz::Text(data, size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos && eq > 0) {
            std::string key = line.substr(0, eq);
            const std::string value = line.substr(eq + 1);
            if (key[0] == '!') store.SetString(key.substr(1), value);
            else SaveLoadData::SaveData(key, value, true);
        }
        start = end + 1;
    }
    Modules::LoadDataSave();
    // Counts read from the store are never negative.
    if (Modules::totalCoin < 0 || Modules::totalKey < 0 || Modules::totalSkis < 0) __builtin_trap();
    Services::store = nullptr;
    Services::device = nullptr;
    return 0;
}
