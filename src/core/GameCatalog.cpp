/*
 * Prices upgrades, draws mystery-box rewards and finds roster and shop records by scanning the
 * catalogue's static lists in order. The pointers handed out refer into those lists, so one kept
 * while its list is refilled can dangle.
 */
#include "core/GameCatalog.h"

#include <algorithm>
#include <cmath>

namespace glacier {

// A negative level counts as 0. With the default base of 250 the price is 500 at level 0 and meets
// the cap of 256000 at level 9.
int32_t UpgradeTable::Price(int32_t level) const {
    // Doubling in double precision: a level far past the table cannot overflow before the cap.
    const double price = static_cast<double>(basePrice) * std::pow(2.0, std::max(0, level) + 1);
    return static_cast<int32_t>(std::min(price, static_cast<double>(maxCost)));
}

const MysteryBoxReward* MysteryBoxTable::RewardFor(int32_t r) const {
    int32_t sum = 0;
    for (const MysteryBoxReward& reward : rewards) {
        sum += reward.percent;
        if (r < sum) return &reward;
    }
    // An r at or above the total of the chances gets the last reward; null comes only from an
    // empty list.
    return rewards.empty() ? nullptr : &rewards.back();
}

bool IsBoardShape(std::string_view shape) {
    for (const char* s : {"classic", "pointed", "square", "swallow", "arrow"})
        if (shape == s) return true;
    return false;
}

bool IsBoardExtra(std::string_view extra) {
    for (const char* s : {"", "fins", "jets", "wings"})
        if (extra == s) return true;
    return false;
}

const HeroRecord* GameCatalog::FindHero(const std::string& idHero) {
    for (const HeroRecord& h : heroes)
        if (h.idHero == idHero) return &h;
    return nullptr;
}

const BoardRecord* GameCatalog::FindBoard(const std::string& idSkis) {
    for (const BoardRecord& b : boards)
        if (b.idSkis == idSkis) return &b;
    return nullptr;
}

const ShopGood* GameCatalog::FindGood(int32_t codeItem) {
    for (const ShopGood& g : goods)
        if (g.codeItem == codeItem) return &g;
    return nullptr;
}

}  // namespace glacier
