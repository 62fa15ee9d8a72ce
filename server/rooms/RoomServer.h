#pragma once
// The room server: WebSocket connections (binary frames of RoomProtocol), a lobby, rooms of at most
// two players, remote calls, networked objects and state streaming relayed within a room. Everything
// runs on the one thread that runs the io_context, so no state is shared between threads.
#include <boost/asio/io_context.hpp>

#include <memory>
#include <string>

namespace glacier::rooms {

struct ServerOptions {
    std::string bind = "127.0.0.1";
    int port = 9090;                        ///< 0: the system picks a free port
    std::string appId = "glacier-sprint-hero";  ///< clients that say another id are turned away
    double heartbeatSeconds = 10;           ///< a client silent this long is dropped
    double messagesPerSecond = 100;         ///< a client's steady message rate; more is dropped
    double burst = 200;                     ///< messages a client may send at once
    double roomListSeconds = 1;             ///< how often clients in the lobby get the room list
    std::size_t maxQueuedBytes = 4 << 20;   ///< a client that lets this much pile up is dropped
};

class RoomServer {
public:
    RoomServer(boost::asio::io_context& io, ServerOptions options);
    ~RoomServer();
    /// Starts listening; false with the reason when the address cannot be taken.
    bool Listen(std::string& error);
    /// The port listened on (the one picked when the options said 0).
    int port() const;
    /// Stops accepting and closes every connection; the io_context then runs out of work.
    void Stop();
    /// Connections still open (or closing).
    std::size_t connections() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace glacier::rooms
