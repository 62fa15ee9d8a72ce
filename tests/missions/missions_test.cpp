// The day's mission and challenge: records as read, rewards as paid, and the controllers' fetch,
// acceptance and daily rules over the recording HTTP fake.
#include <gtest/gtest.h>

#include "WebServicesFixture.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "missions/DailyController.h"
#include "missions/DailyRecords.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "platform/Web.h"

namespace glacier {
namespace {

using missions::ParseChallenge;
using missions::ParseMission;

// A record has exactly six fields parted by semicolons, of which the last four are the kind, the
// count, the reward's kind and its amount. The parser gives a whole record or nothing, so callers
// never see one half filled.
TEST(MissionRecords, OnlyWholeWellFormedRecordsAreRead) {
    const auto m = ParseMission("2027-01-05;s3;2;10;0;250");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, 2);
    EXPECT_EQ(m->count, 10);
    EXPECT_EQ(m->rewardKind, 0);
    EXPECT_EQ(m->amount, 250);
    // Each entry breaks one rule: too few or too many fields, a count of zero or less, a negative
    // kind or amount, text or a space inside a number, a number too large for an int
    // (99999999999), an empty last field.
    for (const char* bad : {"", "null", "a;b;2;10;0", "a;b;2;10;0;250;9", "a;b;2;-5;0;250", "a;b;2;0;0;250",
                            "a;b;2;10;0;-5", "a;b;-1;10;0;250", "a;b;2;10;-2;250", "a;b;x;10;0;250",
                            "a;b;2;1 0;0;250", "a;b;2;99999999999;0;250", "a;b;2;10;0;"})
        EXPECT_FALSE(ParseMission(bad)) << bad;

    // The third field is the word, split into its letters, and the last is the reward's range as
    // low,high.
    const auto c = ParseChallenge("2027-01-05;s0;RUN;0;200,600");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->letters, (std::vector<std::string>{"R", "U", "N"}));
    EXPECT_EQ(c->low, 200);
    EXPECT_EQ(c->high, 600);
    // Low must be below high: "5,5" is refused as well as "600,200", because the reward is drawn
    // from low up to but not including high, and equal ends leave nothing to draw.
    for (const char* bad : {"a;b;RUN;0", "a;b;RUN;0;1,5;x", "a;b;;0;1,5", "a;b;RUN;0;600,200", "a;b;RUN;0;5,5",
                            "a;b;RUN;0;5", "a;b;RUN;0;,5", "a;b;RUN;0;a,b", "a;b;RUN;0;-1,4", "a;b;RUN;0;1,4,7",
                            "a;b;RUN;z;1,4"})
        EXPECT_FALSE(ParseChallenge(bad)) << bad;
}

TEST(MissionRewards, CoinsAreRoundedToHundredsHalvesToEven) {
    // Worked through in hundreds: 250 is 2.5 and goes to the even 2, so 200; 350 is 3.5 and goes
    // to 4, so 400; 1050 is 10.5 and goes to 10, so 1000. Anything that would round to zero, such
    // as 40, is lifted to 100.
    const std::pair<int, int> cases[] = {{260, 300}, {250, 200}, {350, 400}, {40, 100}, {0, 100},
                                         {149, 100}, {150, 200}, {1049, 1000}, {1050, 1000}};
    for (auto [amount, paid] : cases) EXPECT_EQ(missions::CoinReward(amount), paid) << amount;
}

class Missions : public test::WebServicesTest {
protected:
    void Frames(int n = 2) { WebServicesTest::Frames(n); }
    // The last request answered with `reply`.
    void Reply(const std::string& reply) {
        // Answers the newest request only, so one must have been sent before. Tests with several
        // requests open call Finish with an index instead. The frames afterwards let the reply
        // reach the controller.
        http.Finish(http.sent.size() - 1, {200, reply});
        Frames();
    }
    // Reads the value back through the save layer, so a test sees what was stored and not just
    // what the globals in Modules hold.
    static std::string Saved(const char* key) { return SaveLoadData::LoadData(key, true); }
};

// The kinds are 0 coins, 1 keys, 2 skis, 3 head starts and 4 score boosters. A reward that would
// pass its cap is cut to fit, not refused: 5 + 4 boosters become 7, 2 + 50 head starts become 10,
// 9990 + 20 skis become 9999.
TEST_F(Missions, RewardsArePaidByKindWithinEachCap) {
    Modules::totalScoreBooster = 5;
    Modules::totalHeadStart = 2;
    missions::BonusMissionsChallenge(4, "", 4);
    EXPECT_EQ(Modules::totalScoreBooster, 7);
    EXPECT_EQ(Modules::totalHeadStart, 2);
    missions::BonusMissionsChallenge(3, "", 50);
    EXPECT_EQ(Modules::totalHeadStart, 10);
    Modules::totalSkis = 9990;
    missions::BonusMissionsChallenge(2, "", 20);
    EXPECT_EQ(Modules::totalSkis, 9999);
    Modules::totalCoin = 10;
    missions::BonusMissionsChallenge(0, "", 260);
    // 260 is rounded to 300 before it is added, so 10 becomes 310. Only coins are rounded.
    EXPECT_EQ(Modules::totalCoin, 310);
    EXPECT_EQ(Saved("SaveCoin"), "310");
    Modules::totalKey = 3;
    missions::BonusMissionsChallenge(1, "", -5);  // a negative amount pays nothing
    EXPECT_EQ(Modules::totalKey, 3);
    missions::BonusMissionsChallenge(9, "", 5);  // a kind the game does not know pays nothing
    EXPECT_EQ(Modules::totalCoin, 310);
}

TEST_F(Missions, FirstStartAcceptsTheDaysMissionAndACompletionIsNotOfferedAgainThatDay) {
    const std::string record = "2027-01-05;s3;2;10;0;250";
    auto* c = GameObject::Create("Daily")->AddComponent<MissionsController>();
    // With this flag set, the reply is accepted without a tap on Apply.
    Modules::newMissions = true;
    c->StartShowMessage(false);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].url, Modules::linkGetMissions);
    EXPECT_EQ(http.sent[0].body, "table=MissionsVireo");
    Reply(record);
    EXPECT_EQ(c->state(), DailyController::State::Accepted);
    EXPECT_EQ(Modules::dataMissionsUse, record);
    EXPECT_EQ(Saved("SaveDataMissions"), record);
    // Taken from the record's count, the goal that runItemMissions is measured against.
    EXPECT_EQ(Modules::totalItemMissions, 10);

    // Nine of ten, then a crash: the next run starts again at 0 of 10.
    Modules::runItemMissions = 9;
    // Progress is dropped while the accepted record stays, so the mission begins anew with each
    // run.
    missions::ResetMissions();
    EXPECT_EQ(Modules::runItemMissions, 0);

    // Completed as the run's counting does it; the same record the same day offers nothing.
    Modules::newMissions = false;
    // Completion is written by hand here: the record moves from in use to old. The fetch then
    // finds the day's record equal to the old one and ends in Nothing.
    Modules::dataMissionsOld = record;
    Modules::dataMissionsUse.clear();
    c->StartShowMessage(false);
    Reply(record);
    EXPECT_EQ(c->state(), DailyController::State::Nothing);
    EXPECT_TRUE(Modules::dataMissionsUse.empty());

    // The next day's first start-up accepts it again.
    Modules::newMissions = true;
    // The old record still equals the reply at this point, so it is these flags that get it
    // accepted in spite of the completion.
    Modules::autoGetMissions = true;
    c->StartShowMessage(false);
    Reply(record);
    EXPECT_EQ(c->state(), DailyController::State::Accepted);
    EXPECT_EQ(Modules::dataMissionsUse, record);
}

TEST_F(Missions, CancelThenApplyReacceptsAndBadRepliesOfferNothing) {
    const std::string record = "d;s1;1;15;1;2";
    auto* c = GameObject::Create("Daily")->AddComponent<MissionsController>();
    c->StartShowMessage(false);
    Reply(record);
    Modules::runItemMissions = 4;
    // One button does both jobs, chosen by the state. On an accepted record it clears the record
    // in memory and in the store and asks the server again, which is why a Reply has to follow.
    c->ButtonApplyCancelClick();  // Cancel: fetches again, offered with Apply
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    EXPECT_EQ(Saved("SaveDataMissions"), "");
    Reply(record);
    // After a cancel the same record is only offered; accepting it at once would undo the player's
    // choice.
    EXPECT_EQ(c->state(), DailyController::State::Offered);
    c->ButtonApplyCancelClick();  // Apply
    EXPECT_EQ(c->state(), DailyController::State::Accepted);
    EXPECT_EQ(Modules::dataMissionsUse, record);
    // The 4 items collected before the cancel do not carry over to the record taken up again.
    EXPECT_EQ(Modules::runItemMissions, 0);

    for (const char* bad : {"", "null", "d;s1;1;15;1", "d;s1;1;15;1;2;3", "d;s1;1;-5;1;2", "d;s1;1;15;1;-5"}) {
        // Emptied before each fetch, so that a record left from an earlier pass cannot be mistaken
        // for the outcome of this reply.
        Modules::dataMissionsUse.clear();
        c->StartShowMessage(false);
        Reply(bad);
        EXPECT_EQ(c->state(), DailyController::State::Nothing) << bad;
        EXPECT_TRUE(Modules::dataMissionsUse.empty()) << bad;
    }
    // Apply with nothing offered just closes.
    c->ButtonApplyCancelClick();
    EXPECT_EQ(c->state(), DailyController::State::Nothing);
}

TEST_F(Missions, ALateReplyOfAnOlderFetchNeverReplacesTheNewerRecord) {
    auto* c = GameObject::Create("Daily")->AddComponent<ChallengeController>();
    c->StartShowMessage(false);
    // A second fetch while the first is still open. The replies then come in reverse order, and
    // only the one belonging to the latest fetch may count.
    c->GetValue();
    ASSERT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(http.sent[1].body, "table=ChallengeVireo");
    http.Finish(1, {200, "d;new;SNOW;1;1,4"});
    Frames();
    http.Finish(0, {200, "d;old;RUN;0;200,600"});
    Frames();
    EXPECT_EQ(Modules::dataChallengeUse, "d;new;SNOW;1;1,4");
    // Four letters are SNOW; RUN would leave three, so this also shows that the letters were not
    // rebuilt from the late reply.
    EXPECT_EQ(Modules::listTextRequire.size(), 4u);
}

TEST_F(Missions, ChallengeLettersAreColouredAsCollectedAndItsRewardIsDrawnFromTheRange) {
    GameObject* panel = GameObject::Create("PanelChallenge");
    GameObject* content = GameObject::Create("Content", panel);
    // The one label present at the start. UpdateValueChallenge has to bring the content to one
    // label for each letter of the word.
    GameObject::Create("Text", content)->AddComponent<Label>();
    Modules::panelChallenge = panel;
    Modules::dataChallengeUse = "d;s0;RUN;0;200,600";
    missions::ResetChallenge();
    EXPECT_GE(Modules::totalBonusChallenge, 200);
    // Strictly below: the upper end of the range is never drawn.
    EXPECT_LT(Modules::totalBonusChallenge, 600);
    const Color yellow(1, 235 / 255.0f, 4 / 255.0f, 1), blue(0, 40 / 255.0f, 70 / 255.0f, 1);
    // Gives the letters in child order, each with true if it is yellow, the colour of a collected
    // one. Children without a Label are passed over.
    auto colours = [&] {
        Frames(1);  // destroyed copies go at the end of the frame
        std::vector<std::pair<std::string, bool>> out;
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* l = content->GetChild(i)->GetComponent<Label>())
                out.emplace_back(l->text, l->color.r == yellow.r && l->color.g == yellow.g);
        return out;
    };
    missions::UpdateValueChallenge();
    EXPECT_EQ(colours(), (std::vector<std::pair<std::string, bool>>{{"R", false}, {"U", false}, {"N", false}}));
    // Set directly, as collecting the first two letters in a run would leave it; the third must
    // keep its uncollected colour.
    Modules::listTextColect = {"R", "U"};
    missions::UpdateValueChallenge();
    EXPECT_EQ(colours(), (std::vector<std::pair<std::string, bool>>{{"R", true}, {"U", true}, {"N", false}}));
    (void)blue;
    // The labels are kept from one word to the next: a shorter word leaves no letter of the last
    // one behind, a longer one gets its own.
    Modules::listTextColect.clear();
    // Two letters after three: a leftover label would show up as a third entry in the comparison.
    Modules::listTextRequire = {"G", "O"};
    missions::UpdateValueChallenge();
    EXPECT_EQ(colours(), (std::vector<std::pair<std::string, bool>>{{"G", false}, {"O", false}}));
    Modules::listTextColect = {"S"};
    Modules::listTextRequire = {"S", "N", "O", "W"};
    missions::UpdateValueChallenge();
    EXPECT_EQ(colours(),
              (std::vector<std::pair<std::string, bool>>{{"S", true}, {"N", false}, {"O", false}, {"W", false}}));

    // A saved record whose range is empty draws nothing and is dropped.
    for (const char* bad : {"d;s0;RUN;0;600,200", "d;s0;RUN;0;5", "d;s0;RUN;0;a,9"}) {
        // Put straight into the global, past the check a fetched reply goes through, so
        // ResetChallenge has to refuse the record itself.
        Modules::dataChallengeUse = bad;
        Modules::totalBonusChallenge = 0;
        missions::ResetChallenge();
        // SNOW is still in this list at the first pass, so finding it empty shows that a bad
        // record also clears the previous word.
        EXPECT_TRUE(Modules::listTextRequire.empty()) << bad;
        EXPECT_TRUE(Modules::dataChallengeUse.empty()) << bad;
        EXPECT_EQ(Modules::totalBonusChallenge, 0) << bad;
    }
}

}  // namespace
}  // namespace glacier
