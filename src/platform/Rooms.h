#pragma once
// The realtime room service of online races: connect, a lobby with its room list, rooms of two
// players, remote calls by view id and method name, networked objects and observed-state
// streaming. The real backend (src/backends/rooms) talks to glacier-room-server; NullRooms is a
// device with no network and FakeRooms records what the game sends for tests. Everything the
// service reports comes out of Pump() as events, on the main loop, never in the middle of a frame.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace glacier {

enum class RoomTarget { All, Others, Master };

struct RoomListing {
    std::string name;
    int players = 0, maxPlayers = 2;
    bool open = true;
    bool operator==(const RoomListing&) const = default;
};

struct RoomEvent {
    enum class Kind {
        Connected,         // the server took the hello (the ping round trip follows)
        JoinedLobby,
        RoomListUpdated,   // rooms() changed
        CreatedRoom,       // room
        JoinedRoom,        // room, actor (own), master
        LeftRoom,          // room
        PlayerEntered,     // actor
        PlayerLeft,        // actor, master (after the leave), reason
        RandomJoinFailed,  // reason
        CreateFailed,      // room, reason
        JoinFailed,        // room, reason
        Disconnected,      // reason
        RoomOpenChanged,   // open
        Call,              // sender, master, viewId, method, arg, text or bytes
        Instantiated,      // sender, viewId, prefab, name ("<prefab>(Clone)"), position, rotation
        Destroyed,         // sender, viewId
        State,             // sender, viewId, bytes
        Refused,           // reason: the server refused a request
    };
    enum class Arg { None, Text, Bytes };
    Kind kind = Kind::Connected;
    std::string room, reason, method, prefab, name, text;
    std::vector<std::uint8_t> bytes;
    std::vector<RoomListing> rooms;  // RoomListUpdated
    Arg arg = Arg::None;
    int players = 0;  // JoinedRoom: the players now in the room
    int actor = 0, sender = 0, master = 0, viewId = 0;
    bool open = true;
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
    int group = 0;
    /// The server stamps every call with its real sender and the room's master: true when the
    /// master sent it (what a master-only message must check).
    bool fromMaster() const { return sender != 0 && sender == master; }
};

class RoomService {
public:
    enum class Status { Disconnected, Connecting, InLobby, InRoom };
    virtual ~RoomService() = default;

    /// Connects with this game version (players of other versions never meet); the address and
    /// the application id come from the service's configuration.
    virtual void Connect(const std::string& gameVersion) = 0;
    virtual void Disconnect() = 0;
    /// Moves the connection on and turns what arrived into events; never waits. Once a frame.
    virtual void Pump() = 0;

    /// False when the request cannot be sent now (not in the lobby, or not in a room).
    virtual bool CreateRoom(const std::string& name, int maxPlayers) = 0;  // "" lets the server name it
    virtual bool JoinRandomRoom() = 0;
    virtual bool JoinRoom(const std::string& name) = 0;
    virtual bool LeaveRoom() = 0;
    virtual bool SetRoomOpen(bool open) = 0;
    virtual bool Call(int viewId, const std::string& method, RoomTarget target) = 0;
    virtual bool Call(int viewId, const std::string& method, RoomTarget target, const std::string& text) = 0;
    virtual bool Call(int viewId, const std::string& method, RoomTarget target, const std::vector<std::uint8_t>& bytes) = 0;
    /// Makes a networked copy of a template on the other devices; the new view id (one of this
    /// player's own), or 0 when not in a room.
    virtual int Instantiate(const std::string& prefab, const float position[3], const float rotation[4], int group) = 0;
    virtual bool Destroy(int viewId) = 0;
    /// The latest state of an own object; a newer one replaces it on the way when the reader lags.
    virtual bool SendState(int viewId, const std::vector<std::uint8_t>& bytes) = 0;

    Status status() const { return status_; }
    bool connected() const { return status_ == Status::InLobby || status_ == Status::InRoom; }
    bool inLobby() const { return status_ == Status::InLobby; }
    bool inRoom() const { return status_ == Status::InRoom; }
    bool isMaster() const { return inRoom() && actor_ == master_; }
    int actor() const { return actor_; }
    int master() const { return master_; }
    /// The current room: its name, players, maximum and open flag.
    const RoomListing& room() const { return room_; }
    /// The rooms listed in the lobby (refreshed by the server about every second).
    const std::vector<RoomListing>& rooms() const { return rooms_; }
    /// The last ping round trip, milliseconds (0 before the first).
    int pingMs() const { return pingMs_; }

    /// The events that Pump produced, oldest first; taking them empties the queue.
    std::vector<RoomEvent> TakeEvents();

protected:
    /// Updates the state the event implies, then queues it. Backends and fakes report through this.
    void Report(RoomEvent e);
    /// The next of this player's own view ids: actor * 1000 + 1 ... actor * 1000 + 999.
    int NextViewId() { return actor_ * 1000 + 1 + (views_++ % 999); }

    Status status_ = Status::Disconnected;
    int actor_ = 0, master_ = 0, pingMs_ = 0, views_ = 0;
    RoomListing room_;
    std::vector<RoomListing> rooms_;
    std::deque<RoomEvent> events_;
};

/// No network: connecting fails in the next Pump.
class NullRooms : public RoomService {
public:
    void Connect(const std::string&) override { failPending_ = true; }
    void Disconnect() override {}
    void Pump() override;
    bool CreateRoom(const std::string&, int) override { return false; }
    bool JoinRandomRoom() override { return false; }
    bool JoinRoom(const std::string&) override { return false; }
    bool LeaveRoom() override { return false; }
    bool SetRoomOpen(bool) override { return false; }
    bool Call(int, const std::string&, RoomTarget) override { return false; }
    bool Call(int, const std::string&, RoomTarget, const std::string&) override { return false; }
    bool Call(int, const std::string&, RoomTarget, const std::vector<std::uint8_t>&) override { return false; }
    int Instantiate(const std::string&, const float[3], const float[4], int) override { return 0; }
    bool Destroy(int) override { return false; }
    bool SendState(int, const std::vector<std::uint8_t>&) override { return false; }

private:
    bool failPending_ = false;
};

/// Records every request the game makes (`sent`, one line each, e.g. "call 1 AskJoinRoom master
/// text Pat"); tests play the server by calling Deliver with the events it would send.
class FakeRooms : public RoomService {
public:
    std::vector<std::string> sent;
    std::vector<std::vector<std::uint8_t>> states;  // the bytes of each SendState, in order

    void Connect(const std::string& gameVersion) override;
    void Disconnect() override;
    void Pump() override;
    bool CreateRoom(const std::string& name, int maxPlayers) override;
    bool JoinRandomRoom() override;
    bool JoinRoom(const std::string& name) override;
    bool LeaveRoom() override;
    bool SetRoomOpen(bool open) override;
    bool Call(int viewId, const std::string& method, RoomTarget target) override;
    bool Call(int viewId, const std::string& method, RoomTarget target, const std::string& text) override;
    bool Call(int viewId, const std::string& method, RoomTarget target, const std::vector<std::uint8_t>& bytes) override;
    int Instantiate(const std::string& prefab, const float position[3], const float rotation[4], int group) override;
    bool Destroy(int viewId) override;
    bool SendState(int viewId, const std::vector<std::uint8_t>& bytes) override;

    /// Queues an event as the server would send it; it comes out at the next Pump.
    void Deliver(RoomEvent e) { inbox_.push_back(std::move(e)); }
    void SetPing(int ms) { pingMs_ = ms; }

private:
    std::deque<RoomEvent> inbox_;
};

/// The room service in use, set by the front end (or a test) before start-up.
struct RoomServices {
    static inline RoomService* rooms = nullptr;
    /// The room service, or a process-wide NullRooms (never null).
    static RoomService& Rooms();
    /// Pumps the room service once a frame from the engine's loop (after Update, before tasks).
    static void InstallPump();
};

}  // namespace glacier
