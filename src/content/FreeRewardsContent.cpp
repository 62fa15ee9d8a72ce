// The free-key and free-boards dialogs inside their shells on the main page: the note, the
// cooldown bar, the status line, the watch button and the close button. The watch button asks the
// advert controller for a rewarded video; its completion pays the key or the boards.
#include "ads/ADSController.h"
#include "content/ContentRegistry.h"
#include "core/Modules.h"
#include "platform/UI.h"
#include "ui/CooldownReward.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"
#include "ui/UiBuild.h"

namespace glacier {

namespace {

using namespace ui;

constexpr Color kBarBack{0.02f, 0.06f, 0.14f, 0.8f};
constexpr Color kIce{0.62f, 0.92f, 1.0f, 1};
constexpr Color kWatch{0.98f, 0.62f, 0.16f, 1};
constexpr Color kClose{0.05f, 0.1f, 0.2f, 0.7f};

template <class Dialog>
void BuildFreeReward(GameObject* shell, Label* count, const char* icon) {
    GameObject* panel = shell ? Child(shell, "Panel") : nullptr;
    if (!panel) return;
    auto* d = shell->AddComponent<Dialog>();
    d->messageBox = shell;
    d->textTitle = LabelOf(panel, "Title");
    d->textNumMenu = count;
    AddImage(Box("Icon", panel, {0.5f, 1}, {0, -120}, {96, 96}), icon, kIce)->raycastTarget = false;
    d->textInfo = AddLabel(Box("TextInfo", panel, {0.5f, 0.5f}, {0, -10}, {370, 60}), "", 24, 1);
    AddImage(Box("ProgressBack", panel, {0.5f, 0.5f}, {0, -62}, {320, 22}), "panel", kBarBack)->raycastTarget = false;
    Image* bar = AddImage(Box("Progress", panel, {0.5f, 0.5f}, {0, -62}, {316, 18}), "panel", kIce);
    bar->fillMethod = FillMethod::Horizontal;
    bar->cornerRadius = 8;
    bar->raycastTarget = false;
    d->runProgress = bar;
    Button* watch = MakeButton("ButtonViewAds", panel, {0.5f, 0}, {0, 62}, {300, 68}, "", kWatch);
    d->textStatus = LabelOf(watch->gameObject(), "Text");
    Button* close = MakeButton("ButtonClose", panel, {1, 1}, {-34, -34}, {52, 52}, "", kClose);
    close->gameObject()->GetComponent<Image>()->cornerRadius = 26;
    AddImage(Box("Icon", close->gameObject(), {0.5f, 0.5f}, {0, 0}, {24, 24}), "close")->raycastTarget = false;
    Ref<CooldownReward> ref(d);
    watch->onClick = [ref] {
        if (CooldownReward* c = ref.get()) c->ButtonViewAdsClick();
    };
    close->onClick = [ref] {
        if (CooldownReward* c = ref.get()) c->ButtonCloseClick();
    };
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
            BuildFreeReward<CooldownKey>(page->getKeysBox.get(), page->textTotalKeys.get(), "key");
            BuildFreeReward<CooldownSkis>(page->getSkisBox.get(), page->textTotalSkis.get(), "hoverboard");
        },
        20);
}

}  // namespace glacier
