#pragma once

namespace glacier {

/// Binds the connections the advert controller answers: game over counting towards the next
/// interstitial, and the main page asking for one to be loaded for each new run.
void WireAdsConnections();

}  // namespace glacier
