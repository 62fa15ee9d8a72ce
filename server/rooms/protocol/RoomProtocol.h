#pragma once
// The room server's wire format, shared by the server and the game's client. Every WebSocket message
// is one binary frame holding one Message: a type byte, then the fields that type carries, in a fixed
// order. Integers are little-endian; a text or byte string is a u32 length and its bytes. A frame
// that does not decode exactly (unknown type, a length past the end, bytes left over, a value out of
// range) is malformed. Plain C++ with no dependencies, so the codec can be fuzzed on its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glacier::rooms {

/// Raised when the frame layout changes; a client and a server of different versions do not talk.
constexpr std::uint16_t kProtocolVersion = 1;
constexpr std::size_t kMaxCallBytes = 64 * 1024;   ///< a remote call's argument
constexpr std::size_t kMaxStateBytes = 16 * 1024;  ///< one state frame of an observed object
constexpr std::size_t kMaxRoomNameChars = 32;      ///< characters (UTF-8 code points)
constexpr std::uint8_t kMaxPlayers = 2;
/// A frame can never be longer than this: the largest call plus its method name and header.
constexpr std::size_t kMaxFrameBytes = kMaxCallBytes + 1024;
/// View ids are per owner: actor a owns a * kViewsPerActor + 1 ... a * kViewsPerActor + kViewsPerActor - 1.
/// Ids below kViewsPerActor belong to the scene (the same object on every device).
constexpr std::uint32_t kViewsPerActor = 1000;

enum class Type : std::uint8_t {
    // client to server
    Hello = 1,     ///< protocolVersion, appId, gameVersion; must be the first message
    Ping,          ///< token; answered by Pong with the same token
    CreateRoom,    ///< room (empty: the server picks a name), maxPlayers
    JoinRoom,      ///< room
    JoinRandom,    ///< (no fields)
    LeaveRoom,     ///< (no fields)
    SetRoomOpen,   ///< open; master only
    Call,          ///< viewId, method, target, argKind, payload
    Instantiate,   ///< viewId (one of the sender's own), prefab, position, rotation, group
    Destroy,       ///< viewId
    State,         ///< viewId, payload
    // server to client
    Welcome = 64,      ///< protocolVersion
    Rejected,          ///< reason; the server closes the connection after it
    Pong,              ///< token
    LobbyJoined,       ///< (no fields)
    RoomList,          ///< rooms
    Created,           ///< room
    Joined,            ///< room, actor (own id), master, actors (everyone in the room, own id included)
    CreateFailed,      ///< room, reason
    JoinFailed,        ///< room, reason
    RandomJoinFailed,  ///< reason
    Left,              ///< room
    PlayerJoined,      ///< actor, master
    PlayerLeft,        ///< actor, master (after the leave), reason
    RoomOpen,          ///< open, master: the room was opened or closed by its master
    CallEvent,         ///< sender, master, viewId, method, argKind, payload
    InstantiateEvent,  ///< sender, master, viewId, prefab, name, position, rotation, group
    DestroyEvent,      ///< sender, master, viewId
    StateEvent,        ///< sender, master, viewId, payload
    Error,             ///< reason: a request was refused (too large, not allowed, rate limit)
};

enum class Target : std::uint8_t { All = 0, Others = 1, Master = 2 };
enum class ArgKind : std::uint8_t { None = 0, Text = 1, Bytes = 2 };

struct RoomInfo {
    std::string name;
    std::uint8_t players = 0;
    std::uint8_t maxPlayers = kMaxPlayers;
    bool open = true;
    bool operator==(const RoomInfo&) const = default;
};

/// One message of either direction; each type uses the fields its comment in Type names.
struct Message {
    Type type = Type::Ping;
    std::uint16_t protocolVersion = kProtocolVersion;
    std::string appId, gameVersion;
    std::uint64_t token = 0;
    std::string room;
    std::uint8_t maxPlayers = kMaxPlayers;
    bool open = true;
    std::uint32_t viewId = 0;
    std::string method;
    Target target = Target::All;
    ArgKind argKind = ArgKind::None;
    std::string payload;  ///< the text or bytes of a call, or a state frame
    std::uint32_t sender = 0, master = 0, actor = 0;
    std::vector<std::uint32_t> actors;
    std::vector<RoomInfo> rooms;
    std::string prefab, name;
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
    std::uint8_t group = 0;
    std::string reason;
};

/// The frame of a message.
std::string EncodeMessage(const Message& m);
/// The message in a frame, or nothing when the frame is malformed.
std::optional<Message> DecodeMessage(const std::uint8_t* data, std::size_t size);
inline std::optional<Message> DecodeMessage(std::string_view frame) {
    return DecodeMessage(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size());
}

/// A State frame read in place: the relay's hot path, which needs no Message and no copy of the
/// payload. The same frames decode (and fail) as DecodeMessage decodes them.
struct StateView {
    std::uint32_t viewId = 0;
    std::string_view payload;  ///< points into the frame
};
/// The fields of a frame whose type is State, or nothing when it is another type or malformed.
std::optional<StateView> DecodeState(const std::uint8_t* data, std::size_t size);
/// The StateEvent frame that relays a state: the bytes EncodeMessage gives for that StateEvent.
std::string EncodeStateEvent(std::uint32_t sender, std::uint32_t master, std::uint32_t viewId, std::string_view payload);

/// Characters (code points) of a valid UTF-8 text, or nothing when it is not valid UTF-8.
std::optional<std::size_t> Utf8Length(std::string_view text);
/// The owner of a view id (0 for scene objects).
inline std::uint32_t ViewOwner(std::uint32_t viewId) { return viewId / kViewsPerActor; }
/// The clone name a networked instantiate gives its object.
inline std::string CloneName(const std::string& prefab) { return prefab + "(Clone)"; }

}  // namespace glacier::rooms
