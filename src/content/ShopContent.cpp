// The shop page and the mystery-box page inside their page roots (data/ui/shop.json and
// mystery_box.json), and the two dialogs at the end of a crash: not enough keys and the welcome
// gift (data/ui/dialogs_run.json).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/EffectData.h"
#include "content/ScreenData.h"
#include "core/GameCatalog.h"
#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "runner/pickups/EffectUpScore.h"
#include "ui/MessageBuyKeys.h"
#include "ui/PageMainGame.h"
#include "ui/PageOpenMysteryBox.h"
#include "ui/ShopItems.h"
#include "ui/SmallWidgets.h"
#include "ui/UiBuild.h"

namespace glacier {

namespace {

using namespace ui;

// Binds a press to a method through a Ref rather than a bare pointer: the handler asks the Ref for
// its target at the moment of the press and does nothing when it gives null. A null button, or an
// object without a Button part, is passed over, so callers can hand in the result of a lookup
// untested.
template <class T>
void OnClick(GameObject* button, T* target, void (T::*fn)()) {
    Button* b = button ? button->GetComponent<Button>() : nullptr;
    if (!b) return;
    b->onClick = [ref = Ref<T>(target), fn] {
        if (T* t = ref.get()) (t->*fn)();
    };
}

// A counter is found in two steps, its holder and then the label named "Text" under it. A missing
// holder gives nullptr, which leaves the page's field empty.
Label* CounterText(const GameObject* root, std::string_view counter) {
    GameObject* c = Child(root, counter);
    return c ? LabelOf(c, "Text") : nullptr;
}

// ---- The shop -------------------------------------------------------------------------------------

// Rows open to this height to show their note; a press below this reference height opens a row
// upwards, so the opened row stays above the Play button.
constexpr float kRowClosed = 86.0f, kRowOpen = 150.0f, kOpenUpwardsBelow = 260.0f;

// Puts the opener on the row's "ButDown" control and points it back at the row. Returns nullptr
// when the row, its "AllElements" or the control is missing, and the row then simply cannot be
// opened.
ButtonDownItem* RowOpener(GameObject* row, GameObject* list, GameObject* content, ScrollView* scroll) {
    GameObject* all = row ? row->Find("AllElements") : nullptr;
    GameObject* control = all ? all->Find("ButDown") : nullptr;
    // One test covers three objects: control can only be non-null when row and all are, so the
    // lines below use both without testing them again.
    if (!control) return nullptr;
    auto* opener = control->AddComponent<ButtonDownItem>();
    opener->listItems = list;
    opener->minHeightItem = kRowClosed;
    opener->maxHeightItem = kRowOpen;
    opener->pointWorld = kOpenUpwardsBelow;
    opener->objParent = content;
    opener->myScrollrect = scroll;
    // The height belongs to the row and not to the control, so the opener is given the row's
    // LayoutElement; it is null when the screen file gives the row no such part.
    opener->layoutEdit = row->GetComponent<LayoutElement>();
    OnClick(control, opener, &ButtonDownItem::ButtonClick);
    // The note shows while the row is open.
    if (GameObject* detail = all->Find("TextDetail")) opener->detail = detail;
    return opener;
}

// Calls `each` once for every named row that exists, after its opener has been attached. The index
// is the place in `rows`, not a count of rows found: were "RowChestBox" absent, "RowHeadStart"
// would still arrive as 2, so tables indexed by it stay in step.
void BuildRowList(GameObject* panel, const std::vector<std::string_view>& rows,
                  const std::function<void(GameObject* row, int index)>& each) {
    GameObject* list = Child(panel, "List");
    GameObject* content = list ? Child(list, "Content") : nullptr;
    if (!content) return;
    ScrollView* scroll = list->GetComponent<ScrollView>();
    for (size_t i = 0; i < rows.size(); ++i) {
        GameObject* row = Child(content, rows[i]);
        if (!row) continue;
        RowOpener(row, content, content, scroll);
        each(row, static_cast<int>(i));
    }
}

// Builds the shop's nodes under root and then wires them by name. The controller goes on the
// "MainCamera" object found under the root, while the widgets it refers to are looked up from the
// root itself.
void BuildShopPage(GameObject* root) {
    GameObject* holder = root ? root->Find("MainCamera") : nullptr;
    // The order of the tests matters: without a holder BuildScreen is not called, so no page
    // appears that lacks its controller. The lookups below need the nodes this call creates.
    if (!holder || !BuildScreen("shop", root)) return;
    auto* page = holder->AddComponent<PageShopItems>();
    page->textKey = CounterText(root, "CounterKey");
    page->textCoin = CounterText(root, "CounterCoin");
    page->textHighScore = LabelOf(root, "TextHighScore");
    // The effect sits on the label's own object, so it is added only when the screen has that
    // label.
    if (Label* best = page->textHighScore.get()) best->gameObject()->AddComponent<EffectUpScore>();
    GameObject* goods = Child(root, "PanelBuyItem");
    GameObject* upgrades = Child(root, "PanelUpgrades");
    page->panelBuyItem = goods;
    page->panelUpgrades = upgrades;
    GameObject* tabGoods = Child(root, "ButtonTabBuyItem");
    GameObject* tabUpgrades = Child(root, "ButtonTabUpgrades");
    page->tabBuyItem = tabGoods ? tabGoods->GetComponent<Image>() : nullptr;
    page->tabUpgrades = tabUpgrades ? tabUpgrades->GetComponent<Image>() : nullptr;
    page->textBuyItemA = LabelOf(tabGoods, "Text");
    page->textUpgradeA = LabelOf(tabUpgrades, "Text");
    page->textBuyItemB = LabelOf(goods, "TextBuyItem");
    page->textUpgradeB = LabelOf(upgrades, "TextUpgrades");
    page->textSingleUse = LabelOf(goods, "TextSingleUse");
    GameObject* play = Child(root, "ButtonPlay");
    page->textPlay = LabelOf(play, "Text");
    OnClick(tabGoods, page, &PageShopItems::ButtonBuyItemClick);
    OnClick(tabUpgrades, page, &PageShopItems::ButtonUpgradesClick);
    OnClick(play, page, &PageShopItems::ButtonPlayClick);
    OnClick(Child(root, "ButtonGoHome"), page, &PageShopItems::ButtonGoHomeClick);
    OnClick(Child(root, "ButtonRank"), page, &PageShopItems::ButtonRankClick);
    // Taken once and handed to the buy buttons of both lists, so they refer to the same coin label
    // as the page.
    Label* coinText = page->textCoin.get();

    // Single-use goods, by code: 2 hoverboard, 3 chest box, 4 head start, 5 score booster.
    struct Good {
        std::string_view row;
        int32_t code;
        // Pointers to the page's own fields, which lets one callback fill a different pair of
        // labels for each row.
        Ref<Label>* name;
        Ref<Label>* note;
    };
    // Read by the row's index, so the order here must match the list of names passed to
    // BuildRowList below. Index 2, for example, is "RowHeadStart" with code 4.
    const Good goodRows[] = {
        {"RowHoverboard", 2, &page->textHoverboard, &page->textHoverboardNote},
        {"RowChestBox", 3, &page->textChestBox, &page->textChestBoxNote},
        {"RowHeadStart", 4, &page->textHeadStart, &page->textHeadStartNote},
        {"RowScoreBooster", 5, &page->textScoreBooster, &page->textScoreBoosterNote},
    };
    // Capturing by reference works because BuildRowList calls the function before it returns and
    // keeps no copy of it.
    BuildRowList(goods, {"RowHoverboard", "RowChestBox", "RowHeadStart", "RowScoreBooster"}, [&](GameObject* row, int i) {
        const Good& g = goodRows[i];
        *g.name = LabelOf(row, "TextName");
        *g.note = LabelOf(row, "TextDetail");
        auto* status = row->AddComponent<BuyItemController>();
        status->codeItem = g.code;
        status->textTotal = LabelOf(row, "TextTotal");
        GameObject* buy = Child(row, "ButtonBuy");
        // Leaves this row only, not the page. The row keeps its name, note and total, but is not
        // entered in textBuy or listSingleItems.
        if (!buy) return;
        auto* b = buy->AddComponent<ButtonBuyItem>();
        b->codeItem = g.code;
        b->textCost = LabelOf(buy, "TextCost");
        // The button's note and the row's total are one and the same label.
        b->textNote = status->textTotal;
        b->textCoin = coinText;
        b->colorNotCoin = {1.0f, 0.35f, 0.3f, 1};
        OnClick(buy, b, &ButtonBuyItem::ButtonClick);
        // Both lists append to textBuy, goods first and upgrades after them, which makes up to 4 +
        // 6 = 10 entries when no row or button is missing.
        page->textBuy.push_back(Ref<Label>(LabelOf(buy, "Text")));
        page->listSingleItems.push_back(Ref<GameObject>(row));
    });

    // Upgrades, by code: 0 jetpack ... 5 hoverboard.
    Ref<Label>* upgradeLabels[][2] = {
        {&page->textJetpack, &page->textJetpackNote},       {&page->textSuperSneaker, &page->textSuperSneakerNote},
        {&page->textMagnet, &page->textMagnetNote},         {&page->textMultiplier, &page->textMultiplierNote},
        {&page->textHoverbike, &page->textHoverbikeNote},   {&page->textHoverboardU, &page->textHoverboardUNote},
    };
    // Here the place in the list is the upgrade's code itself: "RowMagnet" comes third, so it gets
    // code 2 and the labels in upgradeLabels[2]. A name inserted in the middle would shift the
    // codes behind it, so names and table must change together.
    BuildRowList(upgrades, {"RowJetpack", "RowSneaker", "RowMagnet", "RowMultiplier", "RowHoverbike", "RowHoverboard"},
                 [&](GameObject* row, int code) {
                     *upgradeLabels[code][0] = LabelOf(row, "TextName");
                     *upgradeLabels[code][1] = LabelOf(row, "TextDetail");
                     auto* c = row->AddComponent<UpgradesController>();
                     c->codeItem = code;
                     c->maxCost = GameCatalog::upgrades.maxCost;
                     c->progressBox = ImageOf(row, "Fill");
                     c->textNote = LabelOf(row, "TextNote");
                     GameObject* buy = Child(row, "ButtonBuy");
                     // Set before the button is tested, so the controller's cost label is null in
                     // a row without a button, and the button below reuses what was found here.
                     c->textCost = buy ? LabelOf(buy, "TextCost") : nullptr;
                     if (!buy) return;
                     auto* b = buy->AddComponent<ButtonUpgradesItem>();
                     b->codeItem = code;
                     b->progressBox = Child(row, "ProgressBox");
                     b->textCost = c->textCost;
                     b->textNote = c->textNote;
                     b->textCoin = coinText;
                     b->colorError = {1.0f, 0.35f, 0.3f, 1};
                     OnClick(buy, b, &ButtonUpgradesItem::ButtonClick);
                     page->textBuy.push_back(Ref<Label>(LabelOf(buy, "Text")));
                 });
    // Added last, so a root carries this mark only when the function got past its early return and
    // wired the page.
    root->AddComponent<ScreenBuilt>();
}

// ---- The mystery box ------------------------------------------------------------------------------

void Part(GameObject* parent, const char* name, Vec3 offset, Vec3 size, Color color, Color emission = Color::clear()) {
    // Place and size go into the renderer and the transform is left alone. The parts therefore
    // share the box's origin, and a scale on the box stretches them together as one body.
    GameObject* go = GameObject::Create(name, parent);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->shape = MeshShape::Box;
    mr->offset = offset;
    mr->size = size;
    mr->material.color = color;
    mr->material.emission = emission;
    mr->material.shininess = 0.5f;
    mr->castShadow = false;
}

// The closed box: a violet chest with a golden lid rim and ribbon; "TriOpen" swells it before it
// bursts.
GameObject* MysteryBoxModel(GameObject* templates) {
    // The parts overlap a little so that no gaps show. The body ends at 0.4 and the lid begins at
    // 0.5 - 0.13 = 0.37; the ribbons run from 0.12 - 0.52 = -0.4, the body's underside, to 0.64,
    // just above the lid's top at 0.63.
    GameObject* box = GameObject::Create("MysteryBox", templates);
    const Color violet{0.5f, 0.22f, 0.82f, 1}, gold{1.0f, 0.78f, 0.2f, 1}, glow{0.25f, 0.1f, 0.4f, 1};
    Part(box, "Body", {0, 0, 0}, {1.0f, 0.8f, 1.0f}, violet, glow);
    Part(box, "Lid", {0, 0.5f, 0}, {1.12f, 0.26f, 1.12f}, violet, glow);
    Part(box, "LidRim", {0, 0.38f, 0}, {1.14f, 0.05f, 1.14f}, gold, {0.3f, 0.2f, 0.02f, 1});
    Part(box, "RibbonX", {0, 0.12f, 0}, {1.16f, 1.04f, 0.16f}, gold, {0.3f, 0.2f, 0.02f, 1});
    Part(box, "RibbonZ", {0, 0.12f, 0}, {0.16f, 1.04f, 1.16f}, gold, {0.3f, 0.2f, 0.02f, 1});
    Part(box, "Knot", {0, 0.7f, 0}, {0.3f, 0.16f, 0.3f}, gold, {0.4f, 0.3f, 0.05f, 1});
    auto* anim = box->AddComponent<Animator>();
    AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    AnimatorState open;
    open.name = "Open";
    open.length = 0.4f;
    open.animateScale = true;
    open.scaleFrom = {1, 1, 1};
    // Within 0.4 seconds the box grows to 135 percent in width and depth while it sinks to 80
    // percent of its height.
    open.scaleTo = {1.35f, 0.8f, 1.35f};
    anim->states = {idle, open};
    anim->transitions = {{"", "TriOpen", "Open"}};
    anim->entryState = "Idle";
    anim->unscaledTime = true;
    // The model's own flag is off as well as its holder's, so switching on the holder alone would
    // not show it.
    box->SetActive(false);
    return box;
}

// Returns nullptr when no effect has that name, and the page's field then stays empty; otherwise
// gives an inactive object that carries the effect's description.
GameObject* EffectTemplate(GameObject* templates, const char* name, const char* effect) {
    const EmitterDesc* desc = GameEffect(effect);
    if (!desc) return nullptr;
    GameObject* go = GameObject::Create(name, templates);
    go->AddComponent<ParticleSystem>()->desc = *desc;
    go->SetActive(false);
    return go;
}

// Unlike the shop, this page also needs the templates holder, since its box model and effects are
// created there. Without one nothing of the page is built.
void BuildMysteryBoxPage(GameObject* root, GameObject* templates) {
    GameObject* holder = root ? root->Find("MainCamera") : nullptr;
    if (!holder || !templates || !BuildScreen("mystery_box", root)) return;
    auto* page = holder->AddComponent<PageOpenMysteryBox>();
    page->textKey = CounterText(root, "CounterKey");
    page->textCoin = CounterText(root, "CounterCoin");
    page->textBox = CounterText(root, "CounterBox");
    page->textStatus = LabelOf(root, "TextStatus");
    page->textTitleItem = LabelOf(root, "TextTitleItem");
    page->textNoteItem = LabelOf(root, "TextNoteItem");
    page->containItemBonus = Child(root, "ContainItemBonus");
    page->timeCreateItem = GameCatalog::mysteryBox.timeCreateItem;
    // The reward templates carry their kind's row and amounts from data/shop/rewards.json.
    if (GameObject* rewards = Child(root, "RewardTemplates")) {
        // A template's place among its siblings is its reward code: the fourth child (i = 3) takes
        // the row whose codeItem is 3, wherever that row stands in the catalog. The order of the
        // nodes in the screen file must therefore follow the codes.
        for (int i = 0; i < rewards->childCount(); ++i) {
            GameObject* item = rewards->GetChild(i);
            for (const MysteryBoxReward& r : GameCatalog::mysteryBox.rewards) {
                // A template whose code matches no row gets no information and is not entered in
                // listItemBonus.
                if (r.codeItem != i) continue;
                auto* info = item->AddComponent<ItemBonusInformation>();
                info->codeItem = r.codeItem;
                info->indexInfo = r.indexInfo;
                info->valueItem = r.valueItem;
                page->listItemBonus.push_back(Ref<GameObject>(item));
            }
        }
    }
    page->mysteryBox = MysteryBoxModel(templates);
    page->effectAura = EffectTemplate(templates, "EffectAura", "mysteryBoxAura");
    page->effectExplosion = EffectTemplate(templates, "EffectExplosion", "mysteryBoxBurst");
    OnClick(Child(root, "TapArea"), page, &PageOpenMysteryBox::TapScene);
    root->AddComponent<ScreenBuilt>();
}

// ---- The dialogs at the end of a crash ----------------------------------------------------------------

void BuildNotEnoughKeys(GameObject* box, PageMainGame* page) {
    // The box may be absent, and so may the page: the two buttons are bound either way, and only
    // the key labels need the page.
    if (!box) return;
    auto* dialog = box->AddComponent<MessageBuyKeys>();
    OnClick(Child(box, "ButtonApply"), dialog, &MessageBuyKeys::ButtonApply);
    OnClick(Child(box, "ButtonCancel"), dialog, &MessageBuyKeys::ButtonCancel);
    // The page shows the keys needed and owned in this dialog.
    if (page) {
        page->textNeedKeys = LabelOf(box, "TextNeedKeys");
        page->textTotalKeySave = LabelOf(box, "TextTotalKey");
    }
    // Adds the part only where the screen file did not already give the panel one, so the panel
    // does not carry two.
    if (GameObject* panel = Child(box, "Panel"); panel && !panel->GetComponent<PointerArea>())
        panel->AddComponent<PointerArea>();
    box->AddComponent<ScreenBuilt>();
}

void BuildWelcomeGift(GameObject* box) {
    if (!box) return;
    auto* gift = box->AddComponent<MessageBonusFirst>();
    OnClick(Child(box, "ButtonOk"), gift, &MessageBonusFirst::ButtonCloseBox);
    box->AddComponent<ScreenBuilt>();
}

}  // namespace

// Only registers the builder. The roots in Modules are read when the builder runs, by which time
// the main page's layout has filled them.
void RegisterShopContent() {
    // After the main page's layout, whose page roots and dialog shells these fill, and before the
    // leaderboard page, which offers the shop once it is built.
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts& parts) {
            // Stays null without a canvas, in which case the mystery-box page is skipped while the
            // other three builders still run.
            GameObject* templates = nullptr;
            if (parts.canvas) {
                templates = GameObject::Create("ShopTemplates", parts.canvas);
                // Switched off before anything is created in it, so the templates are not active
                // in the scene even while they are being put together.
                templates->SetActive(false);
            }
            BuildShopPage(Modules::containShopItem.get());
            BuildMysteryBoxPage(Modules::containOpenBox.get(), templates);
            BuildNotEnoughKeys(Modules::mesNotEnoughKey.get(), PageMainGame::Current());
            BuildWelcomeGift(Modules::bonusFirstBox.get());
        },
        15);
}

}  // namespace glacier
