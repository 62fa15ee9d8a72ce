// The room service's state as its events move it, through the recording fake.
#include <gtest/gtest.h>

#include "platform/Rooms.h"

namespace glacier {
namespace {

using K = RoomEvent::Kind;

// Builds an event for room R with the actor also as its sender. A test that needs another sender
// must set it afterwards, as the last checks of the first test do.
RoomEvent Ev(K kind, int actor = 0, int master = 0) {
    RoomEvent e;
    e.kind = kind;
    e.actor = actor;
    e.master = master;
    e.sender = actor;
    e.room = "R";
    e.players = 1;
    return e;
}

TEST(FakeRooms, StateFollowsTheEventsAndRequestsNeedTheRightPlace) {
    FakeRooms rooms;
    EXPECT_FALSE(rooms.CreateRoom("R", 2));  // not connected
    rooms.Connect("v1.0");
    rooms.Deliver(Ev(K::Connected));
    rooms.Deliver(Ev(K::JoinedLobby));
    rooms.Pump();
    EXPECT_TRUE(rooms.inLobby());
    // Taking the events also empties the list, so the second call finds nothing.
    EXPECT_EQ(rooms.TakeEvents().size(), 2u);
    EXPECT_TRUE(rooms.TakeEvents().empty());
    EXPECT_FALSE(rooms.Call(1, "AskJoinRoom", RoomTarget::Master));  // not in a room
    EXPECT_TRUE(rooms.CreateRoom("R", 2));

    // Actor and master are both 1, which makes this player the master. Both events carry a player
    // count of 1, so the 2 read below comes from counting the entry, not from copying the event's
    // number.
    rooms.Deliver(Ev(K::JoinedRoom, 1, 1));
    rooms.Deliver(Ev(K::PlayerEntered, 2, 1));
    rooms.Pump();
    EXPECT_TRUE(rooms.isMaster());
    EXPECT_EQ(rooms.room().players, 2);
    const float p[3] = {0, 0, 0}, r[4] = {0, 0, 0, 1};
    EXPECT_EQ(rooms.Instantiate("PreSyncServer", p, r, 0), 1001);
    EXPECT_EQ(rooms.Instantiate("PreSyncClient", p, r, 0), 1002);
    EXPECT_TRUE(rooms.Call(1, "SendJoinRoom", RoomTarget::Others, std::string("A;B")));

    // The other leaves, then this player: the master role and the room go with them.
    rooms.Deliver(Ev(K::PlayerLeft, 2, 1));
    rooms.Pump();
    EXPECT_EQ(rooms.room().players, 1);
    rooms.Deliver(Ev(K::Disconnected));
    rooms.Pump();
    EXPECT_EQ(rooms.status(), RoomService::Status::Disconnected);
    EXPECT_FALSE(rooms.isMaster());
    // The log holds the accepted requests in call order. The early CreateRoom and the Call made
    // outside a room were refused and left no entry.
    EXPECT_EQ(rooms.sent, (std::vector<std::string>{"connect v1.0", "create R 2", "instantiate 1001 PreSyncServer 0",
                                                    "instantiate 1002 PreSyncClient 0",
                                                    "call 1 SendJoinRoom others text A;B"}));

    // The sender is 2 and the master 1, so the call is not the master's until the sender is
    // changed to 1.
    RoomEvent call = Ev(K::Call, 2, 1);
    EXPECT_FALSE(call.fromMaster());
    call.sender = 1;
    EXPECT_TRUE(call.fromMaster());
}

// Connect itself reports nothing; the failure arrives as a Disconnected event from Pump, the same
// route by which a caller gets its other room events.
TEST(NullRooms, ConnectingFailsAtTheNextPump) {
    NullRooms rooms;
    rooms.Connect("v1.0");
    EXPECT_TRUE(rooms.TakeEvents().empty());
    rooms.Pump();
    auto events = rooms.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, K::Disconnected);
    EXPECT_FALSE(rooms.connected());
}

}  // namespace
}  // namespace glacier
