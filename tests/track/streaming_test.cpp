// Laying, moving, retiring and substituting segments.
#include "TrackFixture.h"

namespace glacier::testing {
namespace {

class StreamingTest : public TrackTest {
protected:
    void SimpleScene(int count, float length = 20.0f) {
        std::vector<std::string> codes;
        for (int i = 0; i < count; ++i) {
            std::string c = "S" + std::to_string(i);
            MakeTemplate({c, length});
            codes.push_back(c);
        }
        MakePool({codes});
    }
    void StartRun() {
        tc_->numEditSpeed = 30.0f;
        Modules::speedGame = 1.0f;
        tc_->ResetTerrain();
        Modules::statusGame = StatusGame::play;
    }
};

TEST_F(StreamingTest, PoolBuildsOneInstancePerCodeAndFixedStep) {
    MakeTemplate({"A"});
    MakeTemplate({"B"});
    GameObject* obj = GameObject::Create("PoolTerrains");
    auto* pool = obj->AddComponent<CreatePoolTerrains>();
    pool->listTypeTerrain = templateList_;
    pool->listSceneTerrain = {{{"A", "B", "A"}}, {{"B"}}};
    pool->CallStart();
    EXPECT_EQ(pool->totalObject, 4);
    EXPECT_FLOAT_EQ(pool->GetPercent(), 0.0f);
    Engine::Get().Frame(1.0 / Time::stepsPerSecond);  // exactly one fixed step
    EXPECT_EQ(pool->runTime, 1);
    EXPECT_FLOAT_EQ(pool->GetPercent(), 0.25f);
    Engine::Get().RunFrames(10);
    ASSERT_TRUE(pool->IsReady());
    ASSERT_EQ(pool->listUseTerrain.size(), 2u);
    const auto& s0 = pool->listUseTerrain[0].listTerrain;
    ASSERT_EQ(s0.size(), 3u);
    EXPECT_EQ(s0[0]->codeTerrain, "A");
    EXPECT_EQ(s0[1]->codeTerrain, "B");
    EXPECT_NE(s0[0].get(), s0[2].get());  // each occurrence is its own instance
    for (auto& r : s0) EXPECT_FALSE(r->gameObject()->activeSelf());
    EXPECT_EQ(pool->instancesCreated(), 4);
    // The pool survives the scene change.
    Engine::Get().RegisterScene("MainGame", [] {});
    Engine::Get().LoadSceneNow("MainGame");
    EXPECT_TRUE(s0[0]);
}

TEST_F(StreamingTest, ForwardRunWrapsAndKeepsTheWindowJoined) {
    SimpleScene(6);
    MakeController({0});
    StartRun();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"S0", "S1", "S2", "S3"}));
    EXPECT_FLOAT_EQ(tc_->listShowTerrain[0]->transform().localPosition.z, 0.0f);
    EXPECT_FLOAT_EQ(tc_->listShowTerrain[3]->transform().localPosition.z, 60.0f);
    // Half its length plus 15 = 25 units until the first one is retired, at 0.5 per frame.
    RunChecked(49);
    EXPECT_EQ(ShownCodes().front(), "S0");
    RunChecked(2);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"S1", "S2", "S3", "S4"}));
    // Each further segment takes 40 frames; after 3 more the list has wrapped to S0.
    RunChecked(40 * 3);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"S4", "S5", "S0", "S1"}));
    RunChecked(4000);
    EXPECT_EQ(pool_->instancesCreated(), 6);
}

TEST_F(StreamingTest, BonusRoadStopsAtTheEndOfItsList) {
    SimpleScene(6);
    MakeController({0});
    StartRun();
    Modules::useBonus = true;
    RunChecked(51 + 40);  // S0 and S1 retired: S4 and S5 laid
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"S2", "S3", "S4", "S5"}));
    RunChecked(40 * 2);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"S4", "S5"}));
}

TEST_F(StreamingTest, NoMotionOutsidePlay) {
    SimpleScene(6);
    MakeController({0});
    StartRun();
    Modules::statusGame = StatusGame::menu;
    RunChecked(100);
    EXPECT_FLOAT_EQ(tc_->listShowTerrain[0]->transform().localPosition.z, 0.0f);
}

TEST_F(StreamingTest, SubstitutionChanceZeroAndHundred) {
    MakeTemplate({"A", 20, true, {"X"}, 0});
    MakeTemplate({"B", 20, true, {"X"}, 100});
    MakeTemplate({"C"});
    MakeTemplate({"X"});
    MakePool({{"A", "B", "C", "C", "C", "X"}});
    MakeController({0});
    StartRun();
    // A (0 %) stays; B (100 %) becomes the X of position 5, which is off and outside the window.
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"A", "X", "C", "C"}));
    // Later passes draw again every time B is due; the window stays valid throughout.
    RunChecked(60 * 40);
}

// Near the end of the list the positions that come next are those at its start: a replacement
// must not be taken from them, or the wrapped list would lay a segment that is still shown.
TEST_F(StreamingTest, ReplacementNeverComesFromTheWrappedWindow) {
    MakeTemplate({"A"});
    MakeTemplate({"B"});
    MakeTemplate({"C"});
    MakeTemplate({"D"});
    MakeTemplate({"E"});
    MakeTemplate({"F", 20, true, {"A"}, 100});
    MakePool({{"A", "B", "C", "D", "E", "F"}});
    MakeController({0});
    StartRun();
    int fLaid = 0;
    for (int i = 0; i < 6 * 40 * 5; ++i) {
        RunChecked(1);
        for (auto& r : tc_->listShowTerrain)
            if (r->codeTerrain == "F") ++fLaid;
    }
    EXPECT_GT(fLaid, 0);  // F itself is laid, as no free A outside the window exists
}

TEST_F(StreamingTest, PendingCodesAreReproducedInOrder) {
    MakeTemplate({"A", 20, true, {"X", "Y"}, 0});
    MakeTemplate({"X"});
    MakeTemplate({"Y"});
    MakeTemplate({"C"});
    MakePool({{"A", "A", "C", "C", "C", "X", "Y", "C"}});
    MakeController({0});
    Modules::listCodeTerrain = "Y;X;C";
    StartRun();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"Y", "X", "C", "C"}));
    EXPECT_EQ(tc_->listCodeTerrain, "");
}

TEST_F(StreamingTest, CodeWithoutTemplateIsSteppedOver) {
    MakeTemplate({"A"});
    MakeTemplate({"B"});
    MakePool({{"A", "Missing", "B", "A", "B", "A"}});
    EXPECT_FALSE(pool_->listUseTerrain[0].listTerrain[1]);  // the slot is empty
    MakeController({0});
    StartRun();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"A", "B", "A", "B"}));
    RunChecked(3000);
}

TEST_F(StreamingTest, TutorialRepeatsTheFirstSegments) {
    SimpleScene(8);
    MakeController({0});
    Modules::gameGuide = "YES";
    StartRun();
    RunChecked(51 + 40 * 6);
    for (const auto& c : ShownCodes()) EXPECT_TRUE(c == "S0" || c == "S1" || c == "S2" || c == "S3") << c;
    EXPECT_FLOAT_EQ(Modules::scorePlayer, 0.0f);
}

TEST_F(StreamingTest, NewSceneWithoutAnotherNormalSceneRebuildsTheCurrentOne) {
    SimpleScene(6);
    MakeController({0});
    StartRun();
    RunChecked(200);
    tc_->SetNewScene(-1);
    EXPECT_EQ(tc_->indexScenesNow, 0);
    EXPECT_EQ(tc_->listShowTerrain.size(), 4u);
    EXPECT_FLOAT_EQ(tc_->listShowTerrain[0]->transform().localPosition.z, 0.0f);
    RunChecked(500);
}

TEST_F(StreamingTest, NewSceneDrawsAnotherNormalScene) {
    for (const char* c : {"A", "B", "C", "D", "E"}) MakeTemplate({c});
    MakePool({{"A", "A", "A", "A", "A"}, {"B", "B", "B", "B", "B"}, {"C", "C", "C", "C", "C"}});
    MakeController({0, 1, 2});
    StartRun();
    for (int i = 0; i < 20; ++i) {
        const int before = tc_->indexScenesNow;
        tc_->SetNewScene(-1);
        EXPECT_NE(tc_->indexScenesNow, before);
        RunChecked(3);
    }
}

class BonusRoadTest : public StreamingTest {
protected:
    void Build(int bonusLength) {
        MakeTemplate({"N"});
        MakeTemplate({"K"});
        std::vector<std::string> bonus(static_cast<size_t>(bonusLength), "K");
        MakePool({{"N", "N", "N", "N", "N", "N"}, bonus});
        MakeController({0}, {1});
        tc_->stepSpeedMove = 0.0f;  // keep the ramp out of the speed checks
        StartRun();
        Modules::speedGame = 1.2f;
        Modules::useBonus = true;
    }
};

TEST_F(BonusRoadTest, LaidBackwardsThenForwardsWithTheSpeedRestored) {
    Build(40);
    tc_->SetBonusScene();
    EXPECT_EQ(tc_->runFront, -1);
    EXPECT_EQ(tc_->listShowTerrain.size(), 5u);  // start count + 1
    EXPECT_FLOAT_EQ(tc_->listShowTerrain[0]->transform().localPosition.z, 0.0f);
    EXPECT_FLOAT_EQ(tc_->listShowTerrain[1]->transform().localPosition.z, -20.0f);
    EXPECT_EQ(tc_->oldIndexScenesNow, 0);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.0f);
    // 1.5 s until the first step, then 0.75 every 0.25 s up to 10.5.
    Engine::Get().RunFrames(85);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.0f);
    Engine::Get().RunFrames(10);
    EXPECT_GE(Modules::speedGame, 0.75f);
    bool turned = false;
    float peak = 0;
    for (int i = 0; i < 60 * 60 && !turned; ++i) {
        RunChecked(1);
        peak = std::max(peak, Modules::speedGame);
        turned = tc_->runFront == 1;
    }
    ASSERT_TRUE(turned);
    EXPECT_FLOAT_EQ(peak, 10.5f);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
    EXPECT_TRUE(Modules::startBonusRoad);
    RunChecked(600);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
    // Leaving the bonus road returns to the remembered scene.
    Modules::useBonus = false;
    tc_->SetNewScene(-1);
    EXPECT_EQ(tc_->indexScenesNow, 0);
    EXPECT_EQ(tc_->oldIndexScenesNow, -1);
}

TEST_F(BonusRoadTest, ShortBonusSceneDoesNotKeepTheBonusSpeed) {
    Build(3);  // shorter than the five segments of its backward run
    tc_->SetBonusScene();
    EXPECT_EQ(tc_->runFront, 1);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
    RunChecked(600);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
}

}  // namespace
}  // namespace glacier::testing
