/*
 * Refills the opponent lists in Modules when the component is enabled or gets the CallStart
 * message. CallStart empties the lists and starts a post, PostScoreWorld looks at statusPost once
 * a second, and ReadCountryList parses the reply fetched after that. The three lists run in
 * parallel: one index means the same player in all of them.
 */
#include "online/LoadListEnemy.h"

#include <charconv>

#include "core/Modules.h"
#include "online/ScoreClient.h"

namespace glacier {

void LoadListEnemy::OnEnable() { CallStart(); }

bool LoadListEnemy::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "CallStart") return false;
    CallStart();
    return true;
}

void LoadListEnemy::CallStart() {
    // Drops a check left from an earlier start, which would otherwise run beside the new one and
    // fetch the list twice.
    CancelInvoke("PostScoreWorld");
    statusPost = false;
    Modules::fbNameEnemy.clear();
    Modules::fbAvatarEnemy.clear();
    Modules::fbHighScore.clear();
    if (Modules::countryEnemy != 1) return;
    StartCoroutine(online::PostScore(&statusPost));
    PostScoreWorld();
}

void LoadListEnemy::PostScoreWorld() {
    if (!statusPost) {
        Invoke("PostScoreWorld", &LoadListEnemy::PostScoreWorld, 1.0f);
        return;
    }
    StartCoroutine(online::FetchList(Modules::linkGetCountry, online::CountryListForm(), &ReadCountryList));
}

void LoadListEnemy::ReadCountryList(const std::string& reply) {
    const auto records = online::ParseList(reply);
    if (!records) return;
    for (const auto& r : *records) {
        // A record without a whole-number score cannot be a score to beat: it is passed over.
        const std::string& text = r.score();
        long long s = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) continue;
        // An equal score is kept: with a best of 500, a 499 is skipped while 500 and 501 go in.
        if (Modules::totalScore > static_cast<double>(s)) continue;
        Modules::fbNameEnemy.push_back(r.name());
        Modules::fbHighScore.push_back(static_cast<float>(s));
        Modules::fbAvatarEnemy.push_back(r.avatar());
    }
}

}  // namespace glacier
