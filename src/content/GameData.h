#pragma once
// The shipped data the game cannot start without, read and checked once at start-up.
#include <string>
#include <vector>

namespace glacier {

/// Reads the language table from the game's data folder (ContentDataDir) and checks it.
/// Returns every fault, each naming its file; empty when the game may start.
std::vector<std::string> LoadGameData();

}  // namespace glacier
