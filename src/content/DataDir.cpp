#include "content/DataDir.h"

#include "platform/Services.h"

namespace glacier {

std::string ContentDataDir() {
#ifdef GLACIER_DATA_DIR
    const char* builtIn = GLACIER_DATA_DIR;
#else
    const char* builtIn = "data";
#endif
    return Services::Config().Get("dataDir", builtIn);
}

}  // namespace glacier
