#pragma once
#include <string>

namespace glacier {

/// The user's data folder of the game: $XDG_DATA_HOME/glacier-sprint-hero, else
/// ~/.local/share/glacier-sprint-hero (./glacier-sprint-hero when there is no home). Not created.
std::string DataFolder();
/// Creates the folder and its parents; false when that fails.
bool EnsureFolder(const std::string& path);
/// The default store file: <data folder>/store.db.
std::string DefaultStorePath();

}  // namespace glacier
