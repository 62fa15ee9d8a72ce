/*
 * Builds the forms for posting a player's score and asking for score lists, sends them as
 * coroutine tasks, and splits list replies into records. A post takes its win, lose and fail
 * numbers out of Modules before it builds its form and settles them when the task ends. A list
 * request only hands its reply text to a callback, so the caller runs the parser itself.
 */
#include "online/ScoreClient.h"

#include <cstdio>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/Math.h"
#include "platform/Services.h"

namespace glacier::online {

namespace {

constexpr const char* kTable = "useSnowTrail";

// Prints without decimals or an exponent, so 1234567 goes out as "1234567".
std::string Decimal(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f", RoundHalfEven(v));
    return buf;
}

// Returns a reference to the element or to `fallback`, so the fallback must outlive the result;
// the accessors below pass function statics for this reason. A field that is present but empty is
// returned empty, not replaced.
const std::string& Field(const std::vector<std::string>& f, std::size_t i, const std::string& fallback) {
    return i < f.size() ? f[i] : fallback;
}

}  // namespace

std::string SavedCountryCode() {
    std::string code = SaveLoadData::LoadData("CodeCountry", true);
    return code.empty() ? std::string("Null") : code;
}

HttpService::Form PostScoreForm(int win, int lose, int fail) {
    const std::string avatar = Modules::fbLinkAvatar.empty() ? std::string("Null") : Modules::fbLinkAvatar;
    return {{"table", kTable},
            {"idUser", Services::Dev().UniqueId()},
            {"name", Modules::fbName},
            {"avatar", avatar},
            {"score", Decimal(Modules::totalScore)},
            {"country", SavedCountryCode()},
            {"win", std::to_string(win)},
            {"lose", std::to_string(lose)},
            {"fail", std::to_string(fail)}};
}

HttpService::Form ListForm() { return {{"table", kTable}, {"limit", "30"}}; }

HttpService::Form CountryListForm() { return {{"table", kTable}, {"limit", "30"}, {"country", SavedCountryCode()}}; }

const std::string& ListRecord::name() const {
    static const std::string none;
    return Field(fields, 0, none);
}
const std::string& ListRecord::avatar() const {
    static const std::string none = "Null";
    return Field(fields, 1, none);
}
const std::string& ListRecord::score() const {
    static const std::string none;
    return Field(fields, 2, none);
}

std::optional<std::vector<ListRecord>> ParseList(const std::string& reply) {
    if (reply.empty() || reply == "null") return std::nullopt;
    std::vector<ListRecord> records;
    std::size_t line = 0, start = 0;
    // `<=` lets the last line end at the end of the text without a newline; `start` then becomes
    // size + 1 and the loop stops.
    while (start <= reply.size()) {
        std::size_t end = reply.find('\n', start);
        if (end == std::string::npos) end = reply.size();
        if (end > start) {
            ListRecord r;
            r.line = line;
            std::size_t f = start;
            while (true) {
                const std::size_t semi = reply.find(';', f);
                // A semicolon at or past `end` belongs to a later line, so the rest of this line
                // is its last field. A line ending in ";" therefore gets an empty last field.
                if (semi == std::string::npos || semi >= end) {
                    r.fields.push_back(reply.substr(f, end - f));
                    break;
                }
                r.fields.push_back(reply.substr(f, semi - f));
                f = semi + 1;
            }
            records.push_back(std::move(r));
        }
        ++line;
        start = end + 1;
    }
    return records;
}

namespace {

// The online counters of one post, taken out of Modules while it is on its way; put back unless
// the server took them (also when the post's owner goes away before the reply).
struct ReservedCounters {
    int win = Modules::winNow, lose = Modules::loseNow, fail = Modules::failNow;
    bool stored = false;
    ReservedCounters() {
        // Subtracts what was copied: with winNow at 3 the post carries 3 and leaves 0. If a race
        // is won meanwhile, a failed post ends at 4 and a stored one at 1.
        Modules::winNow -= win;
        Modules::loseNow -= lose;
        Modules::failNow -= fail;
    }
    ~ReservedCounters() {
        if (stored) return;
        Modules::winNow += win;
        Modules::loseNow += lose;
        Modules::failNow += fail;
    }
};

}  // namespace

// `statusPost` and a given `failed` are written after the wait, so both must stay valid until the
// task ends.
Task PostScore(bool* statusPost, bool* failed) {
    if (Services::Dev().UniqueId() == "Null") {
        *statusPost = true;
        co_return;
    }
    // Must come before the form, which reads its numbers. It lives in the coroutine's frame, so
    // its destructor also runs when the task is destroyed while waiting.
    ReservedCounters counters;
    WebRequestPtr r =
        WebServices::Http().PostForm(Modules::linkPost, PostScoreForm(counters.win, counters.lose, counters.fail));
    // A named awaiter: GCC 12 mishandles a non-trivial temporary inside co_await.
    WaitUntil replied{[r] { return r->done; }};
    co_await replied;
    counters.stored = r->text == "Done";
    *statusPost = counters.stored;
    if (failed) *failed = !counters.stored;
}

// `url`, `form` and `done` are taken by value because the task outlives the call that started it.
Task FetchList(std::string url, HttpService::Form form, std::function<void(const std::string&)> done) {
    WebRequestPtr r = WebServices::Http().PostForm(url, form);
    // A named awaiter: GCC 12 mishandles a non-trivial temporary inside co_await.
    WaitUntil replied{[r] { return r->done; }};
    co_await replied;
    done(r->text);
}

}  // namespace glacier::online
