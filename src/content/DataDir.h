#pragma once
#include <string>

namespace glacier {

/// The folder of the game's data files: the setting "dataDir" (environment GLACIER_DATA_DIR), else the data folder of the
/// source tree.
std::string ContentDataDir();

}  // namespace glacier
