#include "content/DataDir.h"

#include "platform/Services.h"

namespace glacier {

std::string ContentDataDir() {
#ifdef GLACIER_DATA_DIR
    const char* builtIn = GLACIER_DATA_DIR;
#else
    const char* builtIn = "data";
#endif
    // An empty setting (its default, so that GLACIER_DATA_DIR can override it) means built-in.
    const std::string dir = Services::Config().Get("dataDir");
    return dir.empty() ? std::string(builtIn) : dir;
}

}  // namespace glacier
