#pragma once
// The mystery-box page: the boxes the player holds are opened one tap at a time; each gives coins,
// keys, boards, head starts or score boosters.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

/// What a reward template gives: its code (0 coins, 1 keys, 2 boards, 3 head starts, 4 score
/// boosters), its row in the reward names and descriptions, and the smallest and largest amount.
class ItemBonusInformation : public Behaviour<ItemBonusInformation> {
public:
    int32_t codeItem = 0;
    int32_t indexInfo = 0;
    Vec2 valueItem{1, 1};
};

/// The amount a reward of `info` pays for a uniform draw `amount` from its range: rounded to the
/// nearest whole number (halves to even); coins are at least 100 and a multiple of 100 (halves to
/// the even hundred).
int32_t MysteryRewardAmount(int32_t codeItem, double amount);
/// Adds `n` of reward `codeItem` to the player's store (counts capped, saved at once).
void PayMysteryReward(int32_t codeItem, int32_t n);

class PageOpenMysteryBox : public Behaviour<PageOpenMysteryBox> {
public:
    std::vector<Ref<GameObject>> listItemBonus;  // coins, keys, boards, head starts, score boosters
    Ref<GameObject> containItemBonus;            // where the won reward pops in
    Ref<GameObject> mysteryBox, effectAura, effectExplosion;  // templates
    Ref<GameObject> mysteryBoxUse, effectAuraUse, itemBonus;  // the copies on show
    Ref<Label> textKey, textCoin, textBox;
    Ref<Label> textStatus, textTitleItem, textNoteItem;
    float timeCreateItem = 0.5f;
    bool openDone = false;
    bool allowTap = true;
    /// Where the box stands, from the main camera (kept upright whatever the camera's pitch).
    Vec3 pointBox{0.0f, -1.2f, 6.2f};

    /// Shows a closed box.
    void CallStart();
    /// A tap anywhere (or the back key): opens the box, or moves on once it is open.
    void TapScene();
    void CreateItemBonus();
    void AllowClickTap();
    void RemoveBox();

    void Update() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

private:
    GameObject* PageRoot() const;
    Vec3 BoxPoint() const;
    void ShowCounts();
};

}  // namespace glacier
