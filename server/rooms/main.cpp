// glacier-room-server: the realtime room server of Glacier Sprint Hero's online races. See --help.
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "RoomServer.h"

namespace {

constexpr const char* kHelp = R"(Usage: glacier-room-server [options]

The room server of Glacier Sprint Hero's online races: WebSocket connections with binary
messages, a lobby with the list of rooms, rooms of two players, remote calls, networked objects
and state streaming between the two players of a room.

  --port N                 port to listen on (default 9090; 0 picks a free one and prints it)
  --bind ADDR              address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)
  --app-id TEXT            the application id clients must say (default glacier-sprint-hero,
                           the game's networkAppId setting)
  --heartbeat-timeout S    seconds of silence after which a client is dropped (default 10)
  --rate N                 messages a second a client may send; more are dropped (default 100)
  --burst N                messages a client may send at once (default 200)
  --room-list-interval S   seconds between room lists sent to clients in the lobby (default 1)
  --help                   this text

One line per connection event goes to stderr. SIGTERM or SIGINT stops the server cleanly.
)";

// Takes the text only if all of it is one number from lo to hi, and leaves out alone otherwise.
// "10s" fails because strtod stops at the s.
bool ParseNumber(const std::string& s, double lo, double hi, double& out) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // An empty string is tested apart, since strtod then leaves end on the terminator. The range
    // test is a negated one so that "nan", which compares false with both bounds, is refused too.
    if (s.empty() || *end != '\0' || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

// Returns 2 so that a caller can tell a bad command line from a failed Listen, which ends with 1.
int Usage(const std::string& message) {
    std::fprintf(stderr, "glacier-room-server: %s (see --help)\n", message.c_str());
    return 2;
}

}  // namespace

// Reads the options, listens, then stays in io.run until a signal has closed the connections and
// the io_context is stopped.
int main(int argc, char** argv) {
    glacier::rooms::ServerOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i], value;
        const auto eq = flag.find('=');
        const bool inlineValue = flag.rfind("--", 0) == 0 && eq != std::string::npos;
        // The value is taken first, because the second assignment cuts it off flag. "--port=8080"
        // has its = at 6, giving "8080" and "--port"; only the first = splits, so a value may
        // contain others.
        if (inlineValue) value = flag.substr(eq + 1), flag = flag.substr(0, eq);
        if (flag == "--help" || flag == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) return Usage(flag == "--port" || flag == "--bind" ? flag + " needs a value" : "unknown option " + flag);
            // Steps i past the value so the loop does not read it as the next flag.
            value = argv[++i];
        }
        double n = 0;
        if (flag == "--port") {
            // The range is checked before the cast, so the int conversion cannot overflow; 80.5
            // passes the range but differs from 80 and is refused.
            if (!ParseNumber(value, 0, 65535, n) || n != static_cast<int>(n)) return Usage("bad port " + value);
            o.port = static_cast<int>(n);
        } else if (flag == "--bind") {
            o.bind = value;
        } else if (flag == "--app-id") {
            if (value.empty()) return Usage("empty application id");
            o.appId = value;
        } else if (flag == "--heartbeat-timeout") {
            if (!ParseNumber(value, 0.05, 3600, n)) return Usage("bad heartbeat timeout " + value);
            o.heartbeatSeconds = n;
        } else if (flag == "--rate") {
            if (!ParseNumber(value, 1, 1e6, n)) return Usage("bad rate " + value);
            o.messagesPerSecond = n;
        } else if (flag == "--burst") {
            if (!ParseNumber(value, 1, 1e6, n)) return Usage("bad burst " + value);
            o.burst = n;
        } else if (flag == "--room-list-interval") {
            if (!ParseNumber(value, 0.05, 3, n)) return Usage("bad room list interval " + value + " (at most 3 s)");
            o.roomListSeconds = n;
        } else {
            return Usage("unknown option " + flag);
        }
    }

    boost::asio::io_context io(1);
    glacier::rooms::RoomServer server(io, o);
    std::string error;
    if (!server.Listen(error)) {
        std::fprintf(stderr, "glacier-room-server: %s\n", error.c_str());
        return 1;
    }
    // Asks the server for the port, since with --port 0 the option still holds 0.
    std::fprintf(stderr, "glacier-room-server: serving ws://%s:%d\n", o.bind.c_str(), server.port());

    boost::asio::signal_set signals(io, SIGTERM, SIGINT);
    boost::asio::steady_timer check(io);
    const auto deadline = std::make_shared<std::chrono::steady_clock::time_point>();
    // Clients get two seconds to answer the close; then the server ends regardless.
    std::function<void()> waitForClients = [&] {
        // io.stop makes run return even with connections still open, which the deadline relies on.
        if (server.connections() == 0 || std::chrono::steady_clock::now() >= *deadline) return io.stop();
        check.expires_after(std::chrono::milliseconds(10));
        check.async_wait([&](const boost::system::error_code& e) {
            if (!e) waitForClients();
        });
    };
    // Waits for one signal only, as nothing starts a second wait. The references captured here
    // stay valid because io.run returns before main's locals go.
    signals.async_wait([&](const boost::system::error_code& ec, int) {
        if (ec) return;
        std::fprintf(stderr, "glacier-room-server: stopping\n");
        server.Stop();
        *deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The deadline has to be set by now: it starts at the clock's epoch, and the first check
        // would otherwise stop the server without waiting.
        waitForClients();
    });
    io.run();
    std::fprintf(stderr, "glacier-room-server: stopped\n");
    return 0;
}
