// glacier-score-server: the game's score server. See --help.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ScoreServer.h"

namespace {

// Turns the command line into either one stored daily record or a running server. set-mission and
// set-challenge are recognised only as the first argument and return the result of SetDailyRecord;
// anything else is read as flags into ServerOptions, where a bad one ends the program with code 2.
// Before the server starts, the stop signals are blocked and handed to a single thread, which
// calls StopServer. That thread and main share the done flag, which says that RunServer has
// returned.
constexpr const char* kHelp = R"(Usage: glacier-score-server [options]
       glacier-score-server set-mission DAY KIND COUNT REWARD-KIND AMOUNT [--db URL]
       glacier-score-server set-challenge DAY WORD REWARD-KIND LOW,HIGH [--db URL]

The score server of Glacier Sprint Hero: best scores, the world, country and multiplayer
lists, reverse geocoding of a position to a country, and the privacy page.

  --port N          port to listen on (default 8080; 0 picks a free one and prints it)
  --bind ADDR       address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)
  --db URL          sqlite:PATH (default: scores.db in the data folder) or postgresql://...
                    (several servers can share one PostgreSQL database; a password is best
                    given in PGPASSWORD or ~/.pgpass rather than in the address)
  --threads N       connections served at once (a kept-alive connection holds its thread for
                    up to 5 s between requests), and PostgreSQL connections (default 16)
  --cert FILE       certificate chain (PEM); with --key, serve HTTPS
  --key FILE        private key (PEM) of the certificate
  --rate-limit N    requests a second allowed per client address (default 20; 0: no limit)
  --burst N         requests a client address may make at once (default 60)
  --privacy FILE    the page served at /privacy.html (default: the built-in page)
  --help            this text

The day's mission and challenge (/server/GetMissions.php, /server/GetChallenge.php) are the
records set for the current day in UTC, or else the built-in rotation's records for that day.
set-mission and set-challenge check a record and store it for DAY (YYYY-MM-DD, UTC), replacing
that day's record: KIND is the token kind (0 to 3), COUNT the tokens to collect (1 to 500),
REWARD-KIND 0 coins, 1 keys, 2 hoverboards, 3 head starts or 4 score boosters, AMOUNT 1 to 100000;
WORD is 1 to 12 capital letters, LOW,HIGH the reward range (LOW included, HIGH excluded).

The data folder is $XDG_DATA_HOME/glacier-sprint-hero, or ~/.local/share/glacier-sprint-hero.
One line per request goes to stderr. SIGTERM or SIGINT stops the server cleanly.
)";

// An empty XDG_DATA_HOME counts as unset. With HOME=/home/u the result is
// sqlite:/home/u/.local/share/glacier-sprint-hero/scores.db; without HOME the path starts at the
// current folder.
std::string DefaultDatabase() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The + binds tighter than the ?:, so "/.local/share" is added to the home folder only, not to
    // the XDG one.
    std::string folder = xdg && *xdg ? std::string(xdg) : std::string(home ? home : ".") + "/.local/share";
    return "sqlite:" + folder + "/glacier-sprint-hero/scores.db";
}

// Takes plain digits only, with no sign or space, and leaves out alone on failure. The limit of 9
// digits keeps std::stoi from overflowing: 999999999 still fits an int.
bool ParseInt(const std::string& s, int lo, int hi, int& out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const int v = std::stoi(s);
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Returns the exit code for a usage error, so callers can print and leave in one statement.
int Usage(const std::string& message) {
    std::fprintf(stderr, "glacier-score-server: %s (see --help)\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    glacier::score::ServerOptions o;
    o.db = DefaultDatabase();
    if (argc >= 2 && (std::string(argv[1]) == "set-mission" || std::string(argv[1]) == "set-challenge")) {
        const bool challenge = std::string(argv[1]) == "set-challenge";
        std::vector<std::string> fields;
        // argv[2] is the day, so the fields begin at 3. --db may stand anywhere among them; the
        // rest keep their order, which is how SetDailyRecord receives them.
        for (int i = 3; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--db" && i + 1 < argc) o.db = argv[++i];
            else if (a.rfind("--db=", 0) == 0) o.db = a.substr(5);
            else fields.push_back(a);
        }
        if (argc < 3) return Usage(std::string(argv[1]) + " needs a day");
        return glacier::score::SetDailyRecord(o.db, challenge, argv[2], fields);
    }
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i], value;
        const auto eq = flag.find('=');
        const bool inline_value = flag.rfind("--", 0) == 0 && eq != std::string::npos;
        // The value is copied out before flag is cut down to its name; the other way round it
        // would be lost.
        if (inline_value) value = flag.substr(eq + 1), flag = flag.substr(0, eq);
        if (flag == "--help" || flag == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        // Fetches the flag's value from "--port=80" or from the following argument in "--port 80".
        // In the second form it advances the loop's i, so the value is not then read as a flag.
        // False means the arguments ran out.
        auto next = [&](std::string& out) {
            if (inline_value) return out = value, true;
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        int n = 0;
        if (flag == "--port") {
            if (!next(v) || !ParseInt(v, 0, 65535, o.port)) return Usage("--port needs a port number");
        } else if (flag == "--bind") {
            if (!next(o.bind) || o.bind.empty()) return Usage("--bind needs an address");
        } else if (flag == "--db") {
            if (!next(o.db) || o.db.empty()) return Usage("--db needs sqlite:PATH or postgresql://...");
        } else if (flag == "--threads") {
            if (!next(v) || !ParseInt(v, 1, 1024, o.threads)) return Usage("--threads needs a number from 1 to 1024");
        } else if (flag == "--cert") {
            if (!next(o.cert)) return Usage("--cert needs a file");
        } else if (flag == "--key") {
            if (!next(o.key)) return Usage("--key needs a file");
        } else if (flag == "--rate-limit") {
            // ParseInt writes an int, so the rate passes through n.
            if (!next(v) || !ParseInt(v, 0, 100000000, n)) return Usage("--rate-limit needs a number");
            o.ratePerSecond = n;
        } else if (flag == "--burst") {
            if (!next(v) || !ParseInt(v, 1, 100000000, o.burst)) return Usage("--burst needs a number");
        } else if (flag == "--privacy") {
            if (!next(o.privacyFile)) return Usage("--privacy needs a file");
        } else {
            return Usage("unknown flag " + flag);
        }
    }
    // True when exactly one of the two is given; both or neither pass.
    if (o.cert.empty() != o.key.empty()) return Usage("--cert and --key go together");

    // Signals are taken by one thread of our own, so every other thread runs undisturbed and
    // the server finishes its requests before it returns.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    // New threads inherit this mask, so it must be set before the first one starts. Otherwise a
    // SIGTERM could land on a thread that does not block it and end the process at once. sigwait
    // also needs its signals blocked.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    ::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the server
    // Set once RunServer has returned. It lets the signal thread tell a real request to stop from
    // the wake-up main sends it at the end.
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&set, &sig);
        if (done) return;
        std::fprintf(stderr, "glacier-score-server: stopping\n");
        // StopServer is repeated every 50 ms until RunServer returns, so stopping does not hang on
        // a single call taking effect.
        while (!done) {
            glacier::score::StopServer();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const int code = glacier::score::RunServer(o);
    // Must come before the wake-up: the signal thread would otherwise take it for a request to
    // stop and print its message.
    done = true;
    // Wakes the signal thread when the server ended by itself.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The thread uses set and done from this stack frame, and destroying a std::thread that was
    // not joined would terminate the program.
    stopper.join();
    return code;
}
