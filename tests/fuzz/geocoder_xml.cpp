// The geocoder's XML reply: any text goes through the game's XML reader and the country lookup.
#include "backends/net/CurlHttp.h"
#include "fuzz/FuzzInput.h"
#include "online/GetCountryPlayer.h"
#include "platform/Web.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace glacier;
    static PugiXmlReader reader;
    WebServices::xml = &reader;
    const std::string text = fuzz::Text(data, size);
    (void)GetCountryPlayer::CountryFromReply(text);
    return 0;
}
