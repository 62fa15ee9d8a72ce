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

struct Stats {
    std::mutex mu;
    std::vector<double> latencyMs;
    std::atomic<long> sent{0}, received{0}, ready{0}, failed{0};
    std::atomic<bool> measuring{false}, stop{false};
};

class Player : public std::enable_shared_from_this<Player> {
public:
    Player(asio::io_context& io, const Options& o, Stats& stats, int room, bool master)
        : io_(io), o_(o), stats_(stats), ws_(io), timer_(io), resolver_(io), room_(room), master_(master) {}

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
                    Message m;
                    m.type = self->master_ ? Type::CreateRoom : Type::JoinRoom;
                    m.room = "bench-" + std::to_string(self->room_);
                    self->Send(m);
                    self->Read();
                });
            });
        });
    }

private:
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
                const double ms = (Now() - sentAt) / 1e6;
                std::lock_guard<std::mutex> lock(stats_.mu);
                stats_.latencyMs.push_back(ms);
            }
        } else if (m.type == Type::CreateFailed || m.type == Type::JoinFailed) {
            Fail("room refused");
        }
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
    websocket::stream<beast::tcp_stream> ws_;
    asio::steady_timer timer_;
    tcp::resolver resolver_;
    beast::flat_buffer buffer_;
    std::deque<std::string> out_;
    int room_;
    bool master_, failed_ = false;
    std::uint32_t actor_ = 0;
    long ticks_ = 0;
    Clock::time_point next_{};
    std::function<void()> onJoined_;
};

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
    Stats stats;
    std::vector<std::unique_ptr<asio::io_context>> ios;
    for (int t = 0; t < o.threads; ++t) ios.push_back(std::make_unique<asio::io_context>(1));
    const long rssBefore = o.serverPid ? RssKiB(o.serverPid) : 0;
    std::vector<std::shared_ptr<Player>> players;
    // The master of each room connects first; its joiner once the room exists.
    for (int r = 0; r < o.rooms; ++r) {
        auto& io = *ios[static_cast<std::size_t>(r % o.threads)];
        auto master = std::make_shared<Player>(io, o, stats, r, true);
        auto joiner = std::make_shared<Player>(io, o, stats, r, false);
        players.push_back(master);
        players.push_back(joiner);
        master->Start([joiner] { joiner->Start({}); });
    }
    std::vector<std::thread> threads;
    for (auto& io : ios)
        threads.emplace_back([&io] {
            auto guard = asio::make_work_guard(*io);
            io->run();
        });
    const auto setupEnd = Clock::now() + std::chrono::seconds(60);
    while (stats.ready < 2L * o.rooms && stats.failed == 0 && Clock::now() < setupEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long rssAfter = o.serverPid ? RssKiB(o.serverPid) : 0;
    std::printf("players in rooms: %ld of %d (%ld failed)\n", stats.ready.load(), 2 * o.rooms, stats.failed.load());
    std::this_thread::sleep_for(std::chrono::duration<double>(o.warmup));
    const double cpu0 = o.serverPid ? CpuSeconds(o.serverPid) : 0;
    const auto t0 = Clock::now();
    stats.measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    stats.measuring = false;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu1 = o.serverPid ? CpuSeconds(o.serverPid) : 0;
    stats.stop = true;
    for (auto& io : ios) io->stop();
    for (auto& t : threads) t.join();

    std::vector<double> lat;
    {
        std::lock_guard<std::mutex> lock(stats.mu);
        lat = stats.latencyMs;
    }
    const double p50 = Percentile(lat, 0.50), p99 = Percentile(lat, 0.99), p999 = Percentile(lat, 0.999);
    const double worst = lat.empty() ? 0 : *std::max_element(lat.begin(), lat.end());
    std::printf("rooms %d, %d players, %.0f frames/s each of %d bytes, measured %.1f s\n", o.rooms, 2 * o.rooms, o.rate,
                o.bytes, wall);
    std::printf("frames sent %ld (%.0f/s), relayed and received %ld (%.0f/s)\n", stats.sent.load(), stats.sent / wall,
                stats.received.load(), stats.received / wall);
    std::printf("relay latency ms: p50 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n", p50, p99, p999, worst);
    if (o.serverPid) {
        std::printf("server CPU: %.1f%% of one core\n", 100 * (cpu1 - cpu0) / wall);
        std::printf("server memory: %ld KiB before, %ld KiB with %d connections: %.1f KiB a connection\n", rssBefore,
                    rssAfter, 2 * o.rooms, (rssAfter - rssBefore) / (2.0 * o.rooms));
    }
    return stats.failed == 0 && stats.ready == 2L * o.rooms ? 0 : 1;
}
