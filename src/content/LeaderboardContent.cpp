// The online parts of the main scene: the leaderboard page inside its page root, the opponent
// list on the main page, country detection, and the picture downloads of the lists and the run's
// rival marker.
#include <string>

#include "content/LeaderboardContent.h"

#include "content/ContentRegistry.h"
#include "content/ScreenData.h"
#include "core/Modules.h"
#include "core/startup/TextLoading.h"
#include "online/AvatarDownloads.h"
#include "online/GetCountryPlayer.h"
#include "online/LoadListEnemy.h"
#include "online/PageAchievement.h"
#include "platform/UI.h"
#include "runner/pickups/EffectUpScore.h"
#include "track/TrackHooks.h"
#include "ui/MainGameHooks.h"
#include "ui/SmallWidgets.h"
#include "ui/UiBuild.h"

namespace glacier {

namespace {

using namespace ui;

template <class Fn>
void OnClick(GameObject* root, std::string_view button, PageAchievement* page, Fn fn) {
    GameObject* go = Child(root, button);
    if (Button* b = go ? go->GetComponent<Button>() : nullptr)
        b->onClick = [ref = Ref<PageAchievement>(page), fn] {
            if (PageAchievement* p = ref.get()) (p->*fn)();
        };
}

// The page is data/ui/leaderboard.json inside its root, each tab's list and loading cover
// data/ui/leaderboard_list.json; this puts the page's behaviour on them.
void BuildLeaderboardPage(GameObject* root, GameObject* templates) {
    GameObject* holder = root ? root->Find("MainCamera") : nullptr;
    if (!holder || !templates || !BuildScreen("leaderboard", root)) return;
    auto* page = holder->AddComponent<PageAchievement>();
    root->AddComponent<ScreenBuilt>();

    // Owned keys and coins.
    page->textKey = LabelOf(Child(root, "CounterKey"), "Text");
    page->textCoin = LabelOf(Child(root, "CounterCoin"), "Text");

    // The score and the coins of the run (or the totals), with the double-coins button.
    GameObject* board = Child(root, "ScorePanel");
    page->textScore = LabelOf(board, "TextScore");
    page->textHighScore = LabelOf(board, "TextHighScore");
    page->textHighCoin = LabelOf(board, "TextHighCoin");
    for (Label* counted : {page->textHighScore.get(), page->textHighCoin.get()})
        if (counted) counted->gameObject()->AddComponent<EffectUpScore>();
    if (GameObject* dbl = Child(board, "ButtonDoubleCoin")) {
        page->doubleCoin = dbl->GetComponent<Button>();
        page->textDoubleCoin = LabelOf(dbl, "Text");
    }
    OnClick(root, "ButtonDoubleCoin", page, &PageAchievement::DoubleCoins);

    // Tabs.
    const char* tabNames[] = {"ButtonTopCountry", "ButtonTopWorld", "ButtonTopMultiplayer"};
    void (PageAchievement::*tabClicks[])() = {&PageAchievement::ButtonTopCountryClick,
                                              &PageAchievement::ButtonTopWorldClick,
                                              &PageAchievement::ButtonTopMultiplayerClick};
    for (int t = 0; t < PageAchievement::kTabs; ++t) {
        GameObject* tab = Child(root, tabNames[t]);
        OnClick(root, tabNames[t], page, tabClicks[t]);
        page->textTabs[t] = LabelOf(tab, "Text");
        page->tabButton[t] = tab ? tab->GetComponent<Image>() : nullptr;
    }

    // The lists, each in its tab's container, under a cover until the first list arrives.
    GameObject* area = Child(root, "ListArea");
    const char* parents[] = {"ParentListCountry", "ParentListWorld", "ParentListMultiplayer"};
    const char* temps[] = {"ListTempCountry", "ListTempWorld", "ListTempMultiplayer"};
    for (int t = 0; t < PageAchievement::kTabs; ++t) {
        GameObject* parent = Child(area, parents[t]);
        page->parentList[t] = parent;
        if (GameObject* list = BuildScreenNode("leaderboard_list", "ListTemp", templates)) {
            list->name = temps[t];
            page->listTemp[t] = list;
        }
        GameObject* cover = parent ? BuildScreenNode("leaderboard_list", "PanelLoading", parent) : nullptr;
        Label* text = LabelOf(cover, "TextLoading");
        if (text) text->gameObject()->AddComponent<TextLoading>()->textLoading = text;
        page->panelLoading[t] = cover;
        page->textLoading[t] = text;
    }
    page->parentListFriend = Child(area, "ParentListFriend");

    // The player's own row.
    GameObject* own = Child(root, "OwnRow");
    page->fbIndex = LabelOf(own, "Index");
    page->fbAvatar = ImageOf(own, "Avatar");
    page->fbName = LabelOf(own, "Name");
    page->fbScore = LabelOf(own, "Score");

    // Home, play and the shop (only when the shop page is built).
    OnClick(root, "ButtonGoHome", page, &PageAchievement::ButtonGoHomeClick);
    page->textPlay = LabelOf(Child(root, "ButtonPlay"), "Text");
    OnClick(root, "ButtonPlay", page, &PageAchievement::ButtonPlayClick);
    if (GameObject* shop = Child(root, "ButtonShop")) {
        if (IsScreenBuilt(Modules::containShopItem.get())) OnClick(root, "ButtonShop", page, &PageAchievement::ButtonShopClick);
        else GameObject::Destroy(shop);
    }
    // The hero stands to the right of the score, from the main camera.
    page->pointShowHero = {1.85f, -0.2f, 7.0f};
    page->scaleShowHero = 0.5f;
}

void BuildOnlineContent(MainGameParts& parts) {
    GameObject* services = GameObject::Create("OnlineServices", nullptr);
    services->AddComponent<AvatarDownloads>();
    services->AddComponent<GetCountryPlayer>();
    if (parts.mainPageRoot) parts.mainPageRoot->AddComponent<LoadListEnemy>();
    GameObject* templates = parts.canvas ? GameObject::Create("LeaderboardTemplates", parts.canvas) : nullptr;
    if (templates) templates->SetActive(false);
    BuildLeaderboardPage(Modules::containAchievement.get(), templates);
}

}  // namespace

void WireOnlineConnections() {
    // Pictures of the lists and of the run's rival marker come from the scene's downloader.
    auto download = [](const std::string& url, std::function<void(const std::string&)> done) {
        if (AvatarDownloads* d = AvatarDownloads::Current()) d->Download(url, std::move(done));
    };
    MainGameHooks::downloadAvatar = download;
    TrackHooks::downloadAvatar = download;
}

void RegisterOnlineContent() {
    // After the main page's layout, whose page root this fills.
    ContentRegistry::AddMainGameBuilder([](MainGameParts& parts) { BuildOnlineContent(parts); }, 20);
}

}  // namespace glacier
