// --store-json: a JSON object of keys to strings or 32-bit integers seeds the store; anything
// else is refused with a reason and leaves the store as it was.
#include "app/AppServices.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    glacier::AppServices services;  // never set up: the store is its memory store
    std::string error;
    if (!services.SeedStore(glacier::fuzz::Text(data, size), error)) {
        if (error.empty() || !services.store().Entries().empty()) __builtin_trap();
    }
    (void)services.StoreJson();
    return 0;
}
