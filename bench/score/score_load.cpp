// score_load: a bounded, closed-loop load generator for the score-server benchmark. Each of C
// connections keeps exactly one request in flight (HTTP/1.1 keep-alive, or Redis RESP) for D
// seconds; it prints requests per second and the p50 and p99 latencies.
//
//   score_load --target http|redis --port N --kind top|post --connections C --seconds D
//              [--threads T] [--players P]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Splits the connections over threads, and gives each thread one epoll loop that sends a request,
// gathers the reply's bytes until a length parser finds it complete, records the latency and sends
// the next. Connections are opened before the clock starts, and a first second of warm-up gives no
// latency samples. Workers share nothing but the read-only options while they run, so main merges
// their results without locks once it has joined the threads. The output is one line: requests per
// second, p50 and p99 in milliseconds, and the error count.
struct Options {
    std::string target = "http", kind = "top";
    int port = 0, connections = 32, threads = 2, players = 1000000;
    double seconds = 10;
};

// The length of the first complete RESP reply in `b` from `at`, or 0 when it is not complete.
std::size_t RespLength(const std::string& b, std::size_t at) {
    // TCP may cut a reply anywhere, so 0 means "read more and try again". For "$5\r\nhello\r\n" at
    // 0, eol is 2, p is 4 and n is 5, which gives 4 + 5 + 2 = 11 bytes.
    const std::size_t eol = b.find("\r\n", at);
    if (eol == std::string::npos) return 0;
    const char t = b[at];
    const long n = std::strtol(b.c_str() + at + 1, nullptr, 10);
    std::size_t p = eol + 2;
    if (t == '+' || t == '-' || t == ':') return p - at;
    if (t == '$') {
        // A negative length is RESP's null bulk string: the header line is the whole reply, with
        // no data or closing line break after it.
        if (n < 0) return p - at;
        return b.size() >= p + n + 2 ? p + n + 2 - at : 0;
    }
    // Elements are measured by recursion, so nested arrays work too. One incomplete element makes
    // the whole array incomplete, and the next call starts again from its header. An empty or null
    // array skips the loop and is just its header line.
    if (t == '*') {
        for (long i = 0; i < n; ++i) {
            const std::size_t len = RespLength(b, p);
            if (!len) return 0;
            p += len;
        }
        return p - at;
    }
    return 0;
}

// The length of the first complete HTTP response in `b`, or 0.
std::size_t HttpLength(const std::string& b) {
    const std::size_t end = b.find("\r\n\r\n");
    if (end == std::string::npos) return 0;
    std::size_t length = 0;
    const char* key = "Content-Length:";
    // Starts after the status line and steps from header to header. The last header's line break
    // is the one at end, so p then becomes end + 2 and the loop stops. Header names are compared
    // without case, as HTTP requires.
    for (std::size_t p = b.find("\r\n") + 2; p < end;) {
        const std::size_t e = b.find("\r\n", p);
        if (strncasecmp(b.c_str() + p, key, std::strlen(key)) == 0) length = std::strtoul(b.c_str() + p + std::strlen(key), nullptr, 10);
        p = e + 2;
    }
    // The 4 is the blank line "\r\n\r\n". With end at 80 and a Content-Length of 12, the response
    // is complete at 96 bytes. Without that header, length stays 0 and the response ends at the
    // blank line.
    return b.size() >= end + 4 + length ? end + 4 + length : 0;
}

struct Conn {
    int fd = -1;
    std::string out, in;
    std::size_t sent = 0;
    Clock::time_point started;
};

struct Result {
    std::vector<uint32_t> micros;
    uint64_t errors = 0;
};

// One thread's share of the load. The constructor connects on the caller's thread, then Run has
// the object to itself until the thread is joined. It owns the epoll handle and the sockets, and
// keeps a reference to the options, which must outlive it.
class Worker {
public:
    Worker(const Options& o, int connections, unsigned seed) : o_(o), rng_(seed) {
        ep_ = epoll_create1(0);
        conns_.resize(static_cast<std::size_t>(connections));
        for (std::size_t i = 0; i < conns_.size(); ++i) Connect(i);
    }

    // (Re)opens connection i; a server may close a kept-alive connection after a number of
    // requests, as clients expect.
    void Connect(std::size_t i) {
        Conn& c = conns_[i];
        if (c.fd >= 0) {
            epoll_ctl(ep_, EPOLL_CTL_DEL, c.fd, nullptr);
            ::close(c.fd);
            ++reconnects;
        }
        // A partial reply from the old connection must go, or the parsers would read the new reply
        // as its continuation.
        c.in.clear();
        c.fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(o_.port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(c.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            std::perror("score_load: connect");
            std::exit(1);
        }
        int one = 1;
        setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Set after connect so that the connect itself blocks until it is done. From here on recv
        // returns at once when nothing is left, which is what ends the read loop in Run.
        fcntl(c.fd, F_SETFL, O_NONBLOCK);
        epoll_event ev{};
        ev.events = EPOLLIN;
        // The index comes back with each event and leads Run to the connection.
        ev.data.u64 = i;
        epoll_ctl(ep_, EPOLL_CTL_ADD, c.fd, &ev);
    }
    uint64_t reconnects = 0;
    ~Worker() {
        for (auto& c : conns_) ::close(c.fd);
        ::close(ep_);
    }

    void Run(Clock::time_point warmEnd, Clock::time_point end) {
        for (auto& c : conns_) Send(c);
        std::vector<epoll_event> events(conns_.size());
        char buf[65536];
        while (Clock::now() < end) {
            // The 100 ms timeout lets the loop look at the clock again even when no reply arrives.
            const int n = epoll_wait(ep_, events.data(), static_cast<int>(events.size()), 100);
            for (int i = 0; i < n; ++i) {
                const std::size_t index = events[i].data.u64;
                Conn& c = conns_[index];
                bool closed = false;
                while (true) {
                    const ssize_t r = ::recv(c.fd, buf, sizeof buf, 0);
                    if (r > 0) {
                        c.in.append(buf, static_cast<std::size_t>(r));
                        continue;
                    }
                    closed = r == 0;
                    break;
                }
                // A server may send its full reply and close at once. Such a reply is complete, so
                // it passes this test and is counted below; the connection is reopened after that.
                if (closed && (o_.target == "redis" ? (c.in.empty() || !RespLength(c.in, 0)) : !HttpLength(c.in))) {
                    // Closed before this request's reply: ask again on a new connection.
                    Connect(index);
                    // Send builds a new request and restarts its clock, so the latency does not
                    // include the lost attempt.
                    Send(c);
                    continue;
                }
                const std::size_t len = o_.target == "redis" ? (c.in.empty() ? 0 : RespLength(c.in, 0)) : HttpLength(c.in);
                if (!len) continue;
                const auto now = Clock::now();
                // Redis marks an error reply with a leading '-'. In HTTP the status code starts at
                // offset 9, after "HTTP/1.1 ".
                if (o_.target == "redis" ? c.in[0] == '-' : c.in.compare(9, 3, "200") != 0) ++result.errors;
                // Judged by when the request was sent, so one sent in warm-up and answered later
                // gives no sample. Errors are counted from the first request on.
                if (c.started >= warmEnd)
                    result.micros.push_back(static_cast<uint32_t>(
                        std::chrono::duration_cast<std::chrono::microseconds>(now - c.started).count()));
                c.in.erase(0, len);
                if (closed) Connect(index);
                if (now < end) Send(c);
            }
        }
    }

    Result result;

private:
    std::string Request() {
        if (o_.target == "redis") {
            // Ranks 0 to 29 inclusive are 30 entries, matching limit=30 in the HTTP request. RESP
            // puts the byte length before every argument.
            if (o_.kind == "top") return "*5\r\n$9\r\nZREVRANGE\r\n$6\r\nscores\r\n$1\r\n0\r\n$2\r\n29\r\n$10\r\nWITHSCORES\r\n";
            const std::string score = std::to_string(rng_() % 2000000), member = "p" + std::to_string(rng_() % o_.players);
            return "*4\r\n$4\r\nZADD\r\n$6\r\nscores\r\n$" + std::to_string(score.size()) + "\r\n" + score + "\r\n$" +
                   std::to_string(member.size()) + "\r\n" + member + "\r\n";
        }
        std::string path, body;
        if (o_.kind == "top") {
            path = "/server/GetScoreST.php";
            body = "table=useSnowTrail&limit=30";
        } else {
            path = "/server/PostScoreST.php";
            // The remainder keeps ids within p0 to p(players - 1), the same id form that
            // score_seed writes.
            const unsigned id = rng_() % static_cast<unsigned>(o_.players);
            body = "table=useSnowTrail&idUser=p" + std::to_string(id) + "&name=Player+" + std::to_string(id) +
                   "&avatar=Null&score=" + std::to_string(rng_() % 2000000) + "&country=US&win=0&lose=0&fail=0";
        }
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    void Send(Conn& c) {
        c.out = Request();
        // Taken after the request is built and before its first byte is written, so latency covers
        // sending but not the formatting.
        c.started = Clock::now();
        std::size_t off = 0;
        while (off < c.out.size()) {
            const ssize_t w = ::send(c.fd, c.out.data() + off, c.out.size() - off, MSG_NOSIGNAL);
            if (w > 0) off += static_cast<std::size_t>(w);
            else std::this_thread::yield();
        }
    }

    const Options& o_;
    std::mt19937 rng_;
    int ep_ = -1;
    std::vector<Conn> conns_;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string f = argv[i], v = argv[i + 1];
        if (f == "--target") o.target = v;
        else if (f == "--kind") o.kind = v;
        else if (f == "--port") o.port = std::atoi(v.c_str());
        else if (f == "--connections") o.connections = std::atoi(v.c_str());
        else if (f == "--threads") o.threads = std::atoi(v.c_str());
        else if (f == "--players") o.players = std::atoi(v.c_str());
        else if (f == "--seconds") o.seconds = std::atof(v.c_str());
        else {
            std::fprintf(stderr, "score_load: unknown flag %s\n", f.c_str());
            return 2;
        }
    }
    if (o.port <= 0 || o.connections < 1 || o.threads < 1) {
        std::fprintf(stderr, "usage: score_load --target http|redis --port N --kind top|post --connections C --seconds D\n");
        return 2;
    }
    // Held by pointer because a copied Worker would close the same sockets twice when the vector
    // grows.
    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < o.threads; ++t) {
        // The first threads take the remainder: 32 connections on 3 threads give 11, 11 and 10.
        // With more threads than connections some shares are 0 and get no worker. The seed differs
        // by thread but repeats from run to run.
        const int share = o.connections / o.threads + (t < o.connections % o.threads ? 1 : 0);
        if (share > 0) workers.push_back(std::make_unique<Worker>(o, share, 1234u + t));
    }
    const auto start = Clock::now();
    const auto warmEnd = start + std::chrono::milliseconds(1000);  // one second of warm-up, not counted
    const auto end = warmEnd + std::chrono::milliseconds(static_cast<long>(o.seconds * 1000));
    std::vector<std::thread> threads;
    for (auto& w : workers) threads.emplace_back([&w, warmEnd, end] { w->Run(warmEnd, end); });
    for (auto& t : threads) t.join();
    std::vector<uint32_t> all;
    uint64_t errors = 0;
    for (auto& w : workers) {
        all.insert(all.end(), w->result.micros.begin(), w->result.micros.end());
        errors += w->result.errors;
    }
    std::sort(all.begin(), all.end());
    // Picks from the sorted samples by position: with 1000 samples, p50 is the one at index 500.
    // The min keeps the index inside the list, and dividing by 1000 turns microseconds into
    // milliseconds.
    auto pct = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))] / 1000.0; };
    std::printf("%.0f %.3f %.3f %llu\n", all.size() / o.seconds, pct(0.50), pct(0.99), static_cast<unsigned long long>(errors));
    return 0;
}
