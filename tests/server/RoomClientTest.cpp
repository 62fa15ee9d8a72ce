// The game's room service backend against a real room server on loopback.
#include <gtest/gtest.h>

#include "backends/rooms/BeastRooms.h"
#include "platform/Services.h"
#include "server/ServerFixtures.h"

namespace glacier::test {
namespace {

using namespace std::chrono_literals;
using K = RoomEvent::Kind;

/// Pumps the services once a "frame" until an event of this kind comes out of `who`.
struct Game {
    std::unique_ptr<BeastRooms> rooms;
    std::vector<RoomEvent> seen;
    explicit Game(int port) {
        BeastRooms::Config c;
        c.port = port;
        rooms = std::make_unique<BeastRooms>(c);
    }
};

std::optional<RoomEvent> PumpUntil(Game& who, K kind, std::vector<Game*> others, std::chrono::milliseconds timeout = 3s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // An event that came out earlier (while another game was waited for) counts too.
        for (auto it = who.seen.begin(); it != who.seen.end(); ++it)
            if (it->kind == kind) {
                RoomEvent e = *it;
                who.seen.erase(it);
                return e;
            }
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(2ms);
        others.push_back(&who);
        for (Game* g : others) {
            g->rooms->Pump();
            for (auto& e : g->rooms->TakeEvents()) g->seen.push_back(e);
        }
        others.pop_back();
    }
}

bool Saw(const Game& g, K kind) {
    return std::any_of(g.seen.begin(), g.seen.end(), [&](const RoomEvent& e) { return e.kind == kind; });
}

TEST(BeastRooms, ARaceHandshakeThroughTheRealServer) {
    TempFolder folder("glacier-room-client");
    auto server = std::make_unique<ServerProcess>(GLACIER_ROOM_SERVER, std::vector<std::string>{"--room-list-interval", "0.2"},
                                                  folder.path() + "/rooms.log");
    ASSERT_TRUE(server->started());
    Game a(server->port), b(server->port);

    Settings settings;
    settings.Set("roomServerPort", std::to_string(server->port));
    EXPECT_EQ(BeastRooms::FromSettings(settings).port, server->port);
    EXPECT_EQ(BeastRooms::FromSettings(settings).appId, "glacier-sprint-hero");

    a.rooms->Connect("v1.0");
    b.rooms->Connect("v1.0");
    EXPECT_EQ(a.rooms->status(), RoomService::Status::Connecting);
    ASSERT_TRUE(PumpUntil(a, K::JoinedLobby, {&b}));
    ASSERT_TRUE(PumpUntil(b, K::JoinedLobby, {&a}));
    EXPECT_TRUE(Saw(a, K::Connected));
    EXPECT_TRUE(a.rooms->inLobby());

    // No open room: the random join fails, so a creates one and is its master.
    ASSERT_TRUE(a.rooms->JoinRandomRoom());
    ASSERT_TRUE(PumpUntil(a, K::RandomJoinFailed, {&b}));
    ASSERT_TRUE(a.rooms->CreateRoom("", 2));
    auto joined = PumpUntil(a, K::JoinedRoom, {&b});
    ASSERT_TRUE(joined);
    EXPECT_TRUE(Saw(a, K::CreatedRoom));
    EXPECT_TRUE(a.rooms->isMaster());
    EXPECT_EQ(a.rooms->room().players, 1);

    // b sees the room in the lobby's list, then joins at random.
    std::optional<RoomEvent> list;
    while ((list = PumpUntil(b, K::RoomListUpdated, {&a})) && list->rooms.empty()) {
    }
    ASSERT_TRUE(list);
    EXPECT_EQ(b.rooms->rooms(), (std::vector<RoomListing>{{joined->room, 1, 2, true}}));
    ASSERT_TRUE(b.rooms->JoinRandomRoom());
    ASSERT_TRUE(PumpUntil(b, K::JoinedRoom, {&a}));
    EXPECT_FALSE(b.rooms->isMaster());
    EXPECT_EQ(b.rooms->room().name, joined->room);
    ASSERT_TRUE(PumpUntil(a, K::PlayerEntered, {&b}));
    EXPECT_EQ(a.rooms->room().players, 2);

    // Names, then the start handshake: calls stamped with the real sender.
    ASSERT_TRUE(b.rooms->Call(1, "AskJoinRoom", RoomTarget::Master, std::string("Pat")));
    auto ask = PumpUntil(a, K::Call, {&b});
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->text, "Pat");
    EXPECT_FALSE(ask->fromMaster());
    ASSERT_TRUE(b.rooms->Call(1, "SendStartGame", RoomTarget::All));  // not b's to send
    ASSERT_TRUE(PumpUntil(b, K::Refused, {&a}));
    ASSERT_TRUE(a.rooms->SetRoomOpen(false));
    const float origin[3] = {0, 0, 0}, identity[4] = {0, 0, 0, 1};
    const int view = a.rooms->Instantiate("PreSyncServer", origin, identity, 0);
    EXPECT_EQ(view, 1001);
    ASSERT_TRUE(a.rooms->Call(1, "SendSyncServer", RoomTarget::Others));
    auto made = PumpUntil(b, K::Instantiated, {&a});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "PreSyncServer(Clone)");
    EXPECT_EQ(made->viewId, 1001);
    auto sync = PumpUntil(b, K::Call, {&a});
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->method, "SendSyncServer");
    EXPECT_TRUE(sync->fromMaster());
    EXPECT_FALSE(b.rooms->room().open);

    // A picture frame as the object's state.
    const std::vector<std::uint8_t> frame = {0xff, 0xd8, 0x00, 0x01, 0xff, 0xd9};
    ASSERT_TRUE(a.rooms->SendState(view, frame));
    auto state = PumpUntil(b, K::State, {&a});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->bytes, frame);
    EXPECT_EQ(state->sender, 1);

    // The server going away mid-race is a disconnect on both devices.
    EXPECT_EQ(server->Stop(), 0);
    ASSERT_TRUE(PumpUntil(a, K::Disconnected, {}));
    ASSERT_TRUE(PumpUntil(b, K::Disconnected, {}));
    EXPECT_EQ(a.rooms->status(), RoomService::Status::Disconnected);
    EXPECT_FALSE(a.rooms->Call(1, "SendStartGame", RoomTarget::All));
}

TEST(BeastRooms, AnotherApplicationIsTurnedAwayWithTheReason) {
    TempFolder folder("glacier-room-client");
    ServerProcess server(GLACIER_ROOM_SERVER, {"--app-id", "someone-else"}, folder.path() + "/rooms.log");
    ASSERT_TRUE(server.started());
    Game a(server.port);
    a.rooms->Connect("v1.0");
    auto gone = PumpUntil(a, K::Disconnected, {});
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->reason, "unknown application id");
    EXPECT_FALSE(Saw(a, K::JoinedLobby));
}

TEST(BeastRooms, NoServerIsADisconnectNotAHang) {
    Game a(1);  // nothing listens on port 1
    a.rooms->Connect("v1.0");
    auto gone = PumpUntil(a, K::Disconnected, {});
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->reason.empty());
}

}  // namespace
}  // namespace glacier::test
