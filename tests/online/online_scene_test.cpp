// The online parts in the game's own main scene, over a recording HTTP fake: the leaderboard page,
// the opponent list, pictures and country detection.
#include <gtest/gtest.h>

#include "backends/net/CurlHttp.h"
#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "i18n/AllLanguages.h"
#include "online/GetCountryPlayer.h"
#include "online/PageAchievement.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "platform/Web.h"
#include "runner/HeroHooks.h"
#include "ui/PageMainGame.h"

namespace glacier {
namespace {

// A location service that is told its outcome in advance: Start jumps straight to afterStart, so
// the caller finds the final status at its next look. Setting afterStart to Failed plays a
// position that cannot be had.
class FixedLocation : public LocationService {
public:
    bool enabled = true;
    Status afterStart = Status::Running;
    double lat = 48.85, lng = 2.35;
    Status now = Status::Stopped;
    bool IsEnabledByUser() const override { return enabled; }
    void Start() override { now = afterStart; }
    void Stop() override { now = Status::Stopped; }
    Status status() const override { return now; }
    double latitude() const override { return lat; }
    double longitude() const override { return lng; }
};

// Points the game's global services at the members of this fixture and runs the real scenes
// against them. The globals hold plain pointers, so TearDown must clear them before the members
// are destroyed.
class OnlineScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Modules::RestoreDefaults();
        Services::store = &store;
        Services::device = &device;
        WebServices::http = &http;
        WebServices::xml = &xml;
        WebServices::location = &location;
        WebServices::InstallPump();
        location.enabled = false;
    }
    // The engine is reset first, while the services are still in place for objects that are going
    // away. One test also calls this midway to start over, so it has to leave a state that SetUp
    // can build on.
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        HeroHooks::Clear();
        Services::store = nullptr;
        Services::device = nullptr;
        WebServices::http = nullptr;
        WebServices::xml = nullptr;
        WebServices::location = nullptr;
        TextureLibrary::Clear();
        Modules::RestoreDefaults();
    }

    // Advances game time only, with no sleeping, so seconds of play pass as fast as the frames
    // compute. The count is cut to whole frames: 0.1 s gives 6, 1.2 s gives 72, and less than 1/60
    // s gives none.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Engine::Get().Frame(1.0 / 60);
    }
    // Goes through the loading scene for at most 30 * 60 = 1800 frames, looking at the scene name
    // after each one, then gives the main scene 30 frames to settle. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void StartGame() {
        RegisterGameScenes();
        Engine::Get().LoadSceneNow(kLoadingSceneName);
        for (int i = 0; i < 30 * 60 && Engine::Get().sceneName() != kMainGameSceneName; ++i) Run(1.0f / 60);
        ASSERT_EQ(Engine::Get().sceneName(), kMainGameSceneName);
        Run(0.5f);
    }
    PageAchievement* Page() {
        GameObject* root = Modules::containAchievement.get();
        GameObject* cam = root ? root->Find("MainCamera") : nullptr;
        return cam ? cam->GetComponent<PageAchievement>() : nullptr;
    }
    /// The requests sent to a path so far.
    std::vector<const FakeHttp::Sent*> To(const std::string& path) const {
        // Holds pointers into http.sent, so use them before more frames run or the list is
        // cleared.
        std::vector<const FakeHttp::Sent*> out;
        // Matches the end of the URL, with the length checked first so the subtraction cannot
        // wrap. /server/GetScoreST.php therefore does not pick up /server/GetScoreCountryST.php.
        for (const auto& s : http.sent)
            if (s.url.size() >= path.size() && s.url.compare(s.url.size() - path.size(), path.size(), path) == 0)
                out.push_back(&s);
        return out;
    }
    // Reads one field from the visible rows in child order. A missing list gives an empty result
    // and a missing field gives "?", so such a gap fails the comparison instead of reaching
    // through a null pointer.
    static std::vector<std::string> Rows(GameObject* list, std::string_view field) {
        std::vector<std::string> out;
        GameObject* content = list ? list->Find("Content") : nullptr;
        for (int i = 0; content && i < content->childCount(); ++i) {
            GameObject* row = content->GetChild(i);
            if (!row->activeSelf() || row->IsDestroyed()) continue;
            GameObject* f = row->Find(field);
            out.push_back(f ? f->GetComponent<Label>()->text : "?");
        }
        return out;
    }

    MemoryStore store;
    FakeDevice device;
    FakeHttp http;
    PugiXmlReader xml;
    FixedLocation location;
};

TEST_F(OnlineScene, LeaderboardPostsThenShowsTheThreeListsWithRanksAndPictures) {
    // Lines are name;avatar;score. The empty line, the ftp picture and the Null avatar each try
    // one rule of the World list; the 503 carries a well-formed body, so only its status can mark
    // it as failed.
    http.respond = [](const FakeHttp::Sent& s) -> std::optional<FakeHttp::Answer> {
        if (s.url.ends_with("/server/PostScoreST.php")) return FakeHttp::Answer{200, "Done"};
        if (s.url.ends_with("/server/GetScoreST.php"))
            return FakeHttp::Answer{200, "Ann;https://pics.example/a.png;900\n\nCyd;Null;700\nDee;ftp://x/d.png;650"};
        if (s.url.ends_with("/server/GetScoreCountryST.php")) return FakeHttp::Answer{200, "null"};
        if (s.url.ends_with("/server/GetDataMultiplayerST.php")) return FakeHttp::Answer{503, "Bob;Null;3"};
        if (s.image) return FakeHttp::Answer{200, "png", false, 300, 200};
        return std::nullopt;
    };
    device.id = "dev-me";
    StartGame();
    // Requests made while the game started are dropped here, so the counts below belong to the
    // leaderboard.
    http.sent.clear();
    Modules::fbName = "Cyd";
    Modules::totalScore = 700;
    PageMainGame::Current()->ButtonRankingClick();
    PageAchievement* page = Page();
    ASSERT_NE(page, nullptr);
    // Six frames are enough for the post to go out but too few for the lists; the 72 frames
    // further down bring those.
    Run(0.1f);
    ASSERT_EQ(To("/server/PostScoreST.php").size(), 1u);
    EXPECT_EQ(To("/server/PostScoreST.php")[0]->body,
              "table=useSnowTrail&idUser=dev-me&name=Cyd&avatar=Null&score=700&country=US&win=0&lose=0&fail=0");
    EXPECT_TRUE(To("/server/GetScoreST.php").empty());  // lists wait for the post
    Run(1.2f);
    ASSERT_EQ(To("/server/GetScoreST.php").size(), 1u);
    EXPECT_EQ(To("/server/GetScoreST.php")[0]->body, "table=useSnowTrail&limit=30");
    EXPECT_EQ(To("/server/GetScoreCountryST.php")[0]->body, "table=useSnowTrail&limit=30&country=US");
    EXPECT_EQ(To("/server/GetDataMultiplayerST.php")[0]->body, "table=useSnowTrail&limit=30");
    Run(0.2f);

    // World: three rows ranked 1, 3, 4 (the empty line keeps its place); rows at odd positions
    // take the alternate colour; the player's own row finds its rank.
    GameObject* world = page->panelTop[PageAchievement::World].get();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(Rows(world, "Name"), (std::vector<std::string>{"Ann", "Cyd", "Dee"}));
    EXPECT_EQ(Rows(world, "Index"), (std::vector<std::string>{"1", "3", "4"}));
    EXPECT_EQ(Rows(world, "Score"), (std::vector<std::string>{"900", "700", "650"}));
    EXPECT_FALSE(page->panelLoading[PageAchievement::World]->activeSelf());
    GameObject* content = world->Find("Content");
    EXPECT_EQ(content->GetChild(0)->GetComponent<Image>()->color, Color(1, 1, 1, 0.95f));
    EXPECT_EQ(content->GetChild(1)->GetComponent<Image>()->color, Color(1, 1, 1, 0.95f));  // rank 3
    EXPECT_EQ(content->GetChild(2)->GetComponent<Image>()->color, Modules::colorListLine);  // rank 4
    EXPECT_EQ(page->fbIndex->text, "3");
    EXPECT_EQ(page->fbScore->text, "700");
    // Pictures: only the http(s) one was asked for, within caps; shown as its lower-left 128 x 128.
    std::size_t images = 0;
    for (const auto& s : http.sent) images += s.image ? 1 : 0;
    EXPECT_EQ(images, 1u);
    // listAvatar holds texture names, here that of the first World row. The 300 x 200 answer must
    // come out of the library cut to 128 x 128.
    const auto* picture = TextureLibrary::Find(page->listAvatar[PageAchievement::World][0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 128);
    EXPECT_EQ(picture->height, 128);
    EXPECT_EQ(content->GetChild(0)->Find("Avatar")->GetComponent<Image>()->sprite,
              page->listAvatar[PageAchievement::World][0]);
    EXPECT_EQ(page->listAvatar[PageAchievement::World].size(), 3u);

    // Country ("null") and multiplayer (a 503) failed: their covers say the server could not be reached.
    for (int tab : {PageAchievement::Country, PageAchievement::Multiplayer}) {
        // A failed tab gets no list panel; its loading cover stays up and carries the message.
        EXPECT_EQ(page->panelTop[tab].get(), nullptr);
        EXPECT_TRUE(page->panelLoading[tab]->activeSelf());
        EXPECT_EQ(page->textLoading[tab]->text, Text(AllLanguages::topNoConnection, Modules::indexLanguage));
    }

    // The back key goes home; the page's requests and timers end with it.
    page->ButtonGoHomeClick();
    EXPECT_TRUE(Modules::containMainGame->activeSelf());
    EXPECT_FALSE(Modules::containAchievement->activeSelf());
}

TEST_F(OnlineScene, WithNoServerEveryTabSaysSoAndTheCountersWaitForTheNextPost) {
    // No network at all: every request fails.
    WebServices::http = nullptr;
    // The service is removed before the start, so the game's start-up meets its absence too.
    StartGame();
    Modules::winNow = 2;
    Modules::failNow = 1;
    PageMainGame::Current()->ButtonRankingClick();
    PageAchievement* page = Page();
    ASSERT_NE(page, nullptr);
    Run(3.0f);
    for (int tab = 0; tab < PageAchievement::kTabs; ++tab) {
        EXPECT_TRUE(page->panelLoading[tab]->activeSelf());
        EXPECT_EQ(page->textLoading[tab]->text, Text(AllLanguages::topNoConnection, Modules::indexLanguage));
    }
    EXPECT_FALSE(page->statusPost);
    // No post got through, so the counts must stay at 2 and 1 for the next one to carry.
    EXPECT_EQ(Modules::winNow, 2);
    EXPECT_EQ(Modules::failNow, 1);
}

TEST_F(OnlineScene, TheOpponentListKeepsCountryPlayersAtOrAboveTheBest) {
    http.respond = [](const FakeHttp::Sent& s) -> std::optional<FakeHttp::Answer> {
        if (s.url.ends_with("/server/PostScoreST.php")) return FakeHttp::Answer{200, "Done"};
        // With a best of 500, Ann (900) and Bob (500) stay because the bound is inclusive; Dee
        // (400) and Eve (100) are below it, and Cyd's score is not a number.
        if (s.url.ends_with("/server/GetScoreCountryST.php"))
            return FakeHttp::Answer{200, "Ann;Null;900\nBob;http://p/b.png;500\nCyd;Null;abc\nDee;Null;400\nEve;Null;100"};
        return std::nullopt;
    };
    store.SetString("SaveScore", "500");
    StartGame();
    Modules::totalScore = 500;
    // Switching the page off and on makes it run its opening work again, now with the best score
    // set above.
    Modules::containMainGame->SetActive(false);
    Modules::containMainGame->SetActive(true);  // the main page comes up for a run
    Run(1.5f);
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{900, 500}));
    EXPECT_EQ(Modules::fbAvatarEnemy, (std::vector<std::string>{"Null", "http://p/b.png"}));

    // Turned off in the settings: nothing is sent and the lists stay empty.
    Modules::countryEnemy = 0;
    const std::size_t before = http.sent.size();
    Modules::containMainGame->SetActive(false);
    Modules::containMainGame->SetActive(true);
    Run(1.5f);
    EXPECT_EQ(http.sent.size(), before);
    // The list held two names a moment ago, so turning the setting off must also clear old
    // opponents.
    EXPECT_TRUE(Modules::fbNameEnemy.empty());
}

TEST_F(OnlineScene, CountryFromTheLanguageThenFromThePosition) {
    // By language alone Greek gives JR, as the cases of the next test show, so VN can only come
    // from the position.
    device.language = "Greek";
    location.enabled = true;
    location.lat = 10.5;
    location.lng = 106.7;
    http.respond = [](const FakeHttp::Sent& s) -> std::optional<FakeHttp::Answer> {
        if (s.url.find("/maps/api/geocode/xml") == std::string::npos) return std::nullopt;
        // The locality comes first; the country's short name is what counts.
        return FakeHttp::Answer{200,
                                "<GeocodeResponse><status>OK</status><result>"
                                "<address_component><short_name>HCMC</short_name><type>locality</type></address_component>"
                                "<address_component><long_name>Viet Nam</long_name><short_name>VN</short_name>"
                                "<type>country</type><type>political</type></address_component>"
                                "</result></GeocodeResponse>"};
    };
    StartGame();
    const auto geocode = To("&sensor=true");
    ASSERT_EQ(geocode.size(), 1u);
    EXPECT_EQ(geocode[0]->url, "http://127.0.0.1:8080/maps/api/geocode/xml?latlng=10.5,106.7&sensor=true");
    EXPECT_EQ(SaveLoadData::LoadData("CodeCountry", true), "VN");
}

TEST_F(OnlineScene, CountryStaysWhenThePositionCannotBeFound) {
    // expected is what the language alone gives. The rows go through the ways to get no country
    // from a position: location off, with a known and an unknown language, a failed start, no
    // result, broken XML, and a result that holds a city but no country.
    struct Case {
        const char* language;
        bool enabled;
        LocationService::Status status;
        std::string reply;
        const char* expected;
    } cases[] = {
        {"Greek", false, LocationService::Status::Running, "", "JR"},
        {"Klingon", false, LocationService::Status::Running, "", "Null"},
        {"Czech", true, LocationService::Status::Failed, "", "HK"},
        {"German", true, LocationService::Status::Running, "<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>", "DE"},
        {"German", true, LocationService::Status::Running, "not xml <", "DE"},
        {"German", true, LocationService::Status::Running,
         "<GeocodeResponse><status>OK</status><result><address_component><short_name>Berlin</short_name>"
         "<type>locality</type></address_component></result></GeocodeResponse>", "DE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // gtest has already run SetUp for the test, so each case first takes that down and builds
        // it anew; the last case is taken down by gtest.
        TearDown();
        // SetUp only points at the store and does not empty it, so a CodeCountry saved by the case
        // before would leak into this one.
        store = MemoryStore();
        SetUp();
        device.language = c.language;
        location.enabled = c.enabled;
        location.afterStart = c.status;
        // The handler captures its own copy of the reply, as it stays in http.respond after this
        // round of the loop is over.
        const std::string reply = c.reply;
        http.respond = [reply](const FakeHttp::Sent& s) -> std::optional<FakeHttp::Answer> {
            if (s.url.find("/maps/api/geocode/xml") == std::string::npos) return std::nullopt;
            return FakeHttp::Answer{200, reply};
        };
        StartGame();
        EXPECT_EQ(SaveLoadData::LoadData("CodeCountry", true), c.expected);
    }
}

}  // namespace
}  // namespace glacier
