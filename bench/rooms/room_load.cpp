// room_load: a bounded load generator for glacier-room-server. It fills R two-player rooms, has
// every player stream a picture-sized state frame (stamped with the send time) at a fixed rate, and
// reports the relay latency seen by the other player, the server's CPU use and its memory per
// connection (read from /proc for --server-pid). With --frames DIR the frames are real live
// pictures: the game's screenshots in DIR (PNG) scaled to 60 x 80 and JPEG-encoded as the game
// encodes them, each behind the 8-byte send time. Run it through scripts/bench-rooms.
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>

#include "online/liveview/JpegCodec.h"
#include "protocol/RoomProtocol.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using glacier::rooms::Message;
using glacier::rooms::Type;

namespace {

struct Options {
    std::string host = "127.0.0.1";
    int port = 9090;
    int rooms = 1000;
    double rate = 10;       // frames a second per player
    int bytes = 2048;       // frame size
    double warmup = 3, seconds = 10;
    int threads = 3;
    int lobby = 0;  // players who stay in the lobby, taking the room list the server sends them
    int serverPid = 0;
    std::string framesDir;
    std::vector<std::string> frames;  // the payloads to stream, in turn (empty: --bytes of filler)
};

// The screenshots in `dir`, each scaled to 60 x 80 (the mean of each block of pixels) and
// encoded as a live picture.
std::vector<std::string> LoadFrames(const std::string& dir) {
    constexpr int kW = 60, kH = 80;
    std::vector<std::filesystem::path> paths;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".png") paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    glacier::JpegCodec codec;
    std::vector<std::string> frames;
    for (const auto& p : paths) {
        int w = 0, h = 0, n = 0;
        stbi_uc* px = stbi_load(p.c_str(), &w, &h, &n, 3);
        if (!px) continue;
        std::vector<std::uint8_t> rgb(kW * kH * 3);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int x0 = x * w / kW, x1 = std::max(x0 + 1, (x + 1) * w / kW);
                    const int y0 = y * h / kH, y1 = std::max(y0 + 1, (y + 1) * h / kH);
                    long sum = 0;
                    for (int yy = y0; yy < y1; ++yy)
                        for (int xx = x0; xx < x1; ++xx) sum += px[(static_cast<long>(yy) * w + xx) * 3 + c];
                    rgb[(y * kW + x) * 3 + c] = static_cast<std::uint8_t>(sum / ((x1 - x0) * (y1 - y0)));
                }
        stbi_image_free(px);
        std::vector<std::uint8_t> jpeg;
        if (!codec.Encode(rgb.data(), kW, kH, jpeg)) continue;
        std::string payload(8, '\0');
        payload.append(jpeg.begin(), jpeg.end());
        frames.push_back(std::move(payload));
    }
    return frames;
}

std::int64_t Now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

/// The measured span is cut into slots of this length; each slot keeps what happened in it, so a
/// stall shows when it happened and on which side (server or generator) it was.
constexpr double kSlotSeconds = 0.1;

/// What one generator thread saw: the relay latency of each frame it received, the worst lag of its
/// own event loop per slot (how late a 1 ms probe timer fired), and the worst latency per slot.
struct ThreadStats {
    std::vector<double> latencyMs;
    std::vector<double> slotLagMs, slotWorstMs;
    std::vector<long> slotFrames;
    double lagMs(std::size_t slot) const { return slot < slotLagMs.size() ? slotLagMs[slot] : 0; }
};

struct Stats {
    explicit Stats(int threads) : threads(static_cast<std::size_t>(threads)) {}
    std::vector<ThreadStats> threads;
    std::atomic<long> sent{0}, received{0}, ready{0}, failed{0}, roomLists{0};
    std::atomic<bool> measuring{false}, stop{false};
    std::atomic<std::int64_t> t0{0};  // the start of the measured span (Now())
    std::size_t slots = 0;
    /// The slot of a moment in the measured span, or slots when it falls outside.
    std::size_t SlotOf(std::int64_t t) const {
        const double at = (t - t0.load()) / 1e9 / kSlotSeconds;
        return at < 0 || at >= static_cast<double>(slots) ? slots : static_cast<std::size_t>(at);
    }
};

class Player : public std::enable_shared_from_this<Player> {
public:
    Player(asio::io_context& io, const Options& o, Stats& stats, ThreadStats& mine, int room, bool master)
        : io_(io), o_(o), stats_(stats), mine_(mine), ws_(io), timer_(io), resolver_(io), room_(room), master_(master) {}

    void Start(std::function<void()> onJoined) {
        onJoined_ = std::move(onJoined);
        resolver_.async_resolve(o_.host, std::to_string(o_.port), [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
            if (ec) return self->Fail("resolve");
            beast::get_lowest_layer(self->ws_).async_connect(r, [self](beast::error_code ec, const tcp::endpoint&) {
                if (ec) return self->Fail("connect");
                beast::error_code ignored;
                beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ignored);
                self->ws_.binary(true);
                self->ws_.async_handshake(self->o_.host, "/", [self](beast::error_code ec) {
                    if (ec) return self->Fail("handshake");
                    Message h;
                    h.type = Type::Hello;
                    h.appId = "glacier-sprint-hero";
                    h.gameVersion = "v1.0";
                    self->Send(h);
                    if (!self->lobby()) {
                        Message m;
                        m.type = self->master_ ? Type::CreateRoom : Type::JoinRoom;
                        m.room = "bench-" + std::to_string(self->room_);
                        self->Send(m);
                    }
                    self->Read();
                });
            });
        });
    }

private:
    /// A player that stays in the lobby (room -1): it only pings and takes the room lists.
    bool lobby() const { return room_ < 0; }
    void Fail(const char* what) {
        if (failed_) return;
        failed_ = true;
        if (stats_.failed++ < 5) std::fprintf(stderr, "room_load: a player failed: %s\n", what);
    }
    void Send(const Message& m) {
        out_.push_back(glacier::rooms::EncodeMessage(m));
        if (out_.size() == 1) Write();
    }
    void Write() {
        ws_.async_write(asio::buffer(out_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Fail("write");
            self->out_.pop_front();
            if (!self->out_.empty()) self->Write();
        });
    }
    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->stats_.stop ? void() : self->Fail("read");
            auto d = self->buffer_.data();
            auto m = glacier::rooms::DecodeMessage(static_cast<const std::uint8_t*>(d.data()), d.size());
            self->buffer_.consume(self->buffer_.size());
            if (m) self->Handle(*m);
            self->Read();
        });
    }
    void Handle(const Message& m) {
        if (lobby()) {
            if (m.type == Type::LobbyJoined && !ready_) {
                ready_ = true;
                ++stats_.ready;
                LobbyPing();
            } else if (m.type == Type::RoomList && stats_.measuring) {
                ++stats_.roomLists;
            }
            return;
        }
        if (m.type == Type::Joined) {
            actor_ = m.actor;
            Message inst;
            inst.type = Type::Instantiate;
            inst.viewId = actor_ * glacier::rooms::kViewsPerActor + 1;
            inst.prefab = "PreSyncServer";
            Send(inst);
            ++stats_.ready;
            if (onJoined_) onJoined_();
            // Start streaming at a random phase, so the load is spread over each period.
            std::uniform_int_distribution<int> phase(0, static_cast<int>(1000 / o_.rate));
            std::mt19937 rng(static_cast<unsigned>(room_ * 2 + master_));
            timer_.expires_after(std::chrono::milliseconds(phase(rng)));
            timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
                if (!ec) self->Tick();
            });
        } else if (m.type == Type::StateEvent && m.payload.size() >= 8) {
            std::int64_t sentAt;
            std::memcpy(&sentAt, m.payload.data(), 8);
            if (stats_.measuring) {
                ++stats_.received;
                const std::int64_t now = Now();
                const double ms = (now - sentAt) / 1e6;
                mine_.latencyMs.push_back(ms);
                const std::size_t slot = stats_.SlotOf(now);
                if (slot < stats_.slots) {
                    mine_.slotWorstMs[slot] = std::max(mine_.slotWorstMs[slot], ms);
                    ++mine_.slotFrames[slot];
                }
            }
        } else if (m.type == Type::CreateFailed || m.type == Type::JoinFailed) {
            Fail("room refused");
        }
    }
    void LobbyPing() {
        if (stats_.stop || failed_) return;
        Message ping;
        ping.type = Type::Ping;
        Send(ping);
        timer_.expires_after(std::chrono::seconds(1));
        timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->LobbyPing();
        });
    }
    void Tick() {
        if (stats_.stop || failed_) return;
        next_ = next_ == Clock::time_point{} ? Clock::now() : next_;
        Message s;
        s.type = Type::State;
        s.viewId = actor_ * glacier::rooms::kViewsPerActor + 1;
        if (o_.frames.empty()) s.payload.assign(static_cast<std::size_t>(o_.bytes), '\x5a');
        else s.payload = o_.frames[static_cast<std::size_t>(ticks_ + room_) % o_.frames.size()];
        const std::int64_t now = Now();
        std::memcpy(s.payload.data(), &now, 8);
        if (stats_.measuring) ++stats_.sent;
        if (++ticks_ % static_cast<long>(o_.rate) == 0) {
            Message ping;
            ping.type = Type::Ping;
            Send(ping);
        }
        Send(s);
        next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o_.rate));
        timer_.expires_at(next_);
        timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->Tick();
        });
    }

    asio::io_context& io_;
    const Options& o_;
    Stats& stats_;
    ThreadStats& mine_;
    websocket::stream<beast::tcp_stream> ws_;
    asio::steady_timer timer_;
    tcp::resolver resolver_;
    beast::flat_buffer buffer_;
    std::deque<std::string> out_;
    int room_;
    bool master_, failed_ = false, ready_ = false;
    std::uint32_t actor_ = 0;
    long ticks_ = 0;
    Clock::time_point next_{};
    std::function<void()> onJoined_;
};

/// Fires every millisecond on one generator thread and keeps, per slot, how late it fired: the
/// lag of that thread's event loop, which delays every frame the thread receives just as much.
class LagProbe : public std::enable_shared_from_this<LagProbe> {
public:
    LagProbe(asio::io_context& io, Stats& stats, ThreadStats& mine) : timer_(io), stats_(stats), mine_(mine) {}
    void Start() {
        due_ = Clock::now() + kPeriod;
        Arm();
    }

private:
    static constexpr auto kPeriod = std::chrono::milliseconds(1);
    void Arm() {
        timer_.expires_at(due_);
        timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || self->stats_.stop) return;
            const auto now = Clock::now();
            const std::size_t slot = self->stats_.SlotOf(Now());
            if (slot < self->stats_.slots)
                self->mine_.slotLagMs[slot] =
                    std::max(self->mine_.slotLagMs[slot], std::chrono::duration<double, std::milli>(now - self->due_).count());
            self->due_ = now + kPeriod;
            self->Arm();
        });
    }
    asio::steady_timer timer_;
    Stats& stats_;
    ThreadStats& mine_;
    Clock::time_point due_;
};

/// The scheduler's account of a process's main thread (/proc/PID/schedstat): nanoseconds on a CPU,
/// nanoseconds runnable but waiting for one (its core busy with something else), and from
/// /proc/PID/status the times it was switched out against its will.
struct SchedSample {
    double cpuMs = 0, waitMs = 0;
    long involuntary = 0;
    double stolenMs = 0;  ///< of the core the process last ran on: time the hypervisor gave to others
};
/// The process's last core (field 39 of /proc/PID/stat).
int LastCore(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    for (int i = 3; rest >> field; ++i)
        if (i == 39) return std::stoi(field);
    return -1;
}
SchedSample Sched(int pid, int core) {
    SchedSample s;
    if (core >= 0) {
        std::ifstream stat("/proc/stat");
        const std::string want = "cpu" + std::to_string(core) + " ";
        std::string line;
        while (std::getline(stat, line))
            if (line.rfind(want, 0) == 0) {
                std::istringstream f(line.substr(want.size()));
                double v[8] = {};
                for (double& x : v) f >> x;
                s.stolenMs = v[7] * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
            }
    }
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double run = 0, wait = 0;
    if (in >> run >> wait) s.cpuMs = run / 1e6, s.waitMs = wait / 1e6;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) s.involuntary = std::stol(line.substr(27));
    return s;
}

/// utime + stime of a process, in seconds.
double CpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// Resident memory of a process, in KiB.
long RssKiB(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(p * (v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string f = argv[i], v = argv[i + 1];
        if (f == "--host") o.host = v;
        else if (f == "--port") o.port = std::stoi(v);
        else if (f == "--rooms") o.rooms = std::stoi(v);
        else if (f == "--rate") o.rate = std::stod(v);
        else if (f == "--bytes") o.bytes = std::max(8, std::stoi(v));
        else if (f == "--warmup") o.warmup = std::stod(v);
        else if (f == "--seconds") o.seconds = std::stod(v);
        else if (f == "--threads") o.threads = std::max(1, std::stoi(v));
        else if (f == "--lobby") o.lobby = std::max(0, std::stoi(v));
        else if (f == "--server-pid") o.serverPid = std::stoi(v);
        else if (f == "--frames") o.framesDir = v;
        else return std::fprintf(stderr, "room_load: unknown flag %s\n", f.c_str()), 2;
    }
    if (!o.framesDir.empty()) {
        o.frames = LoadFrames(o.framesDir);
        if (o.frames.empty()) return std::fprintf(stderr, "room_load: no PNG pictures in %s\n", o.framesDir.c_str()), 2;
        std::vector<std::size_t> sizes;
        for (const auto& f : o.frames) sizes.push_back(f.size() - 8);
        std::sort(sizes.begin(), sizes.end());
        long total = 0;
        for (auto n : sizes) total += static_cast<long>(n);
        std::printf("live pictures: %zu JPEGs of 60 x 80, %zu to %zu bytes (mean %ld)\n", sizes.size(), sizes.front(),
                    sizes.back(), total / static_cast<long>(sizes.size()));
        o.bytes = static_cast<int>(total / static_cast<long>(sizes.size()) + 8);
    }
    Stats stats(o.threads);
    stats.slots = static_cast<std::size_t>(std::ceil(o.seconds / kSlotSeconds));
    for (auto& t : stats.threads) {
        t.slotLagMs.assign(stats.slots, 0);
        t.slotWorstMs.assign(stats.slots, 0);
        t.slotFrames.assign(stats.slots, 0);
        t.latencyMs.reserve(static_cast<std::size_t>(o.rooms * 2 * o.rate * o.seconds * 1.2 / o.threads));
    }
    std::vector<std::unique_ptr<asio::io_context>> ios;
    for (int t = 0; t < o.threads; ++t) ios.push_back(std::make_unique<asio::io_context>(1));
    const long rssBefore = o.serverPid ? RssKiB(o.serverPid) : 0;
    std::vector<std::shared_ptr<Player>> players;
    // The master of each room connects first; its joiner once the room exists.
    for (int r = 0; r < o.rooms; ++r) {
        const auto t = static_cast<std::size_t>(r % o.threads);
        auto master = std::make_shared<Player>(*ios[t], o, stats, stats.threads[t], r, true);
        auto joiner = std::make_shared<Player>(*ios[t], o, stats, stats.threads[t], r, false);
        players.push_back(master);
        players.push_back(joiner);
        master->Start([joiner] { joiner->Start({}); });
    }
    for (int l = 0; l < o.lobby; ++l) {
        const auto t = static_cast<std::size_t>(l % o.threads);
        auto p = std::make_shared<Player>(*ios[t], o, stats, stats.threads[t], -1, false);
        players.push_back(p);
        p->Start({});
    }
    const long everyone = 2L * o.rooms + o.lobby;
    for (std::size_t t = 0; t < ios.size(); ++t) std::make_shared<LagProbe>(*ios[t], stats, stats.threads[t])->Start();
    std::vector<std::thread> threads;
    for (auto& io : ios)
        threads.emplace_back([&io] {
            auto guard = asio::make_work_guard(*io);
            io->run();
        });
    const auto setupEnd = Clock::now() + std::chrono::seconds(60);
    while (stats.ready < everyone && stats.failed == 0 && Clock::now() < setupEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long rssAfter = o.serverPid ? RssKiB(o.serverPid) : 0;
    std::printf("players in rooms and the lobby: %ld of %ld (%ld failed)\n", stats.ready.load(), everyone,
                stats.failed.load());
    std::this_thread::sleep_for(std::chrono::duration<double>(o.warmup));
    const double cpu0 = o.serverPid ? CpuSeconds(o.serverPid) : 0;
    // The server's scheduling is sampled at every slot's end.
    std::vector<SchedSample> sched(stats.slots + 1);
    // A server pinned to one core (as scripts/bench-rooms runs it) stays on the core it ran on last.
    const int serverCore = o.serverPid ? LastCore(o.serverPid) : -1;
    if (o.serverPid) sched[0] = Sched(o.serverPid, serverCore);
    const auto t0 = Clock::now();
    stats.t0 = Now();
    stats.measuring = true;
    for (std::size_t k = 1; k <= stats.slots; ++k) {
        std::this_thread::sleep_until(t0 + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(kSlotSeconds * static_cast<double>(k))));
        if (o.serverPid) sched[k] = Sched(o.serverPid, serverCore);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds - kSlotSeconds * static_cast<double>(stats.slots)));
    stats.measuring = false;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu1 = o.serverPid ? CpuSeconds(o.serverPid) : 0;
    stats.stop = true;
    for (auto& io : ios) io->stop();
    for (auto& t : threads) t.join();

    std::vector<double> lat;
    for (const auto& t : stats.threads) lat.insert(lat.end(), t.latencyMs.begin(), t.latencyMs.end());
    const double p50 = Percentile(lat, 0.50), p99 = Percentile(lat, 0.99), p999 = Percentile(lat, 0.999);
    const double worst = lat.empty() ? 0 : *std::max_element(lat.begin(), lat.end());
    std::printf("rooms %d, %d players, %.0f frames/s each of %d bytes, measured %.1f s\n", o.rooms, 2 * o.rooms, o.rate,
                o.bytes, wall);
    std::printf("frames sent %ld (%.0f/s), relayed and received %ld (%.0f/s)\n", stats.sent.load(), stats.sent / wall,
                stats.received.load(), stats.received / wall);
    if (o.lobby)
        std::printf("%d players in the lobby got %ld room lists (%.2f a second each)\n", o.lobby, stats.roomLists.load(),
                    static_cast<double>(stats.roomLists) / wall / o.lobby);
    std::printf("relay latency ms: p50 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n", p50, p99, p999, worst);
    // The generator's own lag: a frame received by a thread whose loop was late by L ms waited those
    // L ms in the generator, not in the server.
    std::vector<double> lags;
    for (const auto& t : stats.threads) lags.insert(lags.end(), t.slotLagMs.begin(), t.slotLagMs.end());
    std::printf("generator loop lag ms (worst per thread and %.0f ms): p50 %.2f  p99 %.2f  max %.2f\n",
                kSlotSeconds * 1000, Percentile(lags, 0.5), Percentile(lags, 0.99),
                lags.empty() ? 0 : *std::max_element(lags.begin(), lags.end()));
    if (o.serverPid) {
        std::printf("server CPU: %.1f%% of one core\n", 100 * (cpu1 - cpu0) / wall);
        std::printf("server memory: %ld KiB before, %ld KiB with %d connections: %.1f KiB a connection\n", rssBefore,
                    rssAfter, static_cast<int>(everyone), (rssAfter - rssBefore) / static_cast<double>(everyone));
        const SchedSample& a = sched.front();
        const SchedSample& b = sched.back();
        std::printf("server waiting for its core: %.1f ms in all, switched out %ld times against its will; core %d "
                    "stolen by the hypervisor %.0f ms\n",
                    b.waitMs - a.waitMs, b.involuntary - a.involuntary, serverCore, b.stolenMs - a.stolenMs);
    }
    // Second by second, and every slot where a frame took over 10 ms: the worst latency next to the
    // generator's worst loop lag and the server's time on and waiting for its core.
    const auto slotsPerSecond = static_cast<std::size_t>(std::lround(1 / kSlotSeconds));
    auto row = [&](const char* label, double at, std::size_t from, std::size_t to) {
        double worstMs = 0, lagMs = 0;
        long frames = 0;
        for (std::size_t k = from; k < to; ++k)
            for (const auto& t : stats.threads) {
                worstMs = std::max(worstMs, t.slotWorstMs[k]);
                lagMs = std::max(lagMs, t.lagMs(k));
                frames += t.slotFrames[k];
            }
        std::printf("  %s %5.1f s: %6ld frames, worst %6.2f ms, generator lag %6.2f ms", label, at, frames, worstMs, lagMs);
        if (o.serverPid)
            std::printf(", server on CPU %6.1f ms, waiting %6.1f ms, switched out %3ld, core stolen %4.0f ms",
                        sched[to].cpuMs - sched[from].cpuMs, sched[to].waitMs - sched[from].waitMs,
                        sched[to].involuntary - sched[from].involuntary, sched[to].stolenMs - sched[from].stolenMs);
        std::printf("\n");
    };
    std::printf("second by second:\n");
    for (std::size_t k = 0; k < stats.slots; k += slotsPerSecond)
        row("second", kSlotSeconds * static_cast<double>(k), k, std::min(stats.slots, k + slotsPerSecond));
    // Whose each slow slot was: a stall shows in its own slot and, while the backlog drains, in the
    // next ones, so the slot and the two before it are looked at.
    int shown = 0, coreTaken = 0, generatorLag = 0, serverOwn = 0;
    for (std::size_t k = 0; k < stats.slots; ++k) {
        double worstMs = 0;
        for (const auto& t : stats.threads) worstMs = std::max(worstMs, t.slotWorstMs[k]);
        if (worstMs <= 10) continue;
        if (shown++ == 0) std::printf("slots of %.0f ms with a frame over 10 ms:\n", kSlotSeconds * 1000);
        if (shown <= 40) row("slot at", kSlotSeconds * static_cast<double>(k), k, k + 1);
        double taken = 0, lag = 0;
        for (std::size_t j = k >= 2 ? k - 2 : 0; j <= k; ++j) {
            if (o.serverPid)
                taken = std::max(taken, sched[j + 1].waitMs - sched[j].waitMs + sched[j + 1].stolenMs - sched[j].stolenMs);
            for (const auto& t : stats.threads) lag = std::max(lag, t.lagMs(j));
        }
        if (taken >= 5) ++coreTaken;
        else if (lag >= 5) ++generatorLag;
        else ++serverOwn;
    }
    if (shown > 40) std::printf("  (%d more)\n", shown - 40);
    std::printf("slow slots (a frame over 10 ms): %d of %zu; %d while others had the server's core (5 ms or more waiting "
                "or stolen in them or the 200 ms before), %d while the generator lagged 5 ms or more, %d with neither\n",
                shown, stats.slots, coreTaken, generatorLag, serverOwn);
    return stats.failed == 0 && stats.ready == everyone ? 0 : 1;
}
