// The score server's forms: the first byte picks the route, the rest is its url-encoded form (or
// query). Every answer is a reply the game can read; posts land in an in-memory database.
#include <memory>

#include "fuzz/FuzzInput.h"
#include "../../server/score/Database.h"
#include "../../server/score/ScoreServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace glacier::score;
    static std::unique_ptr<Database> db = [] {
        std::string error;
        auto d = OpenSqlite(":memory:", error);
        if (!d) __builtin_trap();
        return d;
    }();
    static RequestHandling server(*db);
    static const char* const routes[][2] = {
        {"POST", "/server/PostScoreST.php"},     {"POST", "/server/GetScoreST.php"},
        {"POST", "/server/GetScoreCountryST.php"}, {"POST", "/server/GetDataMultiplayerST.php"},
        {"POST", "/server/GetMissions.php"},     {"POST", "/server/GetChallenge.php"},
        {"GET", "/maps/api/geocode/xml"}};
    const uint8_t* d = data;
    size_t n = size;
    const auto* route = routes[glacier::fuzz::Pick(d, n, 7)];
    const auto reply = server.Answer(route[0], route[1], glacier::fuzz::Text(d, n));
    if (!reply || reply->empty()) __builtin_trap();
    return 0;
}
