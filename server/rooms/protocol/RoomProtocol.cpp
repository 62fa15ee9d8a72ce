/*
 * Turns messages into binary frames and back. A frame is one type byte, then that type's fields in
 * little-endian order with no padding or tags, so both ends must agree on the field list. Fields
 * holds that list once and runs it with either a Writer, which appends, or a Reader, which
 * consumes and remembers a fault until DecodeMessage checks for it at the end. DecodeState and
 * EncodeStateEvent handle the two state types by hand, without building a Message, so they must
 * follow any change to those lists.
 */
#include "RoomProtocol.h"

#include <cstring>

namespace glacier::rooms {
namespace {

/// Appends fields to a frame.
struct Writer {
    std::string out;
    void U8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v) { Uint(v, 2); }
    void U32(std::uint32_t v) { Uint(v, 4); }
    void U64(std::uint64_t v) { Uint(v, 8); }
    // Lowest byte first, whatever the machine's own order: 9090 is 0x2382, so U16 appends 82 then
    // 23.
    void Uint(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Str(std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        out += s;
    }
    // The second parameter is the limit Reader::Enum checks; it is here only so that Fields can
    // make the same call on both.
    template <class E> void Enum(E& e, std::uint8_t) { U8(static_cast<std::uint8_t>(e)); }
    void Ids(std::vector<std::uint32_t>& ids) {
        U32(static_cast<std::uint32_t>(ids.size()));
        for (auto id : ids) U32(id);
    }
    // Written apart from Reader::Rooms, so a change of order here has to be made there as well.
    void Rooms(std::vector<RoomInfo>& rooms) {
        U32(static_cast<std::uint32_t>(rooms.size()));
        for (auto& r : rooms) {
            Str(r.name);
            U8(r.players);
            U8(r.maxPlayers);
            Bool(r.open);
        }
    }
    // Field helpers shared with Reader (by reference, so one field list serves both).
    void U8(std::uint8_t& v, int) { U8(v); }
    void U16(std::uint16_t& v, int) { U16(v); }
    void U32(std::uint32_t& v, int) { U32(v); }
    void U64(std::uint64_t& v, int) { U64(v); }
    void Bool(bool& v, int) { Bool(v); }
    void F32(float& v, int) { F32(v); }
};

/// Reads fields from a frame; any fault sets ok to false and the rest reads as zero.
struct Reader {
    const std::uint8_t* p;
    std::size_t left;
    bool ok = true;

    // Only checks; the caller moves p and left. Once ok is false it stays false, so Fields can run
    // on to its end without testing each field.
    bool Take(std::size_t n) {
        if (!ok || n > left) return ok = false;
        return true;
    }
    std::uint64_t Uint(int bytes) {
        if (!Take(static_cast<std::size_t>(bytes))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        p += bytes;
        left -= static_cast<std::size_t>(bytes);
        return v;
    }
    void U8(std::uint8_t& v, int) { v = static_cast<std::uint8_t>(Uint(1)); }
    void U16(std::uint16_t& v, int) { v = static_cast<std::uint16_t>(Uint(2)); }
    void U32(std::uint32_t& v, int) { v = static_cast<std::uint32_t>(Uint(4)); }
    void U64(std::uint64_t& v, int) { v = Uint(8); }
    void Bool(bool& v, int) {
        const auto b = Uint(1);
        // A byte other than 0 or 1 is a fault, so each bool has one encoding.
        if (b > 1) ok = false;
        v = b == 1;
    }
    void F32(float& v, int) {
        const auto bits = static_cast<std::uint32_t>(Uint(4));
        std::memcpy(&v, &bits, 4);
    }
    void Str(std::string& s) {
        const auto n = static_cast<std::size_t>(Uint(4));
        // A length beyond the frame is caught before anything is allocated for it.
        if (!Take(n)) return;
        s.assign(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
    }
    /// An enum whose values run from 0 to last.
    template <class E> void Enum(E& e, std::uint8_t last) {
        const auto v = Uint(1);
        if (v > last) ok = false;
        e = static_cast<E>(v);
    }
    /// A count of items of at least itemBytes each: never more than the bytes left could hold.
    std::size_t Count(std::size_t itemBytes) {
        const auto n = static_cast<std::size_t>(Uint(4));
        // Dividing avoids an overflow in n * itemBytes. With 40 bytes left and items of 7, a count
        // of 5 passes and 6 is a fault, so a wild count cannot cause a huge resize.
        if (n > left / itemBytes) ok = false;
        return ok ? n : 0;
    }
    void Ids(std::vector<std::uint32_t>& ids) {
        ids.resize(Count(4));
        for (auto& id : ids) U32(id, 0);
    }
    void Rooms(std::vector<RoomInfo>& rooms) {
        // 7 is the smallest room: 4 bytes of name length, none of name, and three single bytes.
        rooms.resize(Count(7));
        for (auto& r : rooms) {
            Str(r.name);
            U8(r.players, 0);
            U8(r.maxPlayers, 0);
            Bool(r.open, 0);
        }
    }
};

// Handles as many floats as Message's arrays hold, so their lengths are part of the wire format.
template <class Io> void Pose(Io& io, Message& m) {
    for (float& f : m.position) io.F32(f, 0);
    for (float& f : m.rotation) io.F32(f, 0);
    io.U8(m.group, 0);
}
template <class Io> void Stamp(Io& io, Message& m) {
    io.U32(m.sender, 0);
    io.U32(m.master, 0);
}
template <class Io> void Argument(Io& io, Message& m) {
    // Bytes is the highest kind accepted; a kind added after it has to be named here or the Reader
    // refuses it.
    io.Enum(m.argKind, static_cast<std::uint8_t>(ArgKind::Bytes));
    io.Str(m.payload);
}

/// The fields of each type, in wire order: one list for both directions. False for an unknown type.
template <class Io> bool Fields(Io& io, Message& m) {
    switch (m.type) {
        case Type::Hello:
            io.U16(m.protocolVersion, 0);
            io.Str(m.appId);
            io.Str(m.gameVersion);
            return true;
        case Type::Ping:
        case Type::Pong: io.U64(m.token, 0); return true;
        case Type::CreateRoom:
            io.Str(m.room);
            io.U8(m.maxPlayers, 0);
            return true;
        case Type::JoinRoom:
        case Type::Created:
        case Type::Left: io.Str(m.room); return true;
        case Type::JoinRandom:
        case Type::LeaveRoom:
        case Type::LobbyJoined: return true;
        case Type::SetRoomOpen: io.Bool(m.open, 0); return true;
        case Type::Call:
            io.U32(m.viewId, 0);
            io.Str(m.method);
            io.Enum(m.target, static_cast<std::uint8_t>(Target::Master));
            Argument(io, m);
            return true;
        case Type::Instantiate:
            io.U32(m.viewId, 0);
            io.Str(m.prefab);
            Pose(io, m);
            return true;
        case Type::Destroy: io.U32(m.viewId, 0); return true;
        case Type::State:
            io.U32(m.viewId, 0);
            io.Str(m.payload);
            return true;
        case Type::Welcome: io.U16(m.protocolVersion, 0); return true;
        case Type::Rejected:
        case Type::RandomJoinFailed:
        case Type::Error: io.Str(m.reason); return true;
        case Type::RoomList: io.Rooms(m.rooms); return true;
        case Type::Joined:
            io.Str(m.room);
            io.U32(m.actor, 0);
            io.U32(m.master, 0);
            io.Ids(m.actors);
            return true;
        case Type::CreateFailed:
        case Type::JoinFailed:
            io.Str(m.room);
            io.Str(m.reason);
            return true;
        case Type::PlayerJoined:
            io.U32(m.actor, 0);
            io.U32(m.master, 0);
            return true;
        case Type::PlayerLeft:
            io.U32(m.actor, 0);
            io.U32(m.master, 0);
            io.Str(m.reason);
            return true;
        case Type::RoomOpen:
            io.Bool(m.open, 0);
            io.U32(m.master, 0);
            return true;
        case Type::CallEvent:
            Stamp(io, m);
            io.U32(m.viewId, 0);
            io.Str(m.method);
            Argument(io, m);
            return true;
        case Type::InstantiateEvent:
            Stamp(io, m);
            io.U32(m.viewId, 0);
            io.Str(m.prefab);
            io.Str(m.name);
            Pose(io, m);
            return true;
        case Type::DestroyEvent:
            Stamp(io, m);
            io.U32(m.viewId, 0);
            return true;
        case Type::StateEvent:
            Stamp(io, m);
            io.U32(m.viewId, 0);
            io.Str(m.payload);
            return true;
    }
    // Reached by a type byte that has no case above, which DecodeMessage relies on since it casts
    // the byte unchecked.
    return false;
}

}  // namespace

std::string EncodeMessage(const Message& m) {
    Writer w;
    // Room for the fixed fields and the strings that carry bulk, so a relayed picture is copied
    // once, into a frame allocated once.
    w.out.reserve(64 + m.payload.size() + m.reason.size() + m.room.size() + m.method.size() + m.prefab.size() +
                  m.name.size() + m.appId.size() + m.gameVersion.size() + 4 * m.actors.size() + 48 * m.rooms.size());
    w.U8(static_cast<std::uint8_t>(m.type));
    // The field list takes references so that one list serves reading and writing; the Writer only
    // reads them, so the message is never changed (and never copied).
    Fields(w, const_cast<Message&>(m));
    // out is a member, not a local, so without the move it would be copied.
    return std::move(w.out);
}

std::optional<Message> DecodeMessage(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > kMaxFrameBytes) return std::nullopt;
    Reader r{data + 1, size - 1};
    Message m;
    m.type = static_cast<Type>(data[0]);
    // All three must hold: known type, no fault, nothing left over. A Ping is 1 + 8 bytes; with 8
    // bytes in all the token cannot be read, with 10 one byte is left, and both are refused.
    if (!Fields(r, m) || !r.ok || r.left != 0) return std::nullopt;
    return m;
}

// The payload is a view into data, so it lasts only as long as those bytes. The header takes 1 + 4
// + 4 bytes, so a frame of 12 must state a length of 3.
std::optional<StateView> DecodeState(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > kMaxFrameBytes || data[0] != static_cast<std::uint8_t>(Type::State)) return std::nullopt;
    Reader r{data + 1, size - 1};
    StateView v;
    v.viewId = static_cast<std::uint32_t>(r.Uint(4));
    const auto n = static_cast<std::size_t>(r.Uint(4));
    if (!r.ok || n != r.left) return std::nullopt;  // a length past the end, or bytes left over
    v.payload = std::string_view(reinterpret_cast<const char*>(r.p), n);
    return v;
}

std::string EncodeStateEvent(std::uint32_t sender, std::uint32_t master, std::uint32_t viewId, std::string_view payload) {
    Writer w;
    // 17 is the type byte and four 32-bit fields, so the frame is allocated once.
    w.out.reserve(17 + payload.size());
    w.U8(static_cast<std::uint8_t>(Type::StateEvent));
    w.U32(sender);
    w.U32(master);
    w.U32(viewId);
    w.U32(static_cast<std::uint32_t>(payload.size()));
    w.out.append(payload);
    return std::move(w.out);
}

// Counts code points, not bytes; nullopt for malformed text, 0 for empty text.
std::optional<std::size_t> Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto c = static_cast<unsigned char>(text[i]);
        // 0 stands for a byte that cannot begin a character, such as a continuation byte.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (n == 0 || i + n > text.size()) return std::nullopt;
        // Keeps the lead byte's value bits. For C3 A9, 0x7f >> 2 is 0x1f, leaving 3; the loop then
        // makes (3 << 6) | 0x29, which is 0xe9.
        std::uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xc0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cc & 0x3f);
        }
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses a character written longer than needed, a surrogate half and anything past the
        // Unicode range. C0 AF would give 0x2f, below the 0x80 that two bytes require.
        if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return std::nullopt;
        i += n;
    }
    return count;
}

}  // namespace glacier::rooms
