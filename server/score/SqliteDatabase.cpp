// The players in one SQLite file (WAL journal), one connection behind a lock: the cache of the
// server answers most reads, so the lock is taken by posts and cache misses only.
#include <sqlite3.h>

#include <filesystem>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Database.h"

namespace glacier::score {
namespace {

// Keeps players, daily records and the post counter in SQLite through statements prepared once in
// Open and reused until the destructor. Each read or write takes mutex_, binds its values, steps
// the statement and resets it, because the statements are shared by the calling threads. PostBatch
// writes scores: one transaction with a counter step and an upsert per post, then the change
// callback. A second connection belongs to a background thread that copies the journal into the
// file, and the destructor joins that thread before it closes anything. OpenDatabase picks the
// engine from the URL's prefix.
constexpr const char* kCounters = R"sql(
CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO counters (name, value) VALUES ('post', 0) ON CONFLICT (name) DO NOTHING;
)sql";

// Increments and reads the counter in one statement, so the first post gets 1, the next 2. It
// needs the 'post' row seeded above: without it no row comes back and PostBatch fails. Run inside
// the post's transaction, so a rollback takes the number back too.
constexpr const char* kNextSeq = "UPDATE counters SET value = value + 1 WHERE name = 'post' RETURNING value";

// Best of the stored and posted score (the sequence number moves only with a higher score); race
// counts are deltas; every value is a bound parameter.
constexpr const char* kUpsert = R"sql(
INSERT INTO players (table_key, id_user, name, avatar, country, score, score_seq,
                     wins, losses, fails, wins_seq, raced)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?7, ?11)
ON CONFLICT (table_key, id_user) DO UPDATE SET
  name = excluded.name, avatar = excluded.avatar, country = excluded.country,
  score_seq = CASE WHEN excluded.score > players.score THEN excluded.score_seq ELSE players.score_seq END,
  score = CASE WHEN excluded.score > players.score THEN excluded.score ELSE players.score END,
  wins_seq = CASE WHEN excluded.wins > 0 THEN excluded.wins_seq ELSE players.wins_seq END,
  wins = players.wins + excluded.wins, losses = players.losses + excluded.losses,
  fails = players.fails + excluded.fails,
  raced = CASE WHEN players.raced = 1 OR excluded.raced = 1 THEN 1 ELSE 0 END
)sql";

// Equal scores are ordered by who got there first. With A at 500 (seq 3) and B at 500 (seq 7), A
// leads; if A posts 500 again as seq 9, the strict > in the upsert keeps 3.
constexpr const char* kWorld =
    "SELECT name, avatar, score FROM players WHERE table_key = ?1 ORDER BY score DESC, score_seq LIMIT ?2";
// The country takes ?2 and pushes the limit to ?3, which is why List counts its parameter index
// instead of fixing it.
constexpr const char* kCountry =
    "SELECT name, avatar, score FROM players WHERE table_key = ?1 AND country = ?2 "
    "ORDER BY score DESC, score_seq LIMIT ?3";
// Only players with a race behind them are listed, so someone who has posted scores alone does not
// appear with 0 wins, while a racer who has yet to win does.
constexpr const char* kMultiplayer =
    "SELECT name, avatar, wins FROM players WHERE table_key = ?1 AND raced = 1 "
    "ORDER BY wins DESC, wins_seq LIMIT ?2";
constexpr const char* kGetDaily = "SELECT record FROM daily_records WHERE table_key = ?1 AND day = ?2";
// The conflict clause needs a unique key on (table_key, day); with it a second record for the same
// day replaces the first.
constexpr const char* kSetDaily =
    "INSERT INTO daily_records (table_key, day, record) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (table_key, day) DO UPDATE SET record = excluded.record";

// Both connections are opened without SQLite's own locking, so each must be used by one thread at
// a time: mutex_ ensures that for db_, and checkpointDb_ is left to the checkpoint thread once it
// runs.
class SqliteDatabase final : public Database {
public:
    // Also cleans up after an Open that failed half way: finalizing a null statement does nothing,
    // and the thread and connections are tested first. Statements go before db_, since
    // sqlite3_close refuses a connection that still has some.
    ~SqliteDatabase() override {
        {
            // Setting the flag under the lock means it cannot slip in between the loop's test of
            // stop_ and its wait, which would cost a full wait before the thread noticed.
            std::lock_guard lock(checkpointMutex_);
            stop_ = true;
        }
        checkpointWake_.notify_all();
        // Waits for the thread's final copy too, so checkpointDb_ is idle when it is closed.
        if (checkpointer_.joinable()) checkpointer_.join();
        if (checkpointDb_) sqlite3_close(checkpointDb_);
        for (auto* s : {nextSeq_, upsert_, world_, country_, multiplayer_, getDaily_, setDaily_, begin_, commit_,
                        rollback_})
            sqlite3_finalize(s);
        if (db_) sqlite3_close(db_);
    }

    // The order matters: the journal mode and tables must exist before the second connection and
    // the statements, because preparing a statement looks up its tables. On false, error holds the
    // reason and the destructor releases what was opened.
    bool Open(const std::string& path, std::string& error) {
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        // A failure here is not reported through ec; it shows up as the open below failing. A bare
        // file name such as "scores.db" has no parent and skips this.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        // SQLite usually hands back a handle even when opening fails, and the message is read from
        // it; a null handle means there was no memory for one.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            error = "cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
            return false;
        }
        // A lock held by the checkpoint connection makes a statement wait up to 5 s instead of
        // failing at once.
        sqlite3_busy_timeout(db_, 5000);
        char* msg = nullptr;
        // The journal is copied back into the file by a thread of its own (below), not by the post
        // that happens to fill it: a post never waits for that copy and its sync to the disk.
        if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;",
                         nullptr, nullptr, &msg) !=
                SQLITE_OK ||
            sqlite3_exec(db_, kSchema, nullptr, nullptr, &msg) != SQLITE_OK ||
            sqlite3_exec(db_, kCounters, nullptr, nullptr, &msg) != SQLITE_OK) {
            error = std::string("cannot set up ") + path + ": " + (msg ? msg : "");
            sqlite3_free(msg);
            return false;
        }
        // If this connection cannot be opened, Open still goes on: no thread is started, and the
        // destructor finds nothing to join.
        if (sqlite3_open_v2(path.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(checkpointDb_, 1000);
            // A connection checkpoints only once it has seen the file in WAL mode.
            sqlite3_exec(checkpointDb_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            checkpointer_ = std::thread([this] { CheckpointLoop(); });
        }
        // The chain stops at the first failure, so error describes that statement. BEGIN IMMEDIATE
        // takes the write lock at the start, so a busy file is met before any post has been worked
        // on.
        return Prepare(kNextSeq, nextSeq_, error) && Prepare(kUpsert, upsert_, error) &&
               Prepare(kWorld, world_, error) && Prepare(kCountry, country_, error) &&
               Prepare(kMultiplayer, multiplayer_, error) && Prepare(kGetDaily, getDaily_, error) &&
               Prepare(kSetDaily, setDaily_, error) && Prepare("BEGIN IMMEDIATE", begin_, error) &&
               Prepare("COMMIT", commit_, error) && Prepare("ROLLBACK", rollback_, error);
    }

    bool Post(const PostRecord& p) override { return PostBatch({&p}); }

    // All posts are stored or none. An empty batch commits an empty transaction and returns true.
    // The pointers are only read during the call and must not be null.
    bool PostBatch(const std::vector<const PostRecord*>& posts) override {
        std::lock_guard lock(mutex_);
        // Nothing has begun when this fails, so there is nothing to roll back.
        if (!Step(begin_)) return false;
        bool ok = true;
        for (const PostRecord* p : posts) {
            // One step is enough: SQLite finishes the update before it returns the first RETURNING
            // row. The value has to be read before the reset, which ends the row.
            ok = sqlite3_step(nextSeq_) == SQLITE_ROW;
            const int64_t seq = ok ? sqlite3_column_int64(nextSeq_, 0) : 0;
            sqlite3_reset(nextSeq_);
            if (!ok) break;
            Text(upsert_, 1, p->table);
            Text(upsert_, 2, p->idUser);
            Text(upsert_, 3, p->name);
            Text(upsert_, 4, p->avatar);
            Text(upsert_, 5, p->country);
            sqlite3_bind_int64(upsert_, 6, p->score);
            sqlite3_bind_int64(upsert_, 7, seq);
            sqlite3_bind_int64(upsert_, 8, p->win);
            sqlite3_bind_int64(upsert_, 9, p->lose);
            sqlite3_bind_int64(upsert_, 10, p->fail);
            // A post with a win, loss or fail marks the player as a racer; one with 0, 0, 0 leaves
            // an earlier mark alone, because the upsert never clears it.
            sqlite3_bind_int(upsert_, 11, (p->win + p->lose + p->fail) > 0 ? 1 : 0);
            if (!(ok = Step(upsert_))) break;
        }
        if (ok) ok = Step(commit_);
        // Also covers a failed commit. A transaction left open would make the next BEGIN fail.
        if (!ok) Step(rollback_);
        // Runs with mutex_ still held, so the callback must not call a method here that locks it:
        // std::mutex is not recursive.
        if (ok && changed_) changed_();
        return ok;
    }

    // nullopt means the query failed; an empty list means it worked and matched nobody.
    std::optional<std::vector<ListRow>> List(ListKind kind, const std::string& table, const std::string& country,
                                             int limit) override {
        std::lock_guard lock(mutex_);
        sqlite3_stmt* s = kind == ListKind::World ? world_ : kind == ListKind::Country ? country_ : multiplayer_;
        int i = 1;
        Text(s, i++, table);
        if (kind == ListKind::Country) Text(s, i++, country);
        sqlite3_bind_int(s, i, limit);
        std::vector<ListRow> rows;
        int rc;
        // rc keeps the reason the loop ended, and rows read before an error are dropped rather
        // than returned as a short list.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            rows.push_back({Column(s, 0), Column(s, 1), sqlite3_column_int64(s, 2)});
        // Ends the read. A statement left open on its snapshot would keep the checkpoints from
        // restarting the journal.
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return std::nullopt;
        return rows;
    }

    // Tells three outcomes apart: the record, an empty string when the day has none, and nullopt
    // when the read failed.
    std::optional<std::string> DailyRecord(const std::string& table, const std::string& day) override {
        std::lock_guard lock(mutex_);
        Text(getDaily_, 1, table);
        Text(getDaily_, 2, day);
        const int rc = sqlite3_step(getDaily_);
        std::string record = rc == SQLITE_ROW ? Column(getDaily_, 0) : std::string();
        sqlite3_reset(getDaily_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return std::nullopt;
        return record;
    }

    bool SetDailyRecord(const std::string& table, const std::string& day, const std::string& record) override {
        std::lock_guard lock(mutex_);
        Text(setDaily_, 1, table);
        Text(setDaily_, 2, day);
        Text(setDaily_, 3, record);
        return Step(setDaily_);
    }

    // One process owns the file, so every change passes through Post.
    void WatchChanges(std::function<void()> changed) override { changed_ = std::move(changed); }
    bool ChangesSeen() const override { return true; }

private:
    // At SQLite's default page of 4096 bytes, 20000 frames x 4 KB comes to about 80 MB.
    static constexpr int kRestartFrames = 20000;  // about 80 MB of journal

    // checkpointMutex_ is held only to test stop_ and to wait. It is released around the copying,
    // so the destructor can set the flag without waiting for the disk.
    void CheckpointLoop() {
        std::unique_lock lock(checkpointMutex_);
        while (!stop_) {
            // Wakes after half a second or on notify; a spurious wake just brings the next copy
            // forward.
            checkpointWake_.wait_for(lock, std::chrono::milliseconds(500));
            if (stop_) break;
            lock.unlock();
            // Copies without holding up the posts; a journal that has grown long under steady posts
            // is restarted from its beginning (which waits for the post being written).
            int logFrames = 0, copied = 0;
            // PASSIVE copies what it can without waiting for readers or writers. logFrames
            // receives the journal's length: 20001 frames bring on the restart below, 20000 do
            // not.
            sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
            if (logFrames > kRestartFrames)
                sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
            lock.lock();
        }
        // A last full copy on the way out, so the file alone holds everything.
        lock.unlock();
        sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }

    // The persistent flag tells SQLite that the statement will be kept for long. On failure stmt
    // is null, which the destructor accepts.
    bool Prepare(const char* sql, sqlite3_stmt*& stmt, std::string& error) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK) return true;
        error = std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_);
        return false;
    }
    // TRANSIENT makes SQLite copy the bytes, so v may go away before the step. Parameters count
    // from 1, while the columns in Column count from 0.
    static void Text(sqlite3_stmt* s, int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    // Copies the value out, since SQLite's pointer ends with the next step or reset. A NULL column
    // becomes an empty string.
    static std::string Column(sqlite3_stmt* s, int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
    }
    // For statements whose rows nobody reads. The reset lets the statement run again and release
    // its locks, and clearing the bindings keeps one call's values out of the next.
    static bool Step(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt *nextSeq_ = nullptr, *upsert_ = nullptr, *world_ = nullptr, *country_ = nullptr,
                 *multiplayer_ = nullptr, *getDaily_ = nullptr, *setDaily_ = nullptr, *begin_ = nullptr,
                 *commit_ = nullptr, *rollback_ = nullptr;
    std::mutex mutex_;
    std::function<void()> changed_;
    sqlite3* checkpointDb_ = nullptr;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stop_ = false;
};

}  // namespace

// When Open fails, db is destroyed on return, which closes whatever was opened; the caller gets
// null and the reason in error.
std::unique_ptr<Database> OpenSqlite(const std::string& path, std::string& error) {
    auto db = std::make_unique<SqliteDatabase>();
    if (!db->Open(path, error)) return nullptr;
    return db;
}

// "sqlite:scores.db" loses its 7-character prefix and opens scores.db, while a PostgreSQL address
// is passed on whole. connections matters to PostgreSQL only, as SQLite works through one
// connection for its calls.
std::unique_ptr<Database> OpenDatabase(const std::string& url, int connections, std::string& error) {
    if (url.rfind("sqlite:", 0) == 0) return OpenSqlite(url.substr(7), error);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return OpenPostgres(url, connections, error);
    error = "the database must be sqlite:PATH or postgresql://...";
    return nullptr;
}

}  // namespace glacier::score
