// The authored track in data/: it loads, passes the validator and covers every kind of content;
// the validator rejects each fault it is there for; the templates built from it keep the rules
// the segment reset relies on.
#include <gtest/gtest.h>

#include <set>

#include "content/TrackBuilder.h"
#include "content/TrackData.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"
#include "track/BonusRoadDown.h"
#include "track/CreatePoolTerrains.h"
#include "track/SegmentItem.h"

namespace glacier {
namespace {

TrackData Shipped() {
    TrackData d;
    std::string error;
    EXPECT_TRUE(LoadTrackData(std::string(GLACIER_SOURCE_DIR) + "/data", d, error)) << error;
    return d;
}

void Visit(const ObstacleSpec& o, const std::function<void(const ObstacleSpec&)>& f) {
    f(o);
    for (const auto& p : o.parts) Visit(p, f);
}

TEST(TrackData, ShippedFilesPassTheValidator) {
    const TrackData d = Shipped();
    EXPECT_EQ(ValidateTrackData(d), std::vector<std::string>{});
}

TEST(TrackData, ShippedTrackCoversEveryKindOfContent) {
    const TrackData d = Shipped();
    EXPECT_GE(d.segments.size(), 24u);
    EXPECT_GE(d.NormalScenes().size(), 3u);
    EXPECT_GE(d.BonusScenes().size(), 1u);
    std::set<int> kinds, barriers, fallings;
    bool wallLeft = false, wallRight = false, moving = false, lights = false, horn = false, parts = false;
    bool menuYes = false, menuNo = false, coins = false, items = false, alternate = false;
    for (const auto& s : d.segments) {
        (s.supportMenu ? menuYes : menuNo) = true;
        coins |= !s.coins.empty();
        items |= !s.items.empty();
        for (const auto* list : {&s.obstacles, &s.alternates})
            for (const auto& top : *list) {
                alternate |= !top.other.empty();
                parts |= !top.parts.empty();
                Visit(top, [&](const ObstacleSpec& o) {
                    kinds.insert(static_cast<int>(o.kind));
                    if (o.kind == ObstacleKind::trapRoad) return;
                    barriers.insert(static_cast<int>(o.typeBarrier));
                    fallings.insert(static_cast<int>(o.typeFalling));
                    wallLeft |= o.wallLeft;
                    wallRight |= o.wallRight;
                    moving |= o.speedMove < 0;
                    lights |= o.lights && o.speedMove < 0;
                    horn |= o.horn;
                });
            }
    }
    EXPECT_EQ(kinds.size(), 7u);
    EXPECT_EQ(barriers.size(), 4u);
    EXPECT_EQ(fallings.size(), 4u);
    EXPECT_TRUE(wallLeft && wallRight && moving && lights && horn && parts);
    EXPECT_TRUE(menuYes && menuNo && coins && items && alternate);
}

// A run starts at the head of a normal scene, in the tutorial too: those segments stand still.
TEST(TrackData, NormalScenesOpenWithStillSegments) {
    const TrackData d = Shipped();
    for (int i : d.NormalScenes()) {
        const SceneSpec& sc = d.scenes[static_cast<size_t>(i)];
        for (int k = 0; k < d.tuning.maxShowTerrainFront; ++k) {
            const SegmentSpec* s = d.FindSegment(sc.codes[static_cast<size_t>(k)]);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->supportMenu) << sc.name << " " << s->code;
            for (const auto& o : s->obstacles) {
                EXPECT_NE(o.kind, ObstacleKind::trapRoad) << s->code;
                EXPECT_EQ(o.speedMove, 0.0f) << s->code;
            }
        }
    }
}

TEST(TrackData, ValidatorRejectsEachFault) {
    struct Case {
        const char* name;
        std::function<void(TrackData&)> mutate;
        const char* expect;
    };
    const Case cases[] = {
        {"code without template", [](TrackData& d) { d.scenes[0].codes.push_back("ZZZ"); }, "names no segment"},
        {"scene too short", [](TrackData& d) { d.scenes[0].codes.resize(3); }, "too short for the shown window"},
        {"bonus shorter than its run",
         [](TrackData& d) { d.tuning.maxShowTerrainBack = 20; },
         "shorter than its backward run"},
        {"substitute missing",
         [](TrackData& d) {
             for (auto& s : d.segments)
                 if (s.code == "T01") s.substitutes = {"C25"};
         },
         "substitute C25 of T01 is not in the scene"},
        {"alternate inside its owner",
         [](TrackData& d) {
             auto& o = d.segments[8].obstacles[0];
             o.id = "owner";
             o.parts.at(0).id = "nose";
             o.other = "nose";
         },
         "is part of the obstacle itself"},
        {"alternate is its owner",
         [](TrackData& d) {
             auto& o = d.segments[5].obstacles[0];
             o.id = "self";
             o.other = "self";
         },
         "is part of the obstacle itself"},
        {"replacement cycle",
         [](TrackData& d) {
             auto& obs = d.segments[5].obstacles;
             obs[0].id = "a";
             obs[1].id = "b";
             obs[0].other = "b";
             obs[1].other = "a";
         },
         "cycle"},
        {"unknown alternate",
         [](TrackData& d) { d.segments[5].obstacles[0].other = "nowhere"; }, "does not exist"},
        {"lane off the track", [](TrackData& d) { d.segments[5].obstacles[0].lane = 2; }, "off the track"},
        {"duplicate code", [](TrackData& d) { d.segments[6].code = d.segments[5].code; }, "used twice"},
        {"no normal scene",
         [](TrackData& d) {
             for (auto& s : d.scenes) s.bonus = true;
         },
         "no normal scene"},
    };
    for (const Case& c : cases) {
        TrackData d = Shipped();
        c.mutate(d);
        const auto faults = ValidateTrackData(d);
        bool found = false;
        for (const auto& f : faults) found |= f.find(c.expect) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": " << (faults.empty() ? "no fault" : faults.front());
    }
}

TEST(TrackData, MalformedDocumentsAreReportedNotThrown) {
    TrackData d;
    std::string error;
    EXPECT_FALSE(ParseTrackData("{", "{}", "{}", d, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ParseTrackData(R"({"segments":[{"code":"A","obstacles":[{"kind":"dragon"}]}]})", "{}", "{}", d, error));
    EXPECT_NE(error.find("dragon"), std::string::npos);
    EXPECT_FALSE(ParseTrackData(R"({"segments":[{"code":"A","length":"long"}]})", "{}", "{}", d, error));
    EXPECT_NE(error.find("length"), std::string::npos);
}

TEST(TrackData, SanitizingDropsWhatTheTrackCannotStream) {
    TrackData d = Shipped();
    d.scenes[0].codes.insert(d.scenes[0].codes.begin() + 2, "ZZZ");
    d.scenes[1].codes.resize(2);
    EXPECT_FALSE(SanitizeTrackData(d).empty());
    EXPECT_EQ(std::count(d.scenes[0].codes.begin(), d.scenes[0].codes.end(), "ZZZ"), 0);
    EXPECT_TRUE(d.scenes[1].codes.empty());
    const auto normal = d.NormalScenes();
    EXPECT_EQ(std::count(normal.begin(), normal.end(), 1), 0);
}

class TrackBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
    }
    void TearDown() override { Engine::Get().Reset(); }
};

TEST_F(TrackBuildTest, TemplatesKeepTheSegmentRules) {
    const TrackData d = Shipped();
    GameObject* holder = GameObject::Create("Templates");
    holder->SetActive(false);
    const auto templates = BuildSegmentTemplates(d, holder);
    ASSERT_EQ(templates.size(), d.segments.size());
    for (GameObject* t : templates) {
        auto* info = t->GetComponent<TerrainInformation>();
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->coinDisplays && info->coinInsteads);
        info->GetStart();
        for (auto& r : info->listDisplays)
            EXPECT_TRUE(r->GetComponent<BarrierController>() || FindSegmentItem(r.get()))
                << info->codeTerrain << " " << r->name;
        // Every obstacle collider names its whole obstacle, which decides for itself.
        std::vector<BarrierInformation*> records;
        t->GetComponentsInChildren(records, true);
        for (BarrierInformation* rec : records) {
            ASSERT_TRUE(rec->parentBarrier) << info->codeTerrain;
            EXPECT_NE(rec->gameObject()->GetComponent<BoxCollider>(), nullptr);
            const bool bank = rec->neverDestroy && rec->parentBarrier.get() == rec->gameObject();
            EXPECT_TRUE(bank || rec->parentBarrier->GetComponent<BarrierController>()) << info->codeTerrain;
        }
        // A trap piece moves itself and is a display object, so every laying restores it.
        std::vector<BonusRoadDown*> traps;
        t->GetComponentsInChildren(traps, true);
        for (BonusRoadDown* trap : traps) {
            EXPECT_EQ(trap->parentTran.get(), trap->gameObject());
            bool listed = false;
            for (auto& r : info->listDisplays) listed |= r.get() == trap->gameObject();
            EXPECT_TRUE(listed) << info->codeTerrain;
        }
    }
}

TEST_F(TrackBuildTest, PoolBuildsEverySceneFromTheData) {
    const TrackData d = Shipped();
    GameObject* poolObj = GameObject::Create("PoolTerrains");
    CreatePoolTerrains* pool = SetUpTerrainPool(d, poolObj);
    ASSERT_NE(pool, nullptr);
    pool->StartBuild();
    int frames = 0;
    while (pool->Progress() < 1.0f && frames < 5000) {
        Engine::Get().Frame(1.0 / 60.0);
        ++frames;
    }
    size_t codes = 0;
    for (const auto& sc : d.scenes) codes += sc.codes.size();
    EXPECT_EQ(pool->instancesCreated(), static_cast<int>(codes));
    ASSERT_EQ(pool->listUseTerrain.size(), d.scenes.size());
    for (size_t i = 0; i < d.scenes.size(); ++i)
        for (size_t j = 0; j < d.scenes[i].codes.size(); ++j) {
            const auto& inst = pool->listUseTerrain[i].listTerrain[j];
            ASSERT_TRUE(inst);
            EXPECT_EQ(inst->codeTerrain, d.scenes[i].codes[j]);
            EXPECT_FALSE(inst->gameObject()->activeSelf());
        }
}

}  // namespace
}  // namespace glacier
