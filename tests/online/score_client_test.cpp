// The score-server client's requests and reply reading, over the recording HTTP fake.
#include <gtest/gtest.h>

#include "WebServicesFixture.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "online/LoadListEnemy.h"
#include "online/ScoreClient.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Web.h"

namespace glacier {
namespace {

// A component to run PostScore on, with the flag it reports through. A post made through NewPoster
// gets an object of its own, so a test can destroy one poster without touching another.
class Poster : public Behaviour<Poster> {
public:
    bool statusPost = false;
};

class ScoreClient : public test::WebServicesTest {
protected:
    Poster* NewPoster() { return GameObject::Create("Poster")->AddComponent<Poster>(); }
};

TEST(ScoreClientReplies, ListsKeepLinePositionsAndTheServersOrder) {
    EXPECT_FALSE(online::ParseList(""));
    EXPECT_FALSE(online::ParseList("null"));
    // The text has no semicolon, so only the name is present: a missing avatar reads as "Null", a
    // missing score as an empty string.
    const auto one = online::ParseList("Null");  // one record with too few fields
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ((*one)[0].name(), "Null");
    EXPECT_EQ((*one)[0].avatar(), "Null");
    EXPECT_EQ((*one)[0].score(), "");
    const auto three = online::ParseList("B;Null;9\n\nA;http://x/a.png;9;extra\n");
    ASSERT_TRUE(three);
    ASSERT_EQ(three->size(), 2u);
    EXPECT_EQ((*three)[0].line, 0u);
    EXPECT_EQ((*three)[1].line, 2u);  // rank 3
    EXPECT_EQ((*three)[1].avatar(), "http://x/a.png");
    EXPECT_EQ((*three)[1].score(), "9");
}

TEST_F(ScoreClient, PostSendsTheFormInOrderAndRoundsHalvesToEven) {
    // The space and the ampersand would break the form if sent raw; they must arrive as + and %26.
    // In the name below, the accented letter becomes its two UTF-8 bytes, %C3%AB.
    device.id = "dev 1&2";
    Modules::fbName = "Zoë; x";
    Modules::fbLinkAvatar = "";
    // 12.5 and 13.5 lie halfway between whole numbers and go to the even neighbour, 12 and 14;
    // rounding halves up would send 13 for the first.
    struct Case {
        double score;
        const char* sent;
    } cases[] = {{12.5, "12"}, {13.5, "14"}, {1234.49, "1234"}, {0, "0"}};
    for (const auto& c : cases) {
        Modules::totalScore = c.score;
        Poster* p = NewPoster();
        // The request is read back with no frame in between, so PostScore must send it as soon as
        // the coroutine starts.
        p->StartCoroutine(online::PostScore(&p->statusPost));
        ASSERT_FALSE(http.sent.empty());
        EXPECT_EQ(http.sent.back().url, "http://127.0.0.1:8080/server/PostScoreST.php");
        EXPECT_EQ(http.sent.back().body, std::string("table=useSnowTrail&idUser=dev+1%262&name=Zo%C3%AB%3B+x&avatar=Null&score=") +
                                             c.sent + "&country=Null&win=0&lose=0&fail=0");
    }
    // Until a code is saved the country goes out as Null, as in the loop above. Once saved, it
    // reaches both the post and the last field of the country list's form.
    SaveLoadData::SaveData("CodeCountry", "JR", true);
    Poster* p = NewPoster();
    p->StartCoroutine(online::PostScore(&p->statusPost));
    EXPECT_NE(http.sent.back().body.find("&country=JR&"), std::string::npos);
    EXPECT_EQ(online::CountryListForm().back().second, "JR");
}

TEST_F(ScoreClient, OnlyExactlyDoneIsSuccessAndFailedCountsTravelWithTheNextPost) {
    Modules::winNow = 2;
    Modules::loseNow = 1;
    Modules::failNow = 3;
    // A newline, a leading space or a lower-case d is enough to make the reply a failure.
    for (const char* reply : {"Done\n", " Done", "done", "null", ""}) {
        SCOPED_TRACE(reply);
        Poster* p = NewPoster();
        // Starts as true, so the false seen after the reply must have been written by PostScore.
        p->statusPost = true;
        p->StartCoroutine(online::PostScore(&p->statusPost));
        EXPECT_NE(http.sent.back().body.find("&win=2&lose=1&fail=3"), std::string::npos);
        http.Finish(http.sent.size() - 1, {200, reply});
        Frames(1);
        EXPECT_FALSE(p->statusPost);
        // The counts are back after the failed reply, which is why the next turn of the loop can
        // expect the same 2, 1 and 3 in its body.
        EXPECT_EQ(Modules::winNow, 2);
        EXPECT_EQ(Modules::loseNow, 1);
        EXPECT_EQ(Modules::failNow, 3);
    }
    // Two posts at once (the leaderboard and the opponent list) carry the counts only once, and a
    // race finished while they are on their way keeps its count.
    Poster* a = NewPoster();
    Poster* b = NewPoster();
    // The first post takes 2, 1 and 3 out of Modules when it starts, so the second finds zeros
    // there.
    a->StartCoroutine(online::PostScore(&a->statusPost));
    b->StartCoroutine(online::PostScore(&b->statusPost));
    EXPECT_NE(http.sent[http.sent.size() - 2].body.find("&win=2&lose=1&fail=3"), std::string::npos);
    EXPECT_NE(http.sent.back().body.find("&win=0&lose=0&fail=0"), std::string::npos);
    // The count is 0 while both posts are under way, so this makes it 1. Success must leave it
    // alone: clearing the counts on "Done" would lose this win.
    Modules::winNow += 1;
    http.Finish(http.sent.size() - 2, {200, "Done"});
    http.Finish(http.sent.size() - 1, {200, "Done"});
    Frames(1);
    EXPECT_TRUE(a->statusPost);
    EXPECT_TRUE(b->statusPost);
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(Modules::loseNow, 0);
    EXPECT_EQ(Modules::failNow, 0);
    // A post whose screen goes away before the reply gives its counts back.
    Poster* gone = NewPoster();
    gone->StartCoroutine(online::PostScore(&gone->statusPost));
    EXPECT_EQ(Modules::winNow, 0);
    // No reply is given to this post, so the win can only come back through the destruction of its
    // object.
    GameObject::Destroy(gone->gameObject());
    Frames(2);
    EXPECT_EQ(Modules::winNow, 1);
}

// With no usable device id the post is skipped but still reported as a success, so whoever waits
// on the flag carries on.
TEST_F(ScoreClient, ADeviceIdOfNullSendsNothingAndGoesOn) {
    device.id = "Null";
    Poster* p = NewPoster();
    p->StartCoroutine(online::PostScore(&p->statusPost));
    EXPECT_TRUE(http.sent.empty());
    EXPECT_TRUE(p->statusPost);
}

TEST(ScoreClientReplies, OpponentsFromTheCountryList) {
    // Modules is static state and this test has no fixture, so it resets the values itself before
    // relying on them.
    Modules::RestoreDefaults();
    Modules::totalScore = 500;
    // Rows scoring at least the player's 500 are kept: A with 900 and B with exactly 500. C's
    // score is not a number, D has none, and E is one point short.
    LoadListEnemy::ReadCountryList("A;Null;900\nB;Null;500\nC;Null;9x\n\nD;Null\nE;http://e;499");
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"A", "B"}));
    Modules::RestoreDefaults();
    LoadListEnemy::ReadCountryList("null");
    EXPECT_TRUE(Modules::fbNameEnemy.empty());
}

}  // namespace
}  // namespace glacier
