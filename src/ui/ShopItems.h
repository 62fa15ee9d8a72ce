#pragma once
// The shop page: single-use goods bought with coins (the chest box is opened on the spot), the six
// upgrades with their doubling prices, and the rows that open in place to show their notes.
#include <cstdint>
#include <string>
#include <vector>

#include "i18n/AllLanguages.h"
#include "platform/Component.h"
#include "platform/UI.h"

namespace glacier {

/// What a single-use good counts: its owned count, cap and save (nullptr for the chest box).
struct ShopGoodCount {
    int32_t* count = nullptr;
    const int32_t* cap = nullptr;
    void (*save)() = nullptr;
};
/// The good of code 2 (hoverboard), 4 (head start) or 5 (score booster); empty for others.
ShopGoodCount GoodCountOf(int32_t codeItem);
/// The price the shop charges for a single-use good: the catalogue's, never a label's (0 when the
/// catalogue has no such good).
int32_t GoodPrice(int32_t codeItem);
/// The owned level of upgrade row `codeItem` (0 jetpack ... 5 hoverboard), nullptr for others.
int32_t* UpgradeLevelOf(int32_t codeItem);
/// Saves that level.
void SaveUpgradeLevel(int32_t codeItem);
/// The name entry of upgrade row `codeItem`.
const LangText* UpgradeNameOf(int32_t codeItem);

/// The status line of a single-use row.
class BuyItemController : public Behaviour<BuyItemController> {
public:
    int32_t codeItem = 0;
    Ref<Label> textTotal;
    /// "Total: n" for counted goods, "Use right after purchase" for the chest box.
    void LoadDataNow();
    void Start() override { LoadDataNow(); }
    void RemapReferences(const CloneMap& map) override { textTotal = map.Remap(textTotal); }
};

/// The buy button of a single-use row.
class ButtonBuyItem : public Behaviour<ButtonBuyItem> {
public:
    int32_t codeItem = 0;
    Ref<Label> textCost;  // shows the price
    Ref<Label> textNote;  // the row's status line
    Ref<Label> textCoin;  // the page's coin count
    Color colorNotCoin = Color::red();
    Color originColorNote = Color::white();

    /// Buys one: refused without the coins or at the cap; the chest box opens at once.
    void ButtonClick();
    /// Puts the row's status line back after a refusal.
    void ReturnValueTotal();
    void Start() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Refuse(const LangText& why);
    bool startedColor_ = false;
};

/// An upgrade row: its price and level bar.
class UpgradesController : public Behaviour<UpgradesController> {
public:
    int32_t codeItem = 0;
    Ref<Image> progressBox;  // fill = level / maxLevelItem
    Ref<Label> textCost;
    Ref<Label> textNote;     // shown only while a refusal is
    float maxCost = 256000.0f;

    /// The price of the next level from the owned level, and the bar.
    void LoadDataNow();
    /// The price of the next level for a row at `level`.
    int32_t PriceFor(int32_t level) const;
    void Start() override;
    void RemapReferences(const CloneMap& map) override;
};

/// The buy button of an upgrade row, two levels below the row's UpgradesController.
class ButtonUpgradesItem : public Behaviour<ButtonUpgradesItem> {
public:
    int32_t codeItem = 0;
    Ref<GameObject> progressBox;  // hidden while a refusal shows
    Ref<Label> textCost, textNote, textCoin;
    Color colorError = Color::red();
    Color originColorNote = Color::white();

    /// Buys the next level: refused without the coins, then at the top level.
    void ButtonClick();
    void ShowError(const std::string& errorData);
    void ReturnValueTotal();
    void Start() override;
    void RemapReferences(const CloneMap& map) override;

private:
    UpgradesController* Row() const;
    bool startedColor_ = false;
};

/// The control that opens a row in place: the row (the control's grandparent) grows from
/// minHeightItem to maxHeightItem over timeRun physics steps; only one row of a list stays open.
class ButtonDownItem : public Behaviour<ButtonDownItem> {
public:
    Ref<GameObject> listItems;    // its children are the rows
    float minHeightItem = 80.0f;
    float maxHeightItem = 160.0f;
    int timeRun = 10;
    bool statusOpen = false;
    Ref<GameObject> objParent;    // the scrolled content, moved while a row opens upwards
    Ref<ScrollView> myScrollrect;
    float pointWorld = -1.0f;     // reference y below which a row opens upwards
    Ref<LayoutElement> layoutEdit;
    float stepRun = 0.0f;
    bool mesRun = false;
    int runTime = 0;
    int typeRun = 1;
    bool pullUp = false;
    Ref<GameObject> detail;       // optional: the row's note, shown only while the row is open

    /// A closed row opens; an open row at rest closes; a moving row ignores the press.
    void ButtonClick();
    void ButtonDown();
    /// Closes the row when it is open and at rest.
    void ButtonUp();
    void Start() override;
    void FixedUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void StartClosing();
};

/// The shop page's controller, on its root's child "MainCamera"; answers "CallStart".
class PageShopItems : public Behaviour<PageShopItems> {
public:
    Ref<Label> textKey, textCoin, textHighScore;
    Ref<GameObject> panelBuyItem, panelUpgrades;
    Ref<Label> textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB, textSingleUse, textPlay;
    std::vector<Ref<Label>> textBuy;
    Ref<Label> textHoverboard, textHoverboardNote, textChestBox, textChestBoxNote, textHeadStart,
        textHeadStartNote, textScoreBooster, textScoreBoosterNote;
    Ref<Label> textJetpack, textJetpackNote, textSuperSneaker, textSuperSneakerNote, textMagnet, textMagnetNote,
        textMultiplier, textMultiplierNote, textHoverbike, textHoverbikeNote, textHoverboardU, textHoverboardUNote;
    std::vector<Ref<GameObject>> listSingleItems;
    // The tab buttons' backgrounds: the shown tab's is lit.
    Ref<Image> tabBuyItem, tabUpgrades;
    Color tabShown{0.98f, 0.62f, 0.16f, 1}, tabHidden{0.16f, 0.5f, 0.86f, 1};

    void CallStart();
    void ChangeAllLanguage();
    void UpdateCoins();
    void UpdateKeys();
    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();

    void Update() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void RemapReferences(const CloneMap& map) override;

private:
    GameObject* PageRoot() const;
    void BackToMainPage();
    void ShowTab(bool goods);
};

}  // namespace glacier
