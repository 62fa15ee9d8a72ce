#pragma once
// The rosters, the shop's goods, the upgrade table and the mystery box as read from data/rosters
// and data/shop, with their checks. Plain data: ApplyCatalog hands it to GameCatalog and the hub.
#include <string>
#include <vector>

#include "core/GameCatalog.h"
#include "platform/Math.h"

namespace glacier {

struct CatalogData {
    std::vector<HeroRecord> heroes;
    std::vector<BoardRecord> boards;
    std::vector<ShopGood> goods;
    int32_t maxHoverboard = 9999, maxHeadstart = 10, maxScorebooster = 7;
    int32_t maxLevelItem = 10;
    float timeAddPerLevel = 3.0f;
    UpgradeTable upgrades;
    std::vector<Vec2> timeUse;  // base duration pair per upgrade row, in row order
    MysteryBoxTable mysteryBox;
    FreeRewards freeRewards;
    Vec2 numberSkisBonus{1, 3}, numberKeyBonus{1, 2};
    std::string codeSkisReward = "002", codeHeroReward = "002";
};

/// The texts of the five files, each with the path its messages name.
struct CatalogFile {
    std::string path;
    std::string jsonText;
};
struct CatalogFiles {
    CatalogFile heroes, boards, goods, upgrades, rewards;
};

/// Reads the five files into `out`; every fault names its file. The rosters' description rows,
/// the reward rows and the upgrade names are checked against the language table.
std::vector<std::string> ParseCatalog(const CatalogFiles& files, CatalogData& out);
/// Reads data/rosters/heroes.json, boards.json and data/shop/goods.json, upgrades.json,
/// rewards.json from `dataDir`.
std::vector<std::string> LoadCatalog(const std::string& dataDir, CatalogData& out);

/// The catalog of the game's data folder (ContentDataDir), read and checked once per process, and
/// the faults of that read.
const CatalogData& GameCatalogData();
const std::vector<std::string>& GameCatalogFaults();

/// Publishes the catalog: GameCatalog's tables and the hub's caps, durations and reward values.
void ApplyCatalog(const CatalogData& data);

}  // namespace glacier
