#pragma once
// The lobby of online races: the player's and the room's names, the list of rooms, a room of
// one's own or one joined by name or at random, and a tab with the ranking of races won; and the
// room dialog it leads to (the room's name and count, the competitor, kick and start).
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

class MessageNetwork : public Behaviour<MessageNetwork> {
public:
    static constexpr int kMaxRows = 10;
    static constexpr float kRefreshSeconds = 3.0f;

    Ref<InputField> inputNamePlay, inputNameRoom;
    Ref<GameObject> contentFullA;        // the room list
    Ref<Label> loadingTextA;
    Ref<GameObject> contentListRoom;     // the rows, with the template "Item"
    Ref<GameObject> quickMessageBox;
    Ref<Label> textContentMessage;
    Ref<GameObject> panelNetwork, panelRanking;
    Ref<GameObject> contentFullB;        // the ranking list's place
    Ref<Label> loadingTextB;
    Ref<GameObject> listTempMultiPlayer; // the ranking list's template
    Vec3 pointListMultiPlayer{};
    Ref<GameObject> panelTopMultiPlayer; // the ranking list built last
    std::vector<std::string> listAvatarMultiPlayer;
    bool statusPost = false;
    Color originColorPlay = Color::white(), originColorRoom = Color::white();
    /// The two tab buttons: the open tab's takes `colorTabOn`, the other `colorTabOff`.
    Ref<Image> tabNetwork, tabRanking;
    Color colorTabOn = Color::white(), colorTabOff = Color::white();

    void OnEnable() override;
    void OnDisable() override;
    /// Opening: the names into the inputs, the room list now and every 3 s.
    void CallStart();
    /// The room list from the service's latest.
    void UpdateRooms();
    /// The input's name, trimmed, stored and saved; false (the placeholder red for 1 s) when empty.
    bool CheckAndSavePlay();
    bool CheckAndSaveRoom();
    void ButtonCreateRoom();
    void ButtonJoinRandom();
    void ButtonJoinSelect(const std::string& nameRoom);
    /// Joins the room named in the room input.
    void ButtonApply();
    void ShowQuickMessage(const std::string& text, float seconds);
    void HideQuickMessage();
    void ButtonNetwork();
    void ButtonRanking();
    void ButtonCloseBox();

    // What the room service answered the lobby's requests (the race controller passes them on).
    void OnCreateFailed();
    void OnRandomJoinFailed();
    void OnJoinFailed();
    /// In a room: its dialog opens over the lobby.
    void OnJoinedRoom();

    /// The scene's lobby, or nullptr.
    static MessageNetwork* Current();

private:
    void RestorePlaceholders();
    void ShowTab(bool network);
    bool CheckAndSave(InputField* input, std::string& name, void (*save)());
    void CheckPostRanking();
    void BuildRanking(const std::string& reply);
    bool asked_ = false;  // a create or join of this lobby waits for its answer
};

/// One row of the lobby's room list.
class ButtonRoom : public Behaviour<ButtonRoom> {
public:
    std::string nameRoom = "Room1";
    Ref<MessageNetwork> networkManagerBox;
    void ClickButton();
    void RemapReferences(const CloneMap& map) override;
};

class ButtonStatus;

class MessageRoom : public Behaviour<MessageRoom> {
public:
    Ref<Label> textTitleMessage, nameCompetitor;
    Ref<ButtonStatus> butKick, butStart;

    void OnEnable() override;
    void CallStart();
    /// One player: the room's name with (1/2), the competitor's place empty, kick and start off.
    void ResetDefault();
    /// The names the master's record gives: the competitor, and for the master kick and start.
    void UpdateStatus();
    void ButtonKick();
    void ButtonStart();
    void ButtonClose();

    static MessageRoom* Current();
};

}  // namespace glacier
