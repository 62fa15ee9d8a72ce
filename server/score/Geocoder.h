#pragma once
// Offline reverse geocoding: the country of the nearest city of the geonames city list packaged
// by Debian (libgeonames: every place of 15,000 people or more), answered in the XML shape of the
// usual web geocoding service.
#include <string>
#include <string_view>
#include <vector>

namespace glacier::score {

class Geocoder {
public:
    /// Loads the city list (some 24,000 cities; a few milliseconds).
    Geocoder();
    /// The XML reply for a "latlng" query value: status "OK" with the nearest city and its country
    /// when one lies within kMaxDistanceKm, "ZERO_RESULTS" when none does, "INVALID_REQUEST"
    /// when the value is not "latitude,longitude" in range.
    std::string Reply(std::string_view latlng) const;
    std::size_t cityCount() const { return cities_.size(); }

    static constexpr double kMaxDistanceKm = 400.0;

private:
    struct City {
        double lat, lng;
        std::string name, countryCode, country;
    };
    std::vector<City> cities_;  // sorted by latitude
};

}  // namespace glacier::score
