/*
 * Keeps the client's picture of the room service in step with the events it reports, and supplies
 * an offline service and a recording one. Pump feeds each event to Report, which updates status,
 * room and ids and then queues the event until TakeEvents collects it. The engine's loop pumps
 * whichever service RoomServices::Rooms() returns that frame.
 */
#include "platform/Rooms.h"

#include "platform/Engine.h"

namespace glacier {

std::vector<RoomEvent> RoomService::TakeEvents() {
    std::vector<RoomEvent> out(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
    events_.clear();
    return out;
}

// State changes before the game sees the event, so it can run ahead of the queue: if one Pump
// reports JoinedRoom and then Disconnected, status() already says Disconnected when the game
// handles the join.
void RoomService::Report(RoomEvent e) {
    using K = RoomEvent::Kind;
    switch (e.kind) {
        case K::JoinedLobby:
        case K::LeftRoom:
            status_ = Status::InLobby;
            room_ = {};
            // Zeroing `views_` restarts the view ids, so the next room's first id is again actor *
            // 1000 + 1.
            actor_ = master_ = views_ = 0;
            break;
        case K::RoomListUpdated: rooms_ = e.rooms; break;
        case K::JoinedRoom:
            status_ = Status::InRoom;
            // The maximum of 2 and the open flag are fixed here, not read from the event.
            room_ = {e.room, e.players, 2, true};
            actor_ = e.actor;
            master_ = e.master;
            views_ = 0;
            break;
        case K::PlayerEntered: ++room_.players; break;
        case K::PlayerLeft:
            // The count never drops below one here, whatever number of leave events arrives.
            if (room_.players > 1) --room_.players;
            master_ = e.master;
            break;
        case K::RoomOpenChanged: room_.open = e.open; break;
        case K::Disconnected:
            status_ = Status::Disconnected;
            room_ = {};
            rooms_.clear();
            actor_ = master_ = views_ = pingMs_ = 0;
            break;
        default: break;
    }
    // The move comes last because the switch still reads from `e`.
    events_.push_back(std::move(e));
}

// Several Connect calls before one Pump yield a single Disconnected event.
void NullRooms::Pump() {
    if (!failPending_) return;
    failPending_ = false;
    RoomEvent e;
    e.kind = RoomEvent::Kind::Disconnected;
    e.reason = "no network";
    Report(std::move(e));
}

namespace {
const char* TargetName(RoomTarget t) { return t == RoomTarget::All ? "all" : t == RoomTarget::Others ? "others" : "master"; }
}  // namespace

void FakeRooms::Connect(const std::string& gameVersion) {
    sent.push_back("connect " + gameVersion);
    // Set directly, without an event; the status stays Connecting until a delivered event changes
    // it.
    status_ = Status::Connecting;
}
// Only records the request: the status holds until a Disconnected event is delivered and pumped.
void FakeRooms::Disconnect() { sent.push_back("disconnect"); }
void FakeRooms::Pump() {
    while (!inbox_.empty()) {
        RoomEvent e = std::move(inbox_.front());
        inbox_.pop_front();
        Report(std::move(e));
    }
}
// True means the request was recorded. The status stays InLobby until a JoinedRoom event is
// pumped, so a second request is accepted too.
bool FakeRooms::CreateRoom(const std::string& name, int maxPlayers) {
    if (!inLobby()) return false;
    sent.push_back("create " + name + " " + std::to_string(maxPlayers));
    return true;
}
bool FakeRooms::JoinRandomRoom() {
    if (!inLobby()) return false;
    sent.push_back("join-random");
    return true;
}
bool FakeRooms::JoinRoom(const std::string& name) {
    if (!inLobby()) return false;
    sent.push_back("join " + name);
    return true;
}
bool FakeRooms::LeaveRoom() {
    if (!inRoom()) return false;
    sent.push_back("leave");
    return true;
}
bool FakeRooms::SetRoomOpen(bool open) {
    if (!inRoom()) return false;
    sent.push_back(open ? "open" : "close");
    return true;
}
bool FakeRooms::Call(int viewId, const std::string& method, RoomTarget target) {
    if (!inRoom()) return false;
    sent.push_back("call " + std::to_string(viewId) + " " + method + " " + TargetName(target));
    return true;
}
bool FakeRooms::Call(int viewId, const std::string& method, RoomTarget target, const std::string& text) {
    if (!inRoom()) return false;
    sent.push_back("call " + std::to_string(viewId) + " " + method + " " + TargetName(target) + " text " + text);
    return true;
}
bool FakeRooms::Call(int viewId, const std::string& method, RoomTarget target, const std::vector<std::uint8_t>& bytes) {
    if (!inRoom()) return false;
    // Only the byte count is recorded, so a three-byte payload ends the line with "bytes 3".
    sent.push_back("call " + std::to_string(viewId) + " " + method + " " + TargetName(target) + " bytes " +
                   std::to_string(bytes.size()));
    return true;
}
int FakeRooms::Instantiate(const std::string& prefab, const float[3], const float[4], int group) {
    if (!inRoom()) return 0;
    // The room check comes first, so a refused call uses up no id. Actor 2 gets 2001, then 2002;
    // after 2999 the ids wrap to 2001. Position and rotation are not recorded.
    const int id = NextViewId();
    sent.push_back("instantiate " + std::to_string(id) + " " + prefab + " " + std::to_string(group));
    return id;
}
bool FakeRooms::Destroy(int viewId) {
    if (!inRoom()) return false;
    sent.push_back("destroy " + std::to_string(viewId));
    return true;
}
bool FakeRooms::SendState(int viewId, const std::vector<std::uint8_t>& bytes) {
    if (!inRoom()) return false;
    sent.push_back("state " + std::to_string(viewId) + " " + std::to_string(bytes.size()));
    // Each "state" line in `sent` has its payload at the matching place in `states`.
    states.push_back(bytes);
    return true;
}

RoomService& RoomServices::Rooms() {
    static NullRooms none;
    return rooms ? *rooms : none;
}

namespace {

class RoomPump : public EngineSystem {
public:
    // Looks the service up on each call, so one set after InstallPump is pumped as well.
    void AfterUpdate() override { RoomServices::Rooms().Pump(); }
};

}  // namespace

void RoomServices::InstallPump() {
    // Static because the engine is given its address, which must outlive this call.
    static RoomPump pump;
    Engine::Get().AddSystem(&pump);
}

}  // namespace glacier
