#pragma once
#include <vector>

#include "backends/ads/HouseAdNetwork.h"

namespace glacier {

/// The house adverts the desktop shows: every hero and every board of the roster, and the online
/// race, in the current language.
std::vector<HouseCreative> HouseAdCards();

}  // namespace glacier
