#pragma once
// The score server: the game's score, list and geocoding requests over HTTP or HTTPS.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glacier::score {

struct ServerOptions {
    std::string bind = "127.0.0.1";
    int port = 8080;  // 0: any free port (the one taken is printed)
    std::string db;   // "sqlite:PATH" or "postgresql://..."
    int threads = 16;
    std::string cert, key;  // both set: HTTPS
    double ratePerSecond = 20;  // requests per second per address; 0: no limit
    int burst = 60;             // requests an address may make at once before the rate applies
    std::string privacyFile;    // the privacy page to serve instead of the built-in one
};

/// Serves until Stop() (or a failure to start, with a message on stderr): returns the exit code.
int RunServer(const ServerOptions& options);
/// The operator's command: checks a mission (KIND COUNT REWARD-KIND AMOUNT) or challenge
/// (WORD REWARD-KIND LOW,HIGH) for `day` and stores it, replacing that day's record. The exit code:
/// 0 stored, 2 a bad field (nothing stored, the reason on stderr), 1 a database failure.
int SetDailyRecord(const std::string& dbUrl, bool challenge, const std::string& day,
                   const std::vector<std::string>& fields);
class Database;

/// The server's answers without a socket: a request to one of its routes with its url-encoded
/// parameters (form body or query) goes through the same handlers as over HTTP. The rate limit
/// and the body size cap of the listening server are not applied.
class RequestHandling {
public:
    explicit RequestHandling(Database& db);
    ~RequestHandling();
    /// The reply body; nothing when the server has no such route.
    std::optional<std::string> Answer(std::string_view method, std::string_view path, const std::string& params);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

/// Asks a running server to finish its requests and return (safe from a signal-waiting thread).
void StopServer();

/// The privacy page served at "/privacy.html" when no file is given.
extern const char* const kPrivacyPage;

}  // namespace glacier::score
