/*
 * Answers a "latitude,longitude" text with an XML description of the nearest known city. The
 * constructor copies the city list out of libgeonames and sorts it by latitude; Reply relies on
 * that order to search only a narrow band before measuring distances. After construction the list
 * is only read. Bad input and an empty search area each get a short reply that holds just a
 * status.
 */
#include "Geocoder.h"

#include <geonames.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace glacier::score {
namespace {

constexpr double kEarthRadiusKm = 6371.0;
constexpr double kPi = 3.14159265358979323846;

// Great-circle distance by the haversine formula. The squared sine of half the longitude
// difference repeats every 360 degrees, so points on both sides of the 180th meridian come out
// close together.
double DistanceKm(double lat1, double lng1, double lat2, double lng2) {
    const double r = kPi / 180.0;
    const double dLat = (lat2 - lat1) * r, dLng = (lng2 - lng1) * r;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * r) * std::cos(lat2 * r) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding could push the root just above 1, where asin gives NaN; the cap prevents that.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

std::optional<double> Number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be one number, so a space after the comma is refused. std::from_chars
    // also reads "inf" and "nan", which the last test rejects.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// One pass over the bytes, so the ampersands it inserts are not escaped again. Bytes of multi-byte
// UTF-8 characters pass through unchanged.
std::string Escaped(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string StatusOnly(std::string_view status) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>") +
           std::string(status) + "</status>\n</GeocodeResponse>\n";
}

}  // namespace

Geocoder::Geocoder() {
    const int n = geonames_get_n_cities();
    // A negative count would become a huge size once cast, hence the floor of 0.
    cities_.reserve(static_cast<std::size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        GeonamesCity* c = geonames_get_city(i);
        if (!c) continue;
        const char* code = geonames_city_get_country_code(c);
        // A city without a country code is left out; one without a country name shows its code
        // instead.
        if (code && *code) {
            const char* name = geonames_city_get_name(c);
            const char* country = geonames_city_get_country(c);
            cities_.push_back({geonames_city_get_latitude(c), geonames_city_get_longitude(c), name ? name : "", code,
                               country ? country : code});
        }
        // The strings were copied into cities_ above, so the library's object can go now.
        geonames_city_free(c);
    }
    // The binary search in Reply needs this order.
    std::sort(cities_.begin(), cities_.end(), [](const City& a, const City& b) { return a.lat < b.lat; });
}

std::string Geocoder::Reply(std::string_view latlng) const {
    const auto comma = latlng.find(',');
    if (comma == std::string_view::npos) return StatusOnly("INVALID_REQUEST");
    const auto lat = Number(latlng.substr(0, comma)), lng = Number(latlng.substr(comma + 1));
    if (!lat || !lng || *lat < -90 || *lat > 90 || *lng < -180 || *lng > 180) return StatusOnly("INVALID_REQUEST");

    // Only cities in the band of latitudes within reach need their distance measured.
    const double band = kMaxDistanceKm / (kEarthRadiusKm * kPi / 180.0);
    // One degree of latitude is about 111.2 km, so the band is about 3.6 degrees: for latitude 48
    // the scan runs from about 44.4 to 51.6.
    auto it = std::lower_bound(cities_.begin(), cities_.end(), *lat - band,
                               [](const City& c, double v) { return c.lat < v; });
    const City* best = nullptr;
    // Starting at the limit makes it part of the search: a city at exactly 400 km still counts,
    // and of two equally near cities the later in the list wins.
    double bestKm = kMaxDistanceKm;
    for (; it != cities_.end() && it->lat <= *lat + band; ++it) {
        const double d = DistanceKm(*lat, *lng, it->lat, it->lng);
        if (d <= bestKm) bestKm = d, best = &*it;
    }
    if (!best) return StatusOnly("ZERO_RESULTS");

    const std::string name = Escaped(best->name), country = Escaped(best->country), code = Escaped(best->countryCode);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>OK</status>\n <result>\n";
    xml += "  <type>locality</type>\n  <type>political</type>\n";
    xml += "  <formatted_address>" + name + ", " + country + "</formatted_address>\n";
    xml += "  <address_component>\n   <long_name>" + name + "</long_name>\n   <short_name>" + name +
           "</short_name>\n   <type>locality</type>\n   <type>political</type>\n  </address_component>\n";
    xml += "  <address_component>\n   <long_name>" + country + "</long_name>\n   <short_name>" + code +
           "</short_name>\n   <type>country</type>\n   <type>political</type>\n  </address_component>\n";
    // With coordinates in the usual ranges the text takes at most 82 characters and a terminator.
    // The position given is the city's, not the one asked for.
    char loc[96];
    std::snprintf(loc, sizeof loc, "  <geometry>\n   <location>\n    <lat>%.7f</lat>\n    <lng>%.7f</lng>\n", best->lat,
                  best->lng);
    xml += loc;
    xml += "   </location>\n  </geometry>\n </result>\n</GeocodeResponse>\n";
    return xml;
}

}  // namespace glacier::score
