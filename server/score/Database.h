#pragma once
// Where the score server keeps its players: SQLite in one file, or PostgreSQL shared by several
// server processes. Every statement is prepared; values only ever travel as bound parameters.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Rules.h"

namespace glacier::score {

/// One post, already checked and cleaned.
struct PostRecord {
    std::string table, idUser, name, avatar, country;
    int64_t score = 0, win = 0, lose = 0, fail = 0;
};

/// The three lists the game reads.
enum class ListKind { World, Country, Multiplayer };

/// The schema, shared by both databases:
///   players        one row per (table, player): best score with the sequence number of the post
///                  that set it (ties go to the earlier post), race totals, and the sequence number
///                  of the post that last raised the wins; `raced` marks players of the
///                  multiplayer list.
///   daily_records  one record text per (table, day): the day's mission or challenge, for the
///                  "MissionsVireo" and "ChallengeVireo" tables.
class Database {
public:
    virtual ~Database() = default;
    /// Stores a post: the higher of the stored and the posted score, race counts added. False on a
    /// database failure (nothing is stored then).
    virtual bool Post(const PostRecord& post) = 0;
    /// Stores several posts in one transaction, in order: all or none. False on a failure.
    virtual bool PostBatch(const std::vector<const PostRecord*>& posts) = 0;
    /// The list, best first; nothing on a database failure.
    virtual std::optional<std::vector<ListRow>> List(ListKind kind, const std::string& table,
                                                     const std::string& country, int limit) = 0;
    /// The record stored for (table, day), "" when there is none; nothing on a database failure.
    virtual std::optional<std::string> DailyRecord(const std::string& table, const std::string& day) = 0;
    /// Stores the record for (table, day), replacing an older one.
    virtual bool SetDailyRecord(const std::string& table, const std::string& day, const std::string& record) = 0;
    /// Called (from any thread) whenever any process changed the players, so cached lists can be
    /// dropped. `changed` is called at least once for every change after it is set.
    virtual void WatchChanges(std::function<void()> changed) = 0;
    /// False while changes by other processes may go unseen (cached lists must not be trusted).
    virtual bool ChangesSeen() const = 0;
};

/// The statements that make the tables above when they are missing.
extern const char* const kSchema;

/// Opens "sqlite:PATH" or "postgresql://..." (also "postgres://..."); `connections` is the number
/// of PostgreSQL connections (one per server thread). Null with `error` set when it cannot.
std::unique_ptr<Database> OpenDatabase(const std::string& url, int connections, std::string& error);

std::unique_ptr<Database> OpenSqlite(const std::string& path, std::string& error);
std::unique_ptr<Database> OpenPostgres(const std::string& url, int connections, std::string& error);

}  // namespace glacier::score
