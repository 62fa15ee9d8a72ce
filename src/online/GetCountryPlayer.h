#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace glacier {

/// The player's country for the country list: at start a code guessed from the device's language,
/// then, with location services on, the country of the device's position from the reverse
/// geocoding service; saved (scrambled) under "CodeCountry".
class GetCountryPlayer : public Behaviour<GetCountryPlayer> {
public:
    std::string nameVarCodeCountry = "CodeCountry";
    /// The code of a device language by its English name ("Null" for any other language).
    static const std::map<std::string, std::string, std::less<>> COUTRY_CODES;
    static std::string ToCountryCode(std::string_view language);
    /// The reverse-geocoding address for a position; always a point as the decimal separator.
    static std::string GeocodingUrl(double latitude, double longitude);
    /// The country's short name from a geocoding reply, "" when the reply has none.
    static std::string CountryFromReply(const std::string& xml);

    void Awake() override;
    void Start() override;

private:
    Task FindByPosition();
};

}  // namespace glacier
