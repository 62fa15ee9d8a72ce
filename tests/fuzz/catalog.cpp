// Rosters and shop files (data/rosters, data/shop): the first byte picks which of the five files
// the rest replaces; the others are the shipped ones. Faults name their file.
#include "content/CatalogData.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using glacier::fuzz::DataFile;
    static const glacier::CatalogFiles shipped{
        {"data/rosters/heroes.json", DataFile("rosters/heroes.json")},
        {"data/rosters/boards.json", DataFile("rosters/boards.json")},
        {"data/shop/goods.json", DataFile("shop/goods.json")},
        {"data/shop/upgrades.json", DataFile("shop/upgrades.json")},
        {"data/shop/rewards.json", DataFile("shop/rewards.json")}};
    const uint8_t* d = data;
    size_t n = size;
    glacier::CatalogFiles files = shipped;
    glacier::CatalogFile* slots[] = {&files.heroes, &files.boards, &files.goods, &files.upgrades, &files.rewards};
    slots[glacier::fuzz::Pick(d, n, 5)]->jsonText = glacier::fuzz::Text(d, n);
    glacier::CatalogData out;
    (void)glacier::ParseCatalog(files, out);
    return 0;
}
