#pragma once
// The online race controller: the room service's events, the race's remote calls on the
// controller's own network object, the start handshake, and leaving and resetting a room.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Rooms.h"

namespace glacier {

class MessageNetwork;

/// One networked object of a race here: its view id, and whether this device owns it.
class NetworkView : public Behaviour<NetworkView> {
public:
    int viewId = 0;
    bool mine = false;
};

class NetworkMagnager : public Behaviour<NetworkMagnager> {
public:
    /// The controller's network identity: the same on both devices, so every message of the race
    /// is a remote call on it.
    static constexpr int kViewId = 1;
    /// The game version players must share to meet.
    static constexpr const char* kGameVersion = "v1.0";
    /// The separator of the names record ("A;B"): it never appears inside a name.
    static constexpr char kNameSeparator = ';';

    Ref<GameObject> messageFindBox;  // the find-opponent dialog
    Ref<GameObject> messageNetworkBox, messageRoomBox;  // the lobby and its room dialog
    Ref<GameObject> noteUnreachable;  // says the race service cannot be reached
    float noteSeconds = 4.0f;         // how long that note shows
    std::string tranSyncServer = "PreSyncServer", tranSyncClient = "PreSyncClient";
    Ref<GameObject> imageShowLive;   // where the opponent's screen shows
    Ref<GameObject> cameraRender;    // renders the own screen for sending
    Ref<GameObject> syncWrite, syncRead;

    void Awake() override;
    void OnDestroy() override;
    /// Handles what the room service reported since the last frame.
    void Update() override;
    /// Handles one event of the room service (Update calls it; tests call it directly).
    void OnRoomEvent(const RoomEvent& e);

    /// Master only: closes the room and begins the start handshake.
    void StartGame();
    /// Master: asks the second player of the room to leave.
    void KickPlayer();
    /// Leaves the room when in one.
    void CancelRoom();
    /// The room is gone (left, or the connection lost): the race objects go, a running race
    /// records a loss, the pause button comes back and the finder closes.
    void ResetRoom();
    /// Tells the player the race service cannot be reached (a note over the main page).
    void ShowUnreachable();
    /// The own picture to the opponent, or word that there is none.
    void SyncAvatar();
    void DisconectNetwork();
    /// Sends the race results not yet sent (and the best score) to the score server.
    void PostResults();

    /// The items joined with `charSplit` between them.
    static std::string ImportDataArray(const std::vector<std::string>& listInput, char charSplit);
    /// The text split at `charSplit`, empty items kept.
    static std::vector<std::string> ExportDataArray(const std::string& dataInput, char charSplit);
    /// A player name as it goes into the names record: without the record's separator.
    static std::string NameForRecord(const std::string& name);

    /// True from the start handshake's last message until the race's result is recorded.
    bool raceRunning() const;

    /// The scene's controller, or nullptr.
    static NetworkMagnager* Current();

private:
    void HideUnreachable();
    void OnCall(const RoomEvent& e);
    void OnPlayerLeft();
    GameObject* AddNetworkObject(const std::string& name, int viewId, bool mine);
    GameObject* FindRemote(const std::string& name) const;
    void RemoveNetworkObjects();
    void StartWriter(const std::string& prefab);
    MessageNetwork* ShownLobby() const;
    void ClientSyncServer();
    void MasterSyncClient();
    void StartRace();
    GameObject* NetworkRoot();

    Ref<GameObject> networkRoot_;
    bool leaveOnJoin_ = false;
    bool posted_ = false;  // the room being made is to be left at once
};

}  // namespace glacier
