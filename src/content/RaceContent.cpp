// The online race in the main scene: the race controller, the find-opponent dialog, the live-view
// panel's result and the result box, from their screens in data/ui; and the connections by which
// the hero's crash and the run's start reach the race.
#include "content/RaceContent.h"

#include "content/ContentRegistry.h"
#include "core/Modules.h"
#include "core/startup/TextLoading.h"
#include "content/ScreenData.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/NetworkMagnager.h"
#include "online/RaceResult.h"
#include "platform/Animator.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "runner/HeroHooks.h"
#include "ui/MainGameHooks.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"
#include "ui/UiBuild.h"
#include "ui/gameover/Banners.h"

namespace glacier {

namespace {

using namespace ui;

// Wires a named button under root to a member function of target. A missing root, child or Button
// component is skipped silently, so a layout may leave a button out. The handler keeps a Ref and
// tests it at the moment of the press, so a press that comes after the target is gone does
// nothing. It assigns onClick, so a second call for the same button replaces the first handler.
template <class T>
void OnClick(GameObject* root, std::string_view button, T* target, void (T::*fn)()) {
    GameObject* b = root ? Child(root, button) : nullptr;
    Button* button_ = b ? b->GetComponent<Button>() : nullptr;
    if (!button_) return;
    button_->onClick = [ref = Ref<T>(target), fn] {
        if (T* t = ref.get()) (t->*fn)();
    };
}

// Turns the finder's laid-out box into a working dialog. A null box returns before network is
// touched, leaving messageFindBox unset; otherwise network must not be null, as it is written to
// without a check.
void BuildFinder(GameObject* box, NetworkMagnager* network) {
    if (!box) return;
    auto* finder = box->AddComponent<MessageFindOpponent>();
    finder->myAvatar = ImageOf(box, "MyAvatar");
    finder->enemyAvatar = ImageOf(box, "EnemyAvatar");
    finder->textMyName = LabelOf(box, "TextMyName");
    finder->textEnemyName = LabelOf(box, "TextEnemyName");
    finder->numLoading = LabelOf(box, "NumLoading");
    // One object plays two parts: the finder keeps it as its loading icon, and TextLoading drives
    // the label on that same object.
    if (Label* waiting = LabelOf(box, "IconLoading")) {
        finder->iconLoading = waiting->gameObject();
        waiting->gameObject()->AddComponent<TextLoading>()->textLoading = waiting;
    }
    OnClick(box, "ButtonClose", finder, &MessageFindOpponent::ButtonCloseBox);
    // To the lobby: the search ends (its room is left) and the lobby opens.
    GameObject* lobbyButton = Child(box, "ButtonLobby");
    // Both captures are Refs, resolved when the button is pressed. The lobby box is also looked up
    // then, so this does not depend on whether the lobby or the finder was built first.
    if (Button* lobby = lobbyButton ? lobbyButton->GetComponent<Button>() : nullptr)
        lobby->onClick = [finderRef = Ref<MessageFindOpponent>(finder), network = Ref<NetworkMagnager>(network)] {
            if (MessageFindOpponent* f = finderRef.get()) f->ButtonCloseBox();
            NetworkMagnager* n = network.get();
            // The box named here is the lobby's, hiding the outer finder box. If BuildLobby
            // returned early, messageNetworkBox is unset and the press only closes the search.
            if (GameObject* box = n ? n->messageNetworkBox.get() : nullptr; box && IsScreenBuilt(box)) {
                box->SetActive(true);
                if (Animator* a = box->GetComponent<Animator>()) a->SetTrigger("TriOpen");
            }
        };
    network->messageFindBox = box;
    // The marker goes on last, once the fields and buttons are in place.
    box->AddComponent<ScreenBuilt>();
}

// A button's look when it takes presses, and a greyed one when it does not.
ButtonStatus* Status(GameObject* root, std::string_view name) {
    GameObject* b = root ? Child(root, name) : nullptr;
    if (!b) return nullptr;
    auto* status = b->AddComponent<ButtonStatus>();
    status->myBackground = b->GetComponent<Image>();
    status->myText = LabelOf(b, "Text");
    // The enabled colour is taken from the layout, so this has to run before anything greys the
    // button. Without an Image the colour keeps its default.
    if (Image* bg = status->myBackground.get()) status->enableColorBackground = bg->color;
    return status;
}

// Builds the lobby and the room box together or not at all: if either box or the templates holder
// is missing, neither gets its component and network keeps both box fields unset.
void BuildLobby(GameObject* box, GameObject* roomBox, GameObject* templates, NetworkMagnager* network) {
    if (!box || !roomBox || !templates) return;
    auto* lobby = box->AddComponent<MessageNetwork>();
    auto field = [](GameObject* root, std::string_view name) -> InputField* {
        GameObject* go = Child(root, name);
        return go ? go->GetComponent<InputField>() : nullptr;
    };
    lobby->inputNamePlay = field(box, "InputNamePlay");
    lobby->inputNameRoom = field(box, "InputNameRoom");
    lobby->contentFullA = Child(box, "ContentFullA");
    lobby->loadingTextA = LabelOf(box, "LoadingTextA");
    lobby->contentListRoom = Child(box, "ContentListRoom");
    lobby->quickMessageBox = Child(box, "QuickMessageBox");
    lobby->textContentMessage = LabelOf(box, "TextContentMessage");
    lobby->panelNetwork = Child(box, "PanelNetwork");
    lobby->panelRanking = Child(box, "PanelRanking");
    lobby->contentFullB = Child(box, "ContentFullB");
    lobby->loadingTextB = LabelOf(box, "LoadingTextB");
    lobby->tabNetwork = ImageOf(box, "ButtonNetwork");
    lobby->tabRanking = ImageOf(box, "ButtonRanking");
    // The layout draws the network tab as the chosen one and the ranking tab as the other, and
    // their colours become the on and off colours. Swapping the two in the layout data would
    // invert the highlight.
    if (lobby->tabNetwork && lobby->tabRanking) {
        lobby->colorTabOn = lobby->tabNetwork->color;
        lobby->colorTabOff = lobby->tabRanking->color;
    }
    for (Label* l : {lobby->loadingTextA.get(), lobby->loadingTextB.get()})
        if (l) l->gameObject()->AddComponent<TextLoading>()->textLoading = l;
    // The row is built under the templates holder, which is already inactive, so it does not
    // appear on screen where it stands.
    if (GameObject* list = BuildScreenNode("leaderboard_list", "ListTemp", templates)) {
        list->name = "ListTempMultiPlayer";
        lobby->listTempMultiPlayer = list;
    }
    if (GameObject* item = lobby->contentListRoom.get() ? lobby->contentListRoom->Find("Item") : nullptr) {
        item->AddComponent<ButtonRoom>()->networkManagerBox = lobby;
    }
    OnClick(box, "ButtonCreateRoom", lobby, &MessageNetwork::ButtonCreateRoom);
    OnClick(box, "ButtonJoinRandom", lobby, &MessageNetwork::ButtonJoinRandom);
    OnClick(box, "ButtonApply", lobby, &MessageNetwork::ButtonApply);
    OnClick(box, "ButtonNetwork", lobby, &MessageNetwork::ButtonNetwork);
    OnClick(box, "ButtonRanking", lobby, &MessageNetwork::ButtonRanking);
    OnClick(box, "ButtonClose", lobby, &MessageNetwork::ButtonCloseBox);
    OnClick(box, "ButtonCancel", lobby, &MessageNetwork::ButtonCloseBox);
    network->messageNetworkBox = box;
    box->AddComponent<ScreenBuilt>();

    auto* room = roomBox->AddComponent<MessageRoom>();
    room->textTitleMessage = LabelOf(roomBox, "Title");
    room->nameCompetitor = LabelOf(roomBox, "TextCompetitor");
    room->butKick = Status(roomBox, "ButtonKick");
    room->butStart = Status(roomBox, "ButtonStart");
    OnClick(roomBox, "ButtonKick", room, &MessageRoom::ButtonKick);
    OnClick(roomBox, "ButtonStart", room, &MessageRoom::ButtonStart);
    OnClick(roomBox, "ButtonClose", room, &MessageRoom::ButtonClose);
    network->messageRoomBox = roomBox;
    roomBox->AddComponent<ScreenBuilt>();
}

// The panel and the box are independent: a null one skips only its own half. Neither is stored in
// the network object here.
void BuildResult(GameObject* panel, GameObject* box) {
    if (panel) {
        auto* view = panel->AddComponent<RunEffectViewEnemy>();
        view->textMessage = LabelOf(panel, "TextMessage");
        view->imageCheck = ImageOf(panel, "Image");
        if (GameObject* loading = Child(panel, "ImageLoading")) {
            view->imageLoading = loading;
            if (Label* l = loading->GetComponent<Label>()) loading->AddComponent<TextLoading>()->textLoading = l;
        }
        // Read once at build time, so Modules::audioBonusText has to be filled before this builder
        // runs.
        view->audioEffect = Modules::audioBonusText;
    }
    if (box) {
        auto* result = box->AddComponent<MessageResultOnline>();
        result->textButtonOk = LabelOf(Child(box, "ButtonOk"), "Text");
        OnClick(box, "ButtonOk", result, &MessageResultOnline::ButtonOkayClick);
        box->AddComponent<ScreenBuilt>();
    }
}

// One part of the result stage, on the layer only the stage's camera draws.
MeshRenderer* StagePart(GameObject* stage, const char* name, MeshShape shape, Vec3 at, Vec3 size,
                        std::shared_ptr<Material> material) {
    GameObject* g = GameObject::Create(name, stage);
    g->layer = Layers::ResultStage;
    g->transform().localPosition = at;
    auto* mr = g->AddComponent<MeshRenderer>();
    mr->shape = shape;
    mr->size = size;
    mr->castShadow = false;
    // The material is shared, not copied: for the backdrop and the glow it is the same object that
    // ColorBGWinLose holds, so a colour change made there shows on the part without touching the
    // renderer.
    mr->sharedMaterial = std::move(material);
    return mr;
}

// The result screen's stage (data/ui/run_hud.json "ParentResultOnline"): the hero's pose stands
// at its origin facing -z; the camera looks at it from in front, a little above, with a glow
// behind the hero and the backdrop behind that filling the view. The backdrop and the glow
// take their colours from the stage's ColorBGWinLose.
void BuildResultStage(GameObject* parent) {
    if (!parent) return;
    auto* colours = parent->GetComponent<ColorBGWinLose>();
    if (!colours) colours = parent->AddComponent<ColorBGWinLose>();
    // Unlit materials keep their colours whatever the scene's lights. The transparent flag also
    // turns on the radial fade, so the glow and the shadow soften towards their rims while the
    // backdrop stays solid.
    auto flat = [](const char* name, bool transparent) {
        auto m = std::make_shared<Material>();
        m->name = name;
        m->unlit = true;
        m->transparent = transparent;
        m->radialFade = transparent;
        return m;
    };
    colours->matBackground = flat("resultBackground", false);
    colours->matGlow = flat("resultGlow", true);
    // Both materials must be assigned before this first colouring.
    colours->SetColor(true);
    // The camera stands at z -7.6, so this quad is 11.6 away. A 50 degree field spans about 2 x
    // 11.6 x tan 25 = 10.8 units there, within the 14 by 22 quad and the far clip of 20. Moving
    // the camera back or widening its field needs this checked again.
    StagePart(parent, "Backdrop", MeshShape::Quad, {0, 1.2f, 4.0f}, {14, 22, 1}, colours->matBackground);
    StagePart(parent, "Glow", MeshShape::Quad, {0, 1.3f, 1.5f}, {4.2f, 4.2f, 1}, colours->matGlow);
    auto shadow = flat("resultShadow", true);
    // This material is not handed to ColorBGWinLose, so the shadow stays black at 35 percent
    // whatever the result.
    shadow->color = {0, 0, 0, 0.35f};
    StagePart(parent, "Shadow", MeshShape::Plane, {0, 0.02f, 0}, {1.6f, 1, 1.3f}, shadow);

    GameObject* camObj = GameObject::Create("StageCamera", parent);
    camObj->layer = Layers::ResultStage;
    camObj->transform().localPosition = {0, 2.2f, -7.6f};
    // The tilt aims the view at the middle of the stage: over 11.6 units, 4.5 degrees drops about
    // 0.9, from 2.2 to 1.3, close to the backdrop's centre at 1.2.
    camObj->transform().localEulerAngles = {4.5f, 0, 0};
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    cam->nearClip = 0.5f;
    cam->farClip = 20.0f;
    // MakeMainCamera in SceneKit masks out this same layer, so the two masks must change together.
    // A part left on another layer would be missing from this view.
    cam->cullingMask = Layers::Mask(Layers::ResultStage);
    auto* stage = parent->AddComponent<ResultStage>();
    stage->camera = cam;
    stage->view = ImageOf(parent, "HeroView");
}

// Creates the network object first, because the builders below store their boxes in it. Without a
// current main page nothing is created at all.
void BuildRaceContent(MainGameParts& parts) {
    PageMainGame* page = PageMainGame::Current();
    if (!page) return;
    GameObject* holder = GameObject::Create("NetworkManager", nullptr);
    auto* network = holder->AddComponent<NetworkMagnager>();
    // The same "Image" child that BuildResult binds as the panel's imageCheck; here the object is
    // kept rather than its Image component.
    if (GameObject* panel = Modules::panelViewEnemy.get()) network->imageShowLive = Child(panel, "Image");
    // Without a canvas this stays null, which makes BuildLobby return early; the finder and the
    // result parts are still built.
    GameObject* templates = parts.canvas ? GameObject::Create("RaceTemplates", parts.canvas) : nullptr;
    if (templates) templates->SetActive(false);
    BuildLobby(page->networkBox.get(), page->roomBox.get(), templates, network);
    BuildFinder(page->findOpponentsBox.get(), network);
    BuildResult(Modules::panelViewEnemy.get(), Modules::resultOnlineBox.get());
    BuildResultStage(page->parentResultOnline.get());
    network->noteUnreachable = parts.canvas ? Child(parts.canvas, "PanelRaceUnreachable") : nullptr;
    // The main page's online button shows only now that the finder is built.
    page->RefreshNavigation();
}

}  // namespace

// Each hook looks up its target when called, so wiring may happen before the race objects exist,
// and a call made without them does nothing.
void WireRaceConnections() {
    // A crash in a race leaves the room: the room-left answer ends the race as a loss.
    HeroHooks::cancelOnlineRoom = [] {
        if (NetworkMagnager* n = NetworkMagnager::Current()) n->CancelRoom();
    };
    MainGameHooks::resetViewEnemy = [] {
        if (RunEffectViewEnemy* v = RunEffectViewEnemy::Current()) v->ResetView();
    };
}

// Builders run in rising order of their number: the rosters at 5, this one at 20, the hero shadows
// at 30.
void RegisterRaceContent() {
    // After the main page's layout, whose shells and panel these fill.
    ContentRegistry::AddMainGameBuilder([](MainGameParts& parts) { BuildRaceContent(parts); }, 20);
}

}  // namespace glacier
