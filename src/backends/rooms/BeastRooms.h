#pragma once
// The room service over glacier-room-server: one WebSocket connection (Boost.Beast), polled once a
// frame from Pump, so no frame ever waits on the network. It pings once a second for the ping time
// (which is also what keeps the server from dropping the connection as silent).
#include <chrono>
#include <memory>
#include <string>

#include "platform/Rooms.h"

namespace glacier {

class Settings;
namespace rooms {
class RoomConnection;
struct Message;
}  // namespace rooms

class BeastRooms : public RoomService {
public:
    struct Config {
        std::string host = "127.0.0.1";
        int port = 9090;
        std::string appId = "glacier-sprint-hero";
    };
    /// roomServerAddress, roomServerPort and networkAppId.
    static Config FromSettings(const Settings& settings);

    explicit BeastRooms(Config config);
    ~BeastRooms() override;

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

private:
    bool Send(const rooms::Message& m, bool needsRoom);
    void Receive(rooms::Message& m);
    bool SendCall(int viewId, const std::string& method, RoomTarget target, int kind, std::string payload);

    Config config_;
    std::unique_ptr<rooms::RoomConnection> connection_;
    std::string rejected_;
    std::chrono::steady_clock::time_point nextPing_{};
};

}  // namespace glacier
