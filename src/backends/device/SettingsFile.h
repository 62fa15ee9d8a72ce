#pragma once
#include <string>

#include "platform/Services.h"

namespace glacier {

/// Loads the game's settings over the built-in defaults: from `explicitPath` when given, else from
/// $GLACIER_SETTINGS when set, else from <data folder>/settings.ini when it exists; then applies the
/// GLACIER_* environment overrides. A named file (flag or variable) that cannot be read is an error
/// (false, `error` set); a missing file in the data folder is not.
bool LoadGameSettings(Settings& settings, const std::string& explicitPath, std::string* error);

}  // namespace glacier
