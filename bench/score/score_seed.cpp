// score_seed: fills a score-server database with N players (ids p0 .. pN-1, scores spread over
// 0 .. 2,000,000, five countries, some with race wins) in one statement, for the benchmark.
//   score_seed --db sqlite:PATH|postgresql://... --players N
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Database.h"

// Opens the database once through the server's own code so that the tables exist, then connects
// directly with the SQLite or PostgreSQL library and lets the database generate the rows itself.
// Both branches follow the same pattern for everything but the random scores, so player 8 is 'p8'
// from 'RU' in either one. A failed step that is checked prints the database's message and returns
// 1.
int main(int argc, char** argv) {
    std::string url;
    long players = 1000000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string f = argv[i];
        if (f == "--db") url = argv[i + 1];
        else if (f == "--players") players = std::atol(argv[i + 1]);
    }
    std::string error;
    // Opening once makes the tables (and the PostgreSQL sequence).
    if (!glacier::score::OpenDatabase(url, 1, error)) {
        std::fprintf(stderr, "score_seed: %s\n", error.c_str());
        return 1;
    }
    const std::string n = std::to_string(players);
    // The prefix chooses the library; its 7 characters are cut off below to leave the file path.
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(url.substr(7).c_str(), &db);
        // The recursive query counts x from 0 to n - 1. The column filled with x + 1 therefore
        // ends at n, and the 'post' counter is set to that same number in the same transaction.
        // ANALYZE then refreshes the query planner's statistics for the filled table.
        const std::string sql =
            "BEGIN; WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < " + n + " - 1) "
            "INSERT INTO players SELECT 'useSnowTrail', 'p' || x, 'Player ' || x, 'Null', "
            "CASE x % 5 WHEN 0 THEN 'US' WHEN 1 THEN 'FR' WHEN 2 THEN 'DE' WHEN 3 THEN 'RU' ELSE 'JP' END, "
            "abs(random()) % 2000000, x + 1, x % 7, 0, 0, x + 1, CASE WHEN x % 7 > 0 THEN 1 ELSE 0 END FROM c; "
            "UPDATE counters SET value = " + n + " WHERE name = 'post'; COMMIT; ANALYZE;";
        char* msg = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            std::fprintf(stderr, "score_seed: %s\n", msg ? msg : "");
            return 1;
        }
        sqlite3_close(db);
    } else {
        PGconn* c = PQconnectdb(url.c_str());
        // PostgreSQL arrays start at 1, hence g % 5 + 1. After setval the sequence's next value is
        // n + 1, just past the last seeded row.
        const std::string sql =
            "INSERT INTO players SELECT 'useSnowTrail', 'p' || g, 'Player ' || g, 'Null', "
            "(ARRAY['US','FR','DE','RU','JP'])[g % 5 + 1], (random() * 2000000)::bigint, g + 1, g % 7, 0, 0, g + 1, "
            "CASE WHEN g % 7 > 0 THEN 1 ELSE 0 END FROM generate_series(0, " + n + " - 1) g; "
            "SELECT setval('post_seq', " + n + "); ANALYZE players;";
        PGresult* r = PQexec(c, sql.c_str());
        // PQexec returns the result of the last statement it ran, or of the one that failed, so
        // this one check covers the whole string.
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "score_seed: %s\n", PQerrorMessage(c));
            return 1;
        }
        PQclear(r);
        PQfinish(c);
    }
    std::printf("seeded %ld players\n", players);
    return 0;
}
