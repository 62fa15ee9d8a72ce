#pragma once

namespace glacier {

/// Binds the race controller's calls into the opponent's live picture.
void WireLiveViewConnections();

}  // namespace glacier
