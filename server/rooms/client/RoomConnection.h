#pragma once
// One WebSocket connection to a room server, driven by polling: Poll() runs whatever network work
// is ready and returns at once, so a game can call it once a frame. Messages sent before the
// connection is open wait and go out once it is. Received messages queue until Next() takes them.
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "protocol/RoomProtocol.h"

namespace glacier::rooms {

class RoomConnection {
public:
    enum class Status { Idle, Connecting, Open, Closed };

    RoomConnection();
    ~RoomConnection();
    RoomConnection(const RoomConnection&) = delete;
    RoomConnection& operator=(const RoomConnection&) = delete;

    /// Starts connecting (name lookup, TCP, WebSocket handshake); nothing blocks.
    void Connect(const std::string& host, int port);
    void Send(const Message& m);
    /// Sends a frame as it is (binary or text): for tests that speak out of turn.
    void SendRaw(std::string frame, bool binary = true);
    /// Runs the network work that is ready; never waits.
    void Poll();
    /// Runs network work until a message is waiting, the connection is closed or the time is up.
    bool WaitForMessage(std::chrono::milliseconds timeout);
    /// Runs network work until every frame handed to Send is written (or the time is up).
    bool Flush(std::chrono::milliseconds timeout);
    /// The oldest received message not yet taken.
    std::optional<Message> Next();
    /// Sends a close frame; the status turns Closed once the server answers (or the socket fails).
    void Close();
    /// Drops the socket at once, without a close frame (as a crashed client would).
    void Abort();

    Status status() const;
    /// Why the connection closed or failed ("" while it is fine).
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace glacier::rooms
