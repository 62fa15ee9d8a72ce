// The rosters and the shop as data: the shipped files, each kind of broken file, what the hub and
// the scene get from them.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "content/CatalogData.h"
#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/Engine.h"
#include "platform/FileText.h"
#include "platform/Services.h"
#include "runner/HeroController.h"
#include "ui/PageMainGame.h"
#include "ui/SkisController.h"

namespace glacier {
namespace {

using Json = nlohmann::ordered_json;
// The tests read the real data files of the source tree, found through a path fixed at compile
// time.
const std::string kData = std::string(GLACIER_SOURCE_DIR) + "/data";

// Each call reads the files afresh, so a test may edit the texts it gets without touching the disk
// or another case. The paths travel with the texts because the fault messages name the file.
CatalogFiles ShippedFiles() {
    CatalogFiles f{{kData + "/rosters/heroes.json", {}}, {kData + "/rosters/boards.json", {}},
                   {kData + "/shop/goods.json", {}},     {kData + "/shop/upgrades.json", {}},
                   {kData + "/shop/rewards.json", {}}};
    // The loop goes over pointers so that the texts land in f itself and not in copies.
    for (CatalogFile* file : {&f.heroes, &f.boards, &f.goods, &f.upgrades, &f.rewards})
        EXPECT_TRUE(ReadFileText(file->path, file->jsonText)) << file->path;
    return f;
}

// Each fault goes on an indented line of its own, so a failed check lists them all. An empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) out += "\n  " + f;
    return out;
}

TEST(CatalogData, ShippedFilesAreSound) {
    CatalogData d;
    const std::vector<std::string> faults = LoadCatalog(kData, d);
    // Stops the test here, since the checks below index into lists that a failed load may leave
    // short.
    ASSERT_TRUE(faults.empty()) << Joined(faults);

    ASSERT_EQ(d.heroes.size(), 7u);
    ASSERT_EQ(d.boards.size(), 10u);
    // A set drops repeats, so its size matches the number of descriptions only if no two entries
    // share one in place of another. Two heroes with the same note would leave six distinct notes
    // for seven descriptions.
    std::set<int32_t> heroNotes, boardNotes;
    for (const HeroRecord& h : d.heroes) heroNotes.insert(h.noteHero);
    for (const BoardRecord& b : d.boards) boardNotes.insert(b.noteSkis);
    EXPECT_EQ(heroNotes.size(), AllLanguages::heroInfoHero.size());  // every description used once
    EXPECT_EQ(boardNotes.size(), AllLanguages::heroInfoHoverboard.size());
    EXPECT_EQ(d.heroes[0].idHero, "001");
    EXPECT_EQ(d.boards[0].idSkis, "001");

    // The upgrade prices by level, the last capped.
    const int32_t prices[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
    // Adds the ten steps from level 0 to 9. Each price doubles the one before, so the sum is 500 *
    // 1023 = 511500. The price at level 10 is checked but not added, as it repeats the cap.
    int64_t total = 0;
    for (int level = 0; level <= 10; ++level) {
        EXPECT_EQ(d.upgrades.Price(level), prices[level]) << level;
        if (level < 10) total += d.upgrades.Price(level);
    }
    EXPECT_EQ(total, 511500);
    EXPECT_EQ(d.upgrades.Price(1000), 256000);  // far past the table: the cap, no overflow

    // The mystery box's draw: coins 0-39, keys 40-59, boards 60-74, head starts 75-89, boosters 90-99.
    const std::pair<int, int> draws[] = {{0, 0}, {39, 0}, {40, 1}, {59, 1}, {60, 2}, {74, 2},
                                         {75, 3}, {89, 3}, {90, 4}, {99, 4}};
    // Both ends of each range are drawn, so a boundary shifted by one shows up. The widths 40, 20,
    // 15, 15 and 10 add up to the 100 possible draws.
    for (const auto& [r, code] : draws) {
        const MysteryBoxReward* reward = d.mysteryBox.RewardFor(r);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->codeItem, code) << r;
    }
    EXPECT_EQ(d.codeSkisReward, "002");
    EXPECT_EQ(d.codeHeroReward, "002");
}

// A file parsed, edited and written back.
void EditJson(CatalogFile& file, const std::function<void(Json&)>& edit) {
    // Parsing throws on malformed text, so the input must be valid JSON. The ordered type keeps
    // the fields in file order, and the file differs from the shipped one only by the edit and the
    // layout.
    Json j = Json::parse(file.jsonText);
    edit(j);
    file.jsonText = j.dump(1);
}

TEST(CatalogData, EachBrokenFileIsNamedWithItsFault) {
    // One way to break one file. The fault is a piece of the expected message, not the whole of
    // it, so the wording around it may vary.
    struct Case {
        const char* what;
        // A pointer to member picks which of the files to edit, and is applied to a fresh set of
        // files in the loop below.
        CatalogFile CatalogFiles::*file;
        std::function<void(Json&)> edit;
        const char* fault;
    };
    // Messages count entries from 0 or name them by code: "hero 1" is the second entry, while
    // "board 005" is the entry at index 4. The good erased at index 3 is reported as good 5, its
    // code and not its position. For the chances, raising the coins from 40 to 45 percent makes
    // the sum 105.
    const Case cases[] = {
        {"a hero code twice", &CatalogFiles::heroes, [](Json& j) { j["heroes"][1]["idHero"] = "001"; },
         "heroes.json: hero 1 uses the code 001 twice"},
        {"no default hero", &CatalogFiles::heroes, [](Json& j) { j["heroes"][0]["idHero"] = "099"; },
         "heroes.json: there is no hero \"001\""},
        {"a price with a fraction", &CatalogFiles::heroes, [](Json& j) { j["heroes"][2]["costHero"] = 99.5; },
         "heroes.json: hero 2.costHero must be a whole number"},
        {"a description past the list", &CatalogFiles::heroes, [](Json& j) { j["heroes"][3]["noteHero"] = 7; },
         "heroes.json: hero 3.noteHero must be a whole number from 0 to 6"},
        {"a colour out of range", &CatalogFiles::heroes, [](Json& j) { j["heroes"][0]["look"]["hat"] = {1, 2, 0}; },
         "hero 001 look.hat must be a colour"},
        {"a misspelt field", &CatalogFiles::heroes, [](Json& j) { j["heroes"][0]["costHeroo"] = 5; },
         "heroes.json: hero 0: unknown field \"costHeroo\""},
        {"a flat board", &CatalogFiles::boards, [](Json& j) { j["boards"][4]["look"]["size"] = {1, 0, 2}; },
         "boards.json: board 005 look size must be three numbers above 0"},
        {"a board code that is no code", &CatalogFiles::boards, [](Json& j) { j["boards"][1]["idSkis"] = "2"; },
         "boards.json: board 1.idSkis must be a three-digit code"},
        {"a good without a price", &CatalogFiles::goods, [](Json& j) { j["goods"].erase(3); },
         "goods.json: good 5 has no price"},
        {"a free good", &CatalogFiles::goods, [](Json& j) { j["goods"][0]["price"] = 0; },
         "goods.json: good 0.price must be a whole number from 1"},
        {"a cap of zero", &CatalogFiles::goods, [](Json& j) { j["maxHeadstart"] = 0; }, "goods.json.maxHeadstart"},
        {"an upgrade of nothing", &CatalogFiles::upgrades, [](Json& j) { j["rows"][0]["powerUp"] = "balloon"; },
         "upgrades.json: row 0 names no power-up that can be upgraded"},
        {"an upgrade name not in the texts", &CatalogFiles::upgrades,
         [](Json& j) { j["rows"][1]["nameKey"] = "shopSneakers"; }, "text key \"shopSneakers\", which the language"},
        {"a duration upside down", &CatalogFiles::upgrades, [](Json& j) { j["rows"][2]["timeUse"] = {10, 5}; },
         "upgrades.json: row 2.timeUse must be two numbers"},
        {"a row missing", &CatalogFiles::upgrades, [](Json& j) { j["rows"].erase(5); },
         "one row for each of the six power-ups"},
        {"chances not adding to 100", &CatalogFiles::rewards,
         [](Json& j) { j["mysteryBox"]["rewards"][0]["percent"] = 45; }, "chances add up to 105, not 100"},
        {"an amount upside down", &CatalogFiles::rewards,
         [](Json& j) { j["mysteryBox"]["rewards"][1]["valueItem"] = {3, 1}; }, "mysteryBox reward 1.valueItem"},
        {"a gift of a board that is not there", &CatalogFiles::rewards,
         [](Json& j) { j["welcomeGift"]["codeSkisReward"] = "077"; }, "codeSkisReward \"077\" names no board"},
        {"a cooldown of nothing", &CatalogFiles::rewards, [](Json& j) { j["cooldown"]["secondsKey"] = 0; },
         "rewards.json: cooldown.secondsKey"},
    };
    for (const Case& c : cases) {
        // Starting from the shipped texts each time leaves the case's own edit as the only thing
        // wrong.
        CatalogFiles files = ShippedFiles();
        EditJson(files.*c.file, c.edit);
        CatalogData d;
        const std::vector<std::string> faults = ParseCatalog(files, d);
        // The expected fault may stand anywhere in the list, because a single edit can break more
        // than one rule.
        bool found = false;
        for (const std::string& f : faults) found |= f.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ":" << Joined(faults);
    }
    {
        CatalogFiles files = ShippedFiles();
        // This is valid JSON but an array, so it tests the check on the top-level type and not the
        // parser. The fault must come first in the list.
        files.goods.jsonText = "[1, 2]";
        CatalogData d;
        const std::vector<std::string> faults = ParseCatalog(files, d);
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults[0].find("goods.json: not a JSON object"), std::string::npos) << Joined(faults);
    }
}

// The hub takes its caps, durations and rewards from the data; the durations still follow the
// upgrade levels.
TEST(CatalogData, TheHubTakesItsValuesFromTheData) {
    // The hub's values are static and shared by the whole test program, so the test starts from
    // the defaults whatever ran before it.
    Modules::RestoreDefaults();
    CatalogData d;
    ASSERT_TRUE(LoadCatalog(kData, d).empty());
    // The edits are made in memory after loading. Finding them in the hub proves that ApplyCatalog
    // used the data it was given and did not read the files again.
    d.maxHeadstart = 12;
    d.timeUse[2] = {6, 11};  // the magnet row
    ApplyCatalog(d);
    EXPECT_EQ(Modules::maxHeadstart, 12);
    EXPECT_EQ(Modules::timeUseMagnet, Vec2(6, 11));
    Modules::levelUpgradeMagnet = 2;
    // At level 2 both ends of the magnet's range are 6 higher than in the row: 6 becomes 12 and 11
    // becomes 17.
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::magnet), Vec2(12, 17));
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::coin), Vec2(10, 12));  // the hoverboard's row
    EXPECT_EQ(GameCatalog::FindHero("005")->noteHero, 4);
    // FindGood takes a code and not a position: the good with code 3 is the second in the list.
    EXPECT_EQ(GameCatalog::FindGood(3)->price, d.goods[1].price);
    // Takes back the edited cap, durations and level, which would otherwise leak into later tests.
    Modules::RestoreDefaults();
}

// Gives each test an empty engine, default hub values and no registered content. The global
// service pointers lead to the fixture's own store and device, so nothing is saved to disk.
class RosterSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        ContentRegistry::Clear();
        Services::store = &store;
        Services::device = &device;
    }
    // The engine is reset while the services are still set, so scene objects that use them on the
    // way out find them. The pointers are then cleared because the store and device die with the
    // fixture.
    void TearDown() override {
        Engine::Get().Reset();
        ContentRegistry::Clear();
        Services::store = nullptr;
        Services::device = nullptr;
        Modules::RestoreDefaults();
    }
    MemoryStore store;
    FakeDevice device;
};

// The main scene holds one template per roster entry, and the page dresses the hero in use.
TEST_F(RosterSceneTest, TheSceneBuildsEveryHeroAndBoardOfTheRosters) {
    RegisterGameScenes();
    ContentRegistry::Clear();  // one set of contributors, whichever test registered first
    RegisterSubsystemContent();
    // Loading the scene is what fills the hub's hero and board lists. Their sizes are asserted
    // next because the loops below index them.
    Engine::Get().LoadSceneNow(kMainGameSceneName);
    ASSERT_EQ(Modules::listHeroUse.size(), 7u);
    ASSERT_EQ(Modules::listSkisUse.size(), 10u);
    // The comparison uses the catalog the game itself holds, and entry i of each list must match
    // record i, so the order of the rosters counts too.
    const CatalogData& d = GameCatalogData();
    for (size_t i = 0; i < 7; ++i) {
        // An empty list entry becomes a null component here, so the assertion reports it instead
        // of the test crashing.
        auto* hc = Modules::listHeroUse[i] ? Modules::listHeroUse[i]->GetComponent<HeroController>() : nullptr;
        ASSERT_NE(hc, nullptr);
        EXPECT_EQ(hc->idHero, d.heroes[i].idHero);
        EXPECT_EQ(hc->costHero, d.heroes[i].costHero);
        EXPECT_EQ(hc->noteHero, d.heroes[i].noteHero);
        EXPECT_EQ(hc->iconSale, d.heroes[i].iconSale);
    }
    for (size_t i = 0; i < 10; ++i) {
        auto* sk = Modules::listSkisUse[i] ? Modules::listSkisUse[i]->GetComponent<SkisController>() : nullptr;
        ASSERT_NE(sk, nullptr);
        EXPECT_EQ(sk->idSkis, d.boards[i].idSkis);
        EXPECT_EQ(sk->costSkis, d.boards[i].costSkis);
        EXPECT_EQ(sk->noteSkis, d.boards[i].noteSkis);
    }

    // A player who runs with hero 005 on board 008 gets them on the main page.
    Modules::codeHeroUse = "005";
    Modules::codeSkisUse = "008";
    PageMainGame* page = PageMainGame::Current();
    ASSERT_NE(page, nullptr);
    // The codes have to be set before this call, which puts the chosen hero and board on the page.
    // The roster checks above did not depend on them.
    page->ResetGame();
    // One frame of a sixtieth of a second runs before the character is looked up.
    Engine::Get().Frame(1.0 / 60);
    GameObject* hero = Modules::mainCharacter.get();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetComponent<HeroController>()->idHero, "005");
    // The board is found by name among the hero's children, so this also checks that it is
    // attached to the hero and not just present in the scene.
    GameObject* skis = Modules::GetChildObject(hero, "Skis");
    ASSERT_NE(skis, nullptr);
    EXPECT_EQ(skis->GetComponent<SkisController>()->idSkis, "008");
}

}  // namespace
}  // namespace glacier
