// The online parts of the main scene: the leaderboard page inside its page root, the opponent
// list on the main page, country detection, and the picture downloads of the lists and the run's
// rival marker.
#include <string>

#include "content/LeaderboardContent.h"

#include "content/ContentRegistry.h"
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

constexpr Color kPanel{0.07f, 0.19f, 0.36f, 0.88f};
constexpr Color kButton{0.16f, 0.5f, 0.86f, 1};
constexpr Color kButtonWarm{0.98f, 0.62f, 0.16f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Color kIce{0.62f, 0.92f, 1.0f, 1};
constexpr Color kInk{0.06f, 0.14f, 0.28f, 1};
constexpr Color kRow{1, 1, 1, 0.95f};

constexpr float kListWidth = 440, kListHeight = 372, kRowHeight = 58;

// A list panel: a scroll view whose child "Content" stacks the rows; one row "Item" inside.
GameObject* ListTemplate(const std::string& listName, GameObject* holder) {
    GameObject* list = Box(listName, holder, {0.5f, 0.5f}, {0, 0}, {kListWidth, kListHeight});
    auto* scroll = list->AddComponent<ScrollView>();
    GameObject* content = GameObject::Create("Content", list);
    content->layer = list->layer;
    auto* contentRect = content->AddComponent<UIRect>();
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->sizeDelta = {0, kListHeight};
    auto* layout = content->AddComponent<LayoutGroup>();
    layout->paddingTop = layout->paddingBottom = 6;
    layout->paddingLeft = layout->paddingRight = 6;
    layout->spacing = 4;
    layout->childControlWidth = true;
    layout->fitContent = true;
    scroll->content = contentRect;
    scroll->viewport = list->GetComponent<UIRect>();

    GameObject* item = Box("Item", content, {0.5f, 1}, {0, 0}, {kListWidth - 12, kRowHeight});
    Image* bg = AddImage(item, "panel", kRow);
    bg->cornerRadius = 12;
    AddLabel(Box("Index", item, {0, 0.5f}, {28, 0}, {48, 44}), "1", 26, 0, kInk);
    AddImage(Box("Avatar", item, {0, 0.5f}, {82, 0}, {46, 46}), "avatar", Color::white())->raycastTarget = false;
    Label* name = AddLabel(Box("Name", item, {0, 0.5f}, {210, 0}, {200, 44}), "", 24, 1, kInk);
    name->align = TextAlign::Left;
    Label* score = AddLabel(Box("Score", item, {1, 0.5f}, {-62, 0}, {110, 44}), "0", 26, 0, kInk);
    score->align = TextAlign::Right;
    return list;
}

Label* Counter(const std::string& name, GameObject* parent, Vec2 pos, const char* icon, Color tint) {
    GameObject* go = Box(name, parent, {0, 1}, pos, {150, 52});
    AddImage(go, "panel", kPanel)->raycastTarget = false;
    AddImage(Box("Icon", go, {0, 0.5f}, {26, 0}, {40, 40}), icon, tint)->raycastTarget = false;
    return AddLabel(Box("Text", go, {0, 0.5f}, {92, 0}, {90, 44}), "0", 30, 0, tint);
}

template <class Fn>
void OnClick(Button* b, PageAchievement* page, Fn fn) {
    b->onClick = [ref = Ref<PageAchievement>(page), fn] {
        if (PageAchievement* p = ref.get()) (p->*fn)();
    };
}

void BuildLeaderboardPage(GameObject* root, GameObject* templates) {
    GameObject* holder = root ? root->Find("MainCamera") : nullptr;
    if (!holder || !templates) return;
    auto* page = holder->AddComponent<PageAchievement>();
    root->AddComponent<ScreenBuilt>();

    // Owned keys and coins.
    page->textKey = Counter("CounterKey", root, {88, -40}, "key", kIce);
    page->textCoin = Counter("CounterCoin", root, {250, -40}, "coin", kGold);

    // The score and the coins of the run (or the totals), with the double-coins button.
    GameObject* board = Box("ScorePanel", root, {0, 1}, {172, -150}, {324, 130});
    AddImage(board, "panel", kPanel)->raycastTarget = false;
    page->textScore = AddLabel(Box("TextScore", board, {0, 1}, {92, -24}, {170, 36}), "", 24, 0, kIce);
    page->textHighScore = AddLabel(Box("TextHighScore", board, {0, 1}, {92, -68}, {170, 54}), "0", 48, 0);
    page->textHighScore->gameObject()->AddComponent<EffectUpScore>();
    AddImage(Box("IconCoin", board, {0, 0}, {30, 24}, {30, 30}), "coin", kGold)->raycastTarget = false;
    Label* coins = AddLabel(Box("TextHighCoin", board, {0, 0}, {104, 24}, {110, 36}), "0", 28, 0, kGold);
    coins->align = TextAlign::Left;
    coins->gameObject()->AddComponent<EffectUpScore>();
    page->textHighCoin = coins;
    Button* dbl = MakeButton("ButtonDoubleCoin", board, {1, 0.5f}, {-76, 0}, {132, 96}, "", Color::white());
    page->doubleCoin = dbl;
    page->textDoubleCoin = LabelOf(dbl->gameObject(), "Text");
    page->textDoubleCoin->fontSize = 22;
    OnClick(dbl, page, &PageAchievement::DoubleCoins);

    // Tabs.
    const char* tabNames[] = {"ButtonTopCountry", "ButtonTopWorld", "ButtonTopMultiplayer"};
    void (PageAchievement::*tabClicks[])() = {&PageAchievement::ButtonTopCountryClick,
                                              &PageAchievement::ButtonTopWorldClick,
                                              &PageAchievement::ButtonTopMultiplayerClick};
    for (int t = 0; t < PageAchievement::kTabs; ++t) {
        Button* b = MakeButton(tabNames[t], root, {0.5f, 1}, {-146.0f + 146.0f * t, -246}, {140, 50}, "", kButton);
        OnClick(b, page, tabClicks[t]);
        page->textTabs[t] = LabelOf(b->gameObject(), "Text");
        page->textTabs[t]->fontSize = 22;
        page->tabButton[t] = b->gameObject()->GetComponent<Image>();
    }

    // The lists, each in its tab's container, under a cover until the first list arrives.
    GameObject* area = Box("ListArea", root, {0.5f, 0}, {0, 338}, {kListWidth + 12, kListHeight + 12});
    AddImage(area, "panel", kPanel)->raycastTarget = false;
    const char* parents[] = {"ParentListCountry", "ParentListWorld", "ParentListMultiplayer"};
    const char* temps[] = {"ListTempCountry", "ListTempWorld", "ListTempMultiplayer"};
    for (int t = 0; t < PageAchievement::kTabs; ++t) {
        GameObject* parent = Fill(parents[t], area, 6);
        page->parentList[t] = parent;
        page->listTemp[t] = ListTemplate(temps[t], templates);
        GameObject* cover = Fill("PanelLoading", parent);
        AddImage(cover, "panel", kPanel)->raycastTarget = false;
        Label* text = AddLabel(Box("TextLoading", cover, {0.5f, 0.5f}, {0, 0}, {400, 60}), "", 30, 1, kIce);
        text->gameObject()->AddComponent<TextLoading>()->textLoading = text;
        page->panelLoading[t] = cover;
        page->textLoading[t] = text;
    }
    page->parentListFriend = Fill("ParentListFriend", area, 6);
    page->parentListFriend->SetActive(false);

    // The player's own row.
    GameObject* own = Box("OwnRow", root, {0.5f, 0}, {0, 118}, {kListWidth, kRowHeight + 6});
    AddImage(own, "panel", Color(1.0f, 0.93f, 0.7f, 1))->cornerRadius = 12;
    page->fbIndex = AddLabel(Box("Index", own, {0, 0.5f}, {28, 0}, {48, 44}), "-", 26, 0, kInk);
    page->fbAvatar = AddImage(Box("Avatar", own, {0, 0.5f}, {82, 0}, {46, 46}), "avatar", Color::white());
    page->fbName = AddLabel(Box("Name", own, {0, 0.5f}, {210, 0}, {200, 44}), "", 24, 1, kInk);
    page->fbName->align = TextAlign::Left;
    page->fbScore = AddLabel(Box("Score", own, {1, 0.5f}, {-62, 0}, {110, 44}), "0", 26, 0, kInk);
    page->fbScore->align = TextAlign::Right;

    // Home, play and the shop.
    Button* home = MakeButton("ButtonGoHome", root, {0, 0}, {58, 46}, {84, 64}, "", kPanel);
    AddImage(Box("Icon", home->gameObject(), {0.5f, 0.5f}, {0, 0}, {36, 36}), "arrow", Color::white())->raycastTarget = false;
    OnClick(home, page, &PageAchievement::ButtonGoHomeClick);
    Button* play = MakeButton("ButtonPlay", root, {0.5f, 0}, {0, 46}, {220, 70}, "", kButtonWarm);
    page->textPlay = LabelOf(play->gameObject(), "Text");
    page->textPlay->fontSize = 34;
    OnClick(play, page, &PageAchievement::ButtonPlayClick);
    if (IsScreenBuilt(Modules::containShopItem.get())) {
        Button* shop = MakeButton("ButtonShop", root, {1, 0}, {-58, 46}, {84, 64}, "", kPanel);
        AddImage(Box("Icon", shop->gameObject(), {0.5f, 0.5f}, {0, 0}, {40, 40}), "coin", kGold)->raycastTarget = false;
        OnClick(shop, page, &PageAchievement::ButtonShopClick);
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
