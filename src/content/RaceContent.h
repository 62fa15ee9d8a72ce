#pragma once

namespace glacier {

/// Binds the calls of the hero and the main page into the online race.
void WireRaceConnections();

}  // namespace glacier
