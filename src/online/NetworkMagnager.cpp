#include "online/NetworkMagnager.h"

#include <algorithm>

#include "core/Modules.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/ScoreClient.h"
#include "online/RaceHooks.h"
#include "online/RaceResult.h"
#include "platform/Engine.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"

namespace glacier {

namespace {

Ref<NetworkMagnager> current;

RoomService& Rooms() { return RoomServices::Rooms(); }

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->SetActive(on);
}

bool Shown(const Ref<GameObject>& obj) {
    const GameObject* o = obj.get();
    return o && o->activeInHierarchy();
}

// The calls only the room's master may send. The server drops them from anyone else; the
// receiver checks the server-stamped sender again, so a server that relays them anyway (an old
// or a foreign one) cannot make a player leave, rename the room's players or start a race.
bool MasterOnly(const std::string& method) {
    return method == "SendJoinRoom" || method == "SendKickPlayer" || method == "SendSyncServer" ||
           method == "SendStartGame";
}

}  // namespace

NetworkMagnager* NetworkMagnager::Current() { return current.get(); }

void NetworkMagnager::Awake() {
    current = this;
    Modules::networkManager = this;
}

void NetworkMagnager::OnDestroy() {
    if (current.get() == this) current = nullptr;
}

void NetworkMagnager::Update() {
    RoomService& rooms = Rooms();
    for (const RoomEvent& e : rooms.TakeEvents()) OnRoomEvent(e);
}

bool NetworkMagnager::raceRunning() const { return Modules::startViewOnline; }

void NetworkMagnager::OnRoomEvent(const RoomEvent& e) {
    using K = RoomEvent::Kind;
    switch (e.kind) {
        case K::CreatedRoom: {
            MessageFindOpponent* finder = MessageFindOpponent::Current();
            if (finder && finder->TakeCreateAfterClose()) {
                // The finder was closed while its request for a room was on its way: the room is
                // left as soon as this player is in it.
                leaveOnJoin_ = true;
                CancelRoom();
                return;
            }
            Modules::listNamePlayer = {NameForRecord(Modules::namePlayOnline)};
            break;
        }
        case K::JoinedRoom:
            if (leaveOnJoin_) {
                leaveOnJoin_ = false;
                CancelRoom();
                return;
            }
            if (!Rooms().isMaster())
                Rooms().Call(kViewId, "AskJoinRoom", RoomTarget::Master, NameForRecord(Modules::namePlayOnline));
            if (MessageNetwork* lobby = ShownLobby()) lobby->OnJoinedRoom();
            break;
        case K::RandomJoinFailed:
            if (MessageFindOpponent* finder = MessageFindOpponent::Current()) finder->OnRandomJoinFailed();
            if (MessageNetwork* lobby = ShownLobby()) lobby->OnRandomJoinFailed();
            break;
        case K::CreateFailed:
            if (MessageNetwork* lobby = ShownLobby()) lobby->OnCreateFailed();
            break;
        case K::JoinFailed:
            if (MessageNetwork* lobby = ShownLobby()) lobby->OnJoinFailed();
            break;
        case K::PlayerLeft: OnPlayerLeft(); break;
        case K::LeftRoom:
            leaveOnJoin_ = false;
            ResetRoom();
            break;
        case K::Disconnected: {
            // A race cut off from the service is an interruption and a loss. A search that could
            // not reach the service, or lost it while waiting, closes with the finder and says why.
            const MessageFindOpponent* finder = MessageFindOpponent::Current();
            const bool searching = !raceRunning() && finder && !finder->isClose && Shown(messageFindBox);
            if (raceRunning()) Modules::failNow += 1;
            ResetRoom();
            if (searching) ShowUnreachable();
            break;
        }
        case K::Call:
            if (e.viewId == kViewId) OnCall(e);
            break;
        case K::Instantiated:
            if (e.sender != Rooms().actor()) AddNetworkObject(e.name, e.viewId, false);
            break;
        case K::Destroyed:
            if (GameObject* root = networkRoot_.get())
                for (int i = root->childCount() - 1; i >= 0; --i)
                    if (GameObject* c = root->GetChild(i))
                        if (auto* v = c->GetComponent<NetworkView>(); v && v->viewId == e.viewId) GameObject::Destroy(c);
            break;
        case K::State:
            if (GameObject* root = networkRoot_.get())
                for (int i = 0; i < root->childCount(); ++i)
                    if (GameObject* c = root->GetChild(i))
                        if (auto* v = c->GetComponent<NetworkView>(); v && !v->mine && v->viewId == e.viewId)
                            RaceHooks::liveViewState(c, e.bytes);
            break;
        default: break;
    }
}

void NetworkMagnager::OnCall(const RoomEvent& e) {
    if (MasterOnly(e.method) && !e.fromMaster()) return;
    if (e.method == "AskJoinRoom") {
        if (!Rooms().isMaster()) return;
        // A room holds two: the master and the one who asks. A name may not carry the record's
        // separator, or the record would split into more players than the room has.
        Modules::listNamePlayer = {NameForRecord(Modules::namePlayOnline), NameForRecord(e.text)};
        Rooms().Call(kViewId, "SendJoinRoom", RoomTarget::Others,
                     ImportDataArray(Modules::listNamePlayer, kNameSeparator));
    } else if (e.method == "SendJoinRoom") {
        Modules::listNamePlayer = ExportDataArray(e.text, kNameSeparator);
    } else if (e.method == "SendKickPlayer") {
        if (e.text == NameForRecord(Modules::namePlayOnline)) CancelRoom();
    } else if (e.method == "SendSyncAvatar") {
        const std::string sprite = RaceHooks::decodeAvatar(e.bytes);
        if (!sprite.empty()) Modules::fbEnemyAvatar = sprite;
        if (MessageFindOpponent* finder = MessageFindOpponent::Current()) finder->UpdateEnemyAvatar();
    } else if (e.method == "SendNullAvatar") {
        if (MessageFindOpponent* finder = MessageFindOpponent::Current()) finder->UpdateEnemyAvatar();
    } else if (e.method == "SendSyncServer") {
        ClientSyncServer();
    } else if (e.method == "SendSyncClient") {
        MasterSyncClient();
    } else if (e.method == "SendStartGame") {
        StartRace();
    }
}

void NetworkMagnager::OnPlayerLeft() {
    // The other player crashed (or went): the one who stays wins, then leaves the room too.
    if (raceRunning())
        if (RunEffectViewEnemy* panel = RunEffectViewEnemy::Current()) panel->StartView(true);
    CancelRoom();
}

void NetworkMagnager::StartGame() {
    RoomService& rooms = Rooms();
    if (!rooms.isMaster()) return;
    rooms.SetRoomOpen(false);
    StartWriter(tranSyncServer);
    rooms.Call(kViewId, "SendSyncServer", RoomTarget::Others);
}

void NetworkMagnager::StartWriter(const std::string& prefab) {
    // The networked copy of the template at the origin, unturned, in group 0: its copy on the
    // other device is named "<prefab>(Clone)" and reads what this one writes.
    const float origin[3] = {0, 0, 0};
    const float noRotation[4] = {0, 0, 0, 1};
    if (const int view = Rooms().Instantiate(prefab, origin, noRotation, 0)) {
        syncWrite = AddNetworkObject(prefab + "(Clone)", view, true);
        RaceHooks::startLiveView(syncWrite.get(), imageShowLive.get(), true);
    }
}

void NetworkMagnager::ClientSyncServer() {
    RoomService& rooms = Rooms();
    if (GameObject* server = FindRemote(tranSyncServer + "(Clone)")) {
        syncRead = server;
        RaceHooks::startLiveView(server, imageShowLive.get(), false);
    }
    StartWriter(tranSyncClient);
    rooms.Call(kViewId, "SendSyncClient", RoomTarget::Master);
}

void NetworkMagnager::MasterSyncClient() {
    if (GameObject* client = FindRemote(tranSyncClient + "(Clone)")) {
        syncRead = client;
        RaceHooks::startLiveView(client, imageShowLive.get(), false);
    }
    Rooms().Call(kViewId, "SendStartGame", RoomTarget::All);
}

void NetworkMagnager::StartRace() {
    Show(cameraRender, true);
    Modules::startViewOnline = true;
    if (PageMainGame* page = PageMainGame::Current()) page->ClickPlayGame(false);
    Show(messageFindBox, false);
    Show(messageRoomBox, false);
    Show(messageNetworkBox, false);
}

MessageNetwork* NetworkMagnager::ShownLobby() const {
    GameObject* box = messageNetworkBox.get();
    return box && box->activeInHierarchy() ? box->GetComponent<MessageNetwork>() : nullptr;
}

void NetworkMagnager::KickPlayer() {
    if (Modules::listNamePlayer.size() < 2) return;
    Rooms().Call(kViewId, "SendKickPlayer", RoomTarget::Others, Modules::listNamePlayer[1]);
}

void NetworkMagnager::CancelRoom() {
    if (Rooms().inRoom()) Rooms().LeaveRoom();
}

void NetworkMagnager::ResetRoom() {
    RemoveNetworkObjects();
    Show(cameraRender, false);
    Modules::listNamePlayer.clear();
    // A race that has begun always ends with a result, even in its first seconds before the
    // live-view panel appears: without one the run would wait for a result screen forever.
    if (raceRunning())
        if (RunEffectViewEnemy* panel = RunEffectViewEnemy::Current()) panel->StartView(false);
    if (PageMainGame* page = PageMainGame::Current())
        if (ButtonStatus* pause = page->buttonPause.get()) pause->Enable();
    Show(messageFindBox, false);
    Show(messageRoomBox, false);
}

void NetworkMagnager::ShowUnreachable() {
    GameObject* note = noteUnreachable.get();
    if (!note) return;
    note->SetActive(true);
    CancelInvoke("HideUnreachable");
    Invoke("HideUnreachable", &NetworkMagnager::HideUnreachable, noteSeconds);
}

void NetworkMagnager::HideUnreachable() { Show(noteUnreachable, false); }

void NetworkMagnager::SyncAvatar() {
    // Nothing in the game gives the player a picture of its own (fbMyAvatar stays empty), so the
    // opponent is told there is none and keeps showing the default picture.
    Rooms().Call(kViewId, "SendNullAvatar", RoomTarget::Others);
}

void NetworkMagnager::DisconectNetwork() { Rooms().Disconnect(); }

void NetworkMagnager::PostResults() {
    // A post that fails puts its counts back, so the next post (this one's or the main page's)
    // still carries them.
    StartCoroutine(online::PostScore(&posted_));
}

std::string NetworkMagnager::ImportDataArray(const std::vector<std::string>& listInput, char charSplit) {
    std::string out;
    for (size_t i = 0; i < listInput.size(); ++i) {
        if (i > 0) out += charSplit;
        out += listInput[i];
    }
    return out;
}

std::vector<std::string> NetworkMagnager::ExportDataArray(const std::string& dataInput, char charSplit) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = dataInput.find(charSplit, start);
        out.push_back(dataInput.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

std::string NetworkMagnager::NameForRecord(const std::string& name) {
    std::string out = name;
    out.erase(std::remove(out.begin(), out.end(), kNameSeparator), out.end());
    return out;
}

GameObject* NetworkMagnager::NetworkRoot() {
    if (!networkRoot_.get()) {
        networkRoot_ = GameObject::Create("NetworkObjects", gameObject());
    }
    return networkRoot_.get();
}

GameObject* NetworkMagnager::AddNetworkObject(const std::string& name, int viewId, bool mine) {
    GameObject* o = GameObject::Create(name, NetworkRoot());
    auto* v = o->AddComponent<NetworkView>();
    v->viewId = viewId;
    v->mine = mine;
    return o;
}

GameObject* NetworkMagnager::FindRemote(const std::string& name) const {
    const GameObject* root = networkRoot_.get();
    for (int i = 0; root && i < root->childCount(); ++i)
        if (GameObject* c = root->GetChild(i); c && !c->IsDestroyed() && c->name == name)
            if (auto* v = c->GetComponent<NetworkView>(); v && !v->mine) return c;
    return nullptr;
}

void NetworkMagnager::RemoveNetworkObjects() {
    if (GameObject* root = networkRoot_.get())
        for (int i = root->childCount() - 1; i >= 0; --i)
            if (GameObject* c = root->GetChild(i)) GameObject::Destroy(c);
    syncWrite = nullptr;
    syncRead = nullptr;
}

}  // namespace glacier
