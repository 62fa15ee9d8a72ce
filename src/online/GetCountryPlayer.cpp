/*
 * Settles on a country code for the player and keeps it in the save. Awake stores a guess from the
 * system language when no usable code is saved. Start then tries for a better one if location is
 * allowed: FindByPosition reads the coordinates, asks the geocoding service and overwrites the
 * saved code. A failure along that way leaves the saved code as it was.
 */
#include "online/GetCountryPlayer.h"

#include <charconv>

#include "core/SaveLoadData.h"
#include "platform/Services.h"
#include "platform/Web.h"

namespace glacier {

const std::map<std::string, std::string, std::less<>> GetCountryPlayer::COUTRY_CODES = {
    {"Afrikaans", "ZA"},  {"Arabic", "SA"},     {"Basque", "US"},      {"Belarusian", "BY"}, {"Bulgarian", "BJ"},
    {"Catalan", "ES"},    {"Chinese", "CN"},    {"Czech", "HK"},       {"Danish", "DK"},     {"Dutch", "BE"},
    {"English", "US"},    {"Estonian", "EE"},   {"Faroese", "FU"},     {"Finnish", "FI"},    {"French", "FR"},
    {"German", "DE"},     {"Greek", "JR"},      {"Hebrew", "IL"},      {"Hungarian", "HU"},  {"Icelandic", "IS"},
    {"Indonesian", "ID"}, {"Italian", "IT"},    {"Japanese", "JP"},    {"Korean", "KR"},     {"Latvian", "LV"},
    {"Lithuanian", "LT"}, {"Norwegian", "NO"},  {"Polish", "PL"},      {"Portuguese", "PT"}, {"Romanian", "RO"},
    {"Russian", "RU"},    {"Serbo-Croatian", "SP"}, {"Slovak", "SK"},  {"Slovenian", "SI"},  {"Spanish", "ES"},
    {"Swedish", "SE"},    {"Thai", "TH"},       {"Turkish", "TR"},     {"Ukrainian", "UA"},  {"Vietnamese", "VN"},
    {"Chinese (simplified)", "CN"}, {"Chinese (traditional)", "CN"},
};

// The map's std::less<> comparator lets find take the string_view without building a string. A
// language not in the table gives "Null", which Awake treats like an empty save, so the guess is
// made again next time.
std::string GetCountryPlayer::ToCountryCode(std::string_view language) {
    const auto it = COUTRY_CODES.find(language);
    return it == COUTRY_CODES.end() ? std::string("Null") : it->second;
}

std::string GetCountryPlayer::GeocodingUrl(double latitude, double longitude) {
    // to_chars writes a point whatever the locale says.
    auto number = [](double v) {
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, so 10.5 becomes "10.5".
        char buf[64];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return ec == std::errc() ? std::string(buf, end) : std::string("0");
    };
    return Services::Config().Get("geocodingServiceAddress") + "/maps/api/geocode/xml?latlng=" + number(latitude) +
           "," + number(longitude) + "&sensor=true";
}

std::string GetCountryPlayer::CountryFromReply(const std::string& xml) {
    const XmlReader* reader = WebServices::Xml();
    if (!reader) return {};
    const auto doc = reader->Parse(xml);
    if (!doc) return {};
    const XmlElement* status = doc->Child("status");
    if (!status || status->text != "OK") return {};
    const XmlElement* result = doc->Child("result");
    if (!result) return {};
    for (const XmlElement& part : result->children) {
        if (part.name != "address_component") continue;
        std::string shortName;
        bool country = false;
        // All children are read before deciding, because the code and the "country" mark are
        // separate elements and this way either may come first.
        for (const XmlElement& c : part.children) {
            if (c.name == "short_name") shortName = c.text;
            if (c.name == "type" && c.text == "country") country = true;
        }
        // The first component marked as the country settles the answer; components of other types
        // are passed over.
        if (country) return shortName;
    }
    return {};
}

void GetCountryPlayer::Awake() {
    // At creation, so the first post of the launch already carries the language's guess.
    const std::string saved = SaveLoadData::LoadData(nameVarCodeCountry, true);
    if (saved.empty() || saved == "Null")
        SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(Services::Dev().SystemLanguage()), true);
}

void GetCountryPlayer::Start() {
    if (WebServices::Location().IsEnabledByUser()) StartCoroutine(FindByPosition());
}

Task GetCountryPlayer::FindByPosition() {
    LocationService& location = WebServices::Location();
    location.Start();
    // Allows at most twenty waits of one second, in real time, so a location service that never
    // gets ready cannot hold the coroutine for ever.
    int waits = 20;
    while (location.status() == LocationService::Status::Initializing && waits > 0) {
        co_await WaitForSecondsRealtime{1.0f};
        --waits;
    }
    // Reaching zero counts as a time-out. The service is stopped on this path as well as on the
    // successful one, where the coordinates are read first.
    if (waits == 0 || location.status() == LocationService::Status::Failed) {
        location.Stop();
        co_return;
    }
    const double lat = location.latitude(), lng = location.longitude();
    location.Stop();
    WebRequestPtr r = WebServices::Http().Get(GeocodingUrl(lat, lng));
    // A named awaiter: GCC 12 mishandles a non-trivial temporary inside co_await.
    WaitUntil replied{[r] { return r->done; }};
    co_await replied;
    if (r->error) co_return;
    const std::string code = CountryFromReply(r->text);
    // An empty code means the reply named no country, and must not replace the language's guess.
    if (!code.empty()) SaveLoadData::SaveData(nameVarCodeCountry, code, true);
}

}  // namespace glacier
