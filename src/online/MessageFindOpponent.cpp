/*
 * Runs the search for a second player as a chain of one-second timers. CallStart resets the state
 * and connects if needed, CheckRooms repeats until the room holds two players, and RunCountTime
 * counts down and hands over to NetworkMagnager::StartGame. A failed random join comes back
 * through OnRandomJoinFailed, which asks for a new room. The flags randomRoom, isClose and
 * createAsked_ tie late answers of the room service to the state of the dialog, so they are reset
 * before the first check.
 */
#include "online/MessageFindOpponent.h"

#include <string>
#include <vector>

#include "core/Modules.h"
#include "core/startup/TextLoading.h"
#include "online/NetworkMagnager.h"
#include "platform/Animator.h"
#include "platform/Rooms.h"

namespace glacier {

namespace {

void ShowPicture(Image* image, const std::string& sprite) {
    if (image) image->sprite = sprite.empty() ? Modules::iconAvatarNull : sprite;
}

}  // namespace

MessageFindOpponent* MessageFindOpponent::Current() {
    NetworkMagnager* network = NetworkMagnager::Current();
    GameObject* box = network ? network->messageFindBox.get() : nullptr;
    return box ? box->GetComponent<MessageFindOpponent>() : nullptr;
}

void MessageFindOpponent::OnEnable() { CallStart(); }

bool MessageFindOpponent::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "CallStart") return false;
    CallStart();
    return true;
}

void MessageFindOpponent::CallStart() {
    // The room server is one address from the settings: there is no remembered region to forget.
    RoomService& rooms = RoomServices::Rooms();
    if (rooms.status() == RoomService::Status::Disconnected) rooms.Connect(NetworkMagnager::kGameVersion);
    // Forgets the last opponent's picture, so ShowPicture falls back to the default one until a
    // new picture arrives.
    Modules::fbEnemyAvatar.clear();
    ShowPicture(myAvatar.get(), Modules::fbMyAvatar);
    ShowPicture(enemyAvatar.get(), Modules::fbEnemyAvatar);
    if (GameObject* spin = iconLoading.get()) {
        spin->SetActive(true);
        if (auto* dots = spin->GetComponent<TextLoading>()) dots->CallStart();
    }
    if (Label* n = numLoading.get()) n->gameObject()->SetActive(false);
    randomRoom = false;
    isClose = false;
    createAsked_ = false;
    countTime = 3;
    // Stops both timer chains of an earlier search; a leftover countdown would lower the fresh
    // countTime.
    CancelInvoke();
    CheckRooms();
}

void MessageFindOpponent::CheckRooms() {
    RoomService& rooms = RoomServices::Rooms();
    ShowNames();
    if (rooms.inRoom() && rooms.room().players >= 2) {
        if (NetworkMagnager* network = NetworkMagnager::Current()) network->SyncAvatar();
        if (GameObject* spin = iconLoading.get()) spin->SetActive(false);
        if (Label* n = numLoading.get()) {
            n->gameObject()->SetActive(true);
            n->text = "3";
        }
        Invoke("RunCountTime", &MessageFindOpponent::RunCountTime, 1.0f);
        return;
    }
    // This check comes back each second, so randomRoom keeps it from sending a second join in the
    // same search.
    if (rooms.inLobby() && !randomRoom) {
        rooms.JoinRandomRoom();
        randomRoom = true;
    }
    Invoke("CheckRooms", &MessageFindOpponent::CheckRooms, 1.0f);
}

void MessageFindOpponent::OnRandomJoinFailed() {
    // Only the finder's own search makes a room (the lobby's join at random has its own answer).
    if (isClose || !gameObject()->activeInHierarchy() || !randomRoom) return;
    // No open room: one of its own, named by the server, for two.
    createAsked_ = RoomServices::Rooms().CreateRoom("", 2);
}

bool MessageFindOpponent::TakeCreateAfterClose() {
    const bool leave = createAsked_ && isClose;
    // Reading the flag also clears it. NetworkMagnager asks when a created room is reported and,
    // on true, leaves that room.
    createAsked_ = false;
    return leave;
}

void MessageFindOpponent::RunCountTime() {
    // From 3 the label goes to 2, 1 and 0 at one-second steps. The third tick schedules nothing
    // more and calls StartGame, which returns at once on the device that is not the master.
    --countTime;
    if (Label* n = numLoading.get()) n->text = std::to_string(countTime);
    if (countTime >= 1) {
        Invoke("RunCountTime", &MessageFindOpponent::RunCountTime, 1.0f);
        return;
    }
    CancelInvoke();
    if (NetworkMagnager* network = NetworkMagnager::Current()) network->StartGame();
}

void MessageFindOpponent::ShowNames() {
    // The own name on the left; the opponent's once the master's record of the room names it.
    const std::vector<std::string>& names = Modules::listNamePlayer;
    const std::string own = NetworkMagnager::NameForRecord(Modules::namePlayOnline);
    std::string other;
    // The record lists the master first, so the master finds the opponent at index 1 and the other
    // player at index 0.
    if (names.size() >= 2) other = RoomServices::Rooms().isMaster() ? names[1] : names[0];
    if (Label* l = textMyName.get()) l->text = own;
    if (Label* l = textEnemyName.get()) l->text = other;
}

void MessageFindOpponent::UpdateEnemyAvatar() { ShowPicture(enemyAvatar.get(), Modules::fbEnemyAvatar); }

void MessageFindOpponent::ButtonCloseBox() {
    CancelInvoke();
    if (Animator* a = gameObject()->GetComponent<Animator>()) a->SetTrigger("TriClose");
    if (NetworkMagnager* network = NetworkMagnager::Current()) network->CancelRoom();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // From here a failed random join makes no room, and a room already asked for is given up
    // through TakeCreateAfterClose.
    isClose = true;
}

}  // namespace glacier
