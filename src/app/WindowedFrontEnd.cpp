#include "app/FrontEnd.h"

namespace glacier {

// The SDL window with the GL renderer and the mixer goes here; until it is built, every run is
// headless.
std::unique_ptr<FrontEnd> MakeWindowedFrontEnd(const Options&, std::string& why) {
    why = "the windowed front end is not part of this build";
    return nullptr;
}

}  // namespace glacier
