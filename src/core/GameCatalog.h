#pragma once
// What the game sells and gives: the hero and board rosters, the shop's single-use goods, the
// upgrade table and the mystery box. Plain records, filled from the data files at start-up
// (data/rosters, data/shop); the defaults below are the game's own where it has one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/TypeItems.h"
#include "platform/Math.h"

namespace glacier {

/// One hero of the roster: its shop record and the recipe of its figure.
struct HeroRecord {
    std::string idHero;            // three-digit code, "001" the default hero
    std::string codeBody = "N01";  // body code that item models are placed by
    float costHero = 10000.0f;     // price in coins
    int32_t noteHero = 0;          // row of AllLanguages::heroInfoHero
    std::string iconSale;          // sale badge sprite, empty for none
    // Figure colours.
    Color jacket{0.95f, 0.45f, 0.15f, 1};
    Color trousers{0.16f, 0.22f, 0.42f, 1};
    Color skin{0.96f, 0.8f, 0.66f, 1};
    Color hat{0.85f, 0.12f, 0.2f, 1};
    Color hair{0.3f, 0.18f, 0.1f, 1};
    // Figure shape and clothes (HeroModel.h lists the styles).
    std::string hatStyle = "cap";
    std::string hairStyle = "short";
    std::string extra;              // a worn extra, empty for none
    Color trim{0.95f, 0.95f, 0.95f, 1};  // the extra's colour
    Vec2 build{1, 1};               // width and height of the figure
};

/// One hoverboard of the roster: its shop record and the recipe of its model.
struct BoardRecord {
    std::string idSkis;          // three-digit code, "001" the default board
    float costSkis = 10000.0f;   // price in coins
    int32_t noteSkis = 0;        // row of AllLanguages::heroInfoHoverboard
    std::string iconSale;        // sale badge sprite, empty for none
    Color deck{0.2f, 0.85f, 0.95f, 1};
    Color stripe{1, 1, 1, 1};    // the band along the deck
    Vec3 size{0.9f, 0.12f, 2.2f};  // width, thickness, length
    std::string shape = "classic";  // the outline of its ends: IsBoardShape
    Color trim{0.15f, 0.15f, 0.18f, 1};  // the rails along both edges
    std::string extra;             // fins, jets or wings under or beside the deck, empty for none
};

/// Board outlines: "classic" (rounded ends), "pointed" (a pointed nose), "square", "swallow" (a
/// forked tail), "arrow" (a pointed nose and a notched tail).
bool IsBoardShape(std::string_view shape);
/// Board extras: "fins" (two under the tail), "jets" (two glowing engines at the tail), "wings"
/// (swept out to both sides), or empty.
bool IsBoardExtra(std::string_view extra);

/// A single-use good of the shop: its code (2 hoverboard, 3 chest box, 4 head start, 5 score
/// booster) and its price.
struct ShopGood {
    int32_t codeItem = 0;
    int32_t price = 0;
};

/// One upgrade row: its code (0 jetpack ... 5 hoverboard), the power-up it lengthens and the text
/// key of its name.
struct UpgradeRow {
    int32_t codeItem = 0;
    TypeItems powerUp = TypeItems::jetpack;
    std::string nameKey;
};

/// The upgrade prices: basePrice x 2^(level + 1), at most maxCost.
struct UpgradeTable {
    int32_t basePrice = 250;
    float maxCost = 256000.0f;
    std::vector<UpgradeRow> rows;
    /// The price of the next level for a power-up at `level`.
    int32_t Price(int32_t level) const;
};

/// One reward kind of the mystery box: its code (0 coins, 1 keys, 2 boards, 3 head starts, 4 score
/// boosters), its row in the reward names, its chance in percent and its amount range.
struct MysteryBoxReward {
    int32_t codeItem = 0;
    int32_t indexInfo = 0;
    int32_t percent = 0;
    Vec2 valueItem{1, 1};
};

struct MysteryBoxTable {
    std::vector<MysteryBoxReward> rewards;  // in draw order; the chances add up to 100
    float timeCreateItem = 0.5f;            // seconds from the tap to the reward
    /// The reward for a draw r of 0..99: the first whose running sum of chances passes r.
    const MysteryBoxReward* RewardFor(int32_t r) const;
};

/// The free rewards outside the box.
struct FreeRewards {
    int32_t secondsCooldownKey = 15;   // between two free keys
    int32_t secondsCooldownSkis = 15;  // between two free boards
    int32_t welcomeCoins = 5000;       // the one-time welcome gift
};

struct GameCatalog {
    GameCatalog() = delete;
    static inline std::vector<HeroRecord> heroes;
    static inline std::vector<BoardRecord> boards;
    static inline std::vector<ShopGood> goods;
    static inline UpgradeTable upgrades;
    static inline MysteryBoxTable mysteryBox;
    static inline FreeRewards freeRewards;

    static const HeroRecord* FindHero(const std::string& idHero);
    static const BoardRecord* FindBoard(const std::string& idSkis);
    static const ShopGood* FindGood(int32_t codeItem);
};

}  // namespace glacier
