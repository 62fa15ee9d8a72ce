#pragma once

namespace glacier {

/// Binds the connections the online parts answer (the picture downloads of the lists and the
/// run's rival marker).
void WireOnlineConnections();

/// Adds the online parts to the main scene: the leaderboard page, the opponent list, country
/// detection and the picture downloader.
void RegisterOnlineContent();

}  // namespace glacier
