// The game against the real score server on loopback: the shipped binary posts its best score and
// finds its country from a location; in the game's scene the leaderboard shows the posted best
// and the run's rival marker comes from the country list.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "GameBinaryFixture.h"
#include "backends/net/CurlHttp.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "online/PageAchievement.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "runner/HeroHooks.h"
#include "server/ServerFixtures.h"
#include "ui/PageMainGame.h"

namespace glacier {
namespace {

using test::ScoreServerProcess;
using test::TempFolder;

void Seed(const ScoreServerProcess& s, const std::string& id, const std::string& name, int score,
          const std::string& country) {
    httplib::Client cli(s.host, s.port);
    const std::string body = "table=useSnowTrail&idUser=" + id + "&name=" + name + "&avatar=Null&score=" +
                             std::to_string(score) + "&country=" + country + "&win=0&lose=0&fail=0";
    auto r = cli.Post("/server/PostScoreST.php", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->body, "Done");
}

std::string World(const ScoreServerProcess& s) {
    httplib::Client cli(s.host, s.port);
    auto r = cli.Post("/server/GetScoreST.php", "table=useSnowTrail&limit=100", "application/x-www-form-urlencoded");
    return r ? r->body : "";
}

class GameAgainstServer : public test::GameBinaryTest {};

TEST_F(GameAgainstServer, AHeadlessRunPostsItsBestAndFindsItsCountryFromALocation) {
    ScoreServerProcess server({"--db", "sqlite:" + Path("scores.db"), "--rate-limit", "0"}, Path("server.log"));
    ASSERT_TRUE(server.started());
    extraEnv = "GLACIER_SCORE_SERVER_BASE_ADDRESS=" + server.base() +
               " GLACIER_GEOCODING_SERVICE_ADDRESS=" + server.base() + " GLACIER_DEVICE_LOCATION=35.68,139.69";
    const auto r = Run({"--headless", "--autoplay", "--frames", "12000", "--seed", "1", "--device-id", "dev-run",
                        "--store", Path("store.db"), "--dump-state", Path("state.json"), "--dump-store",
                        Path("store.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto state = nlohmann::json::parse(Read(Path("state.json")));
    const auto store = nlohmann::json::parse(Read(Path("store.json")));
    EXPECT_EQ(store.value("CodeCountry", ""), "JP");  // Tokyo, not the Russian locale's "RU"
    const double best = state["totalScore"].get<double>();
    ASSERT_GT(best, 100.0) << "the autoplay run set no best score";
    // The player's row on the server holds a best from a run (the last one may still be on its way
    // when the run stops at its frame count).
    const std::string world = World(server);
    const std::string name = state["fbName"].get<std::string>();
    const auto at = world.find(name + ";Null;");
    ASSERT_NE(at, std::string::npos) << world;
    const double posted = std::stod(world.substr(at + name.size() + 6));
    EXPECT_GT(posted, 100.0);
    EXPECT_LE(posted, std::nearbyint(best));
    EXPECT_NE(server.Log().find("id=dev-run"), std::string::npos);
}

class SceneAgainstServer : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Modules::RestoreDefaults();
        server = std::make_unique<ScoreServerProcess>(
            std::vector<std::string>{"--db", "sqlite:" + folder.path() + "/s.db", "--rate-limit", "0"},
            folder.path() + "/server.log");
        ASSERT_TRUE(server->started());
        settings.Set("scoreServerBaseAddress", server->base());
        settings.Set("geocodingServiceAddress", server->base());
        Services::settings = &settings;
        Services::store = &store;
        Services::device = &device;
        http = std::make_unique<CurlHttp>(CurlHttp::Config{});
        WebServices::http = http.get();
        WebServices::xml = &xml;
        WebServices::InstallPump();
        Modules::ApplySettings();
        device.id = "dev-scene";
        device.language = "German";
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        HeroHooks::Clear();
        WebServices::http = nullptr;
        WebServices::xml = nullptr;
        Services::settings = nullptr;
        Services::store = nullptr;
        Services::device = nullptr;
        Modules::RestoreDefaults();
    }
    /// Frames, in real time, until `done` holds (at most 10 s).
    template <class F>
    bool RunUntil(F done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            Engine::Get().Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    void StartGame() {
        RegisterGameScenes();
        Engine::Get().LoadSceneNow(kLoadingSceneName);
        ASSERT_TRUE(RunUntil([] { return Engine::Get().sceneName() == kMainGameSceneName; }));
    }

    TempFolder folder{"glacier-scene-server"};
    std::unique_ptr<ScoreServerProcess> server;
    std::unique_ptr<CurlHttp> http;
    PugiXmlReader xml;
    Settings settings;
    MemoryStore store;
    FakeDevice device;
};

TEST_F(SceneAgainstServer, TheLeaderboardShowsThePostedBestAndTheRunChasesACountryRival) {
    Seed(*server, "rival-1", "Greta", 5000, "DE");
    Seed(*server, "other-1", "Olaf", 9000, "NO");
    StartGame();
    // The opponent list of the main page: German players at or above the best, in the server's
    // order; the player's own post of a moment ago is among them.
    ASSERT_TRUE(RunUntil([] { return !Modules::fbNameEnemy.empty(); }));
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Greta", Modules::fbName}));
    EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{5000, 100}));
    // A run starts; the marker takes the lowest score to beat first, and Greta once that is passed.
    PageMainGame::Current()->ClickPlayGame(false);
    ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }));
    GameObject* marker = Modules::panelHighScoreNow.get();
    ASSERT_NE(marker, nullptr);
    Label* rival = Modules::GetChildObject(marker, "TextHighScore")->GetComponent<Label>();
    ASSERT_TRUE(RunUntil([&] { return !rival->text.empty(); }));
    EXPECT_EQ(rival->text, "KEIN NAME");
    EXPECT_EQ(Modules::totalScoreNow, 100);

    // The leaderboard, as if after a run with a best of 4321.
    Modules::fbName = "Tester";
    Modules::totalScore = 4321;
    Modules::statusGame = StatusGame::over;
    PageMainGame::Current()->ButtonRankingClick();
    GameObject* root = Modules::containAchievement.get();
    auto* page = root->Find("MainCamera")->GetComponent<PageAchievement>();
    ASSERT_TRUE(RunUntil([&] { return page->panelTop[PageAchievement::World].get() && page->panelTop[PageAchievement::Country].get(); }));
    GameObject* content = page->panelTop[PageAchievement::World]->Find("Content");
    std::vector<std::string> rows;
    for (int i = 0; i < content->childCount(); ++i) {
        GameObject* row = content->GetChild(i);
        rows.push_back(row->Find("Index")->GetComponent<Label>()->text + " " + row->Find("Name")->GetComponent<Label>()->text +
                       " " + row->Find("Score")->GetComponent<Label>()->text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"1 Olaf 9000", "2 Greta 5000", "3 Tester 4321"}));
    EXPECT_EQ(page->fbIndex->text, "3");
    EXPECT_EQ(page->panelTop[PageAchievement::Country]->Find("Content")->childCount(), 2);  // Greta and Tester
    EXPECT_FALSE(page->panelLoading[PageAchievement::Multiplayer]->activeSelf() &&
                 page->textLoading[PageAchievement::Multiplayer]->text.empty());
}

}  // namespace
}  // namespace glacier
