// The room server as a real process on loopback, spoken to through the game's own client
// connection and wire format.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

#include "client/RoomConnection.h"
#include "server/ServerFixtures.h"

namespace glacier::test {
namespace {

using namespace std::chrono_literals;
using rooms::ArgKind;
using rooms::Message;
using rooms::RoomConnection;
using rooms::Target;
using rooms::Type;

// A message with just its type set. The caller fills in the fields that type carries, and the
// others keep their defaults.
Message Msg(Type t) {
    Message m;
    m.type = t;
    return m;
}

/// A client of the server under test: connect, say hello, read what the server says.
struct Client {
    RoomConnection c;

    // Sends the hello at once, because the server turns away a client that says anything else
    // first. The replies are left unread for Greeted or Expect. The last two arguments let a test
    // send a wrong application or version.
    Client(int port, const std::string& appId = "glacier-sprint-hero", std::uint16_t version = rooms::kProtocolVersion) {
        c.Connect("127.0.0.1", port);
        Message h = Msg(Type::Hello);
        h.protocolVersion = version;
        h.appId = appId;
        h.gameVersion = "v1.0";
        c.Send(h);
    }
    void Send(const Message& m) {
        c.Send(m);
        // Waits until the message is out, for at most 2 s, so a test can turn to another client
        // without the send still pending here.
        c.Flush(2s);
    }

    /// The next message of this type (room lists and pongs in between are skipped unless asked for).
    std::optional<Message> Expect(Type t, std::chrono::milliseconds timeout = 3s) {
        // One deadline for the whole call. Each wait gets only the time that is left, so skipped
        // messages do not extend it.
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (!c.WaitForMessage(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())))
                break;
            while (auto m = c.Next()) {
                // Returns on the first match and leaves later messages queued, so the next Expect
                // continues from there. Tests therefore have to ask for messages in the order the
                // server sends them.
                if (m->type == t) return m;
                const bool noise = m->type == Type::RoomList || m->type == Type::Pong;
                // An unexpected message fails the test but is consumed, and the search goes on.
                // This is how a stray delivery is noticed even where no test asks for quiet.
                if (!noise) ADD_FAILURE() << "expected type " << int(t) << ", got " << int(m->type) << " " << m->reason;
            }
        }
        return std::nullopt;
    }
    /// Nothing but room lists and pongs for a while.
    void ExpectQuiet(std::chrono::milliseconds time = 200ms) {
        // Takes the full time even when nothing comes, so each use adds that much to the test.
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            c.WaitForMessage(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
            while (auto m = c.Next())
                if (m->type != Type::RoomList && m->type != Type::Pong)
                    ADD_FAILURE() << "unexpected message type " << int(m->type) << " " << m->method << m->reason;
        }
    }
    bool ClosedWithin(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (c.status() != RoomConnection::Status::Closed && std::chrono::steady_clock::now() < end) {
            // Whatever arrives before the close is read and thrown away, so queued messages cannot
            // hide it. The short wait lets the status be checked again every 50 ms.
            c.WaitForMessage(50ms);
            while (c.Next()) {
            }
        }
        return c.status() == RoomConnection::Status::Closed;
    }
    // Has to be called before the first Expect of a test. Otherwise the two greetings would be
    // reported there as unexpected messages.
    void Greeted() {
        ASSERT_TRUE(Expect(Type::Welcome));
        ASSERT_TRUE(Expect(Type::LobbyJoined));
    }
    /// Creates (empty name: the server names it) and returns the Joined message.
    Message Create(const std::string& room) {
        Message m = Msg(Type::CreateRoom);
        m.room = room;
        Send(m);
        auto created = Expect(Type::Created);
        EXPECT_TRUE(created);
        auto joined = Expect(Type::Joined);
        EXPECT_TRUE(joined);
        // After a failure the caller gets an empty message, so its checks fail in the ordinary way
        // instead of reading an empty optional.
        return joined.value_or(Message{});
    }
    // For joins that must succeed. A test that expects a refusal sends the JoinRoom message
    // itself.
    Message Join(const std::string& room) {
        Message m = Msg(Type::JoinRoom);
        m.room = room;
        Send(m);
        auto joined = Expect(Type::Joined);
        EXPECT_TRUE(joined) << "join " << room;
        return joined.value_or(Message{});
    }
    // The sender is not filled in: the server stamps it on the event it relays.
    void Call(std::uint32_t view, const std::string& method, Target target, ArgKind kind = ArgKind::None,
              std::string payload = "") {
        Message m = Msg(Type::Call);
        m.viewId = view;
        m.method = method;
        m.target = target;
        m.argKind = kind;
        m.payload = std::move(payload);
        Send(m);
    }
};

// Each test runs against a server process of its own. SetUp starts one with a short list interval,
// and a test that needs other flags calls Start again.
class RoomServerTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> args = {}) {
        // Lets go of the previous server before the next one starts. Clients have to be created
        // after this, since port() belongs to the current server.
        server_.reset();
        server_ = std::make_unique<ServerProcess>(GLACIER_ROOM_SERVER, args,
                                                  folder_.path() + "/rooms" + std::to_string(++starts_) + ".log");
        ASSERT_TRUE(server_->started());
    }
    void SetUp() override { Start({"--room-list-interval", "0.2"}); }
    int port() const { return server_->port; }
    /// Two greeted clients in one room: a is the master (actor 1), b the joiner (actor 2).
    void Pair(std::unique_ptr<Client>& a, std::unique_ptr<Client>& b, const std::string& room = "Race") {
        // The order decides the roles: whoever creates the room is actor 1 and master, the next
        // one in is actor 2.
        a = std::make_unique<Client>(port());
        b = std::make_unique<Client>(port());
        a->Greeted();
        b->Greeted();
        a->Create(room);
        b->Join(room);
        // Takes the join notice out of a's queue, so both clients begin the test with nothing
        // pending but lists and pongs.
        ASSERT_TRUE(a->Expect(Type::PlayerJoined));
    }

    // Declared before the server and so destroyed after it: the log folder outlasts the process
    // that writes to it.
    TempFolder folder_{"glacier-rooms"};
    std::unique_ptr<ServerProcess> server_;
    int starts_ = 0;
};

TEST_F(RoomServerTest, HandshakePingAndTheLobby) {
    Client a(port());
    a.Greeted();
    // The list is sent even while there are no rooms, and it is then empty.
    auto list = a.Expect(Type::RoomList);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->rooms.empty());
    Message ping = Msg(Type::Ping);
    // Uses all eight bytes, so a token cut to 32 bits on the way would not match.
    ping.token = 0x1234567890abcdefull;
    a.Send(ping);
    auto pong = a.Expect(Type::Pong);
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->token, ping.token);

    // Another application, another protocol version, or anything before the hello: turned away.
    Client wrongApp(port(), "someone-else");
    auto r = wrongApp.Expect(Type::Rejected);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->reason, "unknown application id");
    EXPECT_TRUE(wrongApp.ClosedWithin(2s));
    Client wrongVersion(port(), "glacier-sprint-hero", rooms::kProtocolVersion + 1);
    ASSERT_TRUE(wrongVersion.Expect(Type::Rejected));
    EXPECT_TRUE(wrongVersion.ClosedWithin(2s));
    // A bare connection, because Client would send a hello first.
    RoomConnection rude;
    rude.Connect("127.0.0.1", port());
    rude.Send(Msg(Type::JoinRandom));
    // Waits for the close for up to 40 * 50 ms = 2 s.
    for (int i = 0; i < 40 && rude.status() != RoomConnection::Status::Closed; ++i) rude.WaitForMessage(50ms);
    EXPECT_EQ(rude.status(), RoomConnection::Status::Closed);
}

TEST_F(RoomServerTest, CreateJoinLeaveAndTheRoomList) {
    Client a(port()), b(port()), c(port());
    a.Greeted();
    b.Greeted();
    c.Greeted();
    const Message ja = a.Create("Alpha");
    EXPECT_EQ(ja.room, "Alpha");
    EXPECT_EQ(ja.actor, 1u);
    EXPECT_EQ(ja.master, 1u);

    Message dup = Msg(Type::CreateRoom);
    dup.room = "Alpha";
    b.Send(dup);
    auto failed = b.Expect(Type::CreateFailed);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->reason, "Room name already exists");

    // The lobby's list shows the room within one refresh.
    std::optional<Message> list;
    // Lists sent before the room existed may still be queued, so up to ten are read until one
    // shows a room.
    for (int i = 0; i < 10 && !(list && list->rooms.size() == 1); ++i) list = c.Expect(Type::RoomList);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rooms.size(), 1u);
    // The numbers are one player present and a maximum of two.
    EXPECT_EQ(list->rooms[0], (rooms::RoomInfo{"Alpha", 1, 2, true}));

    const Message jb = b.Join("Alpha");
    EXPECT_EQ(jb.actor, 2u);
    EXPECT_EQ(jb.master, 1u);
    // The joiner finds itself in the list of actors, along with those already there.
    EXPECT_EQ(jb.actors, (std::vector<std::uint32_t>{1, 2}));
    auto pj = a.Expect(Type::PlayerJoined);
    ASSERT_TRUE(pj);
    EXPECT_EQ(pj->actor, 2u);

    // Two is the most a room holds, whatever its creator asked for.
    Message join = Msg(Type::JoinRoom);
    join.room = "Alpha";
    c.Send(join);
    auto full = c.Expect(Type::JoinFailed);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->reason, "the room is full");
    join.room = "Nowhere";
    c.Send(join);
    ASSERT_TRUE(c.Expect(Type::JoinFailed));
    c.Send(Msg(Type::JoinRandom));
    auto none = c.Expect(Type::RandomJoinFailed);
    ASSERT_TRUE(none);
    Message big = Msg(Type::CreateRoom);
    big.room = "Big";
    // Asks for eight places. The list below shows the room with two.
    big.maxPlayers = 8;
    c.Send(big);
    ASSERT_TRUE(c.Expect(Type::Created));
    ASSERT_TRUE(c.Expect(Type::Joined));
    // The others are all in rooms by now, and the list goes to players in the lobby, so a fresh
    // client has to read it.
    Client d(port());
    d.Greeted();
    // The variable still holds the old list with one room, so the loop reads on until both rooms
    // are there.
    for (int i = 0; i < 10 && !(list && list->rooms.size() == 2); ++i) list = d.Expect(Type::RoomList);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rooms.size(), 2u);
    EXPECT_EQ(list->rooms[0], (rooms::RoomInfo{"Alpha", 2, 2, true}));
    EXPECT_EQ(list->rooms[1], (rooms::RoomInfo{"Big", 1, 2, true}));

    // Leaving puts the player back in the lobby; an empty room is gone from the list.
    c.Send(Msg(Type::LeaveRoom));
    auto left = c.Expect(Type::Left);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->room, "Big");
    ASSERT_TRUE(c.Expect(Type::LobbyJoined));
    // Lists queued earlier were skipped while waiting for LobbyJoined. This one came after it and
    // must already be without Big.
    list = c.Expect(Type::RoomList);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rooms.size(), 1u);
    EXPECT_EQ(list->rooms[0].name, "Alpha");
}

TEST_F(RoomServerTest, EveryLobbyPlayerGetsTheListEachIntervalAndANewRoomWithinThreeSeconds) {
    // The default interval (1 s): the server serves the lobby a turn at a time, not all at once.
    Start({});
    std::vector<std::unique_ptr<Client>> lobby;
    for (int i = 0; i < 6; ++i) {
        lobby.push_back(std::make_unique<Client>(port()));
        lobby.back()->Greeted();
    }
    Client maker(port());
    maker.Greeted();
    maker.Create("Fresh");
    // The clock starts once the maker has its Joined message, so the room exists by then.
    const auto created = std::chrono::steady_clock::now();
    std::vector<std::vector<std::chrono::steady_clock::duration>> lists(lobby.size());  // arrivals after the create
    std::vector<std::optional<std::chrono::steady_clock::duration>> seen(lobby.size());  // the first list with Fresh
    while (std::chrono::steady_clock::now() - created < 3200ms) {
        for (std::size_t i = 0; i < lobby.size(); ++i) {
            // Polls instead of waiting, so a client with nothing to read does not delay the
            // arrival times of the others.
            lobby[i]->c.Poll();
            while (auto m = lobby[i]->c.Next()) {
                if (m->type != Type::RoomList) continue;
                const auto at = std::chrono::steady_clock::now() - created;
                lists[i].push_back(at);
                const bool fresh = std::any_of(m->rooms.begin(), m->rooms.end(),
                                               [](const rooms::RoomInfo& r) { return r.name == "Fresh"; });
                if (fresh && !seen[i]) seen[i] = at;
            }
        }
        std::this_thread::sleep_for(5ms);
    }
    for (std::size_t i = 0; i < lobby.size(); ++i) {
        SCOPED_TRACE("lobby player " + std::to_string(i));
        // At one list per second, 3.2 s must bring at least three.
        ASSERT_GE(lists[i].size(), 3u);
        // Half a second of slack on the interval. A player skipped for one turn would show a gap
        // of about 2 s.
        for (std::size_t k = 1; k < lists[i].size(); ++k) EXPECT_LT(lists[i][k] - lists[i][k - 1], 1500ms);
        ASSERT_TRUE(seen[i]);
        EXPECT_LT(*seen[i], 3s);
    }
}

TEST_F(RoomServerTest, RoomNames) {
    Client a(port());
    a.Greeted();
    // The limit is 32 characters and not bytes: 32 two-byte letters pass and 33 plain ones fail.
    // Control characters and invalid UTF-8 are refused as well.
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {std::string(32, 'x'), true},
        {std::string(33, 'x'), false},
        {[] {
             std::string s;
             for (int i = 0; i < 32; ++i) s += "\xc3\xa9";  // 32 characters, 64 bytes
             return s;
         }(),
         true},
        {"bad\nname", false},
        {"\xff\xfe", false},
    };
    for (const auto& c : cases) {
        Message m = Msg(Type::CreateRoom);
        m.room = c.name;
        a.Send(m);
        if (c.ok) {
            ASSERT_TRUE(a.Expect(Type::Created)) << c.name;
            ASSERT_TRUE(a.Expect(Type::Joined));
            // Back to the lobby, so that the next case creates its room from the same state. A
            // refused create leaves the client there anyway.
            a.Send(Msg(Type::LeaveRoom));
            ASSERT_TRUE(a.Expect(Type::Left));
            ASSERT_TRUE(a.Expect(Type::LobbyJoined));
        } else {
            ASSERT_TRUE(a.Expect(Type::CreateFailed)) << c.name;
        }
    }
    // No name: the server picks one, different each time.
    const Message first = a.Create("");
    // The first client stays in its room, so both named rooms exist at the same time and must
    // differ.
    Client b(port());
    b.Greeted();
    const Message second = b.Create("");
    EXPECT_FALSE(first.room.empty());
    EXPECT_NE(first.room, second.room);
}

TEST_F(RoomServerTest, RandomJoinMasterMovesAndOnlyTheMasterCloses) {
    Client a(port()), b(port()), c(port());
    a.Greeted();
    b.Greeted();
    c.Greeted();
    const std::string name = a.Create("").room;
    b.Send(Msg(Type::JoinRandom));
    auto jb = b.Expect(Type::Joined);
    ASSERT_TRUE(jb);
    EXPECT_EQ(jb->room, name);
    ASSERT_TRUE(a.Expect(Type::PlayerJoined));

    Message close = Msg(Type::SetRoomOpen);
    close.open = false;
    b.Send(close);  // not the master
    ASSERT_TRUE(b.Expect(Type::Error));
    // The refused request must not reach the master as a change of the room either.
    a.ExpectQuiet();

    a.Send(Msg(Type::LeaveRoom));
    ASSERT_TRUE(a.Expect(Type::Left));
    auto gone = b.Expect(Type::PlayerLeft);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->actor, 1u);
    // The notice that the master left also names its successor, actor 2, the one who stayed.
    EXPECT_EQ(gone->master, 2u);
    EXPECT_EQ(gone->reason, "left");

    // The very message refused before is accepted now, so the server goes by who is master at that
    // moment.
    b.Send(close);  // now the master
    auto closed = b.Expect(Type::RoomOpen);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->open);
    Message join = Msg(Type::JoinRoom);
    join.room = name;
    // One of the two places is free, so the refusal can only come from the room being closed.
    c.Send(join);
    auto refused = c.Expect(Type::JoinFailed);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, "the room is closed");
    c.Send(Msg(Type::JoinRandom));
    ASSERT_TRUE(c.Expect(Type::RandomJoinFailed));
}

TEST_F(RoomServerTest, CallsReachTheirTargetsStampedAndInOrder) {
    std::unique_ptr<Client> a, b;
    Pair(a, b);
    // All includes the sender, Others leaves it out, and Master reaches the master even when the
    // master is the one calling.
    struct Case {
        Client* from;
        Target target;
        bool toA, toB;
    } cases[] = {
        {b.get(), Target::All, true, true},   {b.get(), Target::Others, true, false},
        {b.get(), Target::Master, true, false}, {a.get(), Target::Master, true, false},
        {a.get(), Target::Others, false, true},
    };
    for (const auto& c : cases) {
        c.from->Call(1, "AskJoinRoom", c.target, ArgKind::Text, "Pat");
        for (auto [to, expected] : {std::pair{a.get(), c.toA}, std::pair{b.get(), c.toB}}) {
            if (!expected) continue;
            auto e = to->Expect(Type::CallEvent);
            ASSERT_TRUE(e) << int(c.target);
            // Client::Call sets no sender, so this number comes from the server.
            EXPECT_EQ(e->sender, c.from == a.get() ? 1u : 2u);
            EXPECT_EQ(e->master, 1u);
            EXPECT_EQ(e->viewId, 1u);
            EXPECT_EQ(e->method, "AskJoinRoom");
            EXPECT_EQ(e->argKind, ArgKind::Text);
            EXPECT_EQ(e->payload, "Pat");
        }
        // Catches a copy that went to a client outside the target, since the loop above skips
        // those.
        a->ExpectQuiet(100ms);
        b->ExpectQuiet(100ms);
    }
    // Bytes, none, and order: a burst arrives whole and in the order sent.
    for (int i = 0; i < 50; ++i)
        a->Call(1, "SendSyncAvatar", Target::Others, i % 2 ? ArgKind::Bytes : ArgKind::None,
                i % 2 ? std::string("\0\xff", 2) + std::to_string(i) : "");
    for (int i = 0; i < 50; ++i) {
        auto e = b->Expect(Type::CallEvent);
        ASSERT_TRUE(e) << i;
        EXPECT_EQ(e->argKind, i % 2 ? ArgKind::Bytes : ArgKind::None);
        // Odd calls carry two raw bytes and then their number: call 7 ends in "7". Matching it
        // against i proves the order, and the zero byte in front proves that payloads are not cut
        // at a zero.
        if (i % 2) {
            EXPECT_EQ(e->payload.substr(2), std::to_string(i));
        }
    }
}

TEST_F(RoomServerTest, MasterOnlyCallsFromAnyoneElseAreDropped) {
    std::unique_ptr<Client> a, b;
    Pair(a, b);
    for (const char* method : {"SendJoinRoom", "SendKickPlayer", "SendSyncServer", "SendStartGame"}) {
        // Target All would include the master, so the quiet on a's side shows that the call was
        // dropped and not just answered with an error.
        b->Call(1, method, Target::All, ArgKind::Text, "Mallory;Pat");
        auto e = b->Expect(Type::Error);
        ASSERT_TRUE(e) << method;
        EXPECT_NE(e->reason.find(method), std::string::npos);
        a->ExpectQuiet(100ms);
        // The master's own call goes through, to both.
        a->Call(1, method, Target::All);
        ASSERT_TRUE(a->Expect(Type::CallEvent)) << method;
        auto ok = b->Expect(Type::CallEvent);
        ASSERT_TRUE(ok) << method;
        EXPECT_EQ(ok->sender, 1u);
    }
    // The drop is also written to the server's log, with the method's name.
    EXPECT_NE(server_->Log().find("dropped SendStartGame"), std::string::npos);
}

TEST_F(RoomServerTest, NetworkedObjectsAndStateStreaming) {
    std::unique_ptr<Client> a, b;
    Pair(a, b);
    Message inst = Msg(Type::Instantiate);
    // The ids follow the actors: 1001 belongs to actor 1 and 2001 to actor 2.
    inst.viewId = 1001;
    inst.prefab = "PreSyncServer";
    a->Send(inst);
    auto made = b->Expect(Type::InstantiateEvent);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "PreSyncServer(Clone)");
    EXPECT_EQ(made->sender, 1u);
    EXPECT_EQ(made->viewId, 1001u);

    // Ids are per owner: b may not take one of a's, and nobody may take a used one.
    Message stolen = inst;
    stolen.prefab = "PreSyncClient";
    // Id 1001 is both in another owner's range and already taken, so b must be refused. With 2001
    // the same message goes through.
    b->Send(stolen);
    ASSERT_TRUE(b->Expect(Type::Error));
    stolen.viewId = 2001;
    b->Send(stolen);
    ASSERT_TRUE(a->Expect(Type::InstantiateEvent));

    Message state = Msg(Type::State);
    state.viewId = 2001;
    state.payload = "frame-1";
    b->Send(state);
    auto got = a->Expect(Type::StateEvent);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->sender, 2u);
    EXPECT_EQ(got->payload, "frame-1");
    state.viewId = 1001;  // a's object
    b->Send(state);
    // Only the owner may stream the state of an object. Had a received this one, its next Expect
    // would report it.
    ASSERT_TRUE(b->Expect(Type::Error));
    b->ExpectQuiet(50ms);

    // The one who leaves takes its objects along.
    b->Send(Msg(Type::LeaveRoom));
    // The objects go before their owner: DestroyEvent comes first, then PlayerLeft.
    auto destroyed = a->Expect(Type::DestroyEvent);
    ASSERT_TRUE(destroyed);
    EXPECT_EQ(destroyed->viewId, 2001u);
    ASSERT_TRUE(a->Expect(Type::PlayerLeft));

    // A late joiner is given the objects still there and their latest state.
    state.viewId = 1001;
    state.payload = "frame-9";
    a->Send(state);
    // Besides checking that a gets no echo, this gives the server time to take in the state before
    // the next client joins.
    a->ExpectQuiet(100ms);
    Client c(port());
    c.Greeted();
    c.Join("Race");
    // After Joined the order is the object first and then its state, so the joiner has something
    // to apply the state to.
    auto late = c.Expect(Type::InstantiateEvent);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->name, "PreSyncServer(Clone)");
    auto latest = c.Expect(Type::StateEvent);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->payload, "frame-9");

    Message destroy = Msg(Type::Destroy);
    destroy.viewId = 1001;
    a->Send(destroy);
    ASSERT_TRUE(c.Expect(Type::DestroyEvent));
}

TEST_F(RoomServerTest, AReaderThatFallsBehindGetsTheLatestStateNotABacklog) {
    // The rate limit is lifted far above the 4000 frames, otherwise frames would be missing for
    // that reason.
    Start({"--rate", "100000", "--burst", "100000"});
    std::unique_ptr<Client> a, b;
    Pair(a, b);
    Message inst = Msg(Type::Instantiate);
    inst.viewId = 1001;
    inst.prefab = "PreSyncServer";
    a->Send(inst);
    ASSERT_TRUE(b->Expect(Type::InstantiateEvent));
    // b stops reading while a streams 40 MB of frames; the server replaces what b has not taken.
    constexpr int kFrames = 4000;
    Message state = Msg(Type::State);
    state.viewId = 1001;
    for (int i = 0; i < kFrames; ++i) {
        // Each frame begins with its number, followed by 10000 filler bytes.
        state.payload = std::to_string(i) + std::string(10000, 'p');
        a->Send(state);
        a->c.Poll();
    }
    Message ping = Msg(Type::Ping);
    // One connection keeps its order, so the pong can only come after the server has read the
    // frames sent before the ping.
    a->Send(ping);
    ASSERT_TRUE(a->Expect(Type::Pong, 10s));  // every frame has reached the server
    int received = 0;
    std::string last;
    // Reads until no frame has come for a second.
    while (auto e = b->Expect(Type::StateEvent, 1s)) {
        ++received;
        // The number is what stands before the first filler letter: "3999ppp..." gives "3999".
        last = e->payload.substr(0, e->payload.find('p'));
    }
    // The newest frame must arrive, while fewer than 4000 in all show that older ones were
    // replaced on the way. The slow reader itself stays connected.
    EXPECT_EQ(last, std::to_string(kFrames - 1));
    EXPECT_LT(received, kFrames);
    EXPECT_EQ(b->c.status(), RoomConnection::Status::Open);
}

TEST_F(RoomServerTest, AReaderTooSlowForItsCallsIsDroppedAndTheServerCarriesOn) {
    // As above, the rate limit must not drop the calls before the queue can fill.
    Start({"--rate", "100000", "--burst", "100000"});
    // The master stops reading; the joiner sends it far more calls than the 4 MiB its queue may hold.
    std::unique_ptr<Client> master, joiner;
    Pair(master, joiner);
    const std::string big(rooms::kMaxCallBytes, 'c');
    std::optional<Message> left;
    // Stops sending as soon as the joiner hears that the master is gone. Nothing reads from the
    // master's connection in this test.
    for (int i = 0; i < 600 && !left; ++i) {
        joiner->Call(2001, "SendBulk", Target::Others, ArgKind::Bytes, big);
        while (auto m = joiner->c.Next())
            if (m->type == Type::PlayerLeft) left = m;
    }
    // The notice may still be on its way after the last call, so it gets up to 100 * 50 ms = 5 s
    // more.
    for (int i = 0; i < 100 && !left; ++i) left = joiner->Expect(Type::PlayerLeft, 50ms);
    // Stopping the server gives its exit code, which tells a server that crashed from one that did
    // not drop the reader.
    if (!left) EXPECT_EQ(server_->Stop(), 0) << "the server died";
    ASSERT_TRUE(left) << server_->Log();
    EXPECT_EQ(left->actor, 1u);
    EXPECT_EQ(left->reason, "too slow");
    // The dropped client was the master, so the role passes to the joiner.
    EXPECT_EQ(left->master, 2u);
    // The server is still there for everyone else.
    joiner->Send(Msg(Type::Ping));
    EXPECT_TRUE(joiner->Expect(Type::Pong, 5s));
    Client late(port());
    late.Greeted();
    EXPECT_EQ(server_->Stop(), 0);
}

TEST_F(RoomServerTest, Limits) {
    std::unique_ptr<Client> a, b;
    Pair(a, b);
    // Both sides of each limit: the exact maximum is relayed, and one byte more brings an error to
    // the sender and nothing to the other. The connection survives that, since the next case uses
    // it again.
    struct Case {
        Type type;
        std::size_t size;
        bool relayed;
    } cases[] = {
        {Type::Call, rooms::kMaxCallBytes, true},
        {Type::Call, rooms::kMaxCallBytes + 1, false},
        {Type::State, rooms::kMaxStateBytes, true},
        {Type::State, rooms::kMaxStateBytes + 1, false},
    };
    // The state cases need an object that a owns, so it is created first.
    Message inst = Msg(Type::Instantiate);
    inst.viewId = 1001;
    inst.prefab = "PreSyncServer";
    a->Send(inst);
    ASSERT_TRUE(b->Expect(Type::InstantiateEvent));
    for (const auto& c : cases) {
        Message m = Msg(c.type);
        // The same fields are filled for both types, and the encoding writes those the type
        // carries.
        m.viewId = 1001;
        m.method = "SendSyncAvatar";
        m.target = Target::Others;
        m.argKind = ArgKind::Bytes;
        m.payload.assign(c.size, 'j');
        a->Send(m);
        if (c.relayed) {
            auto e = b->Expect(c.type == Type::Call ? Type::CallEvent : Type::StateEvent);
            ASSERT_TRUE(e) << c.size;
            EXPECT_EQ(e->payload.size(), c.size);
        } else {
            ASSERT_TRUE(a->Expect(Type::Error)) << c.size;
            b->ExpectQuiet(100ms);
        }
    }
    // A frame past the largest a message can be closes that connection.
    a->c.SendRaw(std::string(rooms::kMaxFrameBytes + 1, '\x08'));
    EXPECT_TRUE(a->ClosedWithin(3s));
    ASSERT_TRUE(b->Expect(Type::DestroyEvent));  // a's object went with it
    auto left = b->Expect(Type::PlayerLeft);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->reason, "disconnected");
}

TEST_F(RoomServerTest, MessagesPastTheRateAreDropped) {
    // Twenty messages at once and then twenty per second.
    Start({"--rate", "20", "--burst", "20"});
    Client a(port());
    a.Greeted();
    Message ping = Msg(Type::Ping);
    for (int i = 0; i < 200; ++i) a.Send(ping);
    int pongs = 0;
    const auto end = std::chrono::steady_clock::now() + 500ms;
    while (std::chrono::steady_clock::now() < end) {
        a.c.WaitForMessage(50ms);
        while (auto m = a.c.Next()) pongs += m->type == Type::Pong;
    }
    EXPECT_GE(pongs, 19);  // the hello took one of the burst
    // The full burst plus a second of refill. The reading takes 500 ms, worth about 10 more
    // messages, and the rest leaves room for the time spent sending.
    EXPECT_LE(pongs, 40);
    // At 20 per second, 300 ms give back about six messages, enough for one ping.
    std::this_thread::sleep_for(300ms);  // the bucket fills again
    a.Send(ping);
    EXPECT_TRUE(a.Expect(Type::Pong));
    // Going over the rate costs the messages and not the connection.
    EXPECT_EQ(a.c.status(), RoomConnection::Status::Open);
}

TEST_F(RoomServerTest, MalformedFramesCloseThatConnectionOnly) {
    std::unique_ptr<Client> a, b;
    Pair(a, b);
    // Valid frames to cut and mutate, and plain noise.
    std::vector<std::string> seeds;
    // One frame for each of several message types. All get the same fields, and the encoding
    // writes only those a type carries.
    for (Type t : {Type::Call, Type::State, Type::CreateRoom, Type::Instantiate, Type::Hello, Type::Ping}) {
        Message m = Msg(t);
        m.method = "SendStartGame";
        m.payload = "abc";
        m.room = "R";
        m.prefab = "P";
        seeds.push_back(rooms::EncodeMessage(m));
    }
    // A fixed seed repeats the same frames on each run, so a round number in a failure can be
    // traced again.
    std::mt19937 rng(18);
    constexpr int kRounds = 120;
    int closed = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A new client for each round, because most rounds end with the server closing the
        // connection.
        Client f(port());
        f.Greeted();
        std::string frame = seeds[rng() % seeds.size()];
        switch (round % 4) {
            case 0: frame.resize(rng() % frame.size()); break;  // cut short (possibly empty)
            case 1:
                // Three changed bytes may still leave a valid message, for instance when they only
                // alter text.
                for (int k = 0; k < 3; ++k) frame[rng() % frame.size()] = static_cast<char>(rng());
                break;
            case 2: frame += static_cast<char>(rng()); break;  // a byte left over
            case 3:
                frame.assign(1 + rng() % 64, '\0');
                for (auto& ch : frame) ch = static_cast<char>(rng());
                frame[0] = static_cast<char>(0x80 | rng());  // no such type
                break;
        }
        // The codec decides what to expect, so a mutated frame that is still valid does not count
        // as a failure to close.
        const bool valid = rooms::DecodeMessage(frame).has_value();
        f.c.SendRaw(frame, round % 10 != 0);  // now and then as a text frame
        // Rounds 0, 10, 20 and so on go out as text frames, and those must close the connection
        // even when their content is valid.
        if (!valid || round % 10 == 0) {
            EXPECT_TRUE(f.ClosedWithin(2s)) << "round " << round;
            ++closed;
        } else {
            f.c.Close();
        }
    }
    // Guards the test itself. Three of the four kinds are malformed by construction, 90 of the 120
    // rounds, so a lower count would mean that the cases no longer bite.
    EXPECT_GT(closed, kRounds / 2);
    // The room next door never noticed.
    a->Call(1, "SendSyncClient", Target::Others);
    // A call between the first two clients still arrives after all the closed connections.
    ASSERT_TRUE(b->Expect(Type::CallEvent));
    EXPECT_EQ(b->c.status(), RoomConnection::Status::Open);
}

TEST_F(RoomServerTest, ASilentClientIsDroppedAndTheRoomIsTold) {
    Start({"--heartbeat-timeout", "0.6"});
    std::unique_ptr<Client> a, b;
    Pair(a, b);
    // a keeps talking; b says nothing more.
    const auto start = std::chrono::steady_clock::now();
    std::optional<Message> left;
    // Pings about every 100 ms keep a well inside the 0.6 s limit. Expect skips the pongs while it
    // waits for the notice.
    while (!left && std::chrono::steady_clock::now() - start < 5s) {
        a->Send(Msg(Type::Ping));
        left = a->Expect(Type::PlayerLeft, 100ms);
    }
    ASSERT_TRUE(left);
    // A little below 0.6 s, because b last spoke before start was read.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_EQ(left->actor, 2u);
    EXPECT_EQ(left->reason, "timeout");
    EXPECT_TRUE(b->ClosedWithin(2s));
    EXPECT_EQ(a->c.status(), RoomConnection::Status::Open);
}

TEST_F(RoomServerTest, StopsCleanlyAndLogsEachConnection) {
    std::unique_ptr<Client> a, b;
    Pair(a, b);
    // The clients answer the server's close while it stops.
    std::atomic<int> code{-2};
    // Stop blocks until the server has ended. It runs on a thread of its own so that this one can
    // keep polling the clients, which have to answer the close.
    std::thread stop([&] { code = server_->Stop(); });
    while (code == -2) {
        a->c.Poll();
        b->c.Poll();
        std::this_thread::sleep_for(5ms);
    }
    stop.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(a->c.status(), RoomConnection::Status::Closed);
    EXPECT_EQ(b->c.status(), RoomConnection::Status::Closed);
    const std::string log = server_->Log();
    // Each text must appear somewhere in the log. Their order is not checked.
    for (const char* event : {"#1 127.0.0.1:", "connected", "hello v1.0", "created room Race", "joined room Race",
                              "disconnected", "stopped"})
        EXPECT_NE(log.find(event), std::string::npos) << event << "\n" << log;
}

TEST(RoomProtocol, EveryTypeRoundTripsAndEveryCutIsMalformed) {
    // One message with every kind of field filled in, reused for each type. The zero byte in the
    // payload and the two-byte letter in the room name would expose an encoding that stops at a
    // zero or counts characters for bytes.
    Message m;
    m.appId = "glacier-sprint-hero";
    m.gameVersion = "v1.0";
    m.token = 0xfedcba9876543210ull;
    m.room = "Room\xc3\xa9";
    m.maxPlayers = 2;
    m.open = false;
    m.viewId = 2001;
    m.method = "SendSyncAvatar";
    m.target = Target::Master;
    m.argKind = ArgKind::Bytes;
    m.payload = std::string("\0\x01\xff", 3);
    m.sender = 2;
    m.master = 1;
    m.actor = 2;
    m.actors = {1, 2};
    m.rooms = {{"A", 1, 2, true}, {"B", 2, 2, false}};
    m.prefab = "PreSyncClient";
    m.name = "PreSyncClient(Clone)";
    m.position[1] = 2.5f;
    m.rotation[3] = -1;
    m.group = 3;
    m.reason = "why";
    int types = 0;
    // Tries each value a type byte can have. Those that are not types fail to decode and are
    // skipped, and the count at the end makes sure that no type is lost that way.
    for (int t = 0; t < 256; ++t) {
        m.type = static_cast<Type>(t);
        const std::string frame = rooms::EncodeMessage(m);
        auto back = rooms::DecodeMessage(frame);
        if (!back) continue;  // not a type
        ++types;
        // Whatever the type carries survives; re-encoding gives the same bytes.
        EXPECT_EQ(rooms::EncodeMessage(*back), frame) << t;
        // The relay's in-place reading of state frames takes exactly the frames the codec takes.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.data());
        // DecodeState reads the raw bytes and must accept State frames and no others, with the
        // same view id and payload as the general decoder.
        const auto state = rooms::DecodeState(bytes, frame.size());
        EXPECT_EQ(state.has_value(), m.type == Type::State) << t;
        if (state) EXPECT_EQ(std::pair(state->viewId, std::string(state->payload)), std::pair(back->viewId, back->payload));
        // The shortcut for relayed state must give the same bytes as the general encoder, or
        // clients could not read it.
        if (m.type == Type::StateEvent)
            EXPECT_EQ(rooms::EncodeStateEvent(m.sender, m.master, m.viewId, m.payload), frame);
        // Cuts at each length from empty to one byte short, so a missing end is noticed in
        // whichever field it falls.
        for (std::size_t cut = 0; cut < frame.size(); ++cut) {
            EXPECT_FALSE(rooms::DecodeMessage(std::string_view(frame).substr(0, cut))) << t << " cut at " << cut;
            EXPECT_FALSE(rooms::DecodeState(bytes, cut)) << t << " cut at " << cut;
        }
        EXPECT_FALSE(rooms::DecodeMessage(frame + '\0')) << t;
        // The lengthened string is a temporary that lives until the end of this expression, long
        // enough for DecodeState to read it.
        EXPECT_FALSE(rooms::DecodeState(reinterpret_cast<const std::uint8_t*>((frame + '\0').data()), frame.size() + 1)) << t;
    }
    EXPECT_EQ(types, 11 + 19);
    // Counts that promise more than the frame holds are refused before anything is allocated.
    EXPECT_FALSE(rooms::DecodeMessage(std::string("\x45\xff\xff\xff\xff", 5)));  // RoomList
    // Enums and booleans out of range.
    m.type = Type::Call;
    // Starts from a valid Call frame and spoils a single byte, so the target is the only possible
    // reason for the refusal.
    std::string call = rooms::EncodeMessage(m);
    // The position is one type byte, two four-byte fields and the 14 letters of the method: 1 + 4
    // + 4 + 14 = 23.
    call[1 + 4 + 4 + m.method.size()] = 3;  // target
    EXPECT_FALSE(rooms::DecodeMessage(call));
    // Five bytes, three characters.
    EXPECT_EQ(rooms::Utf8Length("\xc3\xa9t\xc3\xa9"), 3u);
    // In turn: a lead byte without its second byte, an overlong slash, a surrogate, and a
    // five-byte form. None of them is valid UTF-8.
    for (const char* bad : {"\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80"})
        EXPECT_FALSE(rooms::Utf8Length(bad)) << bad;
}

TEST(RoomServerProgram, HelpAndBadFlags) {
    TempFolder folder("glacier-rooms");
    const std::string out = folder.path() + "/help.txt";
    EXPECT_EQ(std::system((std::string(GLACIER_ROOM_SERVER) + " --help >" + ShellQuote(out)).c_str()), 0);
    EXPECT_NE(ReadFile(out).find("--heartbeat-timeout"), std::string::npos);
    // A port above 65535, a port that is no number, a timeout of zero, an address with a part
    // above 255, and an unknown flag.
    for (const char* bad : {"--port 70000", "--port x", "--heartbeat-timeout 0", "--bind 999.1.1.1", "--what 1"}) {
        // Waits for the program to exit, so it must refuse the flag and end rather than start
        // serving.
        const int status = std::system((std::string(GLACIER_ROOM_SERVER) + " " + bad + " 2>/dev/null").c_str());
        EXPECT_NE(WEXITSTATUS(status), 0) << bad;
    }
}

}  // namespace
}  // namespace glacier::test
