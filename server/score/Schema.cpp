// The tables both databases hold (SQLite reads BIGINT as its INTEGER).
#include "Database.h"

namespace glacier::score {

// IF NOT EXISTS lets this script run again on a database that already has the tables, but it also
// means that an edited column does not reach an existing table. Each players index starts with the
// columns a list filters on, then its sort order and tie-breaker.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  table_key TEXT NOT NULL, id_user TEXT NOT NULL,
  name TEXT NOT NULL, avatar TEXT NOT NULL, country TEXT NOT NULL,
  score BIGINT NOT NULL, score_seq BIGINT NOT NULL,
  wins BIGINT NOT NULL, losses BIGINT NOT NULL, fails BIGINT NOT NULL, wins_seq BIGINT NOT NULL,
  raced INTEGER NOT NULL,
  PRIMARY KEY (table_key, id_user));
CREATE INDEX IF NOT EXISTS players_world ON players (table_key, score DESC, score_seq);
CREATE INDEX IF NOT EXISTS players_country ON players (table_key, country, score DESC, score_seq);
CREATE INDEX IF NOT EXISTS players_wins ON players (table_key, raced, wins DESC, wins_seq);
CREATE TABLE IF NOT EXISTS daily_records (
  table_key TEXT NOT NULL, day TEXT NOT NULL, record TEXT NOT NULL, PRIMARY KEY (table_key, day));
)sql";

}  // namespace glacier::score
