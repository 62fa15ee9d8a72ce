/*
 * Drives the online lobby, the rows of its room list and the room dialog. Buttons send requests to
 * the room service; the answers come back as events that NetworkMagnager passes to the lobby, and
 * asked_ marks that one is awaited. A repeating timer rebuilds the room list from the service's
 * latest listing, while the ranking tab posts the score, waits for statusPost and then fetches.
 * Joining a room opens MessageRoom, which polls Modules::listNamePlayer for the second player and
 * enables kick and start for the master.
 */
#include "online/MessageNetwork.h"

#include "core/Modules.h"
#include "core/startup/TextLoading.h"
#include "i18n/AllLanguages.h"
#include "online/AvatarDownloads.h"
#include "online/NetworkMagnager.h"
#include "online/ScoreClient.h"
#include "platform/Animator.h"
#include "platform/Rooms.h"
#include "ui/SmallWidgets.h"

namespace glacier {

namespace {

constexpr Color kRefusedRed{1, 0.2f, 0.2f, 1};

RoomService& Rooms() { return RoomServices::Rooms(); }

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->SetActive(on);
}

void ShowLabel(const Ref<Label>& label, bool on) {
    if (Label* l = label.get()) l->gameObject()->SetActive(on);
}

void RestartLoading(const Ref<Label>& label) {
    if (Label* l = label.get())
        if (auto* dots = l->gameObject()->GetComponent<TextLoading>()) dots->CallStart();
}

// Cuts blanks from both ends and keeps the inner ones: "  Room 1 " becomes "Room 1". Text of
// blanks alone gives an empty string, which CheckAndSave refuses.
std::string Trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// The dialog is chosen by a pointer to member, so the callers share one null check on the race
// controller.
GameObject* DialogOf(Ref<GameObject> NetworkMagnager::*field) {
    NetworkMagnager* network = NetworkMagnager::Current();
    return network ? (network->*field).get() : nullptr;
}

void SetRowText(GameObject* row, std::string_view child, const std::string& text) {
    if (GameObject* c = row->Find(child))
        if (Label* l = c->GetComponent<Label>()) l->text = text;
}

const std::string& Lang(const LangText& key) { return Text(key, Modules::indexLanguage); }

}  // namespace

MessageNetwork* MessageNetwork::Current() {
    GameObject* box = DialogOf(&NetworkMagnager::messageNetworkBox);
    return box ? box->GetComponent<MessageNetwork>() : nullptr;
}

void MessageNetwork::OnEnable() { CallStart(); }

void MessageNetwork::OnDisable() {
    // This also stops a pending RestorePlaceholders, so the colours are put back right away. A
    // placeholder left red would be recorded as the original colour at the next CallStart.
    CancelInvoke();
    RestorePlaceholders();
}

void MessageNetwork::CallStart() {
    if (InputField* f = inputNamePlay.get()) {
        f->SetText(Modules::namePlayOnline);
        if (Label* p = f->placeholder.get()) originColorPlay = p->color;
    }
    if (InputField* f = inputNameRoom.get()) {
        f->SetText(Modules::nameRoomOnline);
        if (Label* p = f->placeholder.get()) originColorRoom = p->color;
    }
    // The lobby needs the service: it connects when it is not (and lists nothing until then).
    if (Rooms().status() == RoomService::Status::Disconnected) Rooms().Connect(NetworkMagnager::kGameVersion);
    // Nothing has been asked since this opening, so a late refusal of an earlier request shows no
    // message.
    asked_ = false;
    HideQuickMessage();
    ButtonNetwork();
    Show(contentFullA, false);
    ShowLabel(loadingTextA, true);
    RestartLoading(loadingTextA);
    // A second start without this would leave two repeating timers rebuilding the list.
    CancelInvoke("UpdateRooms");
    // Called once directly because the repeating timer first fires after kRefreshSeconds.
    UpdateRooms();
    InvokeRepeating("UpdateRooms", &MessageNetwork::UpdateRooms, kRefreshSeconds, kRefreshSeconds);
}

void MessageNetwork::UpdateRooms() {
    RoomService& rooms = Rooms();
    // Until the service is connected the loading label stays on and the rows are left alone.
    if (!rooms.connected()) return;
    if (Label* l = loadingTextA.get(); l && l->gameObject()->activeSelf()) {
        Show(contentFullA, true);
        ShowLabel(loadingTextA, false);
    }
    if (rooms.inRoom()) return;
    GameObject* list = contentListRoom.get();
    GameObject* item = list ? list->Find("Item") : nullptr;
    if (!item) return;
    // Walks backwards so that removing a child cannot shift the indexes still to come. The
    // template is spared because the new rows are copied from it.
    for (int i = list->childCount() - 1; i >= 0; --i)
        if (GameObject* c = list->GetChild(i); c && c != item) GameObject::Destroy(c);
    // Switched on while it is copied, since the rows are not activated one by one, and hidden
    // again after the loop.
    item->SetActive(true);
    const std::vector<RoomListing>& listed = rooms.rooms();
    // Of 14 listed rooms, the first 10 get a row.
    for (size_t i = 0; i < listed.size() && i < static_cast<size_t>(kMaxRows); ++i) {
        const RoomListing& r = listed[i];
        GameObject* row = GameObject::Instantiate(item, list);
        SetRowText(row, "Member", std::to_string(r.players) + "/" + std::to_string(r.maxPlayers));
        SetRowText(row, "Name", r.name);
        if (auto* b = row->GetComponent<ButtonRoom>()) {
            b->nameRoom = r.name;
            // Each copy of the row joins its own room.
            if (Button* press = row->GetComponent<Button>())
                press->onClick = [ref = Ref<ButtonRoom>(b)] {
                    // A refresh may have destroyed the row by now, so the handler holds a Ref and
                    // tests it at the press.
                    if (ButtonRoom* room = ref.get()) room->ClickButton();
                };
        }
    }
    item->SetActive(false);
}

// Shared by both name fields: the caller passes the input, the variable in Modules and the
// function that saves it. The variable changes only after the name has passed the check, so a
// refused entry leaves the stored name as it was. A missing input counts as empty.
bool MessageNetwork::CheckAndSave(InputField* input, std::string& name, void (*save)()) {
    const std::string typed = input ? Trimmed(input->text()) : "";
    if (typed.empty()) {
        if (Label* p = input ? input->placeholder.get() : nullptr) p->color = kRefusedRed;
        Invoke("RestorePlaceholders", &MessageNetwork::RestorePlaceholders, 1.0f);
        return false;
    }
    name = typed;
    save();
    return true;
}

bool MessageNetwork::CheckAndSavePlay() {
    return CheckAndSave(inputNamePlay.get(), Modules::namePlayOnline, &Modules::SaveNetworkNamePlay);
}

bool MessageNetwork::CheckAndSaveRoom() {
    return CheckAndSave(inputNameRoom.get(), Modules::nameRoomOnline, &Modules::SaveNetworkNameRoom);
}

void MessageNetwork::RestorePlaceholders() {
    if (InputField* f = inputNamePlay.get())
        if (Label* p = f->placeholder.get()) p->color = originColorPlay;
    if (InputField* f = inputNameRoom.get())
        if (Label* p = f->placeholder.get()) p->color = originColorRoom;
}

void MessageNetwork::ButtonCreateRoom() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // The first failed check ends the test: with an empty player name, the room name is neither
    // checked nor saved on this press.
    if (!CheckAndSavePlay() || !CheckAndSaveRoom()) return;
    // A refusal on the spot returns false and is told here. One that comes later as an event goes
    // to OnCreateFailed, which stays silent unless asked_ is true. The two join buttons work the
    // same way.
    asked_ = Rooms().CreateRoom(Modules::nameRoomOnline, 2);
    if (!asked_) ShowQuickMessage(Lang(AllLanguages::netRoomExists), 1.0f);
}

void MessageNetwork::ButtonJoinRandom() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!CheckAndSavePlay()) return;
    asked_ = Rooms().JoinRandomRoom();
    if (!asked_) ShowQuickMessage(Lang(AllLanguages::netNoRoom), 1.0f);
}

void MessageNetwork::ButtonJoinSelect(const std::string& nameRoom) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!CheckAndSavePlay()) return;
    asked_ = Rooms().JoinRoom(nameRoom);
    if (!asked_) ShowQuickMessage(Lang(AllLanguages::netRaceStarted), 1.0f);
}

void MessageNetwork::ButtonApply() {
    // The player's name is checked in ButtonJoinSelect, which also plays the button sound.
    if (!CheckAndSaveRoom()) return;
    ButtonJoinSelect(Modules::nameRoomOnline);
}

// The service's refusals are told as the lobby's quick messages, each for a second.
void MessageNetwork::OnCreateFailed() {
    if (!asked_) return;
    asked_ = false;
    ShowQuickMessage(Lang(AllLanguages::netRoomExists), 1.0f);
}

void MessageNetwork::OnRandomJoinFailed() {
    // NetworkMagnager passes this event to the finder as well as to a lobby on show; asked_ keeps
    // a failed join of the finder from being reported here.
    if (!asked_) return;
    asked_ = false;
    ShowQuickMessage(Lang(AllLanguages::netNoRoom), 1.0f);
}

void MessageNetwork::OnJoinFailed() {
    if (!asked_) return;
    asked_ = false;
    ShowQuickMessage(Lang(AllLanguages::netRaceStarted), 1.0f);
}

void MessageNetwork::OnJoinedRoom() {
    // The wait is over, so a failure event that follows is not taken for the answer to this
    // request.
    asked_ = false;
    if (GameObject* room = DialogOf(&NetworkMagnager::messageRoomBox)) {
        room->SetActive(true);
        if (Animator* a = room->GetComponent<Animator>()) a->SetTrigger("TriOpen");
    }
}

void MessageNetwork::ShowQuickMessage(const std::string& text, float seconds) {
    // The timer of an earlier message would hide the new one too soon: with one second each, a
    // message shown 0.8 s after another would vanish after 0.2 s.
    CancelInvoke("HideQuickMessage");
    Show(quickMessageBox, true);
    if (Label* l = textContentMessage.get()) l->text = text;
    Invoke("HideQuickMessage", &MessageNetwork::HideQuickMessage, seconds);
}

void MessageNetwork::HideQuickMessage() { Show(quickMessageBox, false); }

void MessageNetwork::ShowTab(bool network) {
    Show(panelNetwork, network);
    Show(panelRanking, !network);
    if (Image* t = tabNetwork.get()) t->color = network ? colorTabOn : colorTabOff;
    if (Image* t = tabRanking.get()) t->color = network ? colorTabOff : colorTabOn;
}

void MessageNetwork::ButtonNetwork() { ShowTab(true); }

void MessageNetwork::ButtonRanking() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    ShowTab(false);
    Show(contentFullB, false);
    ShowLabel(loadingTextB, true);
    RestartLoading(loadingTextB);
    CancelInvoke("CheckPostRanking");
    // Cleared before the post starts, so that CheckPostRanking does not take the success of an
    // earlier post for this one.
    statusPost = false;
    StartCoroutine(online::PostScore(&statusPost));
    CheckPostRanking();
}

void MessageNetwork::CheckPostRanking() {
    // The ranking is fetched after the post has reported success, so the check repeats each second
    // until then.
    if (!statusPost) {
        Invoke("CheckPostRanking", &MessageNetwork::CheckPostRanking, 1.0f);
        return;
    }
    // The reply may arrive when the lobby is gone, so the callback keeps a Ref and tests it before
    // building the list.
    Ref<MessageNetwork> self(this);
    StartCoroutine(online::FetchList(Modules::linkGetDataMultiplayer, online::ListForm(), [self](const std::string& reply) {
        if (MessageNetwork* m = self.get()) m->BuildRanking(reply);
    }));
}

void MessageNetwork::BuildRanking(const std::string& reply) {
    const auto records = online::ParseList(reply);
    if (!records) return;  // the loading label stays on
    const GameObject* templ = listTempMultiPlayer.get();
    GameObject* parent = contentFullB.get();
    // Tested before the old list is destroyed, so a missing template or parent leaves the previous
    // ranking standing.
    if (!templ || !parent) return;
    if (GameObject* old = panelTopMultiPlayer.get()) GameObject::Destroy(old);
    listAvatarMultiPlayer.clear();
    GameObject* list = GameObject::Instantiate(templ, parent);
    list->SetActive(true);
    list->transform().localPosition = pointListMultiPlayer;
    // Stored before the search for "Item", so the next build can destroy this copy even when it
    // has no such row.
    panelTopMultiPlayer = list;
    GameObject* content = list->Find("Content");
    GameObject* item = content ? content->Find("Item") : nullptr;
    if (!item) return;
    // Hidden until a record takes it, so a list without records shows no sample row.
    item->SetActive(false);
    // Pictures come only while the leaderboard page shows (it owns the downloads' budget).
    const GameObject* board = Modules::containAchievement.get();
    AvatarDownloads* downloads = board && board->activeInHierarchy() ? AvatarDownloads::Current() : nullptr;
    for (const auto& r : *records) {
        GameObject* row = r.line == 0 ? item : GameObject::Instantiate(item, content);
        row->SetActive(true);
        if (r.line % 2 == 1)
            if (Image* bg = row->GetComponent<Image>()) bg->color = Modules::colorListLine;
        SetRowText(row, "Name", r.name());
        SetRowText(row, "Score", r.score());
        SetRowText(row, "Index", std::to_string(r.line + 1));
        listAvatarMultiPlayer.push_back(r.avatar());
        if (downloads)
            downloads->Download(r.avatar(), [rowRef = Ref<GameObject>(row)](const std::string& sprite) {
                // The picture may arrive after a newer build has destroyed this row, so the row is
                // reached through its Ref.
                GameObject* rw = rowRef.get();
                GameObject* av = rw ? rw->Find("Avatar") : nullptr;
                if (Image* img = av ? av->GetComponent<Image>() : nullptr) img->sprite = sprite;
            });
    }
    // The swap comes last, so the loading label stays on whenever the build stops early.
    ShowLabel(loadingTextB, false);
    Show(contentFullB, true);
}

void MessageNetwork::ButtonCloseBox() {
    CancelInvoke("UpdateRooms");
    CancelInvoke("HideQuickMessage");
    // Hidden directly, because the timer that would have done it has just been cancelled.
    HideQuickMessage();
    if (Animator* a = gameObject()->GetComponent<Animator>()) a->SetTrigger("TriClose");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void ButtonRoom::ClickButton() {
    if (MessageNetwork* lobby = networkManagerBox.get()) lobby->ButtonJoinSelect(nameRoom);
}

// Rows are made by copying the template, so the lobby reference goes through the clone map;
// ClickButton does nothing without a lobby.
void ButtonRoom::RemapReferences(const CloneMap& map) { networkManagerBox = map.Remap(networkManagerBox); }

MessageRoom* MessageRoom::Current() {
    GameObject* box = DialogOf(&NetworkMagnager::messageRoomBox);
    return box ? box->GetComponent<MessageRoom>() : nullptr;
}

void MessageRoom::OnEnable() { CallStart(); }

void MessageRoom::CallStart() {
    // Clears what the last room left on the labels and buttons before UpdateStatus fills in the
    // names already known.
    ResetDefault();
    UpdateStatus();
    // The names arrive as messages of the room: the dialog follows them while it is open.
    CancelInvoke("UpdateStatus");
    InvokeRepeating("UpdateStatus", &MessageRoom::UpdateStatus, 0.5f, 0.5f);
}

void MessageRoom::ResetDefault() {
    if (Label* t = textTitleMessage.get()) t->text = Rooms().room().name + " (1/2)";
    if (Label* n = nameCompetitor.get()) n->text = Lang(AllLanguages::netCompetitor);
    if (ButtonStatus* k = butKick.get()) k->Disable();
    if (ButtonStatus* s = butStart.get()) s->Disable();
}

void MessageRoom::UpdateStatus() {
    const std::vector<std::string>& names = Modules::listNamePlayer;
    // Without a record of both players the dialog keeps its waiting look, and the timer looks
    // again half a second later.
    if (names.size() < 2) {
        ResetDefault();
        return;
    }
    RoomService& rooms = Rooms();
    if (Label* t = textTitleMessage.get()) t->text = rooms.room().name + " (2/2)";
    const bool master = rooms.isMaster();
    // The master's name comes first in the record, so each side shows the other: with A as master
    // and B as guest, A sees B and B sees A.
    if (Label* n = nameCompetitor.get()) n->text = master ? names[1] : names[0];
    if (ButtonStatus* k = butKick.get()) master ? k->Enable() : k->Disable();
    if (ButtonStatus* s = butStart.get()) master ? s->Enable() : s->Disable();
}

void MessageRoom::ButtonKick() {
    // KickPlayer sends nothing while fewer than two names are recorded.
    if (NetworkMagnager* network = NetworkMagnager::Current()) network->KickPlayer();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageRoom::ButtonStart() {
    // StartGame returns at once unless this player is the room's master.
    if (NetworkMagnager* network = NetworkMagnager::Current()) network->StartGame();
}

void MessageRoom::ButtonClose() {
    // Stopped first, so the texts no longer change while the dialog closes.
    CancelInvoke("UpdateStatus");
    if (Animator* a = gameObject()->GetComponent<Animator>()) a->SetTrigger("TriClose");
    // This asks the service to leave the room; the names are cleared and the dialog is hidden when
    // NetworkMagnager handles the LeftRoom event.
    if (NetworkMagnager* network = NetworkMagnager::Current()) network->CancelRoom();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace glacier
