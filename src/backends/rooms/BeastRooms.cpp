/*
 * Turns room requests into messages for a RoomConnection and turns the messages that come back
 * into RoomEvents handed to Report. Connect has to come first, and Pump must then be called
 * regularly, since it is what polls the connection, passes each message to Receive, notices the
 * close and sends pings. Requests go through Send, which refuses them unless the client is in the
 * lobby or in a room, as the request needs. Their bool result covers only the sending; what the
 * server made of a request arrives later as an event.
 */
#include "backends/rooms/BeastRooms.h"

#include <algorithm>

#include "client/RoomConnection.h"
#include "platform/Services.h"

namespace glacier {

using rooms::Message;
using rooms::RoomConnection;
using rooms::Type;
using Clock = std::chrono::steady_clock;

namespace {

// Counts on the steady clock, so a value means something only as a difference from another one
// taken in this process.
std::int64_t Micros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

Message Of(Type t) {
    Message m;
    m.type = t;
    return m;
}

}  // namespace

// Each lookup is handed the default that Config already holds for that field.
BeastRooms::Config BeastRooms::FromSettings(const Settings& settings) {
    Config c;
    c.host = settings.Get("roomServerAddress", c.host);
    c.port = settings.GetInt("roomServerPort", c.port);
    c.appId = settings.Get("networkAppId", c.appId);
    return c;
}

// Taken by value and moved, so a temporary such as the result of FromSettings costs no copy of its
// strings.
BeastRooms::BeastRooms(Config config) : config_(std::move(config)) {}
BeastRooms::~BeastRooms() = default;

void BeastRooms::Connect(const std::string& gameVersion) {
    // A second call while a connection is still open or being set up does nothing; it neither
    // restarts it nor changes the game version.
    if (connection_ && connection_->status() != RoomConnection::Status::Closed) return;
    connection_ = std::make_unique<RoomConnection>();
    connection_->Connect(config_.host, config_.port);
    Message hello = Of(Type::Hello);
    hello.appId = config_.appId;
    hello.gameVersion = gameVersion;
    connection_->Send(hello);
    // A refusal left from an earlier attempt would otherwise be given as the reason when this
    // connection closes.
    rejected_.clear();
    status_ = Status::Connecting;
    // Already due, so the first ping leaves in the first Pump that finds the client connected.
    nextPing_ = Clock::now();
}

// The connection object stays until a later Pump sees it closed; the Disconnected event is
// reported from there, not from here.
void BeastRooms::Disconnect() {
    if (connection_) connection_->Close();
}

void BeastRooms::Pump() {
    if (!connection_) return;
    connection_->Poll();
    while (auto m = connection_->Next()) Receive(*m);
    // Checked after the queue is drained, so messages that arrived before the close are still
    // delivered and a Rejected among them has set its reason.
    if (connection_->status() == RoomConnection::Status::Closed) {
        RoomEvent e;
        e.kind = RoomEvent::Kind::Disconnected;
        // The server's own refusal wins over the connection's error text. Both are read before the
        // reset below destroys the connection.
        e.reason = rejected_.empty() ? connection_->error() : rejected_;
        connection_.reset();
        Report(std::move(e));
        return;
    }
    if (connected() && Clock::now() >= nextPing_) {
        Message ping = Of(Type::Ping);
        ping.token = static_cast<std::uint64_t>(Micros());
        connection_->Send(ping);
        nextPing_ = Clock::now() + std::chrono::seconds(1);
    }
}

// Takes the message by non-const reference because a text payload is moved out of it. Cases that
// return instead of breaking report no event.
void BeastRooms::Receive(Message& m) {
    using K = RoomEvent::Kind;
    RoomEvent e;
    e.sender = static_cast<int>(m.sender);
    e.master = static_cast<int>(m.master);
    e.viewId = static_cast<int>(m.viewId);
    e.room = m.room;
    e.reason = m.reason;
    switch (m.type) {
        case Type::Welcome: e.kind = K::Connected; break;
        case Type::Rejected: rejected_ = m.reason; return;  // the close follows
        // The token is the Micros() value put in the ping, so the difference is the round trip:
        // sent at 5000000 and answered at 5042700 gives 42700 / 1000, which is 42 ms, rounded
        // down.
        case Type::Pong: pingMs_ = static_cast<int>((Micros() - static_cast<std::int64_t>(m.token)) / 1000); return;
        case Type::LobbyJoined: e.kind = K::JoinedLobby; break;
        case Type::RoomList:
            e.kind = K::RoomListUpdated;
            for (const auto& r : m.rooms) e.rooms.push_back({r.name, r.players, r.maxPlayers, r.open});
            break;
        case Type::Created: e.kind = K::CreatedRoom; break;
        case Type::Joined:
            e.kind = K::JoinedRoom;
            e.actor = static_cast<int>(m.actor);
            e.players = static_cast<int>(m.actors.size());
            break;
        case Type::CreateFailed: e.kind = K::CreateFailed; break;
        case Type::JoinFailed: e.kind = K::JoinFailed; break;
        case Type::RandomJoinFailed: e.kind = K::RandomJoinFailed; break;
        case Type::Left: e.kind = K::LeftRoom; break;
        case Type::PlayerJoined: e.kind = K::PlayerEntered, e.actor = static_cast<int>(m.actor); break;
        case Type::PlayerLeft: e.kind = K::PlayerLeft, e.actor = static_cast<int>(m.actor); break;
        case Type::RoomOpen: e.kind = K::RoomOpenChanged, e.open = m.open; break;
        case Type::CallEvent:
            e.kind = K::Call;
            e.method = m.method;
            e.arg = static_cast<RoomEvent::Arg>(m.argKind);
            // Text can take over the payload string; bytes have to be copied because the element
            // type differs.
            if (m.argKind == rooms::ArgKind::Text) e.text = std::move(m.payload);
            else e.bytes.assign(m.payload.begin(), m.payload.end());
            break;
        case Type::InstantiateEvent:
            e.kind = K::Instantiated;
            e.prefab = m.prefab;
            e.name = m.name;
            for (int i = 0; i < 3; ++i) e.position[i] = m.position[i];
            for (int i = 0; i < 4; ++i) e.rotation[i] = m.rotation[i];
            e.group = m.group;
            break;
        case Type::DestroyEvent: e.kind = K::Destroyed; break;
        case Type::StateEvent:
            e.kind = K::State;
            e.bytes.assign(m.payload.begin(), m.payload.end());
            break;
        case Type::Error: e.kind = K::Refused; break;
        default: return;  // a client-side type: the server never sends one
    }
    Report(std::move(e));
}

// `needsRoom` picks the state required: true for requests made inside a room, false for those made
// from the lobby.
bool BeastRooms::Send(const Message& m, bool needsRoom) {
    if (!connection_ || (needsRoom ? !inRoom() : !inLobby())) return false;
    connection_->Send(m);
    return true;
}

bool BeastRooms::CreateRoom(const std::string& name, int maxPlayers) {
    Message m = Of(Type::CreateRoom);
    m.room = name;
    // Clamped before narrowing to one byte: 300 becomes 255, where a bare cast would wrap it to
    // 44.
    m.maxPlayers = static_cast<std::uint8_t>(std::clamp(maxPlayers, 0, 255));
    return Send(m, false);
}
bool BeastRooms::JoinRandomRoom() { return Send(Of(Type::JoinRandom), false); }
bool BeastRooms::JoinRoom(const std::string& name) {
    Message m = Of(Type::JoinRoom);
    m.room = name;
    return Send(m, false);
}
bool BeastRooms::LeaveRoom() { return Send(Of(Type::LeaveRoom), true); }
bool BeastRooms::SetRoomOpen(bool open) {
    Message m = Of(Type::SetRoomOpen);
    m.open = open;
    return Send(m, true);
}

// `kind` is cast straight to rooms::ArgKind, so the 0, 1 and 2 passed by the Call overloads must
// stay in step with that enum. A payload of exactly kMaxCallBytes still goes out.
bool BeastRooms::SendCall(int viewId, const std::string& method, RoomTarget target, int kind, std::string payload) {
    if (payload.size() > rooms::kMaxCallBytes) return false;
    Message m = Of(Type::Call);
    m.viewId = static_cast<std::uint32_t>(viewId);
    m.method = method;
    m.target = static_cast<rooms::Target>(target);
    m.argKind = static_cast<rooms::ArgKind>(kind);
    m.payload = std::move(payload);
    return Send(m, true);
}
bool BeastRooms::Call(int viewId, const std::string& method, RoomTarget target) {
    return SendCall(viewId, method, target, 0, {});
}
bool BeastRooms::Call(int viewId, const std::string& method, RoomTarget target, const std::string& text) {
    return SendCall(viewId, method, target, 1, text);
}
bool BeastRooms::Call(int viewId, const std::string& method, RoomTarget target, const std::vector<std::uint8_t>& bytes) {
    return SendCall(viewId, method, target, 2, std::string(bytes.begin(), bytes.end()));
}

int BeastRooms::Instantiate(const std::string& prefab, const float position[3], const float rotation[4], int group) {
    // Tested before NextViewId so that a call outside a room uses up no id. A result of 0 means
    // nothing was sent.
    if (!inRoom()) return 0;
    Message m = Of(Type::Instantiate);
    m.viewId = static_cast<std::uint32_t>(NextViewId());
    m.prefab = prefab;
    for (int i = 0; i < 3; ++i) m.position[i] = position[i];
    for (int i = 0; i < 4; ++i) m.rotation[i] = rotation[i];
    m.group = static_cast<std::uint8_t>(group);
    return Send(m, true) ? static_cast<int>(m.viewId) : 0;
}
bool BeastRooms::Destroy(int viewId) {
    Message m = Of(Type::Destroy);
    m.viewId = static_cast<std::uint32_t>(viewId);
    return Send(m, true);
}
bool BeastRooms::SendState(int viewId, const std::vector<std::uint8_t>& bytes) {
    // Oversized state is refused whole, never cut short.
    if (bytes.size() > rooms::kMaxStateBytes) return false;
    Message m = Of(Type::State);
    m.viewId = static_cast<std::uint32_t>(viewId);
    m.payload.assign(bytes.begin(), bytes.end());
    return Send(m, true);
}

}  // namespace glacier
