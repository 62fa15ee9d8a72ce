/*
 * Runs the game's score service: it takes HTTP requests, checks their parameters, and reads or
 * writes the database. RunServer opens the database, builds the handlers and binds the port; each
 * request then passes the rate limiter, is matched to a kRoutes entry and reaches a Handlers
 * method. Posts go through PostQueue, which groups them into transactions, and list replies come
 * from ListCache until the database reports a change. RequestHandling drives the same route table
 * without a socket. Refused or failed requests are answered with the plain text "null".
 */
#include "ScoreServer.h"

#include <httplib.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "Daily.h"
#include "Database.h"
#include "Geocoder.h"
#include "Rules.h"

namespace glacier::score {
namespace {

constexpr const char* kText = "text/plain; charset=utf-8";
// Bodies of the game's forms are a few hundred bytes; anything far larger is refused unread.
constexpr std::size_t kMaxBody = 8192;
// List keys contain a country text chosen by the client, so the number of different keys has no
// natural bound; this cap limits the memory they take.
constexpr std::size_t kMaxCachedLists = 4096;

// Per-address token buckets: `burst` requests at once, then `rate` a second.
class RateLimiter {
public:
    RateLimiter(double rate, int burst) : rate_(rate), burst_(burst) {}
    bool Allow(const std::string& address) {
        // A rate of 0 switches the limit off before the lock is taken, so no buckets are created.
        if (rate_ <= 0) return true;
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(mutex_);
        // Pruning comes before the lookup, because erasing afterwards could remove the very bucket
        // that the reference b points to.
        if (++calls_ % 10000 == 0) Prune(now);
        auto [it, fresh] = buckets_.try_emplace(address, Bucket{static_cast<double>(burst_), now});
        Bucket& b = it->second;
        if (!fresh) {
            const double elapsed = std::chrono::duration<double>(now - b.last).count();
            // Refills for the time since this address was last seen, up to a full bucket. With
            // rate 20 and burst 60, an empty bucket gains one token in 0.05 s and is full again
            // after 3 s.
            b.tokens = std::min<double>(burst_, b.tokens + elapsed * rate_);
            b.last = now;
        }
        // Tokens are fractional, and a request needs a whole one. A refused request costs nothing,
        // but the refill above has already been credited and last moved on, so the same time is
        // not counted twice.
        if (b.tokens < 1) return false;
        b.tokens -= 1;
        return true;
    }

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    // Drops addresses unseen for over a minute so the map does not grow with every address ever
    // met. A dropped address starts again with a full bucket; at the default rate a minute's pause
    // would have filled it anyway.
    void Prune(std::chrono::steady_clock::time_point now) {
        for (auto it = buckets_.begin(); it != buckets_.end();)
            it = now - it->second.last > std::chrono::minutes(1) ? buckets_.erase(it) : std::next(it);
    }
    double rate_;
    int burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    uint64_t calls_ = 0;
};

// The reply texts of recent list requests, dropped as a whole whenever the players change. A read
// that raced with a change is not kept (its generation no longer matches).
class ListCache {
public:
    bool Get(const std::string& key, std::string& text, uint64_t& generation) {
        std::lock_guard lock(mutex_);
        // The generation is handed out on a miss too: the caller reads the database after this
        // point and gives the number back to Put.
        generation = generation_;
        const auto it = entries_.find(key);
        if (it == entries_.end()) return false;
        text = it->second;
        return true;
    }
    void Put(const std::string& key, const std::string& text, uint64_t generation) {
        std::lock_guard lock(mutex_);
        // Suppose Get missed at generation 7 and a post then raised it to 8: the rows read in
        // between may be old, so a Put with 7 is dropped.
        if (generation != generation_) return;
        if (entries_.size() >= kMaxCachedLists) entries_.clear();
        entries_[key] = text;
    }
    void Invalidate() {
        std::lock_guard lock(mutex_);
        // The count goes up together with the clearing, under one lock; clearing alone would let a
        // slower reader put its outdated text back afterwards.
        ++generation_;
        entries_.clear();
    }

private:
    std::mutex mutex_;
    uint64_t generation_ = 0;
    std::unordered_map<std::string, std::string> entries_;
};

// Posts that arrive together are stored together: the first waiting post's thread writes every
// queued post in one transaction while the others wait for it (group commit), so a burst of posts
// costs one commit, not one each. A batch that fails is tried again post by post.
class PostQueue {
public:
    explicit PostQueue(Database& db) : db_(db) {}
    bool Post(const PostRecord& record) {
        // This lives on the caller's stack and the queue holds only a pointer to it, so the
        // function must not return before done is set. The record is borrowed in the same way.
        Pending me{&record};
        std::unique_lock lock(mutex_);
        queue_.push_back(&me);
        // A thread may write a batch that lacks its own record, so it loops until its own post is
        // done. With 300 posts queued, the first writer takes 256 and a later turn takes the
        // remaining 44.
        while (!me.done) {
            if (writing_) {
                wake_.wait(lock);
                continue;
            }
            writing_ = true;
            const std::size_t n = std::min(queue_.size(), kMaxBatch);
            std::vector<Pending*> batch(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
            // The database work runs without the lock, so new posts can queue up meanwhile and
            // form the next batch. writing_ stays true and keeps other threads from starting a
            // second write.
            lock.unlock();
            std::vector<const PostRecord*> records;
            for (Pending* p : batch) records.push_back(p->record);
            const bool ok = db_.PostBatch(records);
            // After a failed batch each record is stored alone, so one bad record does not fail
            // its neighbours. A batch of one is not retried, as it has already been tried by
            // itself.
            for (Pending* p : batch) p->ok = ok || (batch.size() > 1 && db_.Post(*p->record));
            lock.lock();
            // done is set under the lock, which also makes the ok value written before it visible
            // to the waiting thread. Once the lock is released, the owners may return and their
            // Pending objects are gone.
            for (Pending* p : batch) p->done = true;
            writing_ = false;
            wake_.notify_all();
        }
        return me.ok;
    }

private:
    static constexpr std::size_t kMaxBatch = 256;
    struct Pending {
        const PostRecord* record;
        bool done = false, ok = false;
    };
    Database& db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Pending*> queue_;
    bool writing_ = false;
};

// Null means the parameter is absent, which callers treat differently from an empty one. The
// pointer leads into req and is valid only as long as req is.
const std::string* Param(const httplib::Request& req, const char* name) {
    const auto it = req.params.find(name);
    return it == req.params.end() ? nullptr : &it->second;
}

std::string UtcNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Set by the pre-routing handler and read by Log on the same serving thread. Log resets it, so a
// request that never reached the pre-routing handler does not show the time of the one before it.
thread_local std::chrono::steady_clock::time_point requestStart;

std::atomic<httplib::Server*> running{nullptr};
std::atomic<bool> stopAsked{false};

class Handlers {
public:
    Handlers(Database& db, const Geocoder& geocoder, std::string privacy)
        : db_(db), posts_(db), geocoder_(geocoder), privacy_(std::move(privacy)) {
        // Registered in the constructor body, when cache_ already exists. The callback keeps this
        // object's address, so a Handlers object has to stay where it was built.
        db_.WatchChanges([this] { cache_.Invalidate(); });
    }
    // The database outlives the handlers, and PostgreSQL's listener thread may report a change
    // while the server stops: the watch goes first, so it never reaches a destroyed cache.
    ~Handlers() { db_.WatchChanges(nullptr); }

    void Post(const httplib::Request& req, httplib::Response& res) {
        res.set_content(PostReply(req), kText);
    }

    void List(ListKind kind, const httplib::Request& req, httplib::Response& res) {
        const std::string* table = Param(req, "table");
        // An unknown table gives an empty optional, which is unequal to any kind, so this one test
        // refuses unknown tables and daily tables alike.
        if (!table || LookUpTable(*table) != TableKind::Scores) return res.set_content("null", kText);
        const int limit = ParseLimit(Param(req, "limit"));
        const std::string* countryParam = Param(req, "country");
        // Country is left blank for the other lists, so a stray country parameter does not split
        // their cache entries.
        const std::string country =
            kind == ListKind::Country ? CleanOrNull(countryParam ? *countryParam : "", kMaxCountryBytes) : "";
        // A line feed can separate the parts safely because table is whitelisted and CleanField
        // removes line feeds from country, so two different requests cannot share a key.
        const std::string key = std::to_string(static_cast<int>(kind)) + '\n' + *table + '\n' + country + '\n' +
                                std::to_string(limit);
        std::string text;
        uint64_t generation = 0;
        // Asked once, before the read, and used for both Get and Put. When it is false the cache
        // is bypassed, since changes might then go unnoticed and old lists would stay.
        const bool cacheable = db_.ChangesSeen();
        if (cacheable && cache_.Get(key, text, generation)) return res.set_content(text, kText);
        const auto rows = db_.List(kind, *table, country, limit);
        // A failed read returns before Put, so its "null" is not cached; the "null" of a list with
        // no rows is.
        if (!rows) return res.set_content("null", kText);
        text = FormatList(*rows);
        if (cacheable) cache_.Put(key, text, generation);
        res.set_content(text, kText);
    }

    void Geocode(const httplib::Request& req, httplib::Response& res) {
        const std::string* latlng = Param(req, "latlng");
        res.set_content(geocoder_.Reply(latlng ? *latlng : ""), "application/xml; charset=utf-8");
    }

    // Today's mission or challenge: the operator's record for the UTC day, else the rotation's.
    void Daily(TableKind kind, const httplib::Request& req, httplib::Response& res) {
        const std::string* table = Param(req, "table");
        if (!table || LookUpTable(*table) != kind) return res.set_content("null", kText);
        const std::string day = UtcDay(std::time(nullptr));
        const auto record = db_.DailyRecord(*table, day);
        if (!record) return res.set_content("null", kText);
        // An empty record means that none is set for the day, and the reply then comes from
        // ScheduledRecord; a missing optional was already answered with "null" above.
        res.set_content(record->empty() ? ScheduledRecord(kind, day) : *record, kText);
    }

    void Privacy(const httplib::Request&, httplib::Response& res) { res.set_content(privacy_, "text/html; charset=utf-8"); }

private:
    std::string PostReply(const httplib::Request& req) {
        const std::string* table = Param(req, "table");
        if (!table || LookUpTable(*table) != TableKind::Scores) return "null";
        const std::string* id = Param(req, "idUser");
        const std::string* score = Param(req, "score");
        if (!id || !score) return "null";
        PostRecord p;
        p.table = *table;
        p.idUser = CleanField(*id, kMaxIdBytes);
        // "Null" is the word the game sends for an empty value, so accepting it as an id would
        // merge all such players into one entry.
        if (p.idUser.empty() || p.idUser == "Null") return "null";
        const auto s = ParseScore(*score);
        const auto win = ParseDelta(Param(req, "win")), lose = ParseDelta(Param(req, "lose")),
                   fail = ParseDelta(Param(req, "fail"));
        // One bad number refuses the whole post, so nothing is stored in part: a win of 1001 is
        // over kMaxDelta and also discards a valid score.
        if (!s || !win || !lose || !fail) return "null";
        p.score = *s, p.win = *win, p.lose = *lose, p.fail = *fail;
        const std::string* name = Param(req, "name");
        const std::string* avatar = Param(req, "avatar");
        const std::string* country = Param(req, "country");
        p.name = CleanField(name ? *name : "", kMaxNameBytes);
        p.avatar = CleanOrNull(avatar ? *avatar : "", kMaxAvatarBytes);
        p.country = CleanOrNull(country ? *country : "", kMaxCountryBytes);
        // Blocks until the batch with this post has been written, so "Done" is sent only after the
        // database reported success. p can stay on the stack for the same reason.
        return posts_.Post(p) ? "Done" : "null";
    }

    Database& db_;
    PostQueue posts_;
    const Geocoder& geocoder_;
    std::string privacy_;
    ListCache cache_;
};

// The server's routes: one table for the listening server and for RequestHandling.
struct Route {
    const char* method;
    const char* path;
    void (*serve)(Handlers&, const httplib::Request&, httplib::Response&);
};
// The lambdas capture nothing and so convert to plain function pointers, which lets the table be
// constexpr. Its entries live as long as the program, and the serving lambdas in RunServer rely on
// that by keeping references to them.
constexpr Route kRoutes[] = {
    {"POST", "/server/PostScoreST.php", [](Handlers& h, const httplib::Request& q, httplib::Response& r) { h.Post(q, r); }},
    {"POST", "/server/GetScoreST.php",
     [](Handlers& h, const httplib::Request& q, httplib::Response& r) { h.List(ListKind::World, q, r); }},
    {"POST", "/server/GetScoreCountryST.php",
     [](Handlers& h, const httplib::Request& q, httplib::Response& r) { h.List(ListKind::Country, q, r); }},
    {"POST", "/server/GetDataMultiplayerST.php",
     [](Handlers& h, const httplib::Request& q, httplib::Response& r) { h.List(ListKind::Multiplayer, q, r); }},
    {"POST", "/server/GetMissions.php",
     [](Handlers& h, const httplib::Request& q, httplib::Response& r) { h.Daily(TableKind::Missions, q, r); }},
    {"POST", "/server/GetChallenge.php",
     [](Handlers& h, const httplib::Request& q, httplib::Response& r) { h.Daily(TableKind::Challenges, q, r); }},
    {"GET", "/maps/api/geocode/xml", [](Handlers& h, const httplib::Request& q, httplib::Response& r) { h.Geocode(q, r); }},
    {"GET", "/privacy.html", [](Handlers& h, const httplib::Request& q, httplib::Response& r) { h.Privacy(q, r); }},
};

void Log(const httplib::Request& req, const httplib::Response& res) {
    // The id only, cleaned, so no value can forge a line; never the other fields or the query.
    const std::string* id = Param(req, "idUser");
    const std::string idText = id ? CleanField(*id, kMaxIdBytes) : "-";
    char took[32] = "-";
    if (requestStart.time_since_epoch().count() != 0) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart).count();
        std::snprintf(took, sizeof took, "%.2fms", ms);
        requestStart = {};
    }
    const std::string path = CleanField(req.path, 256);
    // One write of the whole line, without stdio's lock: the serving threads do not queue behind
    // each other to log.
    char line[1024];
    const int n = std::snprintf(line, sizeof line, "%s %s %s %s %d %zuB %s id=%s\n", UtcNow().c_str(),
                                req.remote_addr.c_str(), CleanField(req.method, 16).c_str(), path.c_str(), res.status,
                                res.body.size(), took, idText.c_str());
    if (n > 0) {
        // snprintf returns the length the full line would have had, which can exceed the buffer.
        // The length is cut to 1023 bytes, and the last byte kept becomes a line feed so the next
        // entry starts on its own line.
        const std::size_t len = std::min(static_cast<std::size_t>(n), sizeof line - 1);
        if (len == sizeof line - 1) line[len - 1] = '\n';
        [[maybe_unused]] const ssize_t written = ::write(2, line, len);
    }
}

}  // namespace

void StopServer() {
    // The flag is set before the pointer is read, so a stop asked for while the server is still
    // starting is remembered and RunServer skips listening.
    stopAsked = true;
    if (auto* s = running.load()) s->stop();
}

int SetDailyRecord(const std::string& dbUrl, bool challenge, const std::string& day,
                   const std::vector<std::string>& fields) {
    std::string error;
    // The fields are checked before the database is opened, so a mistyped command returns 2
    // without touching it.
    const auto record = challenge ? OperatorChallenge(day, fields, error) : OperatorMission(day, fields, error);
    if (!record) {
        std::fprintf(stderr, "glacier-score-server: %s\n", error.c_str());
        return 2;
    }
    auto db = OpenDatabase(dbUrl, 1, error);
    if (!db) {
        std::fprintf(stderr, "glacier-score-server: %s\n", error.c_str());
        return 1;
    }
    const char* table = challenge ? "ChallengeVireo" : "MissionsVireo";
    if (!db->SetDailyRecord(table, day, *record)) {
        std::fprintf(stderr, "glacier-score-server: cannot store the record\n");
        return 1;
    }
    std::printf("%s %s: %s\n", table, day.c_str(), record->c_str());
    return 0;
}

// geocoder is declared before handlers because handlers keeps a reference to it: members are built
// in this order and destroyed in reverse.
struct RequestHandling::Parts {
    explicit Parts(Database& db) : handlers(db, geocoder, kPrivacyPage) {}
    Geocoder geocoder;
    Handlers handlers;
};

RequestHandling::RequestHandling(Database& db) : parts_(std::make_unique<Parts>(db)) {}
// Defined here because unique_ptr needs the complete Parts type to delete it, and the header only
// declares that type.
RequestHandling::~RequestHandling() = default;

std::optional<std::string> RequestHandling::Answer(std::string_view method, std::string_view path,
                                                   const std::string& params) {
    for (const Route& r : kRoutes) {
        if (method != r.method || path != r.path) continue;
        httplib::Request req;
        req.method = r.method;
        req.path = r.path;
        // Uses the library's own parser, so parameters are decoded as in a real request. Status
        // and headers are dropped; the caller gets only the body.
        httplib::detail::parse_query_text(params, req.params);
        httplib::Response res;
        r.serve(parts_->handlers, req, res);
        return res.body;
    }
    return std::nullopt;
}

int RunServer(const ServerOptions& o) {
    std::string error;
    auto db = OpenDatabase(o.db, o.threads, error);
    if (!db) {
        std::fprintf(stderr, "glacier-score-server: %s\n", error.c_str());
        return 1;
    }
    std::string privacy = kPrivacyPage;
    if (!o.privacyFile.empty()) {
        std::ifstream in(o.privacyFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "glacier-score-server: cannot read %s\n", o.privacyFile.c_str());
            return 1;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        // The file is read once at start, so an edited page shows only after a restart.
        privacy = ss.str();
    }
    // The database, geocoder, handlers and limiter are declared before the server, so they are
    // destroyed after it and outlive the references its callbacks hold.
    const Geocoder geocoder;
    Handlers handlers(*db, geocoder, std::move(privacy));
    RateLimiter limiter(o.ratePerSecond, o.burst);

    std::unique_ptr<httplib::Server> server;
    const bool https = !o.cert.empty();
    if (https) {
        auto ssl = std::make_unique<httplib::SSLServer>(o.cert.c_str(), o.key.c_str());
        if (!ssl->is_valid()) {
            std::fprintf(stderr, "glacier-score-server: cannot use the certificate %s with the key %s\n",
                         o.cert.c_str(), o.key.c_str());
            return 1;
        }
        server = std::move(ssl);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    httplib::Server& s = *server;
    const int threads = std::max(1, o.threads);
    // The library takes ownership of the returned pool and deletes it. Each pool thread can be
    // held by one kept-alive connection, so the timeouts below decide how soon an idle client
    // frees it.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    s.set_payload_max_length(kMaxBody);
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    s.set_keep_alive_timeout(5);
    s.set_keep_alive_max_count(1000);
    s.set_tcp_nodelay(true);

    s.set_pre_routing_handler([&limiter](const httplib::Request& req, httplib::Response& res) {
        // The clock starts before the limiter runs, so refused requests are timed in the log as
        // well.
        requestStart = std::chrono::steady_clock::now();
        if (limiter.Allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        res.status = 429;
        res.set_content("null", kText);
        return httplib::Server::HandlerResponse::Handled;
    });
    // Every failure answers "null": no page of the library, no stack trace, no exception text.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) { res.set_content("null", kText); });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        // Headers set before the exception are cleared, so they cannot describe a body that is now
        // replaced.
        res.headers.clear();
        res.set_content("null", kText);
    });
    s.set_logger(Log);

    for (const Route& r : kRoutes) {
        auto serve = [&handlers, &r](const httplib::Request& req, httplib::Response& res) { r.serve(handlers, req, res); };
        if (std::string_view(r.method) == "GET") s.Get(r.path, serve);
        else s.Post(r.path, serve);
    }

    int port = o.port;
    if (port == 0) {
        port = s.bind_to_any_port(o.bind.c_str());
        // Failure is folded into -1, so both ways of binding share the one check below.
        if (port <= 0) port = -1;
    } else if (!s.bind_to_port(o.bind.c_str(), port)) {
        port = -1;
    }
    if (port < 0) {
        std::fprintf(stderr, "glacier-score-server: cannot listen on %s:%d\n", o.bind.c_str(), o.port);
        return 1;
    }
    const std::string kind = o.db.rfind("sqlite:", 0) == 0 ? "SQLite" : "PostgreSQL";
    std::fprintf(stderr, "glacier-score-server: serving %s://%s:%d (%s, %d threads, %zu cities)\n",
                 https ? "https" : "http", o.bind.c_str(), port, kind.c_str(), threads, geocoder.cityCount());
    std::fflush(stderr);
    // The server is published before stopAsked is tested. listen_after_bind then blocks until the
    // server is stopped, and the pointer is cleared before the server object is destroyed.
    running = &s;
    if (!stopAsked) s.listen_after_bind();
    running = nullptr;
    std::fprintf(stderr, "glacier-score-server: stopped\n");
    return 0;
}

}  // namespace glacier::score
