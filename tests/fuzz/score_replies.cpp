// What the game reads from the score server: the first byte picks the reader (a leaderboard
// list, the opponents' country list, the day's mission record, the day's challenge record).
#include "core/Modules.h"
#include "fuzz/FuzzInput.h"
#include "missions/DailyRecords.h"
#include "online/LoadListEnemy.h"
#include "online/ScoreClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace glacier;
    const uint8_t* d = data;
    size_t n = size;
    const unsigned which = fuzz::Pick(d, n, 4);
    const std::string reply = fuzz::Text(d, n);
    switch (which) {
    case 0:
        if (auto list = online::ParseList(reply)) {
            for (const online::ListRecord& r : *list) {
                (void)r.name();
                (void)r.avatar();
                (void)r.score();
            }
        }
        break;
    case 1:
        LoadListEnemy::ReadCountryList(reply);
        Modules::fbNameEnemy.clear();
        Modules::fbHighScore.clear();
        Modules::fbAvatarEnemy.clear();
        break;
    case 2:
        if (auto m = missions::ParseMission(reply); m && (m->count < 1 || m->amount < 0)) __builtin_trap();
        break;
    default:
        if (auto c = missions::ParseChallenge(reply); c && !(0 <= c->low && c->low < c->high)) __builtin_trap();
        break;
    }
    return 0;
}
