// The players in PostgreSQL, shared by every server process pointed at the same database: a pool
// of connections with their prepared statements, and one listening connection that hears the
// other processes' posts (NOTIFY) so cached lists are dropped everywhere.
#include <libpq-fe.h>
#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "Database.h"

namespace glacier::score {
namespace {

// Numbers the posts of all server processes in one series, so tied scores can be ordered across
// servers. It is separate from kSchema, which the SQLite side shares.
constexpr const char* kSequence = "CREATE SEQUENCE IF NOT EXISTS post_seq";

// The same rules as the SQLite upsert; the post's sequence number comes from a shared sequence
// and the notification goes out when the transaction commits.
constexpr const char* kUpsert = R"sql(
WITH up AS (
  INSERT INTO players (table_key, id_user, name, avatar, country, score, score_seq,
                       wins, losses, fails, wins_seq, raced)
  VALUES ($1, $2, $3, $4, $5, $6::bigint, nextval('post_seq'), $7::bigint, $8::bigint, $9::bigint,
          currval('post_seq'), $10::integer)
  ON CONFLICT (table_key, id_user) DO UPDATE SET
    name = excluded.name, avatar = excluded.avatar, country = excluded.country,
    score_seq = CASE WHEN excluded.score > players.score THEN excluded.score_seq ELSE players.score_seq END,
    score = GREATEST(players.score, excluded.score),
    wins_seq = CASE WHEN excluded.wins > 0 THEN excluded.wins_seq ELSE players.wins_seq END,
    wins = players.wins + excluded.wins, losses = players.losses + excluded.losses,
    fails = players.fails + excluded.fails,
    raced = GREATEST(players.raced, excluded.raced)
  RETURNING 1)
SELECT pg_notify('glacier_scores', '') FROM up
)sql";

// Among equal scores the lower score_seq comes first, the post that reached the score earlier. The
// limit arrives as text, hence the cast.
constexpr const char* kWorld =
    "SELECT name, avatar, score FROM players WHERE table_key = $1 ORDER BY score DESC, score_seq LIMIT $2::integer";
constexpr const char* kCountry =
    "SELECT name, avatar, score FROM players WHERE table_key = $1 AND country = $2 "
    "ORDER BY score DESC, score_seq LIMIT $3::integer";
// Only players with a race count above zero in some post have raced = 1, so those who merely
// posted scores stay off this list.
constexpr const char* kMultiplayer =
    "SELECT name, avatar, wins FROM players WHERE table_key = $1 AND raced = 1 "
    "ORDER BY wins DESC, wins_seq LIMIT $2::integer";
constexpr const char* kGetDaily = "SELECT record FROM daily_records WHERE table_key = $1 AND day = $2";
constexpr const char* kSetDaily =
    "INSERT INTO daily_records (table_key, day, record) VALUES ($1, $2, $3) "
    "ON CONFLICT (table_key, day) DO UPDATE SET record = excluded.record";

struct Statement {
    const char* name;
    const char* sql;
};
// Prepared statements belong to one connection, so PrepareAll runs this table on each pooled
// connection, and again after a reset.
constexpr Statement kStatements[] = {{"upsert", kUpsert},     {"world", kWorld},        {"country", kCountry},
                                     {"multi", kMultiplayer}, {"get_daily", kGetDaily}, {"set_daily", kSetDaily}};

// PGRES_COMMAND_OK is success without rows, PGRES_TUPLES_OK success with a row set, even an empty
// one. The upsert ends in a SELECT and so reports the second.
bool Ok(PGresult* r) {
    const auto s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Request threads borrow a connection with Acquire, run prepared statements and give it back with
// Release; when all are busy they wait. The listening connection stays outside the pool and, once
// Open has started the thread, is used by ListenLoop alone. poolMutex_ guards free_ and
// changedMutex_ guards changed_. Open must succeed before any other call.
class PostgresDatabase final : public Database {
public:
    // The thread must end before listen_ is closed, because it uses that connection. This also
    // cleans up after a failed Open, when the pool may be partly filled and the thread not
    // started.
    ~PostgresDatabase() override {
        stop_ = true;
        if (listener_.joinable()) listener_.join();
        for (auto* c : pool_) PQfinish(c);
        if (listen_) PQfinish(listen_);
    }

    bool Open(const std::string& url, int connections, std::string& error) {
        url_ = url;
        PGconn* first = Connect(error);
        if (!first) return false;
        // Several processes may start at once: the schema is made under a lock of our own.
        PGresult* r = PQexec(first, "SELECT pg_advisory_lock(7215001)");
        PQclear(r);
        r = PQexec(first, kSchema);
        bool made = Ok(r);
        PQclear(r);
        r = PQexec(first, kSequence);
        made = made && Ok(r);
        // The message is read before the unlock below, since PQerrorMessage reports on the
        // connection's latest command.
        if (!made) error = std::string("cannot set up the database: ") + PQerrorMessage(first);
        PQclear(r);
        // The lock belongs to the session, and this connection lives on in the pool. Without the
        // unlock, other processes would wait at startup for as long as it stays open.
        PQclear(PQexec(first, "SELECT pg_advisory_unlock(7215001)"));
        // Preparing comes after the schema because the statements name its tables and the
        // sequence. Until first is in pool_, the destructor does not know it, so it is closed
        // here.
        if (!made || !PrepareAll(first, error)) {
            PQfinish(first);
            return false;
        }
        pool_.push_back(first);
        // Counts from 1 because first is already in the pool, which therefore holds at least one
        // connection whatever number was asked for.
        for (int i = 1; i < std::max(1, connections); ++i) {
            PGconn* c = Connect(error);
            if (!c || !PrepareAll(c, error)) {
                if (c) PQfinish(c);
                return false;
            }
            pool_.push_back(c);
        }
        // pool_ keeps every connection for the destructor to close, while free_ lists only the
        // idle ones.
        free_ = pool_;
        listen_ = Connect(error);
        if (!listen_ || !Listen(listen_)) {
            error = "cannot listen for changes";
            return false;
        }
        // Set only once LISTEN has succeeded, since from then on other processes' posts are heard.
        seen_ = true;
        listener_ = std::thread([this] { ListenLoop(); });
        return true;
    }

    bool Post(const PostRecord& p) override { return PostBatch({&p}); }

    bool PostBatch(const std::vector<const PostRecord*>& posts) override {
        PGconn* c = Acquire();
        auto exec = [c](const char* sql) {
            PGresult* r = PQexec(c, sql);
            const bool ok = Ok(r);
            PQclear(r);
            return ok;
        };
        // A lone post needs no BEGIN: a single statement commits or fails as a whole.
        bool ok = posts.size() == 1 || exec("BEGIN");
        for (const PostRecord* p : posts) {
            if (!ok) break;
            // Named strings keep the c_str pointers below valid during the call. A post with 0
            // wins and 1 loss gives raced "1"; a pure score post gives "0", which the upsert's
            // GREATEST does not let clear an earlier 1.
            const std::string score = std::to_string(p->score), win = std::to_string(p->win),
                              lose = std::to_string(p->lose), fail = std::to_string(p->fail),
                              raced = (p->win + p->lose + p->fail) > 0 ? "1" : "0";
            // The order must match $1 to $10 in kUpsert.
            const char* values[] = {p->table.c_str(), p->idUser.c_str(), p->name.c_str(), p->avatar.c_str(),
                                    p->country.c_str(), score.c_str(), win.c_str(), lose.c_str(), fail.c_str(),
                                    raced.c_str()};
            PGresult* r = PQexecPrepared(c, "upsert", 10, values, nullptr, nullptr, 0);
            ok = Ok(r);
            PQclear(r);
        }
        // The batch succeeds only if COMMIT does; after an earlier failure it is rolled back and
        // stays false.
        if (posts.size() > 1) ok = ok ? exec("COMMIT") : (exec("ROLLBACK"), false);
        // Unlike Run, this does not send the posts again. The break may have come after the
        // commit, and a second run would add the race counts twice.
        if (PQstatus(c) != CONNECTION_OK) {
            // A broken connection is made anew for the next caller.
            PQreset(c);
            std::string ignored;
            if (PQstatus(c) == CONNECTION_OK) PrepareAll(c, ignored);
        }
        // Goes back before Notify, so a callback that reads a list can get a connection even from
        // a pool of one.
        Release(c);
        // Drops this process's cached lists at once. Its own listener hears the database
        // notification as well, so the callback can run twice for one post.
        if (ok) Notify();
        return ok;
    }

    std::optional<std::vector<ListRow>> List(ListKind kind, const std::string& table, const std::string& country,
                                             int limit) override {
        const std::string lim = std::to_string(limit);
        const char* values[3];
        int n = 0;
        values[n++] = table.c_str();
        if (kind == ListKind::Country) values[n++] = country.c_str();
        // The limit is always the last parameter: $3 for the country list, $2 for the others.
        values[n++] = lim.c_str();
        const char* name = kind == ListKind::World ? "world" : kind == ListKind::Country ? "country" : "multi";
        std::optional<std::vector<ListRow>> rows;
        Run(name, n, values, [&](PGresult* r) {
            if (PQresultStatus(r) != PGRES_TUPLES_OK) return;
            // Makes an empty list differ from a failure, which leaves rows without a value.
            rows.emplace();
            for (int i = 0; i < PQntuples(r); ++i)
                rows->push_back({PQgetvalue(r, i, 0), PQgetvalue(r, i, 1), std::atoll(PQgetvalue(r, i, 2))});
        });
        return rows;
    }

    std::optional<std::string> DailyRecord(const std::string& table, const std::string& day) override {
        const char* values[] = {table.c_str(), day.c_str()};
        std::optional<std::string> record;
        Run("get_daily", 2, values, [&](PGresult* r) {
            if (PQresultStatus(r) != PGRES_TUPLES_OK) return;
            // No row gives "", while a failed query leaves the result empty.
            record = PQntuples(r) > 0 ? std::string(PQgetvalue(r, 0, 0)) : std::string();
        });
        return record;
    }

    bool SetDailyRecord(const std::string& table, const std::string& day, const std::string& record) override {
        const char* values[] = {table.c_str(), day.c_str(), record.c_str()};
        // Stays false if Run cannot restore the connection and never calls the reader. Watchers
        // are not told of daily records, only of player changes.
        bool ok = false;
        Run("set_daily", 3, values, [&](PGresult* r) { ok = Ok(r); });
        return ok;
    }

    void WatchChanges(std::function<void()> changed) override {
        // Waits for a running callback to finish before replacing it.
        std::lock_guard lock(changedMutex_);
        changed_ = std::move(changed);
    }
    bool ChangesSeen() const override { return seen_; }

private:
    void Notify() {
        // The callback runs with this mutex held, on a posting thread or the listener thread, so
        // it must not call WatchChanges itself.
        std::lock_guard lock(changedMutex_);
        if (changed_) changed_();
    }

    PGconn* Connect(std::string& error) {
        PGconn* c = PQconnectdb(url_.c_str());
        if (PQstatus(c) != CONNECTION_OK) {
            // libpq's message names the host and the reason, never the password.
            error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(c);
            // PQconnectdb returns an object even when connecting fails, and it must be freed. The
            // message was copied first because it belongs to that object.
            PQfinish(c);
            return nullptr;
        }
        return c;
    }

    static bool PrepareAll(PGconn* c, std::string& error) {
        for (const auto& s : kStatements) {
            // No parameter types are given, so the server infers them from the casts and columns
            // in the SQL.
            PGresult* r = PQprepare(c, s.name, s.sql, 0, nullptr);
            const bool ok = Ok(r);
            PQclear(r);
            if (!ok) {
                error = std::string("cannot prepare a statement: ") + PQerrorMessage(c);
                return false;
            }
        }
        return true;
    }

    // LISTEN lasts only as long as its session, so ListenLoop repeats it after a reset.
    static bool Listen(PGconn* c) {
        PGresult* r = PQexec(c, "LISTEN glacier_scores");
        const bool ok = Ok(r);
        PQclear(r);
        return ok;
    }

    // Runs a prepared statement on a pooled connection; a broken connection is reset once and the
    // statement tried again.
    template <class Read>
    void Run(const char* name, int n, const char* const* values, Read read) {
        PGconn* c = Acquire();
        for (int attempt = 0; attempt < 2; ++attempt) {
            PGresult* r = PQexecPrepared(c, name, n, values, nullptr, nullptr, 0);
            // On a working connection a failed statement goes straight to the reader without a
            // retry. Repeating after a break does no harm here: the statements run this way are
            // reads, or a write that stores the same record again.
            if (PQstatus(c) == CONNECTION_OK || attempt == 1) {
                // The reader must copy what it needs, as PQclear frees the values.
                read(r);
                PQclear(r);
                break;
            }
            PQclear(r);
            PQreset(c);
            std::string ignored;
            // A reset connection has lost its prepared statements. If they cannot be restored, the
            // reader is never called and the caller keeps its initial failure value.
            if (PQstatus(c) != CONNECTION_OK || !PrepareAll(c, ignored)) break;
        }
        Release(c);
    }

    PGconn* Acquire() {
        std::unique_lock lock(poolMutex_);
        // Waits without a time limit, so each Acquire needs its Release. The condition is checked
        // again after every wakeup.
        poolFree_.wait(lock, [this] { return !free_.empty(); });
        PGconn* c = free_.back();
        free_.pop_back();
        return c;
    }
    void Release(PGconn* c) {
        {
            std::lock_guard lock(poolMutex_);
            free_.push_back(c);
        }
        // Signals after unlocking, so the woken thread does not run straight into a held mutex.
        poolFree_.notify_one();
    }

    void ListenLoop() {
        while (!stop_) {
            if (PQstatus(listen_) != CONNECTION_OK) {
                // Until the listener is back, changes by other processes would go unheard.
                seen_ = false;
                PQreset(listen_);
                if (PQstatus(listen_) == CONNECTION_OK && Listen(listen_)) {
                    seen_ = true;
                    // Posts made during the outage left no notification on this connection, so the
                    // lists are dropped as if something had changed.
                    Notify();
                } else {
                    // The pause keeps an unreachable server from being tried in a tight loop.
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                continue;
            }
            pollfd pfd{PQsocket(listen_), POLLIN, 0};
            // The 100 ms timeout brings the loop back to check stop_, so the destructor need not
            // wait for a notification.
            if (::poll(&pfd, 1, 100) <= 0) continue;
            if (!PQconsumeInput(listen_)) continue;
            bool any = false;
            while (PGnotify* n = PQnotifies(listen_)) {
                any = true;
                PQfreemem(n);
            }
            // Notifications that arrive together cause one callback, which is enough to drop the
            // lists.
            if (any) Notify();
        }
    }

    std::string url_;
    std::vector<PGconn*> pool_, free_;
    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    PGconn* listen_ = nullptr;
    std::thread listener_;
    // Atomic because request threads read seen_ and the destructor sets stop_ while the listener
    // thread runs.
    std::atomic<bool> stop_{false}, seen_{false};
    std::mutex changedMutex_;
    std::function<void()> changed_;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url, int connections, std::string& error) {
    auto db = std::make_unique<PostgresDatabase>();
    // On failure db is destroyed here, which closes whatever connections Open had already stored.
    if (!db->Open(url, connections, error)) return nullptr;
    return db;
}

}  // namespace glacier::score
