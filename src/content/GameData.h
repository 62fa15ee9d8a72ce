#pragma once
// The shipped data the game cannot start without, read and checked once at start-up.
#include <string>
#include <vector>

namespace glacier {

/// Reads the language table, the screens (data/ui), the track and its tuning, the rosters and the
/// shop from the game's data folder (ContentDataDir) and checks them.
/// Returns every fault, each naming its file; empty when the game may start.
std::vector<std::string> LoadGameData();

}  // namespace glacier
