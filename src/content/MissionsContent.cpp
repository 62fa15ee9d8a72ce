// The day's mission and challenge in the main scene: the two controllers, and the connections
// that reach them from the main page, the run's pickups and the daily reset of a new run.
#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "content/Wiring.h"
#include "core/Modules.h"
#include "missions/DailyController.h"
#include "missions/DailyRecords.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "runner/pickups/PickupHooks.h"
#include "ui/MainGameHooks.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"
#include "ui/UiBuild.h"

namespace glacier {

namespace {

using ui::Child;
using ui::ImageOf;
using ui::LabelOf;

// Puts the controller's dialog parts on its box of data/ui/dialogs.json and binds its buttons.
// False when the box or a part the dialog cannot work without is missing.
bool BindDialog(DailyController* c, GameObject* box) {
    GameObject* panel = box ? Child(box, "Panel") : nullptr;
    GameObject* apply = panel ? Child(panel, "ButtonApplyCancel") : nullptr;
    GameObject* close = panel ? Child(panel, "ButtonClose") : nullptr;
    if (!c || !apply || !close) return false;
    c->messageBox = box;
    c->parentContent = Child(panel, "Content");
    c->textTitle = LabelOf(panel, "Title");
    c->textInfo = LabelOf(panel, "TextInfo");
    c->textNote = LabelOf(panel, "TextNote");
    c->textNoContent = LabelOf(panel, "TextNoContent");
    c->textApplyCancel = LabelOf(apply, "Text");
    c->imageButApplyCancel = apply->GetComponent<Image>();
    Ref<DailyController> ref(c);
    if (Button* b = apply->GetComponent<Button>())
        b->onClick = [ref] {
            if (DailyController* d = ref.get()) d->ButtonApplyCancelClick();
        };
    if (Button* b = close->GetComponent<Button>())
        b->onClick = [ref] {
            if (DailyController* d = ref.get()) d->ButtonCloseClick();
        };
    box->AddComponent<DailyDialog>()->controller = ref;
    // The dialog shows whatever its controller last prepared.
    c->HandleFailLoad();
    box->AddComponent<ScreenBuilt>();
    return true;
}

}  // namespace

void WireMissionsConnections() {
    Modules::resetMissionsHook = [] { missions::ResetMissions(); };
    Modules::resetChallengeHook = [] { missions::ResetChallenge(); };
    MainGameHooks::prepareMissions = [] {
        if (MissionsController* c = MissionsController::Current()) c->StartShowMessage(false);
    };
    MainGameHooks::prepareChallenge = [] {
        if (ChallengeController* c = ChallengeController::Current()) c->StartShowMessage(false);
    };
    MainGameHooks::updateValueMissions = [] { missions::UpdateValueMissions(); };
    MainGameHooks::updateValueChallenge = [] { missions::UpdateValueChallenge(); };
    PickupHooks::updateValueMissions = [] { missions::UpdateValueMissions(); };
    PickupHooks::updateValueChallenge = [] { missions::UpdateValueChallenge(); };
    PickupHooks::bonusMissionsChallenge = [](int32_t kind, std::string_view title, int32_t amount, Vec3) {
        missions::BonusMissionsChallenge(kind, title, amount);
    };
}

void RegisterMissionsContent() {
    // Before the main page prepares its first run, which fetches the day's records.
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts&) {
            GameObject* daily = GameObject::Create("DailyMissions", nullptr);
            daily->AddComponent<MissionsController>();
            daily->AddComponent<ChallengeController>();
        },
        5);
    // The dialogs in their shells on the main page, and the reward banner of the run screen.
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts&) {
            PageMainGame* page = PageMainGame::Current();
            if (!page) return;
            if (MissionsController* m = MissionsController::Current(); m && BindDialog(m, page->missionsBox.get())) {
                GameObject* content = m->parentContent.get();
                m->iconRequire = ImageOf(content, "IconRequire");
                m->numRequire = LabelOf(content, "NumRequire");
                m->iconResult = ImageOf(content, "IconResult");
                m->numResult = LabelOf(content, "NumResult");
            }
            if (ChallengeController* c = ChallengeController::Current(); c && BindDialog(c, page->challengeBox.get()))
                c->textValueText = LabelOf(c->parentContent.get(), "TextValueText");
            if (GameObject* bonus = page->panelBonus.get())
                if (!bonus->GetComponent<PopBanner>())
                    PopBanner::AddTo(bonus, bonus->childCount() > 1 ? bonus->GetChild(1) : nullptr);
        },
        20);  // after the main page's layout, whose shells these fill
}

}  // namespace glacier
