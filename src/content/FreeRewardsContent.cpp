// The free-key and free-boards dialogs inside their shells on the main page: their screens
// (data/ui/free_keys.json, free_skis.json, on the shared "freeReward" style) are built into the
// shells' panels and the controllers bound to them by name. The watch button asks the advert
// controller for a rewarded video; its completion pays the key or the boards.
#include "ads/ADSController.h"
#include "content/ContentRegistry.h"
#include "content/ScreenData.h"
#include "core/GameCatalog.h"
#include "core/Modules.h"
#include "platform/UI.h"
#include "ui/CooldownReward.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"
#include "ui/UiBuild.h"

namespace glacier {

namespace {

using namespace ui;

// What the controllers bind on both screens; a file without one of them stops the game at start.
std::vector<ScreenNeed> FreeRewardNeeds() {
    return {{"Content", ScreenPart::Object},
            {"Content/TextInfo", ScreenPart::Label},
            {"Content/Progress", ScreenPart::Image},
            {"Content/ButtonViewAds", ScreenPart::Button},
            {"Content/ButtonViewAds/Text", ScreenPart::Label},
            {"Content/ButtonClose", ScreenPart::Button}};
}
const ScreenNeedsDeclaration kKeysNeeds("free_keys", FreeRewardNeeds());
const ScreenNeedsDeclaration kSkisNeeds("free_skis", FreeRewardNeeds());
const ScreenNeedsDeclaration kShellNeeds("dialogs", {{"getKeysBox/Panel/Title", ScreenPart::Label},
                                                     {"getSkisBox/Panel/Title", ScreenPart::Label}});

template <class Dialog>
void BuildFreeReward(GameObject* shell, std::string_view screen, Label* count, int32_t secondsCooldown) {
    GameObject* panel = shell ? Child(shell, "Panel") : nullptr;
    if (!panel || !BuildScreen(screen, panel)) return;
    GameObject* content = Child(panel, "Content");
    auto* d = shell->AddComponent<Dialog>();
    d->messageBox = shell;
    d->secondsCooldown = secondsCooldown;
    d->textTitle = LabelOf(panel, "Title");
    d->textInfo = LabelOf(content, "TextInfo");
    d->textNumMenu = count;
    d->runProgress = ImageOf(content, "Progress");
    d->textStatus = LabelOf(Child(content, "ButtonViewAds"), "Text");
    BindButton<CooldownReward>(content, "ButtonViewAds", d, &CooldownReward::ButtonViewAdsClick);
    BindButton<CooldownReward>(content, "ButtonClose", d, &CooldownReward::ButtonCloseClick);
    d->requestRewardedVideo = [] {
        if (ADSController* ads = ADSController::Instance.get()) ads->RequestRewardBasedVideo(true);
    };
    // Taps on the panel stay on it.
    if (!panel->GetComponent<PointerArea>()) panel->AddComponent<PointerArea>();
    shell->AddComponent<ScreenBuilt>();
}

}  // namespace

void RegisterFreeRewardsContent() {
    // After the main page's layout, whose shells these fill.
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts&) {
            PageMainGame* page = PageMainGame::Current();
            if (!page) return;
            const FreeRewards& rewards = GameCatalog::freeRewards;
            BuildFreeReward<CooldownKey>(page->getKeysBox.get(), "free_keys", page->textTotalKeys.get(),
                                         rewards.secondsCooldownKey);
            BuildFreeReward<CooldownSkis>(page->getSkisBox.get(), "free_skis", page->textTotalSkis.get(),
                                          rewards.secondsCooldownSkis);
        },
        20);
}

}  // namespace glacier
