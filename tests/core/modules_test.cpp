#include <gtest/gtest.h>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Services.h"

namespace glacier {
namespace {

class ModulesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
    }
    void TearDown() override {
        Modules::RestoreDefaults();
        Modules::ClearHooks();
    }
};

TEST_F(ModulesFixture, RestoreDefaultsResetsValuesAndSceneReferences) {
    Modules::totalKey = 99;
    Modules::listHeroUnlock = {"001", "004"};
    Modules::statusGame = StatusGame::over;
    Modules::audioButton = AudioLibrary::Get("click");
    GameObject* page = GameObject::Create("Page");
    Modules::containMainGame = page;
    Modules::RestoreDefaults();
    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::audioButton, nullptr);
    EXPECT_FALSE(Modules::containMainGame);
    EXPECT_EQ(Modules::timeUseSkis, Vec2(10, 12));
    EXPECT_DOUBLE_EQ(Modules::totalScore, 100.0);
}

TEST_F(ModulesFixture, LinksFollowTheServerSettings) {
    Settings settings;
    settings.Set("scoreServerBaseAddress", "https://scores.example");
    settings.Set("makerFileServerAddress", "https://files.example");
    Services::settings = &settings;
    Modules::RestoreDefaults();
    EXPECT_EQ(Modules::linkPost, "https://scores.example/server/PostScoreST.php");
    EXPECT_EQ(Modules::linkGetChallenge, "https://scores.example/server/GetChallenge.php");
    EXPECT_EQ(Modules::linkIconGame, "https://files.example/Others/Icons/IconOrchard.png");
    EXPECT_EQ(Modules::linkChange, "https://files.example/Others/ChangeLink.php");
    Services::settings = nullptr;
    Modules::RestoreDefaults();
    EXPECT_EQ(Modules::linkGet, "http://127.0.0.1:8080/server/GetScoreST.php");
}

TEST_F(ModulesFixture, StateDumpNamesEveryValueFieldWithItsJsonType) {
    Modules::fbName = "A \"quoted\" name";
    Modules::fbHighScore = {12.5f, 3};
    const std::string json = Modules::DumpStateJson();
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
    EXPECT_NE(json.find("\"totalKey\":10"), std::string::npos);
    EXPECT_NE(json.find("\"totalScore\":100"), std::string::npos);
    EXPECT_NE(json.find("\"statusGame\":0"), std::string::npos);
    EXPECT_NE(json.find("\"useSkis\":false"), std::string::npos);
    EXPECT_NE(json.find("\"listHeroUnlock\":[\"001\"]"), std::string::npos);
    EXPECT_NE(json.find("\"timeUsePower\":[5,10]"), std::string::npos);
    EXPECT_NE(json.find("\"speedGame\":0.78"), std::string::npos);
    EXPECT_NE(json.find("\"fbName\":\"A \\\"quoted\\\" name\""), std::string::npos);
    EXPECT_NE(json.find("\"fbHighScore\":[12.5,3]"), std::string::npos);
    EXPECT_EQ(json.find("containMainGame"), std::string::npos);
    EXPECT_EQ(json.find("audioSource"), std::string::npos);
}

}  // namespace
}  // namespace glacier
