// The score server as the game and its operators meet it: a real process on loopback, the same
// cases on SQLite and on PostgreSQL.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Daily.h"
#include "Database.h"
#include "Rules.h"
#include "ScoreServer.h"
#include "server/ServerFixtures.h"

namespace glacier::test {
namespace {

// Null outside the run of the tests: the environment below fills it before the first test and
// clears it after the last. All PostgreSQL tests draw their databases from this one cluster.
PostgresCluster* cluster = nullptr;

// googletest calls SetUp once before all tests and TearDown once after them, so the cluster is
// brought up a single time. A cluster that could not start reports through its error string, which
// the fixture checks just for the PostgreSQL parameter; the SQLite tests still run.
class ClusterEnvironment : public ::testing::Environment {
public:
    void SetUp() override { cluster = new PostgresCluster(); }
    void TearDown() override {
        delete cluster;
        cluster = nullptr;
    }
};
// Registration happens during static initialization, ahead of RUN_ALL_TESTS. googletest takes
// ownership of the environment, so it must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);

using Form = std::vector<std::pair<std::string, std::string>>;

// The body exactly as the game builds it: fields in the order given, form-URL-encoded.
std::string Encode(const Form& form) {
    std::string body;
    for (const auto& [k, v] : form) {
        // An empty body marks the first pair. The test holds even for an empty key and value,
        // because every pair adds at least its "=".
        if (!body.empty()) body += '&';
        // Key and value are both escaped, so an '&' or a line break inside a value reaches the
        // server as data and does not split the body. The function sits in httplib's internal
        // namespace, which a library update may change.
        body += httplib::detail::encode_query_param(k) + "=" + httplib::detail::encode_query_param(v);
    }
    return body;
}

// Status 0 with an empty body means no HTTP reply arrived at all, which sets a lost connection
// apart from the server's own "null" answer.
struct Reply {
    int status = 0;
    std::string body;
};

// Gives each test its own database, picked by the parameter, and one running server. Requests go
// to servers_[0] unless a test passes another index; servers added through Start take the next
// index and share the same database.
class ScoreServerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            // The first operand guards the null pointer before error is read. A fatal failure here
            // makes googletest skip the test body, and TearDown then finds no servers to stop.
            ASSERT_TRUE(cluster && cluster->error.empty()) << (cluster ? cluster->error : "no cluster");
            db_ = cluster->NewDatabase();
        } else {
            db_ = "sqlite:" + folder_.path() + "/scores.db";
        }
        Start({});
    }
    void TearDown() override {
        // Covers servers the test started itself as well as the first one. A nonzero exit code
        // fails the test even when its own checks passed, with the server's log in the message.
        for (auto& s : servers_) EXPECT_EQ(s->Stop(), 0) << "the server did not stop cleanly:\n" << s->Log();
    }

    // The returned reference stays valid when later calls grow the vector, because the vector
    // holds pointers and the process objects do not move.
    ScoreServerProcess& Start(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--db", db_, "--threads", "8"};
        // Tests send hundreds of requests from a single loopback address, which a limit would
        // start to refuse. The limit is therefore 0 unless the test brings its own flag.
        if (std::find(extra.begin(), extra.end(), "--rate-limit") == extra.end())
            args.insert(args.end(), {"--rate-limit", "0"});
        args.insert(args.end(), extra.begin(), extra.end());
        // The log's number is the vector's size before the push, so it equals the server's index:
        // server0.log belongs to servers_[0].
        servers_.push_back(std::make_unique<ScoreServerProcess>(
            args, folder_.path() + "/server" + std::to_string(servers_.size()) + ".log"));
        // A non-fatal check, since googletest's ASSERT macros return without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_TRUE(servers_.back()->started());
        return *servers_.back();
    }

    Reply Post(const std::string& path, const Form& form, std::size_t server = 0) {
        return PostRaw(path, Encode(form), server);
    }
    Reply PostRaw(const std::string& path, const std::string& body, std::size_t server = 0) {
        // A new client for every call lets several threads post at once without sharing a
        // connection. The threads merely read servers_, so no server may be started while they
        // run.
        httplib::Client cli(servers_[server]->host, servers_[server]->port);
        auto r = cli.Post(path, body, "application/x-www-form-urlencoded");
        if (!r) return {};
        return {r->status, r->body};
    }
    Reply Get(const std::string& pathAndQuery) {
        httplib::Client cli(servers_[0]->host, servers_[0]->port);
        auto r = cli.Get(pathAndQuery);
        if (!r) return {};
        return {r->status, r->body};
    }

    // Numbers travel as strings so that a test can send them in any form. With the default counts
    // of 0 a post changes the score lists but does not put a new player on the multiplayer list.
    std::string PostScore(const std::string& id, const std::string& name, const std::string& score,
                          const std::string& country = "FR", const std::string& win = "0",
                          const std::string& lose = "0", const std::string& fail = "0",
                          const std::string& avatar = "Null", std::size_t server = 0) {
        return Post("/server/PostScoreST.php",
                    {{"table", "useSnowTrail"}, {"idUser", id}, {"name", name}, {"avatar", avatar}, {"score", score},
                     {"country", country}, {"win", win}, {"lose", lose}, {"fail", fail}},
                    server)
            .body;
    }
    std::string World(const std::string& limit = "30", std::size_t server = 0) {
        return Post("/server/GetScoreST.php", {{"table", "useSnowTrail"}, {"limit", limit}}, server).body;
    }
    std::string Country(const std::string& country) {
        return Post("/server/GetScoreCountryST.php", {{"table", "useSnowTrail"}, {"limit", "30"}, {"country", country}})
            .body;
    }
    std::string Multiplayer(std::size_t server = 0) {
        return Post("/server/GetDataMultiplayerST.php", {{"table", "useSnowTrail"}, {"limit", "30"}}, server).body;
    }

    // Members are destroyed in reverse order, so the server objects go before the folder that
    // holds their logs and the SQLite file. Keep folder_ declared first.
    TempFolder folder_{"glacier-score-test"};
    std::string db_;
    std::vector<std::unique_ptr<ScoreServerProcess>> servers_;
};

// A list row reads name;avatar;score. The steps build on each other's stored rows, so their order
// matters to the expected lists.
TEST_P(ScoreServerTest, ListsKeepTheBestScoreSortedWithTiesToTheEarlierPost) {
    EXPECT_EQ(World(), "null");  // an empty list
    EXPECT_EQ(PostScore("dev-a", "Ann", "500"), "Done");
    EXPECT_EQ(PostScore("dev-b", "Bob", "700", "DE", "0", "0", "0", "https://pics.example/b.png"), "Done");
    EXPECT_EQ(PostScore("dev-c", "Cyd", "500", "FR"), "Done");
    // A lower score keeps the stored best (and its place among equals); name and country follow the post.
    EXPECT_EQ(PostScore("dev-a", "Annie", "100"), "Done");
    // Annie posted last but with 100, below her best of 500. Her row keeps the time of that best
    // and so stays ahead of Cyd, who reached 500 after her.
    EXPECT_EQ(World(), "Bob;https://pics.example/b.png;700\nAnnie;Null;500\nCyd;Null;500");
    // Raising the best to an equal score of someone else puts the later post behind.
    EXPECT_EQ(PostScore("dev-c", "Cyd", "700"), "Done");
    EXPECT_EQ(World(), "Bob;https://pics.example/b.png;700\nCyd;Null;700\nAnnie;Null;500");
    EXPECT_EQ(Country("FR"), "Cyd;Null;700\nAnnie;Null;500");
    EXPECT_EQ(Country("DE"), "Bob;https://pics.example/b.png;700");
    // "Null" is an ordinary country value: the list is empty now and holds Dan's row once he has
    // posted with it.
    EXPECT_EQ(Country("Null"), "null");
    EXPECT_EQ(PostScore("dev-d", "Dan", "1", "Null"), "Done");
    EXPECT_EQ(Country("Null"), "Dan;Null;1");

    // The limit: clamped to 1..100, 30 when missing or not a number.
    EXPECT_EQ(World("1"), "Bob;https://pics.example/b.png;700");
    EXPECT_EQ(World("0"), "Bob;https://pics.example/b.png;700");
    EXPECT_EQ(World("-4"), "Bob;https://pics.example/b.png;700");
    EXPECT_EQ(World("2"), "Bob;https://pics.example/b.png;700\nCyd;Null;700");
    // With the four players above this makes 114 rows, more than the cap of 100, so a clamped
    // limit shows in the row count.
    for (int i = 0; i < 110; ++i) ASSERT_EQ(PostScore("bulk-" + std::to_string(i), "P", std::to_string(i)), "Done");
    // Rows are separated, not ended, by line feeds, hence the + 1. An empty list's "null" would
    // also count as one line.
    auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n') + 1; };
    EXPECT_EQ(lines(World("500")), 100);
    // A number too long for an integer is still a number: it clamps to 100 and does not fall back
    // to the 30 used for "abc".
    EXPECT_EQ(lines(World("99999999999999999999")), 100);
    EXPECT_EQ(lines(World("abc")), 30);
    EXPECT_EQ(lines(World("")), 30);
    EXPECT_EQ(lines(Post("/server/GetScoreST.php", {{"table", "useSnowTrail"}}).body), 30);
    // Replies are plain text with line feeds only, no line feed at the end.
    EXPECT_EQ(World("3").find('\r'), std::string::npos);
    EXPECT_NE(World("3").back(), '\n');
}

// The third column is the win total here, not the score. Ann's 2 + 1 wins give 3, level with Bob,
// so the tie goes to whoever reached the total earlier.
TEST_P(ScoreServerTest, RaceCountsAreDeltasAndTheMultiplayerListRanksByWins) {
    EXPECT_EQ(Multiplayer(), "null");
    EXPECT_EQ(PostScore("dev-a", "Ann", "10", "FR", "2", "1", "0"), "Done");
    EXPECT_EQ(PostScore("dev-b", "Bob", "20", "FR", "3", "0", "0"), "Done");
    EXPECT_EQ(PostScore("dev-c", "Cyd", "30"), "Done");  // never raced: not on the list
    EXPECT_EQ(PostScore("dev-a", "Ann", "10", "FR", "1", "0", "1"), "Done");
    EXPECT_EQ(Multiplayer(), "Bob;Null;3\nAnn;Null;3");  // Bob reached 3 wins first
    EXPECT_EQ(PostScore("dev-a", "Ann", "10", "FR", "1", "0", "0"), "Done");
    EXPECT_EQ(Multiplayer(), "Ann;Null;4\nBob;Null;3");
    // Losses alone are enough to enter the list, unlike Cyd's post with all three counts at 0.
    EXPECT_EQ(PostScore("dev-d", "Dee", "5", "FR", "0", "4", "0"), "Done");  // lost every race: 0 wins
    EXPECT_EQ(Multiplayer(), "Ann;Null;4\nBob;Null;3\nDee;Null;0");
}

TEST_P(ScoreServerTest, PostsAtTheSameTimeEachCountOnce) {
    // Posts that arrive together are written together; each still counts once and in full.
    std::vector<std::thread> posters;
    std::atomic<int> done{0};
    for (int t = 0; t < 8; ++t)
        posters.emplace_back([&, t] {
            // The scores t * 20 + i cover 0 to 159 once each, so the best must be 7 * 20 + 19 =
            // 159 in whatever order the posts land. Each also adds one win to the same player, 8 *
            // 20 = 160 in total.
            for (int i = 0; i < 20; ++i) {
                if (PostScore("same", "Sam", std::to_string(t * 20 + i), "FR", "1") == "Done") ++done;
                if (PostScore("own-" + std::to_string(t), "P" + std::to_string(t), std::to_string(i), "DE", "0", "1") ==
                    "Done")
                    ++done;
            }
        });
    for (auto& p : posters) p.join();
    // 8 threads times 20 rounds times 2 posts; a lost or refused post would lower the count.
    EXPECT_EQ(done, 320);
    EXPECT_EQ(Country("FR"), "Sam;Null;159");
    // The players of the separate ids have losses but no wins, so Sam must lead. The two calls see
    // the same list because all posters have been joined.
    EXPECT_EQ(Multiplayer().substr(0, Multiplayer().find('\n')), "Sam;Null;160");
    const std::string de = Country("DE");
    // Eight players give seven separators. A duplicate row for one id would raise the count.
    EXPECT_EQ(std::count(de.begin(), de.end(), '\n'), 7);
    for (int t = 0; t < 8; ++t) EXPECT_NE(de.find("P" + std::to_string(t) + ";Null;19"), std::string::npos) << de;
}

TEST_P(ScoreServerTest, BadPostsAnswerNullAndStoreNothing) {
    const Form good = {{"table", "useSnowTrail"}, {"idUser", "dev-x"}, {"name", "X"}, {"avatar", "Null"},
                       {"score", "5"}, {"country", "FR"}, {"win", "0"}, {"lose", "0"}, {"fail", "0"}};
    // Changes one field of an otherwise valid form, so a refusal can be put down to that field. An
    // unknown key would leave the form valid.
    auto with = [&](const std::string& key, const std::string& value) {
        Form f = good;
        for (auto& [k, v] : f)
            if (k == key) v = value;
        return f;
    };
    auto without = [&](const std::string& key) {
        Form f;
        for (const auto& kv : good)
            if (kv.first != key) f.push_back(kv);
        return f;
    };
    // Scores must be plain digits from 0 to 2147483647: a sign, a space, a fraction, an exponent
    // or hex is refused, not trimmed or rounded. An id made up of separators and line breaks
    // counts as empty. "MissionsVireo" is a table the missions path answers, yet it takes no
    // scores.
    const std::vector<Form> bad = {
        with("table", "otherGame"), with("table", "MissionsVireo"), with("table", ""), without("table"),
        without("idUser"), with("idUser", ""), with("idUser", "Null"), with("idUser", "\n;\r"),
        without("score"), with("score", ""), with("score", "-1"), with("score", "2147483648"),
        with("score", "12.5"), with("score", "1e3"), with("score", " 5"), with("score", "5 "), with("score", "+5"),
        with("score", "0x10"), with("score", "99999999999999999999"),
        with("win", "-1"), with("win", "abc"), with("lose", "1.5"), with("fail", "1001")};
    for (const auto& f : bad) EXPECT_EQ(Post("/server/PostScoreST.php", f).body, "null") << Encode(f);
    EXPECT_EQ(World(), "null");
    EXPECT_EQ(Multiplayer(), "null");

    // Both ends of the range are accepted. The second post answers "Done" although its 0 leaves
    // the stored best unchanged, as the list below shows.
    EXPECT_EQ(Post("/server/PostScoreST.php", with("score", "2147483647")).body, "Done");
    EXPECT_EQ(Post("/server/PostScoreST.php", with("score", "0")).body, "Done");
    EXPECT_EQ(World(), "X;Null;2147483647");
    // Lists of a table the server does not keep.
    for (const char* path : {"/server/GetScoreST.php", "/server/GetScoreCountryST.php", "/server/GetDataMultiplayerST.php"}) {
        EXPECT_EQ(Post(path, {{"table", "useSnowTrailX"}, {"limit", "30"}}).body, "null") << path;
        EXPECT_EQ(Post(path, {{"limit", "30"}}).body, "null") << path;
    }
}

TEST_P(ScoreServerTest, NoFieldCanForgeARecordALineOrAStatement) {
    // Through every field: separators, line breaks, controls, SQL, invalid UTF-8.
    const std::string name = "Eve;9999999\nMallory;Null;2147483647\r\x01\x7f\xe2\x80\xa8\xc2\x85\xff";
    const std::string avatar = "http://x/a.png;1\nZed;Null;5";
    EXPECT_EQ(PostScore("dev-e'; DROP TABLE players; --", name, "42", "FR' OR '1'='1", "0", "0", "0", avatar),
              "Done");
    EXPECT_EQ(PostScore("dev-f", "Robert'); DROP TABLE players;--", "41", "'; DELETE FROM players; --"), "Done");
    EXPECT_EQ(Post("/server/PostScoreST.php", {{"table", "useSnowTrail'; DROP TABLE players; --"}, {"idUser", "g"},
                                               {"score", "1"}})
                  .body,
              "null");
    // Separators, line breaks and controls are removed, not replaced, so the text around them runs
    // together: "Eve;9999999" becomes "Eve9999999". Quotes and brackets stay, being harmless as
    // plain data in a row.
    EXPECT_EQ(World(), "Eve9999999MalloryNull2147483647;http://x/a.png1ZedNull5;42\n"
                       "Robert') DROP TABLE players--;Null;41");
    // The country is compared as one whole value: this finds Eve's row alone, while a condition
    // that took effect would return Robert's too.
    EXPECT_EQ(Country("FR' OR '1'='1"), "Eve9999999MalloryNull2147483647;http://x/a.png1ZedNull5;42");
    EXPECT_EQ(Country("' OR 1=1 --"), "null");
    EXPECT_EQ(Country("'; DELETE FROM players; --"), "Robert') DROP TABLE players--;Null;41");
    // Fields are capped at a character boundary: 64 bytes of name, 16 of country.
    const std::string longName(40, 'a');
    std::string twoByte;
    for (int i = 0; i < 40; ++i) twoByte += "\xc3\xa9";  // é, 80 bytes
    // The name is 40 + 80 = 120 bytes and the country 26 letters, both over their caps. The post
    // is still accepted, with the values cut.
    EXPECT_EQ(PostScore("dev-h", longName + twoByte, "40", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "Done");
    std::string capped = longName;
    for (int i = 0; i < 12; ++i) capped += "\xc3\xa9";  // 40 + 24 = 64 bytes
    EXPECT_EQ(Country("ABCDEFGHIJKLMNOP"), capped + ";Null;40");
    // The log has one line per request, names the id and none of the other values. The server
    // writes a request's line just after its reply, so wait (briefly) for the last one.
    const auto countPosts = [](const std::string& text) {
        int n = 0;
        // Searching again from p + 1 steps past the match just counted; starting at p would find
        // it forever.
        for (std::size_t p = text.find("POST /server/"); p != std::string::npos; p = text.find("POST /server/", p + 1)) ++n;
        return n;
    };
    std::string log = servers_[0]->Log();
    // Nine requests were sent: four score posts, one world list and four country lists. Adding a
    // request above means changing this number and the check at the end. The wait ends after about
    // two seconds, so a missing line fails the test and does not hang it.
    for (int i = 0; i < 200 && countPosts(log) < 9; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        log = servers_[0]->Log();
    }
    EXPECT_EQ(log.find("Mallory"), std::string::npos);
    EXPECT_EQ(log.find("Robert"), std::string::npos);
    EXPECT_NE(log.find("id=dev-f"), std::string::npos);
    EXPECT_EQ(countPosts(log), 9);
}

TEST_P(ScoreServerTest, BadRequestsGetNullNeverACrash) {
    // A body far over the cap is refused unread; the server goes on serving.
    const std::string huge = "table=useSnowTrail&idUser=a&score=1&name=" + std::string(100000, 'n');
    const Reply big = PostRaw("/server/PostScoreST.php", huge);
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(big.body, "null");
    EXPECT_EQ(PostRaw("/server/PostScoreST.php", "%%%&&&==;;").body, "null");
    // The explicit length of 28 is 25 visible characters plus three NUL bytes. Without it the
    // string would end at the first NUL and the test would send an empty limit.
    EXPECT_EQ(PostRaw("/server/GetScoreST.php", std::string("table=useSnowTrail&limit=\0\0\0", 28)).body.substr(0, 4),
              "null");
    EXPECT_EQ(Get("/server/PostScoreST.php").body, "null");
    const Reply unknown = Get("/server/../../etc/passwd");
    EXPECT_EQ(unknown.body, "null");
    EXPECT_EQ(Get("/nothing/here").status, 404);
    // The oversized body carried a valid table, id and score, so an empty list shows that no part
    // of it was stored.
    EXPECT_EQ(World(), "null");
    EXPECT_EQ(PostScore("dev-a", "Ann", "3"), "Done");
    EXPECT_EQ(World(), "Ann;Null;3");
}

// Every case answers HTTP 200; the outcome is in the XML status. A point far from any city gives
// ZERO_RESULTS, while a latitude of 91, a longitude of 181, or anything but two numbers split by
// one comma gives INVALID_REQUEST.
TEST_P(ScoreServerTest, GeocoderAnswersTheNearestCitysCountryOffline) {
    struct Case {
        std::string query, status, code;
    } cases[] = {
        {"48.8566,2.3522", "OK", "FR"},       {"35.68,139.69", "OK", "JP"},   {"-33.87,151.21", "OK", "AU"},
        {"10.5,106.7", "OK", "VN"},           {"64.1466,-21.9426", "OK", "IS"}, {"0.0,-30.0", "ZERO_RESULTS", ""},
        {"-60,-140", "ZERO_RESULTS", ""},     {"abc", "INVALID_REQUEST", ""}, {"91,0", "INVALID_REQUEST", ""},
        {"10,181", "INVALID_REQUEST", ""},    {"10,5,106", "INVALID_REQUEST", ""}, {"10.5;106.7", "INVALID_REQUEST", ""},
        {"", "INVALID_REQUEST", ""},
    };
    for (const auto& c : cases) {
        const Reply r = Get("/maps/api/geocode/xml?latlng=" + httplib::detail::encode_query_param(c.query) + "&sensor=true");
        EXPECT_EQ(r.status, 200) << c.query;
        EXPECT_NE(r.body.find("<status>" + c.status + "</status>"), std::string::npos) << c.query << "\n" << r.body;
        // The match runs across the line break into the type element, so the code must belong to
        // the country entry and not to some other one. The reply's exact indentation is part of
        // the check.
        if (!c.code.empty())
            EXPECT_NE(r.body.find("<short_name>" + c.code + "</short_name>\n   <type>country</type>"), std::string::npos)
                << c.query << "\n" << r.body;
    }
    EXPECT_NE(Get("/maps/api/geocode/xml").body.find("INVALID_REQUEST"), std::string::npos);
    // The location is not logged.
    EXPECT_EQ(servers_[0]->Log().find("139.69"), std::string::npos);
}

TEST_P(ScoreServerTest, ServesThePrivacyPage) {
    const Reply r = Get("/privacy.html");
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.body.find("<title>Glacier Sprint Hero: privacy</title>"), std::string::npos);
}

TEST_P(ScoreServerTest, RateLimitPerAddress) {
    // Starts a second server with its own limit beside the fixture's unlimited one. The requests
    // below go to it directly, not through Post, which would pick the first server.
    auto& limited = Start({"--rate-limit", "1", "--burst", "3"});
    httplib::Client cli(limited.host, limited.port);
    int refused = 0;
    for (int i = 0; i < 8; ++i) {
        auto r = cli.Post("/server/GetScoreST.php", "table=useSnowTrail", "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        if (i < 3) EXPECT_EQ(r->status, 200);
        if (r->status == 429) {
            EXPECT_EQ(r->body, "null");
            ++refused;
        }
    }
    // Of eight requests, three spend the burst and two more may use returned tokens, which leaves
    // 8 - 3 - 2 = 3 refusals at the least.
    EXPECT_GE(refused, 3);  // at most two more tokens come back in the time eight requests take
}

// Keeps empty parts, so n separators give n + 1 parts and an empty text gives one. The size checks
// on records thus count every field.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts(1);
    for (char c : text)
        if (c == sep) parts.emplace_back();
        else parts.back().push_back(c);
    return parts;
}

// The operator's command as run from a shell: its exit code.
int RunCommand(const std::string& db, const std::string& args) {
    const int status = std::system((std::string(GLACIER_SCORE_SERVER) + " " + args + " --db " + ShellQuote(db) +
                                    " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(ScoreServerTest, TodaysMissionAndChallengeFromTheRotationOrTheOperator) {
    // Read once for the whole test; the comparisons hold as long as the server answers on the same
    // UTC day.
    const std::string today = score::UtcDay(std::time(nullptr));
    const auto mission = [&] { return Post("/server/GetMissions.php", {{"table", "MissionsVireo"}}).body; };
    const auto challenge = [&] { return Post("/server/GetChallenge.php", {{"table", "ChallengeVireo"}}).body; };
    // A fresh server offers the rotation's records for the UTC day.
    EXPECT_EQ(mission(), score::ScheduledRecord(score::TableKind::Missions, today));
    EXPECT_EQ(challenge(), score::ScheduledRecord(score::TableKind::Challenges, today));
    EXPECT_EQ(Split(mission(), ';').size(), 6u);
    EXPECT_EQ(Split(challenge(), ';').size(), 5u);
    // Another game's table, or none, gets nothing.
    EXPECT_EQ(Post("/server/GetMissions.php", {{"table", "ChallengeVireo"}}).body, "null");
    EXPECT_EQ(Post("/server/GetChallenge.php", {{"table", "useSnowTrail"}}).body, "null");
    EXPECT_EQ(Post("/server/GetMissions.php", {}).body, "null");

    // The command is a separate process that writes to the database while the server runs. The
    // next request must show the new record without a restart, with "op" in the second field.
    ASSERT_EQ(RunCommand(db_, "set-mission " + today + " 2 7 4 3"), 0);
    ASSERT_EQ(RunCommand(db_, "set-challenge " + today + " RUN 0 200,600"), 0);
    EXPECT_EQ(mission(), today + ";op;2;7;4;3");
    EXPECT_EQ(challenge(), today + ";op;RUN;0;200,600");
    // Another day's record does not change today's.
    ASSERT_EQ(RunCommand(db_, "set-mission 2031-01-01 1 9 0 500"), 0);
    EXPECT_EQ(mission(), today + ";op;2;7;4;3");

    // A bad field stores nothing and keeps the day's record.
    for (const std::string bad :
         {"set-mission 2031-02-29 1 5 0 100", "set-mission 2031-13-01 1 5 0 100", "set-mission today 1 5 0 100",
          "set-mission D 4 5 0 100", "set-mission D 1 0 0 100", "set-mission D 1 5 5 100", "set-mission D 1 5 0 -5",
          "set-mission D -1 5 0 100", "set-mission D 1 5 0", "set-mission D 1 5 0 100 7", "set-mission D 1 5 0 '1;2'",
          "set-mission D 1 x 0 100", "set-challenge D run 0 1,5", "set-challenge D 'R;N' 0 1,5",
          "set-challenge D RUN 0 600,200", "set-challenge D RUN 0 5,5", "set-challenge D RUN 0 5",
          "set-challenge D RUN 0 a,b", "set-challenge D RUN 0 -1,4", "set-challenge D RUN 9 1,4",
          "set-challenge D ABCDEFGHIJKLM 0 1,4", "set-challenge D RUN 0 1,4,7"}) {
        std::string args = bad;
        // Replaces the three characters " D " with the date and the same spaces around it. The
        // case with the word "today" has no such match and is passed on literally.
        if (const auto d = args.find(" D "); d != std::string::npos) args.replace(d, 3, " " + today + " ");
        // Exit code 2 marks a refused argument, apart from 0 for a stored record and the -1 of
        // RunCommand.
        EXPECT_EQ(RunCommand(db_, args), 2) << bad;
    }
    EXPECT_EQ(mission(), today + ";op;2;7;4;3");
    EXPECT_EQ(challenge(), today + ";op;RUN;0;200,600");
}

TEST(ScoreServerRotation, EveryDayHasAWellFormedRecordAndNoTwoDaysInARowMatch) {
    std::string lastMission, lastChallenge;
    // The start is a whole multiple of 86400, so each step lands on midnight UTC of the next day.
    // 400 days also cover the passage from one year to the next.
    for (std::time_t t = 1798761600; t < 1798761600 + 400 * 86400; t += 86400) {
        const std::string day = score::UtcDay(t);
        const auto m = Split(score::ScheduledRecord(score::TableKind::Missions, day), ';');
        const auto c = Split(score::ScheduledRecord(score::TableKind::Challenges, day), ';');
        ASSERT_EQ(m.size(), 6u) << day;
        ASSERT_EQ(c.size(), 5u) << day;
        // The rotation's records pass the operator's own checks.
        std::string error;
        // The first two fields, the day and the source, are left out because the operator does not
        // type them; the rest goes in as the command would take it.
        EXPECT_TRUE(score::OperatorMission(day, {m[2], m[3], m[4], m[5]}, error)) << day << ": " << error;
        EXPECT_TRUE(score::OperatorChallenge(day, {c[2], c[3], c[4]}, error)) << day << ": " << error;
        // Missions are compared by two fields joined, challenges by one, so consecutive days may
        // still agree in the others. On the first day the previous values are empty and the checks
        // pass.
        EXPECT_NE(m[2] + m[3], lastMission) << day;
        EXPECT_NE(c[2], lastChallenge) << day;
        lastMission = m[2] + m[3], lastChallenge = c[2];
    }
}

// The parameter doubles as the test name's suffix, where googletest allows letters, digits and
// underscores. The fixture compares it with "postgresql" and treats any other value as SQLite.
INSTANTIATE_TEST_SUITE_P(Databases, ScoreServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Adds nothing but a suite name of its own, which lets these tests run on PostgreSQL alone while
// they reuse the fixture.
class PostgresSharedTest : public ScoreServerTest {};

TEST_P(PostgresSharedTest, TwoServersOnOneDatabaseStayConsistent) {
    Start({});  // a second process on the same database
    // Both serve at once: every post counts once, the best score is the highest from either.
    std::vector<std::thread> posters;
    std::atomic<int> done{0};
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&, t] {
            // t % 2 splits the threads between the two servers. The highest score is 3 * 100 + 24
            // = 324 and the wins add up to 4 * 25 = 100, and both servers must report these
            // totals, not just their own share.
            for (int i = 0; i < 25; ++i)
                if (PostScore("shared", "Sam", std::to_string(t * 100 + i), "FR", "1", "0", "0", "Null", t % 2) == "Done")
                    ++done;
        });
    for (auto& p : posters) p.join();
    EXPECT_EQ(done, 100);
    for (std::size_t s = 0; s < 2; ++s) {
        EXPECT_EQ(World("30", s), "Sam;Null;324") << s;
        EXPECT_EQ(Multiplayer(s), "Sam;Null;100") << s;
    }
    // A post on one server reaches the other's (cached) lists at once.
    for (int round = 0; round < 5; ++round) {
        // Starts above the 324 from before and rises each round under a new id, so the new post
        // must take the first line.
        const std::string score = std::to_string(1000 + round);
        World("30", 1);  // the other server's cache holds the list before the post
        EXPECT_EQ(PostScore("p" + score, "Pat", score, "FR", "0", "0", "0", "Null", 0), "Done");
        std::string seen;
        // Word of the change travels between processes, so the list is polled up to 100 times with
        // short pauses. rfind with position 0 tests whether the text starts with the expected row.
        for (int i = 0; i < 100 && seen.rfind("Pat;Null;" + score, 0) != 0; ++i) {
            seen = World("30", 1);
            if (seen.rfind("Pat;Null;" + score, 0) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(seen.substr(0, seen.find('\n')), "Pat;Null;" + score);
    }
}

INSTANTIATE_TEST_SUITE_P(Postgres, PostgresSharedTest, ::testing::Values("postgresql"),
                         [](const auto& info) { return info.param; });

TEST(ScoreServerHttps, ServesTlsWithItsCertificateAndClientsVerifyIt) {
    TempFolder folder("glacier-score-tls");
    const std::string cert = folder.path() + "/cert.pem", key = folder.path() + "/key.pem";
    const std::string other = folder.path() + "/other.pem", otherKey = folder.path() + "/other-key.pem";
    // Both certificates are self-signed for the same address, so the refusal below can come from
    // trust alone and not from a name mismatch. The address is in subjectAltName because the
    // client connects by IP. The openssl program must be on the path.
    for (const auto& [c, k] : {std::pair{cert, key}, std::pair{other, otherKey}})
        ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                               "-addext subjectAltName=IP:127.0.0.1 -keyout " + ShellQuote(k) + " -out " +
                               ShellQuote(c) + " >/dev/null 2>&1").c_str()),
                  0);
    ScoreServerProcess server({"--db", "sqlite:" + folder.path() + "/s.db", "--cert", cert, "--key", key},
                              folder.path() + "/log.txt");
    ASSERT_TRUE(server.started());
    EXPECT_EQ(server.scheme, "https");
    {
        // The inner scope ends both clients, and with them their connections, before the server is
        // told to stop.
        httplib::SSLClient trusting(server.host, server.port);
        // A self-signed certificate is its own issuer, so the server's certificate serves as the
        // client's trusted authority.
        trusting.set_ca_cert_path(cert.c_str());
        trusting.enable_server_certificate_verification(true);
        auto r = trusting.Post("/server/GetScoreST.php", "table=useSnowTrail", "application/x-www-form-urlencoded");
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        EXPECT_EQ(r->body, "null");
        // Trusting another certificate only, the client refuses the connection.
        httplib::SSLClient strict(server.host, server.port);
        strict.set_ca_cert_path(other.c_str());
        strict.enable_server_certificate_verification(true);
        EXPECT_FALSE(strict.Post("/server/GetScoreST.php", "table=useSnowTrail", "application/x-www-form-urlencoded"));
    }
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ScoreServerCommandLine, HelpAndBadFlags) {
    TempFolder folder("glacier-score-cli");
    const std::string out = folder.path() + "/out.txt";
    EXPECT_EQ(std::system((std::string(GLACIER_SCORE_SERVER) + " --help >" + ShellQuote(out)).c_str()), 0);
    EXPECT_NE(ReadFile(out).find("--db URL"), std::string::npos);
    for (const char* bad : {"--port 70000", "--threads 0", "--frobnicate", "--cert only.pem", "--db ftp://x"}) {
        const int status = std::system((std::string(GLACIER_SCORE_SERVER) + " " + bad + " --port 0 2>/dev/null").c_str());
        // Any nonzero exit code will do here, whereas the operator commands are held to 2.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << bad;
    }
}

// A database whose change watch a test can fire after the handlers are gone, as PostgreSQL's
// listener thread may while the server stops.
class WatchedDatabase : public score::Database {
public:
    // Holds the callback the handlers install; an empty function means nobody is watching.
    std::function<void()> changed;
    bool Post(const score::PostRecord&) override { return true; }
    bool PostBatch(const std::vector<const score::PostRecord*>&) override { return true; }
    std::optional<std::vector<score::ListRow>> List(score::ListKind, const std::string&, const std::string&,
                                                    int) override {
        return std::vector<score::ListRow>{};
    }
    std::optional<std::string> DailyRecord(const std::string&, const std::string&) override { return ""; }
    bool SetDailyRecord(const std::string&, const std::string&, const std::string&) override { return true; }
    // Each call replaces the stored callback, so passing an empty function removes the watch. The
    // test below relies on that to see both states.
    void WatchChanges(std::function<void()> c) override { changed = std::move(c); }
    bool ChangesSeen() const override { return true; }
};

TEST(ScoreServerHandlers, StoppedHandlersLeaveNoWatchOnTheDatabase) {
    // Declared outside the scope so that it outlives the handlers, which must still reach it to
    // remove their watch as they are destroyed.
    WatchedDatabase db;
    {
        score::RequestHandling server(db);
        // Fatal, because calling an empty std::function further down would throw.
        ASSERT_TRUE(db.changed);
        EXPECT_EQ(server.Answer("POST", "/server/GetScoreST.php", "table=useSnowTrail"), "null");
        db.changed();  // a change while serving drops the cached lists
    }
    EXPECT_FALSE(db.changed);  // nothing left to call into the destroyed list cache
}

}  // namespace
}  // namespace glacier::test
