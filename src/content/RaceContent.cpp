// The online race in the main scene: the race controller, the find-opponent dialog, the live-view
// panel's result and the result box, from their screens in data/ui; and the connections by which
// the hero's crash and the run's start reach the race.
#include "content/RaceContent.h"

#include "content/ContentRegistry.h"
#include "core/Modules.h"
#include "core/startup/TextLoading.h"
#include "online/MessageFindOpponent.h"
#include "online/NetworkMagnager.h"
#include "online/RaceResult.h"
#include "platform/UI.h"
#include "runner/HeroHooks.h"
#include "ui/MainGameHooks.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"
#include "ui/UiBuild.h"

namespace glacier {

namespace {

using namespace ui;

template <class T>
void OnClick(GameObject* root, std::string_view button, T* target, void (T::*fn)()) {
    GameObject* b = root ? Child(root, button) : nullptr;
    Button* button_ = b ? b->GetComponent<Button>() : nullptr;
    if (!button_) return;
    button_->onClick = [ref = Ref<T>(target), fn] {
        if (T* t = ref.get()) (t->*fn)();
    };
}

void BuildFinder(GameObject* box, NetworkMagnager* network) {
    if (!box) return;
    auto* finder = box->AddComponent<MessageFindOpponent>();
    finder->myAvatar = ImageOf(box, "MyAvatar");
    finder->enemyAvatar = ImageOf(box, "EnemyAvatar");
    finder->textMyName = LabelOf(box, "TextMyName");
    finder->textEnemyName = LabelOf(box, "TextEnemyName");
    finder->numLoading = LabelOf(box, "NumLoading");
    if (Label* waiting = LabelOf(box, "IconLoading")) {
        finder->iconLoading = waiting->gameObject();
        waiting->gameObject()->AddComponent<TextLoading>()->textLoading = waiting;
    }
    OnClick(box, "ButtonClose", finder, &MessageFindOpponent::ButtonCloseBox);
    network->messageFindBox = box;
    box->AddComponent<ScreenBuilt>();
}

void BuildResult(GameObject* panel, GameObject* box) {
    if (panel) {
        auto* view = panel->AddComponent<RunEffectViewEnemy>();
        view->textMessage = LabelOf(panel, "TextMessage");
        view->imageCheck = ImageOf(panel, "Image");
        if (GameObject* loading = Child(panel, "ImageLoading")) {
            view->imageLoading = loading;
            if (Label* l = loading->GetComponent<Label>()) loading->AddComponent<TextLoading>()->textLoading = l;
        }
        view->audioEffect = Modules::audioBonusText;
    }
    if (box) {
        auto* result = box->AddComponent<MessageResultOnline>();
        result->textButtonOk = LabelOf(Child(box, "ButtonOk"), "Text");
        OnClick(box, "ButtonOk", result, &MessageResultOnline::ButtonOkayClick);
        box->AddComponent<ScreenBuilt>();
    }
}

void BuildRaceContent(MainGameParts&) {
    PageMainGame* page = PageMainGame::Current();
    if (!page) return;
    GameObject* holder = GameObject::Create("NetworkManager", nullptr);
    auto* network = holder->AddComponent<NetworkMagnager>();
    if (GameObject* panel = Modules::panelViewEnemy.get()) network->imageShowLive = Child(panel, "Image");
    BuildFinder(page->findOpponentsBox.get(), network);
    BuildResult(Modules::panelViewEnemy.get(), Modules::resultOnlineBox.get());
    // The main page's online button shows only now that the finder is built.
    page->RefreshNavigation();
}

}  // namespace

void WireRaceConnections() {
    // A crash in a race leaves the room: the room-left answer ends the race as a loss.
    HeroHooks::cancelOnlineRoom = [] {
        if (NetworkMagnager* n = NetworkMagnager::Current()) n->CancelRoom();
    };
    MainGameHooks::resetViewEnemy = [] {
        if (RunEffectViewEnemy* v = RunEffectViewEnemy::Current()) v->ResetView();
    };
}

void RegisterRaceContent() {
    // After the main page's layout, whose shells and panel these fill.
    ContentRegistry::AddMainGameBuilder([](MainGameParts& parts) { BuildRaceContent(parts); }, 20);
}

}  // namespace glacier
