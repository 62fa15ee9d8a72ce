/*
 * Relays messages between players who meet in rooms over WebSocket connections. Listen starts an
 * accept loop and a timer for the room list; an accepted socket becomes a Session, which reads one
 * frame at a time, checks its message rate and passes the message to Impl. Impl changes the rooms
 * and queues replies and events on the sessions concerned, and a session writes its queue out one
 * frame at a time. Pending handlers keep their Session or Impl alive through shared_from_this.
 * Nothing here takes a lock, so the io_context has to run on a single thread.
 */
#include "RoomServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "protocol/RoomProtocol.h"

namespace glacier::rooms {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
// Sockets, the acceptor and timers bound to the io_context's own executor type rather than the
// type-erased any_io_executor: every read, write and completion on a relay would otherwise copy
// and destroy a type-erased executor.
using Executor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<tcp, Executor>;
using Acceptor = asio::basic_socket_acceptor<tcp, Executor>;
using Timer = asio::basic_waitable_timer<Clock, asio::wait_traits<Clock>, Executor>;

namespace {

/// Calls only the room's master may make; from anyone else they are dropped.
bool MasterOnly(const std::string& method) {
    // Matches exact, case-sensitive names; any other method is open to all members of the room.
    // Call logs a refused one and answers it with an Error, without closing the connection for it.
    return method == "SendJoinRoom" || method == "SendKickPlayer" || method == "SendSyncServer" ||
           method == "SendStartGame";
}

// These limits count bytes and are inclusive: a method name of exactly 64 bytes passes, one of 65
// is refused.
constexpr std::size_t kMaxMethodBytes = 64;
constexpr std::size_t kMaxPrefabBytes = 64;
constexpr std::size_t kMaxVersionBytes = 32;
constexpr std::size_t kMaxListedRooms = 100;

// The time is UTC, as the Z says. The text takes 20 characters and a terminator, so 32 bytes are
// enough.
std::string Stamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The length limit applies to what Utf8Length counts, not to name.size(), and a name for which it
// returns no value is refused.
bool ValidRoomName(const std::string& name) {
    const auto n = Utf8Length(name);
    if (!n || *n == 0 || *n > kMaxRoomNameChars) return false;
    // The bytes must be unsigned here. Where char is signed, the first byte of "é", 0xC3, would
    // read as -61, fall below 0x20 and get the name refused as if it held a control character.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

struct Session;

struct Room {
    std::string name, gameVersion;
    std::uint8_t maxPlayers = kMaxPlayers;
    bool open = true;
    // The master is stored as an actor number, not as a session. nextActor only goes up, so a
    // number is not given out twice in one room: if actors 1 and 2 are in and 2 leaves, the next
    // to join is 3.
    std::uint32_t master = 0, nextActor = 1;
    std::vector<std::shared_ptr<Session>> members;  // in the order they joined
    // Each entry is a ready InstantiateEvent, which Join sends again as it is apart from a
    // refreshed master.
    std::map<std::uint32_t, Message> objects;       // networked objects by view id, for late joiners
    // A key here must also be in objects: RelayState stores a state only for an existing object,
    // and Destroy and Leave erase from both maps. Otherwise a late joiner would be sent the state
    // of an object it was never told about.
    std::map<std::uint32_t, std::shared_ptr<const std::string>> states;  // the latest state frame of each object
};

/// The room's players as they are now. Sending to one may drop it as too slow, and a dropped player
/// leaves its room there and then: a loop that sends walks this copy, never the list it changes.
std::vector<std::shared_ptr<Session>> Members(const Room& room) { return room.members; }

struct RoomServer::Impl : std::enable_shared_from_this<RoomServer::Impl> {
    Impl(asio::io_context& io, ServerOptions o)
        : io(io), options(std::move(o)), acceptor(io.get_executor()), listTimer(io.get_executor()) {}

    asio::io_context& io;
    ServerOptions options;
    Acceptor acceptor;
    Timer listTimer;
    // Players in the lobby get the room list every roomListSeconds, but not all in one go: the
    // interval is cut into ticks of about 20 ms and each tick serves one turn, the sessions whose id
    // falls in it. A crowded lobby then costs a few sends every tick rather than one long stall of
    // every room's relaying once an interval.
    std::vector<std::vector<Session*>> listTurns;
    // Counts ticks without ever being reset; ScheduleRoomList takes it modulo the number of turns.
    std::size_t listTick = 0;
    Clock::duration listTickPeriod{};
    Clock::time_point nextListTick;
    // Owns the sessions. listTurns holds bare pointers to the same ones, so Finish takes a session
    // out of its turn before erasing it here.
    std::set<std::shared_ptr<Session>> sessions;
    std::map<std::string, std::shared_ptr<Room>> rooms;
    std::uint64_t nextSession = 1;
    std::mt19937 random{std::random_device{}()};
    bool stopping = false;

    void Log(const std::string& line) { std::fprintf(stderr, "%s %s\n", Stamp().c_str(), line.c_str()); }
    void Accept();
    void ScheduleRoomList();
    std::vector<Session*>& ListTurn(const Session& s);
    void SendRoomList(Session& s);
    std::string RoomListFrame(const std::string& gameVersion);

    void Handle(const std::shared_ptr<Session>& s, Message m);
    void Create(const std::shared_ptr<Session>& s, Message& m);
    void Join(const std::shared_ptr<Session>& s, const std::shared_ptr<Room>& room);
    void Leave(const std::shared_ptr<Session>& s, const std::string& reason);
    void Call(const std::shared_ptr<Session>& s, Message& m);
    void RelayState(const std::shared_ptr<Session>& s, const StateView& state);
    void Refuse(Session& s, const std::string& reason);
    void Closed(const std::shared_ptr<Session>& s, const std::string& reason);
};

// One client connection, from handshake to closed socket. Two flags mark its end: `closing` means
// nothing more is accepted for sending and the room has been or is being told, `closed` means the
// socket is finished with and the session is leaving the server's set. Close sets the first and
// lets queued frames drain; Finish sets both.
struct Session : std::enable_shared_from_this<Session> {
    Session(RoomServer::Impl& server, Socket socket, std::uint64_t id)
        : server(server), ws(std::move(socket)), heartbeat(server.io.get_executor()), id(id) {
        beast::error_code ec;
        // The address is read once and kept, because a socket that has been closed can no longer
        // report its peer and the last log lines still name it.
        const auto ep = ws.next_layer().remote_endpoint(ec);
        address = ec ? "?" : ep.address().to_string() + ":" + std::to_string(ep.port());
        ws.next_layer().set_option(tcp::no_delay(true), ec);
    }

    RoomServer::Impl& server;
    websocket::stream<Socket> ws;
    beast::flat_buffer buffer;
    Timer heartbeat;
    std::uint64_t id;
    std::string address;
    bool greeted = false, closing = false, closed = false, writing = false;
    std::string gameVersion;
    std::shared_ptr<Room> room;
    // The player's number in its current room; 0 stands for none.
    std::uint32_t actor = 0;
    Clock::time_point lastHeard = Clock::now();
    double tokens = 0;
    Clock::time_point lastRefill = Clock::now();
    std::uint64_t dropped = 0;

    struct Out {
        std::shared_ptr<const std::string> frame;
        // Zero marks an ordinary frame that must not be replaced. It cannot clash with a real
        // view, since Instantiate refuses multiples of kViewsPerActor and 0 is one of them.
        std::uint32_t stateView = 0;  // a state frame of this view, replaced by a newer one while queued
    };
    // While `writing` is set, the front entry is the frame async_write is reading from, so it must
    // be neither replaced nor popped until the write completes.
    std::deque<Out> queue;
    // The sum of the frame sizes in the queue, the one being written included. Each change to the
    // queue has to adjust it, as the "too slow" limit rests on it.
    std::size_t queuedBytes = 0;

    std::string Who() const { return "#" + std::to_string(id) + " " + address; }

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // session.
    void Start() {
        tokens = server.options.burst;
        websocket::stream_base::timeout t = websocket::stream_base::timeout::suggested(beast::role_type::server);
        t.handshake_timeout = std::chrono::seconds(10);
        // No idle timeout of Beast's own: the heartbeat below drops a silent client far sooner, and
        // Beast re-arms its idle timer on every read (a cancel, a posted completion and a new wait per
        // message relayed).
        t.idle_timeout = websocket::stream_base::none();
        ws.set_option(t);
        // A longer message makes the read itself fail, so the session ends in Finish and the
        // decoder never sees the data.
        ws.read_message_max(kMaxFrameBytes);
        ws.binary(true);
        ws.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->Finish("handshake failed: " + ec.message());
            self->lastHeard = Clock::now();
            self->ArmHeartbeat();
            self->Read();
        });
    }

    // The timer is not touched when a message arrives. It fires at the old deadline and, if
    // something was heard meanwhile, is set again from the newer lastHeard. With a 10 s limit and
    // a message at 7 s, it fires at 10 s, finds 3 s of silence and waits until 17 s. Only decoded
    // messages move lastHeard after the handshake; WebSocket control frames do not, so an
    // otherwise idle client has to send Ping messages.
    void ArmHeartbeat() {
        const auto timeout = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(server.options.heartbeatSeconds));
        heartbeat.expires_at(lastHeard + timeout);
        heartbeat.async_wait([self = shared_from_this(), timeout](beast::error_code ec) {
            if (ec || self->closing) return;
            if (Clock::now() - self->lastHeard >= timeout)
                self->Close(websocket::close_code::policy_error, "silent for " +
                                                                     std::to_string(self->server.options.heartbeatSeconds) + " s",
                            "timeout");
            else
                self->ArmHeartbeat();
        });
    }

    // The next read starts only after the current frame is handled, so a client's messages are
    // processed in order and the buffer holds one message at a time. No read follows once the
    // session is closing.
    void Read() {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Finish(ec == websocket::error::closed ? "closed by the client" : ec.message());
            if (self->closing) return;
            if (!self->ws.got_binary()) return self->Close(websocket::close_code::bad_payload, "malformed: text frame");
            self->Received();
            if (!self->closing) self->Read();
        });
    }

    /// One frame in the buffer: decoded and handled, then dropped from the buffer.
    void Received() {
        const auto data = buffer.data();
        const auto* bytes = static_cast<const std::uint8_t*>(data.data());
        // The relay's hot path: a state frame (a live picture, ten a second from each player) is read
        // in place and relayed as one new frame, with no Message and no copy of its payload between.
        if (greeted && data.size() > 0 && bytes[0] == static_cast<std::uint8_t>(Type::State)) {
            // Only a greeted client takes this path. A state frame sent before Hello goes through
            // Handle, which closes the connection for the missing handshake.
            const auto state = DecodeState(bytes, data.size());
            if (!state) {
                buffer.consume(buffer.size());
                return Close(websocket::close_code::bad_payload, "malformed frame");
            }
            // Set before the rate check, so a client whose messages are being dropped for their
            // number is not also taken for a silent one.
            lastHeard = Clock::now();
            if (Allowed()) server.RelayState(shared_from_this(), *state);
            // The decoded state still refers to the bytes in the buffer, so they are released only
            // after RelayState has built its own frame.
            buffer.consume(buffer.size());
            return;
        }
        auto m = DecodeMessage(bytes, data.size());
        buffer.consume(buffer.size());
        if (!m) return Close(websocket::close_code::bad_payload, "malformed frame");
        lastHeard = Clock::now();
        if (Allowed()) server.Handle(shared_from_this(), std::move(*m));
    }

    /// The per-client rate: a bucket of `burst` messages refilled at the steady rate.
    bool Allowed() {
        const auto now = Clock::now();
        // Tokens are fractional and capped at the burst. With a burst of 40 and a rate of 20 a
        // second, an empty bucket holds 10 after half a second and is full after two; a longer
        // pause adds nothing.
        tokens = std::min(server.options.burst,
                          tokens + std::chrono::duration<double>(now - lastRefill).count() * server.options.messagesPerSecond);
        lastRefill = now;
        if (tokens >= 1) return tokens -= 1, true;
        // Logs the 1st, 101st, 201st drop and so on, so a flooding client does not flood the log
        // too. The message itself is discarded without a reply.
        if (dropped++ % 100 == 0)
            server.Log(Who() + " over the message rate: dropped " + std::to_string(dropped) + " so far");
        return false;
    }

    // The message is encoded before this returns, so a caller may change the same Message and send
    // it again, as the Hello reply does.
    void Send(const Message& m) { SendFrame(std::make_shared<const std::string>(EncodeMessage(m))); }

    // Queues a frame and starts a write if none is running. The frame is shared, not copied, so a
    // broadcast encodes once and queues the same string for each receiver. After Close has begun,
    // frames are silently ignored, so a last reply must be sent before Close is called.
    void SendFrame(std::shared_ptr<const std::string> frame, std::uint32_t stateView = 0) {
        if (closing) return;
        if (stateView != 0) {
            // The latest value replaces the one before: a state still waiting here is overwritten.
            for (std::size_t i = writing ? 1 : 0; i < queue.size(); ++i)
                if (queue[i].stateView == stateView) {
                    // The sizes are unsigned, yet a smaller frame still works out: replacing 1000
                    // bytes with 900 adds a wrapped -100, and the sum wraps back to 100 less. This
                    // has to come before the move, which leaves `frame` null.
                    queuedBytes += frame->size() - queue[i].frame->size();
                    queue[i].frame = std::move(frame);
                    return;
                }
        }
        queuedBytes += frame->size();
        // The new frame is already counted when the limit is checked, so the one that goes over it
        // also triggers the close.
        queue.push_back({std::move(frame), stateView});
        if (queuedBytes > server.options.maxQueuedBytes)
            return Close(websocket::close_code::policy_error, "too slow: " + std::to_string(queuedBytes) + " bytes waiting",
                         "too slow");
        if (!writing) Write();
    }

    // Call only with a non-empty queue and no write running. The completion handler starts the
    // next write itself, so a chain of writes goes on until the queue is empty, and then ends with
    // the close frame if Close was called meanwhile.
    void Write() {
        writing = true;
        ws.async_write(asio::buffer(*queue.front().frame), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->writing = false;
            // The frame is taken off before the error is looked at, so the queue and its byte
            // count agree on both paths.
            self->queuedBytes -= self->queue.front().frame->size();
            self->queue.pop_front();
            if (ec) return self->Finish("write failed: " + ec.message());
            if (!self->queue.empty()) self->Write();
            else if (self->closing) self->CloseNow();
        });
    }

    /// Ends the connection: leaves the room (telling it why) and sends a close frame once the
    /// frames already queued (a Rejected, say) are out.
    void Close(websocket::close_code code, const std::string& why, const std::string& roomReason = "disconnected") {
        if (closing) return;
        // Set before the room is told. Leaving sends to the other members, which may close them in
        // turn, and a call that comes back to this session must find it already closing.
        closing = true;
        // Kept in a member because CloseNow may run much later, from the handler of the last
        // queued write.
        closeCode = code;
        // What was queued still goes out before the close frame, unless the queue is the fault.
        if (queuedBytes > server.options.maxQueuedBytes)
            while (queue.size() > (writing ? 1u : 0u)) {
                // Drops from the back and spares a frame that is being written: with one in flight
                // and five waiting, the five go; with no write running, all go.
                queuedBytes -= queue.back().frame->size();
                queue.pop_back();
            }
        server.Closed(shared_from_this(), roomReason);
        server.Log(Who() + " closing: " + why);
        heartbeat.cancel();
        if (!writing) CloseNow();
    }
    websocket::close_code closeCode = websocket::close_code::normal;
    // Reached only when no write is running, so clearing the queue cannot free a frame that
    // async_write still reads.
    void CloseNow() {
        queue.clear();
        queuedBytes = 0;
        ws.async_close(closeCode, [self = shared_from_this()](beast::error_code) {
            beast::error_code ignored;
            // The result of the close handshake is ignored: whether or not the client answered,
            // the connection is shut down and the session finished.
            self->ws.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
            self->Finish("closed");
        });
    }

    /// The connection is gone (read error, close done, failed handshake).
    void Finish(const std::string& why) {
        // A read error, a write error and the end of a close can each arrive for the same
        // connection; the first does the work and the others return here.
        if (closed) return;
        closed = true;
        heartbeat.cancel();
        // With `closing` unset the connection broke without Close, so the room has not heard yet
        // and is told now. Otherwise Close has done it.
        if (!closing) {
            closing = true;
            server.Closed(shared_from_this(), "disconnected");
        }
        server.Log(Who() + " disconnected: " + why);
        beast::error_code ignored;
        ws.next_layer().close(ignored);
        std::erase(server.ListTurn(*this), this);
        // This may drop the last stored owner. The session lives on until the handler that called
        // Finish releases its own pointer.
        server.sessions.erase(shared_from_this());
    }
};

// One accept is pending at a time and is started again after a failed one too, so a single error
// does not end the loop. Only `stopping` does.
void RoomServer::Impl::Accept() {
    acceptor.async_accept([self = shared_from_this()](beast::error_code ec, Socket socket) {
        if (self->stopping) return;
        if (!ec) {
            auto s = std::make_shared<Session>(*self, std::move(socket), self->nextSession++);
            self->sessions.insert(s);
            // Registered before Start, so that Finish, the one place that takes a session out,
            // finds it in both lists however early the connection fails.
            self->ListTurn(*s).push_back(s.get());
            self->Log(s->Who() + " connected");
            s->Start();
        }
        self->Accept();
    });
}

std::string RoomServer::Impl::RoomListFrame(const std::string& gameVersion) {
    Message m;
    m.type = Type::RoomList;
    for (const auto& [name, room] : rooms) {
        if (room->gameVersion != gameVersion) continue;
        m.rooms.push_back({name, static_cast<std::uint8_t>(room->members.size()), room->maxPlayers, room->open});
        // Counted after the version filter, so the list holds up to 100 rooms of this version, the
        // first by name. Closed and full rooms are listed too, with their state.
        if (m.rooms.size() == kMaxListedRooms) break;
    }
    return EncodeMessage(m);
}

// Sends the list at once to a player who has just entered the lobby, instead of leaving it to wait
// up to a whole interval for its turn.
void RoomServer::Impl::SendRoomList(Session& s) {
    s.SendFrame(std::make_shared<const std::string>(RoomListFrame(s.gameVersion)));
}

void RoomServer::Impl::ScheduleRoomList() {
    listTimer.expires_at(nextListTick);
    listTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (ec || self->stopping) return;
        // This tick's turn: the players whose session id falls in it. One frame per game version,
        // shared by all of them.
        auto& turn = self->listTurns[self->listTick++ % self->listTurns.size()];
        // (Sending never ends a session there and then: a session leaves its turn in Finish, which
        // only ever runs from a completion handler.)
        std::map<std::string, std::shared_ptr<const std::string>> frames;
        // Players inside a room and those who have not said Hello are skipped but keep their place
        // in the turn, so they get lists again as soon as they are in the lobby.
        for (Session* s : turn) {
            if (!s->greeted || s->room || s->closing) continue;
            auto& f = frames[s->gameVersion];
            if (!f) f = std::make_shared<const std::string>(self->RoomListFrame(s->gameVersion));
            s->SendFrame(f);
        }
        // Stepping from the planned time rather than from now keeps a late tick from shifting the
        // later ones. After a delay, the overdue ticks fire one after another until the schedule
        // is caught up.
        self->nextListTick += self->listTickPeriod;
        self->ScheduleRoomList();
    });
}

// Ids are given out in sequence, so sessions spread evenly over the turns: with 250 turns, session
// 251 falls in turn 1. An id and the number of turns stay fixed, so insertion and removal find the
// same list.
std::vector<Session*>& RoomServer::Impl::ListTurn(const Session& s) { return listTurns[s.id % listTurns.size()]; }

// For requests that are wrong but do not end the connection; protocol violations go to Close
// instead.
void RoomServer::Impl::Refuse(Session& s, const std::string& reason) {
    Message e;
    e.type = Type::Error;
    e.reason = reason;
    s.Send(e);
}

// A first message other than Hello closes the connection. After that, a failed request gets a
// reply with its reason, and a type the server does not expect from a client closes the
// connection.
void RoomServer::Impl::Handle(const std::shared_ptr<Session>& s, Message m) {
    if (!s->greeted) {
        if (m.type != Type::Hello) return s->Close(websocket::close_code::policy_error, "no handshake");
        Message r;
        r.type = Type::Rejected;
        if (m.protocolVersion != kProtocolVersion)
            r.reason = "protocol version " + std::to_string(m.protocolVersion) + " is not served (this server speaks " +
                       std::to_string(kProtocolVersion) + ")";
        else if (m.appId != options.appId)
            r.reason = "unknown application id";
        else if (m.gameVersion.empty() || m.gameVersion.size() > kMaxVersionBytes || !Utf8Length(m.gameVersion))
            r.reason = "bad game version";
        // An empty reason means the checks passed; the join and create replies use the same
        // convention. The first failing check decides the text.
        if (!r.reason.empty()) {
            s->Send(r);
            return s->Close(websocket::close_code::policy_error, "rejected: " + r.reason);
        }
        s->greeted = true;
        s->gameVersion = m.gameVersion;
        Log(s->Who() + " hello " + m.gameVersion);
        Message w;
        w.type = Type::Welcome;
        s->Send(w);
        w.type = Type::LobbyJoined;
        s->Send(w);
        SendRoomList(*s);
        return;
    }
    switch (m.type) {
        case Type::Ping: {
            Message r;
            r.type = Type::Pong;
            r.token = m.token;
            return s->Send(r);
        }
        case Type::CreateRoom: return Create(s, m);
        case Type::JoinRoom: {
            Message r;
            r.type = Type::JoinFailed;
            r.room = m.room;
            auto it = rooms.find(m.room);
            // The first match wins, and a room of another game version gets the same answer as one
            // that does not exist.
            if (s->room) r.reason = "already in a room";
            else if (it == rooms.end() || it->second->gameVersion != s->gameVersion) r.reason = "no such room";
            else if (!it->second->open) r.reason = "the room is closed";
            else if (it->second->members.size() >= it->second->maxPlayers) r.reason = "the room is full";
            if (!r.reason.empty()) return s->Send(r);
            return Join(s, it->second);
        }
        case Type::JoinRandom: {
            Message r;
            r.type = Type::RandomJoinFailed;
            if (s->room) {
                r.reason = "already in a room";
                return s->Send(r);
            }
            std::vector<std::shared_ptr<Room>> open;
            for (const auto& [name, room] : rooms)
                if (room->open && room->gameVersion == s->gameVersion && room->members.size() < room->maxPlayers)
                    open.push_back(room);
            if (open.empty()) {
                r.reason = "no open room";
                return s->Send(r);
            }
            // Both bounds are inclusive, so three candidates give 0 to 2. The empty case has to
            // return earlier, since size() - 1 would wrap around.
            return Join(s, open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(random)]);
        }
        case Type::LeaveRoom: {
            if (!s->room) return Refuse(*s, "not in a room");
            Message r;
            r.type = Type::Left;
            // The name is copied before Leave, which clears s->room and may remove the room
            // altogether.
            r.room = s->room->name;
            Leave(s, "left");
            s->Send(r);
            r.type = Type::LobbyJoined;
            s->Send(r);
            return SendRoomList(*s);
        }
        case Type::SetRoomOpen: {
            if (!s->room) return Refuse(*s, "not in a room");
            if (s->actor != s->room->master) return Refuse(*s, "only the master may open or close the room");
            s->room->open = m.open;
            Log(s->Who() + (m.open ? " opened" : " closed") + " room " + s->room->name);
            Message r;
            r.type = Type::RoomOpen;
            r.open = m.open;
            r.master = s->room->master;
            // The master is among the receivers, so this event is also its confirmation.
            for (const auto& p : Members(*s->room)) p->Send(r);
            return;
        }
        case Type::Call: return Call(s, m);
        case Type::Instantiate: {
            if (!s->room) return Refuse(*s, "not in a room");
            auto& room = *s->room;
            // A player may only create objects under ids that ViewOwner assigns to its own actor
            // number, which keeps two players from choosing the same id.
            if (ViewOwner(m.viewId) != s->actor || m.viewId % kViewsPerActor == 0)
                return Refuse(*s, "view id " + std::to_string(m.viewId) + " is not one of this player's");
            if (room.objects.count(m.viewId)) return Refuse(*s, "view id " + std::to_string(m.viewId) + " is in use");
            if (m.prefab.empty() || m.prefab.size() > kMaxPrefabBytes) return Refuse(*s, "bad template name");
            Message e = m;
            e.type = Type::InstantiateEvent;
            e.sender = s->actor;
            e.master = room.master;
            e.name = CloneName(m.prefab);
            // Stored before it is sent, so a player who joins later gets it from Join. The creator
            // is not sent its own event.
            room.objects[m.viewId] = e;
            auto frame = std::make_shared<const std::string>(EncodeMessage(e));
            for (const auto& p : Members(room))
                if (p != s) p->SendFrame(frame);
            return;
        }
        case Type::Destroy: {
            if (!s->room) return Refuse(*s, "not in a room");
            auto& room = *s->room;
            if (!room.objects.count(m.viewId)) return Refuse(*s, "no object " + std::to_string(m.viewId));
            // The master may destroy anyone's object; other players only their own.
            if (ViewOwner(m.viewId) != s->actor && s->actor != room.master)
                return Refuse(*s, "object " + std::to_string(m.viewId) + " is not this player's");
            room.objects.erase(m.viewId);
            room.states.erase(m.viewId);
            Message e;
            e.type = Type::DestroyEvent;
            e.sender = s->actor;
            e.master = room.master;
            e.viewId = m.viewId;
            auto frame = std::make_shared<const std::string>(EncodeMessage(e));
            for (const auto& p : Members(room))
                if (p != s) p->SendFrame(frame);
            return;
        }
        case Type::State: return RelayState(s, StateView{m.viewId, m.payload});
        default:
            // A server-to-client type, or a second Hello.
            return s->Close(websocket::close_code::policy_error, "unexpected message type " +
                                                                     std::to_string(static_cast<int>(m.type)));
    }
}

void RoomServer::Impl::Create(const std::shared_ptr<Session>& s, Message& m) {
    Message r;
    r.type = Type::CreateFailed;
    r.room = m.room;
    if (s->room) r.reason = "already in a room";
    else if (m.room.empty()) {
        // The server names the room: "Room" and six hex digits not yet taken.
        do {
            char buf[16];
            // Ten characters and a terminator, well within 16 bytes. The `& 0xffffff` keeps the
            // number to six hex digits, for example Room00a3f1.
            std::snprintf(buf, sizeof buf, "Room%06x", static_cast<unsigned>(random() & 0xffffff));
            m.room = buf;
        } while (rooms.count(m.room));
    } else if (!ValidRoomName(m.room))
        r.reason = "a room name is 1 to 32 characters, no control characters";
    else if (rooms.count(m.room))
        r.reason = "Room name already exists";
    if (!r.reason.empty()) return s->Send(r);
    auto room = std::make_shared<Room>();
    room->name = m.room;
    room->gameVersion = s->gameVersion;
    // Zero or a number above the limit is not refused but turned into kMaxPlayers.
    room->maxPlayers = m.maxPlayers == 0 || m.maxPlayers > kMaxPlayers ? kMaxPlayers : m.maxPlayers;
    rooms[room->name] = room;
    Log(s->Who() + " created room " + room->name);
    Message c;
    c.type = Type::Created;
    c.room = room->name;
    // Created goes out before Join sends Joined, so the creator sees the two in that order.
    s->Send(c);
    Join(s, room);
}

// Callers check beforehand that the player is in no room and that this one has space; nothing is
// checked again here. The joiner gets Joined first, then the objects, then their states, so a
// state never comes before the object it belongs to.
void RoomServer::Impl::Join(const std::shared_ptr<Session>& s, const std::shared_ptr<Room>& room) {
    s->room = room;
    s->actor = room->nextActor++;
    // The first to enter becomes master. Later ones find members and leave the master as it is.
    if (room->members.empty()) room->master = s->actor;
    room->members.push_back(s);
    Log(s->Who() + " joined room " + room->name + " as actor " + std::to_string(s->actor));
    Message j;
    j.type = Type::Joined;
    j.room = room->name;
    j.actor = s->actor;
    j.master = room->master;
    // The joiner is already in the list, so its own number is among the actors it receives.
    for (const auto& p : room->members) j.actors.push_back(p->actor);
    s->Send(j);
    Message pj;
    pj.type = Type::PlayerJoined;
    pj.actor = s->actor;
    pj.master = room->master;
    for (const auto& p : Members(*room))
        if (p != s) p->Send(pj);
    // A late joiner gets the objects already made and their latest states.
    for (auto& [view, o] : room->objects) {
        // The stored event carries the master at the time of creation, who may have left since.
        o.master = room->master;
        s->Send(o);
    }
    // Passing the view lets a newer state replace this one while it waits in the joiner's queue.
    for (const auto& [view, frame] : room->states) s->SendFrame(frame, view);
}

void RoomServer::Impl::Leave(const std::shared_ptr<Session>& s, const std::string& reason) {
    // This copy keeps the room alive after the session lets go of it and even after the map drops
    // it below.
    auto room = s->room;
    if (!room) return;
    // Cleared first, so a second Leave for the same session returns at once. Removing it from
    // members before any sending also keeps the leaver from getting the events about its own
    // departure.
    s->room.reset();
    std::erase(room->members, s);
    Log(s->Who() + " left room " + room->name + " (" + reason + ")");
    if (room->members.empty()) {
        rooms.erase(room->name);
        return;
    }
    // The longest-standing member takes over: if 1 leaves a room of 1, 2 and 3, the master is 2.
    // This is settled before the events below, which carry the new master.
    if (room->master == s->actor) room->master = room->members.front()->actor;
    // The leaver's objects go with it.
    for (auto it = room->objects.begin(); it != room->objects.end();) {
        if (ViewOwner(it->first) != s->actor) {
            ++it;
            continue;
        }
        Message d;
        d.type = Type::DestroyEvent;
        d.sender = s->actor;
        d.master = room->master;
        d.viewId = it->first;
        for (const auto& p : Members(*room)) p->Send(d);
        room->states.erase(it->first);
        it = room->objects.erase(it);
    }
    Message l;
    l.type = Type::PlayerLeft;
    l.actor = s->actor;
    l.master = room->master;
    l.reason = reason;
    for (const auto& p : Members(*room)) p->Send(l);
    // Reset last, because the steps above still compare with the leaver's number and send it.
    s->actor = 0;
}

// Checks a remote call and passes it on as a CallEvent stamped with the sender's real actor number
// and the current master. Calls are not stored, so a late joiner does not get earlier ones.
void RoomServer::Impl::Call(const std::shared_ptr<Session>& s, Message& m) {
    if (!s->room) return Refuse(*s, "not in a room");
    auto& room = *s->room;
    if (m.payload.size() > kMaxCallBytes) return Refuse(*s, "remote call over 64 KiB");
    if (m.method.empty() || m.method.size() > kMaxMethodBytes) return Refuse(*s, "bad method name");
    if (m.argKind == ArgKind::None && !m.payload.empty()) return Refuse(*s, "a call without arguments carries bytes");
    if (MasterOnly(m.method) && s->actor != room.master) {
        Log(s->Who() + " dropped " + m.method + " from a player who is not the master");
        return Refuse(*s, "only the master may send " + m.method);
    }
    Message e;
    e.type = Type::CallEvent;
    e.sender = s->actor;
    e.master = room.master;
    e.viewId = m.viewId;
    // Method and payload are moved out, so `m` must not be used for them from here on; the checks
    // that need them come first.
    e.method = std::move(m.method);
    e.argKind = m.argKind;
    e.payload = std::move(m.payload);
    auto frame = std::make_shared<const std::string>(EncodeMessage(e));
    for (const auto& p : Members(room)) {
        // All includes the sender, Others leaves it out, and Master reaches one player, who may be
        // the sender.
        const bool to = m.target == Target::All || (m.target == Target::Others && p != s) ||
                        (m.target == Target::Master && p->actor == room.master);
        if (to) p->SendFrame(frame);
    }
}

void RoomServer::Impl::RelayState(const std::shared_ptr<Session>& s, const StateView& state) {
    if (!s->room) return Refuse(*s, "not in a room");
    auto& room = *s->room;
    if (state.payload.size() > kMaxStateBytes) return Refuse(*s, "state frame over 16 KiB");
    // An object must exist before it can have a state. This also stops a state that arrives after
    // its object was destroyed from being stored again.
    if (ViewOwner(state.viewId) != s->actor || !room.objects.count(state.viewId))
        return Refuse(*s, "object " + std::to_string(state.viewId) + " is not this player's");
    // One frame for every reader, kept as the object's latest state for a late joiner.
    auto frame = std::make_shared<const std::string>(EncodeStateEvent(s->actor, room.master, state.viewId, state.payload));
    room.states[state.viewId] = frame;
    for (const auto& p : Members(room))
        if (p != s) p->SendFrame(frame, state.viewId);
}

// Called once per session, by Close or by Finish, whichever sets `closing` first.
void RoomServer::Impl::Closed(const std::shared_ptr<Session>& s, const std::string& reason) { Leave(s, reason); }

RoomServer::RoomServer(asio::io_context& io, ServerOptions options)
    : impl_(std::make_shared<Impl>(io, std::move(options))) {}

RoomServer::~RoomServer() = default;

bool RoomServer::Listen(std::string& error) {
    beast::error_code ec;
    // The address must be a literal IP address; make_address does not look up host names.
    const auto address = asio::ip::make_address(impl_->options.bind, ec);
    if (ec) return error = "bad bind address " + impl_->options.bind, false;
    const tcp::endpoint ep(address, static_cast<unsigned short>(impl_->options.port));
    auto& a = impl_->acceptor;
    a.open(ep.protocol(), ec);
    // Each step runs only if the one before succeeded, so `ec` holds the first failure. The reuse
    // option has to be set before bind to have an effect on it.
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(ep, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return error = "cannot listen on " + impl_->options.bind + ":" + std::to_string(impl_->options.port) +
                           ": " + ec.message(),
                false;
    auto& i = *impl_;
    const auto interval = std::chrono::duration<double>(i.options.roomListSeconds);
    // Five seconds give 250 turns of 20 ms. Where it does not divide evenly the tick is stretched:
    // 0.105 s gives 5 turns of 21 ms. At least one turn is kept, as ListTurn divides by their
    // number.
    const auto turns = static_cast<std::size_t>(std::max(1L, std::lround(interval.count() / 0.02)));
    i.listTurns.assign(turns, {});
    i.listTickPeriod = std::chrono::duration_cast<Clock::duration>(interval / static_cast<double>(turns));
    i.nextListTick = Clock::now() + i.listTickPeriod;
    // Accepting starts only after the turns are laid out, because a new session is put into one at
    // once.
    i.Accept();
    i.ScheduleRoomList();
    return true;
}

// Reports the port actually bound, which matters when the options ask for port 0 and the system
// picks one. Returns 0 if the acceptor is not open.
int RoomServer::port() const {
    beast::error_code ec;
    const auto ep = impl_->acceptor.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

// Includes connections still in their handshake and those that are closing but not yet finished.
std::size_t RoomServer::connections() const { return impl_->sessions.size(); }

void RoomServer::Stop() {
    auto& i = *impl_;
    // Set before the cancellations, so the accept and list handlers that follow see it and do not
    // start again.
    i.stopping = true;
    beast::error_code ec;
    i.acceptor.close(ec);
    i.listTimer.cancel();
    // The sessions stay in the set until their closes complete in later handlers, so the
    // io_context has to keep running for a while after Stop for the close frames to go out.
    const auto all = i.sessions;
    for (const auto& s : all) s->Close(websocket::close_code::going_away, "server stopping", "server stopping");
}

}  // namespace glacier::rooms
