// The restart record the track hands to the hub when a run ends, and the rebuild from it.
#include "TrackFixture.h"

#include "platform/Services.h"

namespace glacier::testing {
namespace {

class RestartRecordTest : public TrackTest {
protected:
    // Lays the track from list position `start` and returns the record.
    PointRunTerrain RecordFrom(const std::vector<SegmentDef>& defs, int start, const char* guide = "NO") {
        std::vector<std::string> codes;
        for (const auto& d : defs) {
            MakeTemplate(d);
            codes.push_back(d.code);
        }
        MakePool({codes});
        MakeController({0});
        Modules::gameGuide = guide;
        Modules::indexRunTerrain = start;
        tc_->ResetTerrain();
        return tc_->GetPointRunTerrain();
    }
};

const SegmentDef kMenu[] = {{"A"}, {"B"}, {"C", 20, false}, {"D"}, {"E"}, {"F"}, {"G"}, {"H"}};

TEST_F(RestartRecordTest, TrackThatMayHeadTheMenuRestartsUnchanged) {
    TrackHooks::heroGroundNear = [] { return 1.5f; };
    const PointRunTerrain p = RecordFrom({std::begin(kMenu), std::end(kMenu)}, 0);
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_FLOAT_EQ(p.w, 1.5f);
    EXPECT_EQ(tc_->listCodeTerrain, "A;B;C;D");
}

TEST_F(RestartRecordTest, SecondSegmentWithoutMenuSupportButFarAheadStillRestartsUnchanged) {
    std::vector<SegmentDef> defs{std::begin(kMenu), std::end(kMenu)};
    defs[1].length = 60;  // C then lies 40 ahead: beyond half its length + 15
    TrackHooks::heroGroundNear = [] { return 2.0f; };
    const PointRunTerrain p = RecordFrom(defs, 1);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.w, 2.0f);
    EXPECT_EQ(tc_->listCodeTerrain, "B;C;D;E");
}

TEST_F(RestartRecordTest, SecondSegmentWithoutMenuSupportNearbyRestartsAtZero) {
    TrackHooks::heroGroundNear = [] { return 2.0f; };
    const PointRunTerrain p = RecordFrom({std::begin(kMenu), std::end(kMenu)}, 1);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_FLOAT_EQ(p.w, 0);
    EXPECT_EQ(tc_->listCodeTerrain, "B;C;D;E");
}

TEST_F(RestartRecordTest, FirstSegmentWithoutMenuSupportFallsBackToAnEarlierOne) {
    const PointRunTerrain p = RecordFrom({std::begin(kMenu), std::end(kMenu)}, 2);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_EQ(tc_->listCodeTerrain, "");
}

TEST_F(RestartRecordTest, NoEarlierMenuSegmentGivesMinusOne) {
    std::vector<SegmentDef> defs{{"A", 20, false}, {"B", 20, false}, {"C"}, {"D"}, {"E"}, {"F"}};
    const PointRunTerrain p = RecordFrom(defs, 1);
    EXPECT_FLOAT_EQ(p.y, -1);
}

TEST_F(RestartRecordTest, PositionWrapsRoundTheList) {
    const PointRunTerrain p = RecordFrom({std::begin(kMenu), std::end(kMenu)}, 6);
    EXPECT_EQ(tc_->runCodeTerrain, 2);
    EXPECT_FLOAT_EQ(p.y, 6);
}

TEST_F(RestartRecordTest, BonusSceneGivesAnEmptyRecord) {
    for (const auto& d : kMenu) MakeTemplate(d);
    MakePool({{"A", "B", "D", "E", "F"}, {"A", "B", "D", "E", "F"}});
    MakeController({0}, {1});
    tc_->ResetTerrain();
    tc_->indexScenesNow = 1;
    tc_->listCodeTerrain = "kept";
    const PointRunTerrain p = tc_->GetPointRunTerrain();
    EXPECT_FLOAT_EQ(p.x + p.y + p.z + p.w, 0);
    EXPECT_EQ(tc_->listCodeTerrain, "kept");
}

// The hub stores the record; the next rebuild lays the same segments, substitutions included.
TEST_F(RestartRecordTest, RebuildReproducesTheSubstitutionsThroughTheHubHook) {
    MakeTemplate({"A", 20, true, {"X"}, 50});
    MakeTemplate({"B", 20, true, {"X"}, 50});
    MakeTemplate({"X"});
    MakePool({{"A", "B", "A", "B", "A", "B", "X", "X", "X", "X"}});
    MakeController({0});
    tc_->numEditSpeed = 30.0f;
    Modules::speedGame = 1.0f;
    tc_->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Engine::Get().RunFrames(333);
    const auto rec = TerrainController::CurrentRestartRecord();
    ASSERT_TRUE(rec.has_value());
    std::vector<std::string> before;
    for (auto& r : tc_->listShowTerrain) before.push_back(r->codeTerrain);
    Modules::indexTypeTerrain = static_cast<int>(rec->typeTerrain);
    Modules::indexRunTerrain = static_cast<int>(rec->indexTerrain);
    Modules::pointRunTerrain = rec->pointTerrain;
    Modules::listCodeTerrain = rec->listCode;
    Modules::statusGame = StatusGame::menu;
    Random::Seed(99);  // a different draw must not matter
    tc_->ResetTerrain();
    std::vector<std::string> after;
    for (auto& r : tc_->listShowTerrain) after.push_back(r->codeTerrain);
    EXPECT_EQ(after, before);
    EXPECT_FLOAT_EQ(tc_->listShowTerrain[0]->transform().localPosition.z, rec->pointTerrain);
}

// The hub stores the record under its saved keys, and keeps the old one when the track has no
// segment to restart from.
TEST_F(RestartRecordTest, HubSavesTheRecordOrKeepsTheOldOne) {
    MemoryStore store;
    Services::store = &store;
    Modules::trackRestartHook = TerrainController::CurrentRestartRecord;
    std::vector<SegmentDef> defs{{"A", 20, false}, {"B", 20, false}, {"C"}, {"D"}, {"E"}, {"F"}};
    RecordFrom(defs, 2);  // C heads the track: it may restart there
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexRunTerrain, 2);
    EXPECT_EQ(Modules::listCodeTerrain, "C;D;E;F");
    EXPECT_TRUE(store.HasKey("SaveIndexRunTerrain"));
    EXPECT_TRUE(store.HasKey("SaveCodeRunTerrain"));
    const int flushes = store.flushCount;
    EXPECT_GT(flushes, 0);

    Modules::indexRunTerrain = 1;  // B heads the next track: nothing earlier may head the menu
    tc_->ResetTerrain();
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexRunTerrain, 1);
    EXPECT_EQ(store.flushCount, flushes);
    Services::store = nullptr;
}

}  // namespace
}  // namespace glacier::testing
