// The shop page: goods, upgrades, refusals and the rows that open in place.
#include "ui/ShopItems.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameCatalog.h"
#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "runner/pickups/EffectUpScore.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"
#include "ui/gameover/LabelText.h"

namespace glacier {

using gameover::SetLangFont;
using gameover::SetLangText;

namespace {

// Does nothing when the label is unset or gone, so callers need no check of their own.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->text = text;
}

std::string TotalLine(int32_t count) {
    return Text(AllLanguages::shopTotal, Modules::indexLanguage) + " " + std::to_string(count);
}

// The row's normal status line: "Total: n", or the chest box's note.
std::string StatusLine(int32_t codeItem) {
    // Codes without a stored number, such as 3 for the chest box, come back with a null count and
    // get the note instead.
    const ShopGoodCount good = GoodCountOf(codeItem);
    if (good.count) return TotalLine(*good.count);
    return Text(AllLanguages::shopUseRight, Modules::indexLanguage);
}

void ShowCoins(const Ref<Label>& label) { SetText(label, std::to_string(Modules::totalCoin)); }

}  // namespace

// ---- The goods and upgrades by code ---------------------------------------------------------------

ShopGoodCount GoodCountOf(int32_t codeItem) {
    // The live total, its cap and its save function travel together, so a purchase cannot mix
    // those of two goods. Other codes give an empty result: test `count` before using `cap` or
    // `save`.
    switch (codeItem) {
        case 2: return {&Modules::totalSkis, &Modules::maxHoverboard, &Modules::SaveSkis};
        case 4: return {&Modules::totalHeadStart, &Modules::maxHeadstart, &Modules::SaveHeadStart};
        case 5: return {&Modules::totalScoreBooster, &Modules::maxScorebooster, &Modules::SaveScoreBooster};
        default: return {};
    }
}

int32_t GoodPrice(int32_t codeItem) {
    const ShopGood* good = GameCatalog::FindGood(codeItem);
    // A negative catalogue price is raised to 0, so buying cannot add coins. A code that the
    // catalogue does not hold also gives 0.
    return good ? std::max(good->price, 0) : 0;
}

int32_t* UpgradeLevelOf(int32_t codeItem) {
    // Upgrade codes are numbered apart from the goods: 2 is the magnet here but the hoverboards in
    // GoodCountOf. SaveUpgradeLevel and UpgradeNameOf use the same numbering as this switch, so a
    // new upgrade needs a case in all three.
    switch (codeItem) {
        case 0: return &Modules::levelUpgradeRocket;
        case 1: return &Modules::levelUpgradePower;
        case 2: return &Modules::levelUpgradeMagnet;
        case 3: return &Modules::levelUpgradeXPoint;
        case 4: return &Modules::levelUpgradeCable;
        case 5: return &Modules::levelUpgradeSkis;
        default: return nullptr;
    }
}

void SaveUpgradeLevel(int32_t codeItem) {
    switch (codeItem) {
        case 0: Modules::SaveLevelRocket(); break;
        case 1: Modules::SaveLevelPower(); break;
        case 2: Modules::SaveLevelMagnet(); break;
        case 3: Modules::SaveLevelXPoint(); break;
        case 4: Modules::SaveLevelCable(); break;
        case 5: Modules::SaveLevelSkis(); break;
        default: break;
    }
}

const LangText* UpgradeNameOf(int32_t codeItem) {
    // ChangeAllLanguage dereferences the result for codes 0 to 5 without a check, so each of these
    // must keep a name.
    switch (codeItem) {
        case 0: return &AllLanguages::shopJetpack;
        case 1: return &AllLanguages::shopSneaker;
        case 2: return &AllLanguages::shopCoinMagnet;
        case 3: return &AllLanguages::shop2xMultiplier;
        case 4: return &AllLanguages::shopHoverbike;
        case 5: return &AllLanguages::shopHoverboard;
        default: return nullptr;
    }
}

// ---- E. A single-use row's status line -------------------------------------------------------------

void BuyItemController::LoadDataNow() {
    Label* l = textTotal.get();
    if (!l) return;
    SetLangFont(l, 1);
    l->text = StatusLine(codeItem);
}

// ---- F, G. Buying a single-use good ----------------------------------------------------------------

void ButtonBuyItem::Start() {
    // The colour is taken once only: a repeated Start could find the note in its refusal colour
    // and would then restore that one after each refusal.
    if (Label* note = textNote.get(); note && !startedColor_) {
        originColorNote = note->color;
        startedColor_ = true;
    }
    SetText(textCost, std::to_string(GoodPrice(codeItem)));
}

void ButtonBuyItem::ButtonClick() {
    SetLangFont(textNote.get(), 1);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // The price is the catalogue's: a label's text is for the eye only.
    const int32_t price = GoodPrice(codeItem);
    // Coins are tested before the cap, so a player who is short of coins and also at the cap is
    // told about the coins. Both refusals leave before anything is changed.
    if (Modules::totalCoin < price) {
        Refuse(AllLanguages::shopNotEnough);
        return;
    }
    const ShopGoodCount good = GoodCountOf(codeItem);
    if (good.count) {
        if (*good.count >= *good.cap) {
            Refuse(AllLanguages::shopMaxNumber);
            return;
        }
        *good.count = AddSaturated(*good.count, 1);
        // For example, 500 coins and 4 boards at a price of 300 become 200 coins and 5 boards.
        // Both totals are changed before the first of them is saved.
        Modules::totalCoin -= price;
        Modules::SaveCoin();
        ShowCoins(textCoin);
        good.save();
        SetText(textNote, TotalLine(*good.count));
        return;
    }
    // Code 3 is the one good without a count that can be bought; other unknown codes end here
    // uncharged.
    if (codeItem != 3) return;
    // The chest box opens at once on the box page; nothing is charged when there is none.
    GameObject* boxPage = Modules::containOpenBox.get();
    GameObject* box = boxPage ? boxPage->Find("MainCamera") : nullptr;
    if (!IsScreenBuilt(boxPage) || !box) return;
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    ShowCoins(textCoin);
    Modules::nextPageOpenBox = "ShopItems";
    boxPage->SetActive(true);
    if (GameObject* shop = Modules::containShopItem.get()) shop->SetActive(false);
    // Sent last, when the box page is already active and the coins are already paid and saved.
    box->SendMessage("CallStart");
}

void ButtonBuyItem::Refuse(const LangText& why) {
    if (Label* note = textNote.get()) {
        note->text = Text(why, Modules::indexLanguage);
        note->color = colorNotCoin;
    }
    // The reason stays up for one second, then ReturnValueTotal puts the row's normal line back.
    Invoke("ReturnValueTotal", &ButtonBuyItem::ReturnValueTotal, 1.0f);
}

void ButtonBuyItem::ReturnValueTotal() {
    if (Label* note = textNote.get()) {
        // The line is worked out again rather than restored from a copy, so it shows the count as
        // it stands now.
        note->text = StatusLine(codeItem);
        note->color = originColorNote;
    }
}

// Passes the row's references through the map when the row is copied. A new Ref field that points
// inside the row has to be added here too, or the copy would keep using the source's object.
void ButtonBuyItem::RemapReferences(const CloneMap& map) {
    textCost = map.Remap(textCost);
    textNote = map.Remap(textNote);
    textCoin = map.Remap(textCoin);
}

// ---- H. An upgrade row ----------------------------------------------------------------------------

int32_t UpgradesController::PriceFor(int32_t level) const {
    // The cap is applied first and the floor of 0 after it, before the value is narrowed to a
    // whole number. With a maxCost of 5000, a table price of 8000 gives 5000.
    const double price = std::min<double>(GameCatalog::upgrades.Price(level), maxCost);
    return static_cast<int32_t>(std::max(price, 0.0));
}

void UpgradesController::LoadDataNow() {
    const int32_t* level = UpgradeLevelOf(codeItem);
    // A code without an upgrade is shown as level 0.
    const int32_t l = level ? *level : 0;
    SetText(textCost, std::to_string(PriceFor(l)));
    if (Image* bar = progressBox.get()) {
        // At least 1, so the division below is defined even when maxLevelItem is 0. Level 3 of 6
        // fills half the bar, and a level above the top is held at a full bar.
        const int32_t top = std::max(Modules::maxLevelItem, 1);
        bar->fillAmount = Clamp01(static_cast<float>(l) / static_cast<float>(top));
    }
}

void UpgradesController::Start() {
    LoadDataNow();
    // The note stays hidden until a refusal; ShowError then puts it in place of the progress bar.
    if (Label* note = textNote.get()) note->gameObject()->SetActive(false);
}

void UpgradesController::RemapReferences(const CloneMap& map) {
    progressBox = map.Remap(progressBox);
    textCost = map.Remap(textCost);
    textNote = map.Remap(textNote);
}

// ---- I, J. Buying an upgrade ----------------------------------------------------------------------

UpgradesController* ButtonUpgradesItem::Row() const {
    // The controller is looked for two levels above the button. At another depth the result is
    // nullptr, and ButtonClick then works without a row to refresh.
    GameObject* up = gameObject()->parent();
    up = up ? up->parent() : nullptr;
    return up ? up->GetComponent<UpgradesController>() : nullptr;
}

void ButtonUpgradesItem::Start() {
    if (Label* note = textNote.get(); note && !startedColor_) {
        originColorNote = note->color;
        startedColor_ = true;
    }
}

void ButtonUpgradesItem::ButtonClick() {
    SetLangFont(textNote.get(), 1);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    int32_t* level = UpgradeLevelOf(codeItem);
    if (!level) return;
    UpgradesController* row = Row();
    // The price of the owned level, as the row shows it, from the table rather than the label.
    const int32_t price = row ? row->PriceFor(*level) : GameCatalog::upgrades.Price(*level);
    if (Modules::totalCoin < price) {
        ShowError(Text(AllLanguages::shopNotEnough, Modules::indexLanguage));
        return;
    }
    // Tested after the coins, so a full upgrade still reports missing coins first when both apply.
    // Passing this test keeps the increment below from going beyond maxLevelItem.
    if (*level >= Modules::maxLevelItem) {
        ShowError(Text(AllLanguages::shopMaxLevel, Modules::indexLanguage));
        return;
    }
    *level += 1;
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    ShowCoins(textCoin);
    SaveUpgradeLevel(codeItem);
    // Reloaded after the level has gone up, so the row shows the price of the next step and the
    // longer bar.
    if (row) row->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& errorData) {
    // The bar and the note take turns in the row: one is switched off here as the other comes on,
    // and ReturnValueTotal swaps them back after a second.
    if (GameObject* bar = progressBox.get()) bar->SetActive(false);
    if (Label* note = textNote.get()) {
        note->gameObject()->SetActive(true);
        note->text = errorData;
        note->color = colorError;
    }
    Invoke("ReturnValueTotal", &ButtonUpgradesItem::ReturnValueTotal, 1.0f);
}

void ButtonUpgradesItem::ReturnValueTotal() {
    if (GameObject* bar = progressBox.get()) bar->SetActive(true);
    if (Label* note = textNote.get()) {
        note->gameObject()->SetActive(false);
        note->text.clear();
        note->color = originColorNote;
    }
}

void ButtonUpgradesItem::RemapReferences(const CloneMap& map) {
    progressBox = map.Remap(progressBox);
    textCost = map.Remap(textCost);
    textNote = map.Remap(textNote);
    textCoin = map.Remap(textCoin);
}

// ---- K. Rows that open in place ---------------------------------------------------------------------

void ButtonDownItem::Start() {
    // Height added per fixed step: growing from 100 to 300 in 20 steps gives 10. With timeRun at 0
    // the step is 0 and FixedUpdate goes straight to the final height.
    stepRun = timeRun > 0 ? (maxHeightItem - minHeightItem) / static_cast<float>(timeRun) : 0.0f;
    // A layout assigned beforehand is kept; otherwise the one two levels above the button is used.
    if (!layoutEdit) {
        GameObject* up = gameObject()->parent();
        up = up ? up->parent() : nullptr;
        if (up) layoutEdit = up->GetComponent<LayoutElement>();
    }
}

void ButtonDownItem::ButtonClick() {
    // A tap during the movement is ignored, so a row finishes opening or closing before it can
    // turn round.
    if (mesRun) return;
    if (statusOpen) StartClosing();
    else ButtonDown();
}

void ButtonDownItem::ButtonDown() {
    if (mesRun) return;
    mesRun = true;
    runTime = 0;
    // The sign gives the direction of the movement: 1 grows the row and -1 shrinks it.
    typeRun = 1;
    // Rows near the bottom of the screen grow upwards, so the opened row stays in view.
    const float screenH = static_cast<float>(std::max(Screen::height, 1));
    // The tap's height is converted from screen pixels to the reference height before the
    // comparison: y 400 on a screen 1600 high, with KTCScenes.y at 800, becomes 200.
    pullUp = Input::mousePosition().y * Modules::KTCScenes.y / screenH < pointWorld;
    GameObject* list = listItems.get();
    // Without a list this row still opens; there are just no other rows to close.
    if (!list) return;
    for (int i = 0; i < list->childCount(); ++i) {
        // The other rows' buttons are found by name, as AllElements/ButDown under each child of
        // the list, so renaming either object would leave opened rows open.
        GameObject* row = list->GetChild(i);
        GameObject* all = row ? row->Find("AllElements") : nullptr;
        GameObject* control = all ? all->Find("ButDown") : nullptr;
        ButtonDownItem* other = control ? control->GetComponent<ButtonDownItem>() : nullptr;
        // Only rows that are fully open and at rest are closed; one that is moving is left to
        // finish.
        if (other && other != this && other->statusOpen && !other->mesRun) other->StartClosing();
    }
}

void ButtonDownItem::ButtonUp() {
    // Only an open row closes: closing a closed one would shrink it below its height.
    if (mesRun || !statusOpen) return;
    StartClosing();
}

void ButtonDownItem::StartClosing() {
    // The detail goes as soon as closing begins, but on opening it comes only at full height, so
    // it is not shown in a row that is still changing size.
    if (GameObject* d = detail.get()) d->SetActive(false);
    mesRun = true;
    runTime = 0;
    typeRun = -1;
}

void ButtonDownItem::FixedUpdate() {
    if (!mesRun) return;
    LayoutElement* layout = layoutEdit.get();
    if (runTime < timeRun) {
        runTime += 1;
        if (layout) {
            // A negative preferred height means that none is set, so the movement then starts from
            // minHeightItem.
            const float h = layout->preferredHeight >= 0 ? layout->preferredHeight : minHeightItem;
            layout->preferredHeight = h + stepRun * static_cast<float>(typeRun);
        }
        // Shifting the content up by the same step as the row grows is what makes the row open
        // upwards. Closing does not move the content.
        if (typeRun > 0 && pullUp)
            if (GameObject* content = objParent.get())
                if (UIRect* r = content->GetComponent<UIRect>())
                    r->anchoredPosition = {0, r->anchoredPosition.y + stepRun * static_cast<float>(typeRun)};
        // With timeRun at 20, steps 1 to 19 leave here, and the 20th goes on to settle the row in
        // the same call.
        if (runTime < timeRun) return;
    }
    if (typeRun > 0) {
        // The exact end height replaces the sum of the steps, so rounding errors do not build up
        // from one opening to the next.
        if (layout) layout->preferredHeight = maxHeightItem;
        // This flag changes only when a movement ends; during one it still tells the state the row
        // started from.
        statusOpen = true;
        if (GameObject* d = detail.get()) d->SetActive(true);
    } else {
        if (layout) layout->preferredHeight = minHeightItem;
        statusOpen = false;
    }
    mesRun = false;
    pullUp = false;
}

void ButtonDownItem::RemapReferences(const CloneMap& map) {
    listItems = map.Remap(listItems);
    objParent = map.Remap(objParent);
    myScrollrect = map.Remap(myScrollrect);
    layoutEdit = map.Remap(layoutEdit);
    detail = map.Remap(detail);
}

// ---- A-D. The page ------------------------------------------------------------------------------------

GameObject* PageShopItems::PageRoot() const {
    // The page that gets switched on and off is the parent of this component's object, or the
    // object itself when it has no parent.
    GameObject* self = gameObject();
    return self->parent() ? self->parent() : self;
}

bool PageShopItems::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "CallStart") return false;
    CallStart();
    return true;
}

void PageShopItems::CallStart() {
    // The tab shown last stays shown.
    const GameObject* goods = panelBuyItem.get();
    // With no goods panel set, the goods tab counts as the one shown.
    ShowTab(!goods || goods->activeSelf());
    // Done at every opening, because the language and the owned counts may have changed while the
    // page was away.
    ChangeAllLanguage();
    UpdateCoins();
    UpdateKeys();
    if (Label* best = textHighScore.get()) {
        // The score is a double, so it is held within 0 and 1e15 before rounding; a value outside
        // the 64-bit range could not be converted.
        best->text = std::to_string(static_cast<long long>(std::llround(std::clamp(Modules::totalScore, 0.0, 1e15))));
        if (EffectUpScore* up = best->gameObject()->GetComponent<EffectUpScore>())
            up->StartEffect(static_cast<float>(Modules::totalScore));
    }
}

void PageShopItems::ChangeAllLanguage() {
    struct Line {
        const Ref<Label>* label;
        const LangText* text;
        int font;
    };
    // The last number is the font: 0 for names and buttons, 1 for the longer notes.
    const Line lines[] = {
        {&textBuyItemA, &AllLanguages::shopBuyItem, 0},
        {&textBuyItemB, &AllLanguages::shopBuyItem, 0},
        {&textUpgradeA, &AllLanguages::shopUpgrades, 0},
        {&textUpgradeB, &AllLanguages::shopUpgrades, 0},
        {&textSingleUse, &AllLanguages::shopSingleUse, 0},
        {&textPlay, &AllLanguages::menuPlay, 0},
        {&textHoverboard, &AllLanguages::shopHoverboard, 0},
        {&textHoverboardNote, &AllLanguages::shopDetailHoverboard, 1},
        {&textChestBox, &AllLanguages::shopChestBox, 0},
        {&textChestBoxNote, &AllLanguages::shopDetailChestbox, 1},
        {&textHeadStart, &AllLanguages::shopHeadStart, 0},
        {&textHeadStartNote, &AllLanguages::shopDetailHeadstart, 1},
        {&textScoreBooster, &AllLanguages::shopScoreBooster, 0},
        {&textScoreBoosterNote, &AllLanguages::shopDetailScoreBooster, 1},
        {&textJetpack, &AllLanguages::shopJetpack, 0},
        {&textSuperSneaker, &AllLanguages::shopSneaker, 0},
        {&textMagnet, &AllLanguages::shopCoinMagnet, 0},
        {&textMultiplier, &AllLanguages::shop2xMultiplier, 0},
        {&textHoverbike, &AllLanguages::shopHoverbike, 0},
        {&textHoverboardU, &AllLanguages::shopHoverboard, 0},
    };
    for (const Line& l : lines) SetLangText(l.label->get(), *l.text, l.font);
    for (const Ref<Label>& buy : textBuy) SetLangText(buy.get(), AllLanguages::shopButtonBuy, 0);
    // An upgrade's note: "Increase time to use" and the power-up's name.
    const Ref<Label>* notes[] = {&textJetpackNote, &textSuperSneakerNote, &textMagnetNote,
                                 &textMultiplierNote, &textHoverbikeNote, &textHoverboardUNote};
    // The index doubles as the upgrade code, so `notes` must keep the order of UpgradeNameOf:
    // entry 2 is the magnet's note and code 2 the magnet's name.
    for (int32_t code = 0; code < 6; ++code) {
        Label* note = notes[code]->get();
        if (!note) continue;
        SetLangFont(note, 1);
        note->text = Text(AllLanguages::shopDetailUpgrades, Modules::indexLanguage) + " " +
                     Text(*UpgradeNameOf(code), Modules::indexLanguage);
    }
    // The search includes inactive children, so the status lines are also renewed while the
    // upgrades tab hides the goods.
    for (const Ref<GameObject>& row : listSingleItems)
        if (GameObject* r = row.get())
            if (BuyItemController* c = r->GetComponentInChildren<BuyItemController>(true)) c->LoadDataNow();
}

void PageShopItems::UpdateCoins() { ShowCoins(textCoin); }
void PageShopItems::UpdateKeys() { SetText(textKey, std::to_string(Modules::totalKey)); }

void PageShopItems::ShowTab(bool goods) {
    // The two panels are always set to opposite states, and CallStart relies on this when it reads
    // the shown tab from the goods panel alone.
    if (GameObject* p = panelBuyItem.get()) p->SetActive(goods);
    if (GameObject* p = panelUpgrades.get()) p->SetActive(!goods);
    if (Image* t = tabBuyItem.get()) t->color = goods ? tabShown : tabHidden;
    if (Image* t = tabUpgrades.get()) t->color = goods ? tabHidden : tabShown;
}

void PageShopItems::ButtonBuyItemClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    ShowTab(true);
}

void PageShopItems::ButtonUpgradesClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    ShowTab(false);
}

void PageShopItems::BackToMainPage() {
    // The main page comes on before this one goes off, and the play and home buttons call
    // PageMainGame only after both switches.
    if (GameObject* main = Modules::containMainGame.get()) main->SetActive(true);
    PageRoot()->SetActive(false);
}

void PageShopItems::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    BackToMainPage();
    PageMainGame::PlayFromPage(false);
}

void PageShopItems::ButtonGoHomeClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    BackToMainPage();
    PageMainGame::HomeFromPage(false);
}

void PageShopItems::ButtonRankClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    GameObject* board = Modules::containAchievement.get();
    GameObject* cam = board ? board->Find("MainCamera") : nullptr;
    // Checked before anything is switched, so when the ranking page is not ready the shop simply
    // stays on screen.
    if (!IsScreenBuilt(board) || !cam) return;
    board->SetActive(true);
    PageRoot()->SetActive(false);
    cam->SendMessage("CallStart");
}

void PageShopItems::Update() {
    // The back key leads home, unless a dialog over the page takes it first.
    if (PageRoot()->activeInHierarchy() && Input::TakeKeyDown(KeyCode::Escape)) ButtonGoHomeClick();
}

void PageShopItems::RemapReferences(const CloneMap&) {}

}  // namespace glacier
