// The online race in the game's own main scene over the recording room service: the finder's
// search and countdown, the start handshake in its order, the end of a race by each way a player
// can leave, the master-only calls checked against the server-stamped sender, the names record,
// and the win bonus ladder.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameSceneFixture.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/NetworkMagnager.h"
#include "online/RaceResult.h"
#include "online/liveview/JpegCodec.h"
#include "online/liveview/SendViewEnemy.h"
#include "platform/Render.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Rooms.h"
#include "platform/UI.h"
#include "platform/Web.h"
#include "runner/HeroHooks.h"
#include "ui/gameover/Banners.h"
#include "platform/physics/Physics.h"
#include "platform/Layers.h"
#include "platform/Animation.h"
#include "runner/HeroModel.h"
#include "runner/HeroController.h"
#include "ui/SmallWidgets.h"
#include "ui/PageMainGame.h"

namespace glacier {
namespace {

using K = RoomEvent::Kind;

class RaceScene : public test::GameSceneTest {
public:
    void SetUp() override {
        GameSceneTest::SetUp();
        RoomServices::rooms = &rooms;
        RoomServices::InstallPump();
        ASSERT_TRUE(LoadMainGame());
        Modules::namePlayOnline = "Ann";
        page = PageMainGame::Current();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(NetworkMagnager::Current(), nullptr);
        Frames(30);
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        RoomServices::rooms = nullptr;
        WebServices::http = nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / 60);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    void Deliver(RoomEvent e) {
        rooms.Deliver(std::move(e));
        Frames(2);
    }
    static RoomEvent Ev(K kind) {
        RoomEvent e;
        e.kind = kind;
        return e;
    }
    static RoomEvent Joined(int actor, int master, int players) {
        RoomEvent e = Ev(K::JoinedRoom);
        e.room = "Room1";
        e.actor = actor;
        e.master = master;
        e.players = players;
        return e;
    }
    static RoomEvent Call(int sender, int master, const std::string& method, const std::string& text = "") {
        RoomEvent e = Ev(K::Call);
        e.sender = sender;
        e.master = master;
        e.viewId = NetworkMagnager::kViewId;
        e.method = method;
        e.text = text;
        e.arg = text.empty() ? RoomEvent::Arg::None : RoomEvent::Arg::Text;
        return e;
    }
    static RoomEvent Instantiated(int sender, int viewId, const std::string& prefab) {
        RoomEvent e = Ev(K::Instantiated);
        e.sender = sender;
        e.viewId = viewId;
        e.prefab = prefab;
        e.name = prefab + "(Clone)";
        return e;
    }
    /// The requests sent since the last look.
    std::vector<std::string> Sent() {
        std::vector<std::string> out(rooms.sent.begin() + seen_, rooms.sent.end());
        seen_ = rooms.sent.size();
        return out;
    }
    bool SentHas(const std::string& line) {
        const auto s = Sent();
        return std::find(s.begin(), s.end(), line) != s.end();
    }
    GameObject* Finder() const { return page->findOpponentsBox.get(); }
    Label* Countdown() const { return Finder()->GetComponent<MessageFindOpponent>()->numLoading.get(); }
    bool ResultBoxShown() const { return Modules::resultOnlineBox->activeInHierarchy(); }

    /// Opens the finder and goes through the lobby into a room of the player's own making.
    void MasterWithJoiner(const std::string& joinerName) {
        page->ButtonOnlineClick();
        ASSERT_TRUE(Finder()->activeInHierarchy());
        ASSERT_TRUE(SentHas("connect v1.0"));
        Deliver(Ev(K::Connected));
        Deliver(Ev(K::JoinedLobby));
        Seconds(1.1f);
        ASSERT_TRUE(SentHas("join-random"));
        Deliver(Ev(K::RandomJoinFailed));
        ASSERT_TRUE(SentHas("create  2"));
        Deliver(Ev(K::CreatedRoom));
        Deliver(Joined(1, 1, 1));
        EXPECT_EQ(Modules::listNamePlayer, std::vector<std::string>{"Ann"});
        RoomEvent entered = Ev(K::PlayerEntered);
        entered.actor = 2;
        Deliver(entered);
        Deliver(Call(2, 1, "AskJoinRoom", joinerName));
    }
    /// From the full room through the countdown and the handshake to the race on the master.
    void MasterRace() {
        MasterWithJoiner("Bob");
        Seconds(1.05f);
        ASSERT_TRUE(Countdown()->gameObject()->activeInHierarchy());
        EXPECT_EQ(Countdown()->text, "3");
        Sent();
        Seconds(1);
        EXPECT_EQ(Countdown()->text, "2");
        Seconds(1);
        EXPECT_EQ(Countdown()->text, "1");
        EXPECT_TRUE(Sent().empty()) << "nothing starts before the countdown ends";
        Seconds(1);
        EXPECT_EQ(Countdown()->text, "0");
        EXPECT_EQ(Sent(), (std::vector<std::string>{"close", "instantiate 1001 PreSyncServer 0",
                                                    "call 1 SendSyncServer others"}));
        Deliver(Instantiated(2, 2001, "PreSyncClient"));
        Deliver(Call(2, 1, "SendSyncClient"));
        EXPECT_EQ(Sent(), std::vector<std::string>{"call 1 SendStartGame all"});
        EXPECT_FALSE(Modules::startViewOnline) << "the race starts on the message to all, not before";
        Deliver(Call(1, 1, "SendStartGame"));
        EXPECT_TRUE(Modules::startViewOnline);
        EXPECT_FALSE(Finder()->activeInHierarchy());
        Seconds(5);
        EXPECT_TRUE(Sent().empty()) << "the race starts once";
    }
    /// Joins a room made by another player and is sent into the race by its master.
    void ClientRace() {
        page->ButtonOnlineClick();
        Deliver(Ev(K::Connected));
        Deliver(Ev(K::JoinedLobby));
        Sent();
        Deliver(Joined(2, 1, 2));
        EXPECT_TRUE(SentHas("call 1 AskJoinRoom master text Ann"));
        Deliver(Call(1, 1, "SendJoinRoom", "Zed;Ann"));
        EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Zed", "Ann"}));
        // The room is full: the opponent hears that this player has no picture of its own.
        Seconds(1.1f);
        EXPECT_EQ(Sent(), std::vector<std::string>{"call 1 SendNullAvatar others"});
        Deliver(Instantiated(1, 1001, "PreSyncServer"));
        Deliver(Call(1, 1, "SendSyncServer"));
        EXPECT_EQ(Sent(), (std::vector<std::string>{"instantiate 2001 PreSyncClient 0", "call 1 SendSyncClient master"}));
        Deliver(Call(1, 1, "SendStartGame"));
        ASSERT_TRUE(Modules::startViewOnline);
        // The run is under way (the start animation first).
        for (int i = 0; i < 300 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
    }

    FakeRooms rooms;
    FakeHttp http;
    PageMainGame* page = nullptr;
    size_t seen_ = 0;
};

TEST_F(RaceScene, TheMasterCountsDownStartsInHandshakeOrderAndWinsWhenTheOtherLeaves) {
    MasterRace();
    // The opponent crashes at once, before the live-view panel has even appeared: a win all the
    // same, then this player leaves too; the loss of its own leaving is not counted.
    Deliver(Ev(K::PlayerLeft));
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(Modules::totalWin, 1);
    EXPECT_TRUE(SentHas("leave"));
    Deliver(Ev(K::LeftRoom));
    EXPECT_EQ(Modules::loseNow, 0);
    EXPECT_EQ(Modules::failNow, 0);
    EXPECT_NE(Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>()->textMessage->text.find("WIN"),
              std::string::npos);
    // After the result animation: the result screen, the hero stopped, the race over.
    Seconds(2);
    EXPECT_TRUE(ResultBoxShown());
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    // OK banks the run and returns to the main page.
    const int coins = Modules::totalCoin + Modules::coinPlayer;
    Modules::resultOnlineBox->GetComponent<MessageResultOnline>()->ButtonOkayClick();
    EXPECT_FALSE(ResultBoxShown());
    EXPECT_EQ(Modules::totalCoin, coins);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(RaceScene, EachWayOutOfARaceEndsWithItsOwnResult) {
    struct Case {
        const char* name;
        std::function<void(RaceScene&)> end;
        int win, lose, fail;
    };
    const Case cases[] = {
        // The own hero crashes: it leaves the room, and leaving loses.
        {"crash", [](RaceScene& t) {
             HeroHooks::cancelOnlineRoom();
             EXPECT_TRUE(t.SentHas("leave"));
             t.Deliver(Ev(K::LeftRoom));
         }, 0, 1, 0},
        // The service is lost: an interruption and a loss.
        {"connection lost", [](RaceScene& t) { t.Deliver(Ev(K::Disconnected)); }, 0, 1, 1},
        // The other player's program goes away mid-race: the server says it left.
        {"other left", [](RaceScene& t) { t.Deliver(Ev(K::PlayerLeft)); t.Deliver(Ev(K::LeftRoom)); }, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::winNow = Modules::loseNow = Modules::failNow = 0;
        ClientRace();
        c.end(*this);
        EXPECT_EQ(Modules::winNow, c.win);
        EXPECT_EQ(Modules::loseNow, c.lose);
        EXPECT_EQ(Modules::failNow, c.fail);
        Seconds(2);
        EXPECT_TRUE(ResultBoxShown());
        EXPECT_TRUE(Modules::listNamePlayer.empty());
        // No run goes on under the result screen, whatever ended the race.
        EXPECT_NE(Modules::statusGame, StatusGame::play);
        Modules::resultOnlineBox->GetComponent<MessageResultOnline>()->ButtonOkayClick();
        Frames(10);
        if (rooms.status() == RoomService::Status::Disconnected) {
            // Connected again for the next case.
            rooms.Connect("v1.0");
        }
        seen_ = rooms.sent.size();
    }
}

TEST_F(RaceScene, EveryHeroHasAWinningAndALosingPoseOfItsOwnFigure) {
    ASSERT_EQ(Modules::listHeroUse.size(), 7u);
    for (const Ref<GameObject>& t : Modules::listHeroUse) {
        const auto* hero = t->GetComponent<HeroController>();
        ASSERT_NE(hero, nullptr);
        SCOPED_TRACE(hero->idHero);
        const std::pair<const GameObject*, const char*> poses[] = {{hero->modelIdelWin.get(), kClipIdleWin},
                                                                   {hero->modelIdelLose.get(), kClipIdleLose}};
        for (const auto& [pose, clip] : poses) {
            ASSERT_NE(pose, nullptr);
            EXPECT_FALSE(pose->activeSelf()) << "a template, shown only as a copy";
            const auto* anim = pose->GetComponent<Animation>();
            ASSERT_NE(anim, nullptr);
            EXPECT_TRUE(anim->IsPlaying(clip));
            EXPECT_EQ(anim->wrapMode(), WrapMode::Loop);
            // The hero's own figure (its jacket colour on the body), with nothing to run with.
            for (const char* bone : kHeroFigureBones) EXPECT_NE(pose->Find(std::string("Figure/") + bone), nullptr) << bone;
            const auto* body = pose->Find("Figure/Body")->GetComponent<MeshRenderer>();
            EXPECT_EQ(body->material.color, t->Find("Body")->GetComponent<MeshRenderer>()->material.color);
            EXPECT_EQ(pose->GetComponent<HeroController>(), nullptr);
            EXPECT_EQ(pose->GetComponentInChildren<Collider>(true), nullptr);
        }
    }
}

TEST_F(RaceScene, TheResultScreenShowsTheHerosPoseBeforeTheResultsColours) {
    GameObject* stage = Modules::parentResultOnline.get();
    ASSERT_NE(stage, nullptr);
    auto* colours = stage->GetComponent<ColorBGWinLose>();
    ASSERT_NE(colours, nullptr);
    ASSERT_TRUE(colours->matBackground && colours->matGlow);
    // The colours are the screen data's.
    EXPECT_EQ(colours->winBackground, Color(0.12f, 0.42f, 0.82f, 1));
    EXPECT_EQ(colours->loseGlow, Color(0.62f, 0.5f, 0.58f, 0.55f));
    // Only the stage's camera draws the stage; the game's camera never does.
    auto* show = stage->GetComponent<ResultStage>();
    ASSERT_NE(show, nullptr);
    ASSERT_NE(show->camera.get(), nullptr);
    EXPECT_EQ(show->camera->cullingMask, Layers::Mask(Layers::ResultStage));
    EXPECT_EQ(Camera::main()->cullingMask & Layers::Mask(Layers::ResultStage), 0);
    RunEffectViewEnemy* panel = RunEffectViewEnemy::Current();
    struct Case {
        const char* name;
        bool win;
        std::function<void(RaceScene&)> end;
    };
    const Case cases[] = {
        {"won", true, [](RaceScene& t) { t.Deliver(Ev(K::PlayerLeft)); t.Deliver(Ev(K::LeftRoom)); }},
        {"lost", false, [](RaceScene& t) { HeroHooks::cancelOnlineRoom(); t.Deliver(Ev(K::LeftRoom)); }},
        {"won again", true, [](RaceScene& t) { t.Deliver(Ev(K::PlayerLeft)); t.Deliver(Ev(K::LeftRoom)); }},
    };
    Ref<GameObject> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientRace();
        EXPECT_FALSE(stage->activeSelf());
        c.end(*this);
        Seconds(2);
        ASSERT_TRUE(ResultBoxShown());
        EXPECT_TRUE(stage->activeInHierarchy());
        EXPECT_TRUE(show->view->gameObject()->activeInHierarchy());
        EXPECT_EQ(show->view->sprite, ResultStage::kTextureName);
        // One pose on the stage, the previous one gone: a copy of the hero's own model for the
        // result, at the stage's origin, unturned and unscaled, shown and on the stage's layer.
        GameObject* copy = panel->modelResultOnline.get();
        ASSERT_NE(copy, nullptr);
        // Each race starts a new run with a new hero: ask for the one that ran this race.
        const HeroController* hero = Modules::mainCharacter->GetComponent<HeroController>();
        EXPECT_EQ(previous.get(), nullptr) << "the previous race's pose is removed";
        EXPECT_EQ(copy->parent(), stage);
        const GameObject* model = (c.win ? hero->modelIdelWin : hero->modelIdelLose).get();
        EXPECT_NE(copy, model);
        EXPECT_TRUE(copy->GetComponent<Animation>()->IsPlaying(c.win ? kClipIdleWin : kClipIdleLose));
        EXPECT_EQ(copy->transform().localPosition, Vec3(0, 0, 0));
        EXPECT_EQ(copy->transform().localEulerAngles, Vec3(0, 0, 0));
        EXPECT_EQ(copy->transform().localScale, Vec3(1, 1, 1));
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_EQ(copy->Find("Figure/Head")->layer, Layers::ResultStage);
        int poses = 0;
        for (int i = 0; i < stage->childCount(); ++i)
            if (stage->GetChild(i)->GetComponent<Animation>()) ++poses;
        EXPECT_EQ(poses, 1);
        // The backdrop and the glow in the result's colours.
        EXPECT_EQ(colours->matBackground->color, c.win ? colours->winBackground : colours->loseBackground);
        EXPECT_EQ(colours->matGlow->color, c.win ? colours->winGlow : colours->loseGlow);
        EXPECT_EQ(stage->Find("Backdrop")->GetComponent<MeshRenderer>()->sharedMaterial, colours->matBackground);
        Modules::resultOnlineBox->GetComponent<MessageResultOnline>()->ButtonOkayClick();
        Frames(10);
        EXPECT_FALSE(stage->activeInHierarchy()) << "the main page again";
        EXPECT_FALSE(show->view->gameObject()->activeInHierarchy());
        seen_ = rooms.sent.size();
        previous = copy;  // the next race's result replaces it
    }
}

TEST_F(RaceScene, AFinderThatCannotReachTheServiceClosesSayingSo) {
    NetworkMagnager* network = NetworkMagnager::Current();
    GameObject* note = network->noteUnreachable.get();
    ASSERT_NE(note, nullptr);
    Label* text = note->Find("Text")->GetComponent<Label>();
    struct Case {
        const char* name;
        std::function<void(RaceScene&)> before;  // what happens between opening and the cut
        bool told;
    };
    const Case cases[] = {
        {"never connected", [](RaceScene&) {}, true},
        {"lost while waiting in its room", [](RaceScene& t) {
             t.Deliver(Ev(K::Connected));
             t.Deliver(Ev(K::JoinedLobby));
             t.Seconds(1.1f);
             t.Deliver(Ev(K::RandomJoinFailed));
             t.Deliver(Ev(K::CreatedRoom));
             t.Deliver(Joined(1, 1, 1));
         }, true},
        {"closed by the player first", [](RaceScene& t) {
             t.Finder()->GetComponent<MessageFindOpponent>()->ButtonCloseBox();
             t.Seconds(0.5f);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->ButtonOnlineClick();
        ASSERT_TRUE(Finder()->activeInHierarchy());
        c.before(*this);
        Deliver(Ev(K::Disconnected));
        EXPECT_FALSE(Finder()->activeInHierarchy()) << "the reset closes the finder";
        EXPECT_TRUE(Modules::listNamePlayer.empty());
        EXPECT_EQ(note->activeInHierarchy(), c.told);
        if (c.told) EXPECT_EQ(text->text, "The race service cannot be reached. Please try again later.");
        Seconds(4.1f);
        EXPECT_FALSE(note->activeInHierarchy()) << "the note goes after a few seconds";
        EXPECT_EQ(Modules::failNow, 0);
    }
    // Cut off in a race: the race's own result, no note.
    ClientRace();
    Deliver(Ev(K::Disconnected));
    EXPECT_FALSE(note->activeInHierarchy());
    EXPECT_EQ(Modules::failNow, 1);
    // The note speaks the player's language.
    Modules::indexLanguage = 6;
    page->ChangeAllLanguage();
    network->ShowUnreachable();
    EXPECT_EQ(text->text, Text(AllLanguages::netNoService, 6));
    EXPECT_NE(text->text, Text(AllLanguages::netNoService, 0));
}

TEST_F(RaceScene, MasterOnlyCallsFromAnyoneButTheMasterAreIgnored) {
    page->ButtonOnlineClick();
    Deliver(Ev(K::Connected));
    Deliver(Ev(K::JoinedLobby));
    Deliver(Joined(2, 1, 2));
    Deliver(Call(1, 1, "SendJoinRoom", "Zed;Ann"));
    Sent();
    // Stamped by the server as sent by player 2 (this one) or a third, never the master (1).
    for (int forger : {2, 3}) {
        Deliver(Call(forger, 1, "SendJoinRoom", "Eve;Mal"));
        Deliver(Call(forger, 1, "SendKickPlayer", "Ann"));
        Deliver(Call(forger, 1, "SendSyncServer"));
        Deliver(Call(forger, 1, "SendStartGame"));
    }
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Zed", "Ann"}));
    EXPECT_TRUE(Sent().empty()) << "no leave, no handshake answer";
    EXPECT_FALSE(Modules::startViewOnline);
    // The master's own kick reaches only the player it names.
    Deliver(Call(1, 1, "SendKickPlayer", "Someone"));
    EXPECT_TRUE(Sent().empty());
    Deliver(Call(1, 1, "SendKickPlayer", "Ann"));
    EXPECT_EQ(Sent(), std::vector<std::string>{"leave"});
}

TEST_F(RaceScene, AJoinersNameCannotSplitTheNamesRecord) {
    MasterWithJoiner("Bo;b;Eve");
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Ann", "BobEve"}));
    EXPECT_TRUE(SentHas("call 1 SendJoinRoom others text Ann;BobEve"));
    // Asked again (a repeated request): the room still holds exactly the two.
    Deliver(Call(2, 1, "AskJoinRoom", "Carl"));
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Ann", "Carl"}));
}

TEST_F(RaceScene, ClosingTheFinderLeavesAndARoomMadeAfterwardsIsLeftAtOnce) {
    page->ButtonOnlineClick();
    Deliver(Ev(K::Connected));
    Deliver(Ev(K::JoinedLobby));
    Seconds(1.1f);
    Deliver(Ev(K::RandomJoinFailed));
    ASSERT_TRUE(SentHas("create  2"));
    Finder()->GetComponent<MessageFindOpponent>()->ButtonCloseBox();
    Deliver(Ev(K::CreatedRoom));
    Deliver(Joined(1, 1, 1));
    EXPECT_TRUE(SentHas("leave"));
    // A random join that fails after the close makes no room.
    Deliver(Ev(K::RandomJoinFailed));
    EXPECT_FALSE(SentHas("create  2"));
}

TEST_F(RaceScene, TheLobbyListsTenRoomsChecksNamesAndTellsWhatTheServiceRefused) {
    GameObject* box = page->networkBox.get();
    box->SetActive(true);
    auto* lobby = box->GetComponent<MessageNetwork>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(SentHas("connect v1.0"));
    Deliver(Ev(K::Connected));
    Deliver(Ev(K::JoinedLobby));
    RoomEvent list = Ev(K::RoomListUpdated);
    for (int i = 0; i < 12; ++i) list.rooms.push_back({"Room" + std::to_string(i), 1, 2, true});
    Deliver(list);
    Seconds(3.1f);
    GameObject* rows = lobby->contentListRoom.get();
    std::vector<std::string> shown;
    for (int i = 0; i < rows->childCount(); ++i)
        if (GameObject* r = rows->GetChild(i); r->activeSelf())
            shown.push_back(r->Find("Name")->GetComponent<Label>()->text + " " + r->Find("Member")->GetComponent<Label>()->text);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.front(), "Room0 1/2");
    EXPECT_EQ(shown.back(), "Room9 1/2");

    // A blank name stops the request and turns its placeholder red for a second.
    lobby->inputNamePlay->SetText("   ");
    lobby->ButtonCreateRoom();
    EXPECT_TRUE(Sent().empty());
    Label* placeholder = lobby->inputNamePlay->placeholder.get();
    EXPECT_EQ(placeholder->color, Color(1, 0.2f, 0.2f, 1));
    Seconds(1.1f);
    EXPECT_EQ(placeholder->color, lobby->originColorPlay);

    // Names are trimmed and kept; a taken room name is told for a second.
    lobby->inputNamePlay->SetText("  Ann B ");
    lobby->inputNameRoom->SetText("Igloo");
    lobby->ButtonCreateRoom();
    EXPECT_EQ(Sent(), std::vector<std::string>{"create Igloo 2"});
    EXPECT_EQ(Modules::namePlayOnline, "Ann B");
    EXPECT_EQ(Modules::nameRoomOnline, "Igloo");
    RoomEvent refused = Ev(K::CreateFailed);
    refused.reason = "Room name already exists";
    Deliver(refused);
    ASSERT_TRUE(lobby->quickMessageBox->activeSelf());
    EXPECT_EQ(lobby->textContentMessage->text, Text(AllLanguages::netRoomExists, Modules::indexLanguage));
    Seconds(1.1f);
    EXPECT_FALSE(lobby->quickMessageBox->activeSelf());

    // A quick join that finds no room says so, and makes no room (that is the finder's answer).
    lobby->ButtonJoinRandom();
    EXPECT_EQ(Sent(), std::vector<std::string>{"join-random"});
    Deliver(Ev(K::RandomJoinFailed));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(lobby->textContentMessage->text, Text(AllLanguages::netNoRoom, Modules::indexLanguage));
    Seconds(1.1f);

    // A row joins its own room; the room dialog opens and follows the names record.
    GameObject* third = nullptr;
    for (int i = 0, seen = 0; i < rows->childCount(); ++i)
        if (GameObject* r = rows->GetChild(i); r->activeSelf() && seen++ == 2) third = r;
    third->GetComponent<Button>()->onClick();
    EXPECT_EQ(Sent(), std::vector<std::string>{"join Room2"});
    Deliver(Joined(1, 1, 1));
    GameObject* roomBox = page->roomBox.get();
    ASSERT_TRUE(roomBox->activeInHierarchy());
    auto* room = roomBox->GetComponent<MessageRoom>();
    EXPECT_EQ(room->textTitleMessage->text, "Room1 (1/2)");
    EXPECT_FALSE(room->butKick->gameObject()->GetComponent<Button>()->interactable);
    Deliver(Call(2, 1, "AskJoinRoom", "Bob"));
    Seconds(0.6f);
    EXPECT_EQ(room->textTitleMessage->text, "Room1 (2/2)");
    EXPECT_EQ(room->nameCompetitor->text, "Bob");
    EXPECT_TRUE(room->butKick->gameObject()->GetComponent<Button>()->interactable);
    EXPECT_TRUE(room->butStart->gameObject()->GetComponent<Button>()->interactable);
    Sent();
    room->ButtonKick();
    EXPECT_EQ(Sent(), std::vector<std::string>{"call 1 SendKickPlayer others text Bob"});
    // Start: the master's handshake begins.
    room->ButtonStart();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"close", "instantiate 1001 PreSyncServer 0", "call 1 SendSyncServer others"}));
}

TEST_F(RaceScene, TheRankingTabPostsFirstThenListsPlayersByRacesWon) {
    WebServices::http = &http;
    WebServices::InstallPump();
    std::string listReply = "null";
    http.respond = [&](const FakeHttp::Sent& s) -> std::optional<FakeHttp::Answer> {
        if (s.url.ends_with("/server/PostScoreST.php")) return FakeHttp::Answer{200, "Done"};
        if (s.url.ends_with("/server/GetDataMultiplayerST.php")) return FakeHttp::Answer{200, listReply};
        return FakeHttp::Answer{200, "null"};
    };
    GameObject* box = page->networkBox.get();
    box->SetActive(true);
    auto* lobby = box->GetComponent<MessageNetwork>();
    // A failed list leaves the loading line on.
    lobby->ButtonRanking();
    Seconds(2.5f);
    EXPECT_TRUE(lobby->loadingTextB->gameObject()->activeSelf());
    EXPECT_FALSE(lobby->contentFullB->activeSelf());

    listReply = "Greta;Null;5\nOlaf;Null;2\n";
    const size_t before = http.sent.size();
    lobby->ButtonRanking();
    Seconds(2.5f);
    // The post went first, and the list was asked for only after it.
    std::vector<std::string> order;
    for (size_t i = before; i < http.sent.size(); ++i)
        for (const char* path : {"/server/PostScoreST.php", "/server/GetDataMultiplayerST.php"})
            if (http.sent[i].url.ends_with(path)) order.push_back(path);
    EXPECT_EQ(order, (std::vector<std::string>{"/server/PostScoreST.php", "/server/GetDataMultiplayerST.php"}));
    ASSERT_TRUE(lobby->contentFullB->activeSelf());
    EXPECT_FALSE(lobby->loadingTextB->gameObject()->activeSelf());
    GameObject* content = lobby->panelTopMultiPlayer->Find("Content");
    std::vector<std::string> rows;
    for (int i = 0; i < content->childCount(); ++i)
        if (GameObject* r = content->GetChild(i); r->activeSelf())
            rows.push_back(r->Find("Index")->GetComponent<Label>()->text + " " + r->Find("Name")->GetComponent<Label>()->text +
                           " " + r->Find("Score")->GetComponent<Label>()->text);
    EXPECT_EQ(rows, (std::vector<std::string>{"1 Greta 5", "2 Olaf 2"}));
}

TEST(RaceNames, TheRecordJoinsAndSplitsKeepingEmptyItems) {
    EXPECT_EQ(NetworkMagnager::ImportDataArray({"A", "", "B"}, ';'), "A;;B");
    EXPECT_EQ(NetworkMagnager::ImportDataArray({}, ';'), "");
    EXPECT_EQ(NetworkMagnager::ExportDataArray("A;;B;", ';'), (std::vector<std::string>{"A", "", "B", ""}));
    EXPECT_EQ(NetworkMagnager::ExportDataArray("", ';'), std::vector<std::string>{""});
}

TEST(RaceWins, TheBonusLadderPaysWhatWasNotYetPaidUpToItsCap) {
    struct Case {
        int totalWin, bonusWin;
        int bonus, newTotal, newBonus;
        const char* title;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0, ""},         {1, 0, 0, 2, 0, ""},
        {2, 0, 1000, 3, 1, "3"},     {3, 1, 0, 4, 1, ""},
        {9, 0, 6000, 10, 2, "10"},   {9, 1, 5000, 10, 2, "10"},  {9, 2, 0, 10, 2, ""},
        {29, 0, 16000, 30, 3, "30"}, {29, 1, 15000, 30, 3, "30"}, {29, 2, 10000, 30, 3, "30"},
        {30, 3, 0, 31, 3, ""},       {99, 3, 0, 100, 3, ""},
        {100, 0, 0, 100, 0, ""},  // past 100 counted wins: no count, no bonus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.totalWin << " wins, bonus level " << c.bonusWin);
        MemoryStore store;
        Services::store = &store;
        Modules::RestoreDefaults();
        Modules::totalWin = c.totalWin;
        Modules::bonusWin = c.bonusWin;
        const WinReward r = RecordWin();
        EXPECT_EQ(Modules::winNow, 1);
        EXPECT_EQ(r.bonusCoins, c.bonus);
        EXPECT_EQ(r.titleCount, c.title);
        EXPECT_EQ(Modules::totalWin, c.newTotal);
        EXPECT_EQ(Modules::bonusWin, c.newBonus);
        Services::store = nullptr;
    }
}

TEST_F(RaceScene, TheOpponentsPicturesShowInTheLiveViewPanelAndABadOneKeepsTheLast) {
    ClientRace();
    // The own writer photographs with the race camera, switched on for the race.
    GameObject* mine = Engine::Get().FindObject("PreSyncClient(Clone)");
    ASSERT_NE(mine, nullptr);
    auto* writer = mine->GetComponent<SendViewEnemyNew>();
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->isWriting);
    ASSERT_NE(writer->cameraRender.get(), nullptr);
    EXPECT_TRUE(writer->cameraRender->gameObject()->activeInHierarchy());
    Seconds(5.5f);  // the panel appears a few seconds into the run
    GameObject* panel = Modules::panelViewEnemy.get();
    ASSERT_TRUE(panel->activeInHierarchy());
    Image* live = Modules::GetChildObject(panel, "Image")->GetComponent<Image>();
    GameObject* loading = Modules::GetChildObject(panel, "ImageLoading");
    EXPECT_TRUE(loading->activeInHierarchy());

    std::vector<std::uint8_t> rgb(60 * 80 * 3, 40), jpeg;
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 220;
    JpegCodec codec;
    ASSERT_TRUE(codec.Encode(rgb.data(), 60, 80, jpeg));
    RoomEvent frame = Ev(K::State);
    frame.sender = 1;
    frame.master = 1;
    frame.viewId = 1001;
    frame.bytes = jpeg;
    Deliver(frame);
    ASSERT_EQ(live->sprite, SendViewEnemyNew::kPictureName);
    const TextureLibrary::Picture* pic = TextureLibrary::Find(live->sprite);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width * 80, pic->height * 60);
    EXPECT_NEAR(pic->rgba[0], 220, 12);
    EXPECT_FALSE(loading->activeInHierarchy());
    const uint64_t version = pic->version;
    frame.bytes.resize(frame.bytes.size() / 2);  // a frame cut short
    Deliver(frame);
    EXPECT_EQ(TextureLibrary::Find(live->sprite)->version, version);
}

}  // namespace
}  // namespace glacier
