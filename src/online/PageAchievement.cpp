/*
 * Runs the leaderboard page from opening to closing. CallStart fills the labels, puts the hero on
 * show, starts the score post and calls PostScoreWorld, which looks at statusPost every second and
 * starts the three fetches once it is set. Each reply goes to BuildList for its own tab, and the
 * world reply also gives the player's rank. The post coroutine and the polling share only the
 * flags statusPost and postFailed_. Closing the page stops its timers and coroutines, and nothing
 * here resumes them on enabling, so each opening needs a new CallStart after the page is active.
 */
#include "online/PageAchievement.h"

#include <cmath>

#include "core/Modules.h"
#include "core/startup/TextLoading.h"
#include "i18n/AllLanguages.h"
#include "online/AvatarDownloads.h"
#include "online/ScoreClient.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/pickups/EffectUpScore.h"
#include "ui/PageMainGame.h"
#include "ui/gameover/LabelText.h"

namespace glacier {

using gameover::SetLangText;

namespace {

// The range test is written so that NaN fails it too: NaN, the infinities and anything from 1e15
// up in size give "0". Inside the range the cast to long long cannot overflow.
std::string WholeNumber(double v) {
    if (!(v > -1e15 && v < 1e15)) return "0";
    return std::to_string(static_cast<long long>(RoundHalfEven(v)));
}

// The final number is written first, so a label without an EffectUpScore still shows the right
// value.
void CountUp(Label* label, double value) {
    if (!label) return;
    label->text = WholeNumber(value);
    if (EffectUpScore* up = label->gameObject()->GetComponent<EffectUpScore>()) up->StartEffect(static_cast<float>(value));
}

// A null row, a missing child or a child without a Label is passed over, so a row template may
// leave out some of its columns.
void SetText(GameObject* row, std::string_view child, const std::string& text) {
    if (GameObject* c = row ? row->Find(child) : nullptr)
        if (Label* l = c->GetComponent<Label>()) l->text = text;
}

}  // namespace

// Opening, closing and the active checks must act on the whole page, which is the parent of the
// object this component sits on. Without a parent the object itself counts as the page.
GameObject* PageAchievement::PageRoot() const {
    GameObject* self = gameObject();
    return self->parent() ? self->parent() : self;
}

bool PageAchievement::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "CallStart") {
        CallStart();
        return true;
    }
    if (name == "ButtonGoHomeClick") {
        ButtonGoHomeClick();
        return true;
    }
    if (name == "ButtonPlayClick") {
        ButtonPlayClick();
        return true;
    }
    if (name == "CallReward") {
        // The type is tested before std::get, which would throw on another type. A message without
        // a bool therefore counts as not watched and pays nothing.
        CallReward(std::holds_alternative<bool>(arg) && std::get<bool>(arg));
        return true;
    }
    return false;
}

// Passes every Ref member through the map, the built lists and the shown hero included. A new Ref
// member has to be added here as well, or a cloned page keeps the reference it was copied with.
void PageAchievement::RemapReferences(const CloneMap& map) {
    for (Ref<Label>* l : {&textKey, &textCoin, &textHighScore, &textHighCoin, &fbScore, &fbName, &fbIndex, &textPlay,
                          &textScore, &textDoubleCoin, &textNoName})
        *l = map.Remap(*l);
    fbAvatar = map.Remap(fbAvatar);
    doubleCoin = map.Remap(doubleCoin);
    for (int t = 0; t < kTabs; ++t) {
        listTemp[t] = map.Remap(listTemp[t]);
        parentList[t] = map.Remap(parentList[t]);
        panelLoading[t] = map.Remap(panelLoading[t]);
        textLoading[t] = map.Remap(textLoading[t]);
        panelTop[t] = map.Remap(panelTop[t]);
        tabButton[t] = map.Remap(tabButton[t]);
    }
    for (auto& l : textTabs) l = map.Remap(l);
    parentListFriend = map.Remap(parentListFriend);
    mainCharacter = map.Remap(mainCharacter);
}

void PageAchievement::FillLabels() {
    SetLangText(textPlay.get(), AllLanguages::menuPlay, 0);
    SetLangText(textScore.get(), AllLanguages::topScore, 0);
    SetLangText(textDoubleCoin.get(), AllLanguages::topDoubleCoin, 0);
    SetLangText(textNoName.get(), AllLanguages::topNoName, 1);
    // The order must follow the Tab enum, with the friends title last. textTabs has one entry more
    // than there are list tabs, hence the <= in the loop below.
    const LangText* tabs[] = {&AllLanguages::topTopCountry, &AllLanguages::topTopWorld,
                              &AllLanguages::topTopMultiplayer, &AllLanguages::topTopFriend};
    for (int i = 0; i <= kTabs; ++i) SetLangText(textTabs[i].get(), *tabs[i], 0);
}

void PageAchievement::CallStart() {
    FillLabels();
    // A blink still pending from an earlier call would otherwise run on beside the chain started
    // below, or recolour a button that is meant to stay still.
    CancelInvoke("BlinkDoubleCoin");
    double score = Modules::totalScore;
    double coins = Modules::totalCoin;
    const bool afterRun = Modules::showScorePlay;
    Button* dbl = doubleCoin.get();
    if (afterRun) {
        score = Modules::scorePlayer;
        coins = Modules::coinPlayer;
        if (dbl) dbl->interactable = true;
        BlinkDoubleCoin();
    } else {
        if (dbl) {
            dbl->interactable = false;
            blinkOn_ = true;  // the next step shows colours A
            BlinkDoubleCoin();
            // BlinkDoubleCoin always books its next step when there is a button, so that step has
            // to be cancelled to leave the colours fixed.
            CancelInvoke("BlinkDoubleCoin");
        }
    }
    if (Label* k = textKey.get()) k->text = std::to_string(Modules::totalKey);
    if (Label* c = textCoin.get()) c->text = std::to_string(Modules::totalCoin);
    CountUp(textHighScore.get(), score);
    CountUp(textHighCoin.get(), coins);
    if (Label* s = fbScore.get()) s->text = WholeNumber(Modules::totalScore);
    if (Label* n = fbName.get()) n->text = Modules::fbName;
    ShowHero(afterRun);
    // Cleared only after afterRun has been taken from it and used, so the next opening shows the
    // totals unless another run sets it again.
    Modules::showScorePlay = false;
    // A tab that still has a list from an earlier opening keeps showing it until a new reply
    // replaces it.
    for (int t = 0; t < kTabs; ++t)
        if (!panelTop[t].get()) CoverTab(t, false);
    ShowTab(shownTab);
    // Reset before the post starts, so that PostScoreWorld below does not report the failure of an
    // earlier opening. The coroutine gets the addresses of both flags and reports its outcome
    // through them.
    postFailed_ = false;
    if (PageRoot()->activeInHierarchy()) StartCoroutine(online::PostScore(&statusPost, &postFailed_));
    PostScoreWorld();
}

void PageAchievement::ShowHero(bool afterRun) {
    if (GameObject* old = mainCharacter.get()) {
        // The shadow goes first, while the old hero still exists to be handed to the hook.
        HeroHooks::removeBlobShadow(old);
        GameObject::Destroy(old);
    }
    mainCharacter = nullptr;
    const Camera* cam = Camera::main();
    const Vec3 anchor = cam ? cam->transform().position() : Vec3::zero();
    // The first template whose idHero equals codeHeroUse is copied and the search ends. With no
    // match the page simply shows no hero.
    for (const Ref<GameObject>& templ : Modules::listHeroUse) {
        const GameObject* t = templ.get();
        const HeroController* hc = t ? t->GetComponent<HeroController>() : nullptr;
        if (!hc || hc->idHero != Modules::codeHeroUse) continue;
        GameObject* copy = GameObject::Instantiate(t, PageRoot());
        copy->SetActive(true);
        // The offset is added in world axes and ignores the camera's rotation. With the camera at
        // (0, 5, -10) and the default offset (0, -3.2, 9) the hero stands at (0, 1.8, -1).
        copy->transform().SetPosition(anchor + pointShowHero);
        copy->transform().localScale = Vec3{scaleShowHero, scaleShowHero, scaleShowHero};
        copy->transform().SetEulerAngles({0, 180, 0});
        if (HeroController* hero = copy->GetComponent<HeroController>()) {
            hero->SetupShowMenu(1);
            // Straight after a run the hero stands stunned; from the menus it idles.
            hero->CallAniMenu(afterRun ? hero->aniOhNoMenu : hero->aniIdleMenu, 1.0f, true);
        }
        mainCharacter = copy;
        break;
    }
}

// Both uses raise the cover. With failed false it shows the loading state, animated when the label
// has a TextLoading and as a fixed text otherwise.
void PageAchievement::CoverTab(int tab, bool failed) {
    if (GameObject* cover = panelLoading[tab].get()) cover->SetActive(true);
    Label* l = textLoading[tab].get();
    if (!l) return;
    TextLoading* dots = l->gameObject()->GetComponent<TextLoading>();
    if (failed) {
        // The server did not answer: the cover says so instead of loading for ever.
        if (dots) dots->CancelInvoke();
        SetLangText(l, AllLanguages::topNoConnection, 1);
    } else if (dots) {
        gameover::SetLangFont(l, 1);
        dots->CallStart();
    } else {
        SetLangText(l, AllLanguages::topLoading, 1);
    }
}

void PageAchievement::PostScoreWorld() {
    if (!statusPost && postFailed_) {
        // No list can come while the server does not take the post: the tabs with nothing to
        // show say the server could not be reached (and the page keeps looking every second).
        for (int t = 0; t < kTabs; ++t)
            if (!panelTop[t].get()) CoverTab(t, true);
    }
    // Books itself again until statusPost is true, then falls through once to the fetches. A
    // failed post does not end the polling; closing the page does.
    if (!statusPost) {
        Invoke("PostScoreWorld", &PageAchievement::PostScoreWorld, 1.0f);
        return;
    }
    if (PageRoot()->activeInHierarchy()) StartFetches();
}

void PageAchievement::StartFetches() {
    // The callbacks hold a Ref instead of a raw this, so a reply that comes after the page is
    // destroyed finds null and is dropped.
    Ref<PageAchievement> self(this);
    auto to = [self](Tab tab) {
        return [self, tab](const std::string& reply) {
            if (PageAchievement* p = self.get()) p->BuildList(tab, reply);
        };
    };
    // The three requests run as separate coroutines, so their replies may come in any order.
    // BuildList touches only the state of the tab it is given, apart from the rank taken from the
    // world list.
    StartCoroutine(online::FetchList(Modules::linkGet, online::ListForm(), to(World)));
    StartCoroutine(online::FetchList(Modules::linkGetCountry, online::CountryListForm(), to(Country)));
    StartCoroutine(online::FetchList(Modules::linkGetDataMultiplayer, online::ListForm(), to(Multiplayer)));
}

void PageAchievement::BuildList(Tab tab, const std::string& reply) {
    const auto records = online::ParseList(reply);
    if (!records) {
        CoverTab(tab, true);  // an earlier list, if any, stays underneath
        return;
    }
    // The old list is removed only now that the reply has parsed, so a failed fetch never costs
    // the player a list already built.
    listAvatar[tab].clear();
    if (GameObject* old = panelTop[tab].get()) GameObject::Destroy(old);
    panelTop[tab] = nullptr;
    const GameObject* templ = listTemp[tab].get();
    GameObject* parent = parentList[tab].get();
    if (!templ || !parent) return;
    GameObject* list = GameObject::Instantiate(templ, parent);
    list->SetActive(true);
    list->transform().localPosition = pointList[tab];
    GameObject* content = list->Find("Content");
    GameObject* item = content ? content->Find("Item") : nullptr;
    if (!item) {
        GameObject::Destroy(list);
        return;
    }
    const bool shown = PageRoot()->activeInHierarchy();
    AvatarDownloads* downloads = AvatarDownloads::Current();
    for (const auto& r : *records) {
        GameObject* row = r.line == 0 ? item : GameObject::Instantiate(item, content);
        row->SetActive(true);
        if (r.line % 2 == 1)
            if (Image* bg = row->GetComponent<Image>()) bg->color = Modules::colorListLine;
        SetText(row, "Name", r.name());
        // The entry is added before the download is asked for, so its slot exists whenever the
        // picture arrives. It stays empty when no download is made.
        const std::size_t slot = listAvatar[tab].size();
        listAvatar[tab].emplace_back();
        if (shown && downloads) {
            // A picture may arrive after the list was rebuilt or the page destroyed. Both are held
            // as Refs and checked again in the callback, and the slot is compared with the current
            // size because a rebuild clears the vector.
            Ref<GameObject> rowRef(row);
            Ref<PageAchievement> self(this);
            downloads->Download(r.avatar(), [rowRef, self, tab, slot](const std::string& sprite) {
                GameObject* rw = rowRef.get();
                GameObject* av = rw ? rw->Find("Avatar") : nullptr;
                Image* img = av ? av->GetComponent<Image>() : nullptr;
                if (!img) return;  // the row is gone: nothing to show it in
                img->sprite = sprite;
                if (PageAchievement* p = self.get(); p && slot < p->listAvatar[tab].size()) p->listAvatar[tab][slot] = sprite;
            });
        }
        SetText(row, "Score", r.score());
        SetText(row, "Index", std::to_string(r.line + 1));
    }
    // A list that starts with an empty line has no row at position 0: the template row goes.
    if ((*records).empty() || (*records)[0].line != 0) GameObject::Destroy(item);
    panelTop[tab] = list;
    if (GameObject* cover = panelLoading[tab].get()) cover->SetActive(false);
    if (tab == World) FillOwnRank(reply);
}

void PageAchievement::FillOwnRank(const std::string& worldReply) {
    // The lists carry no ids: the player's row is the first one with the player's name and best score.
    Label* index = fbIndex.get();
    if (!index) return;
    index->text = "-";
    const auto records = online::ParseList(worldReply);
    if (!records) return;
    // Scores are compared as text, so the best score must be written just as the server writes it:
    // 1200 becomes "1200" and would not match "1200.0". Without a match the rank stays "-".
    const std::string best = WholeNumber(Modules::totalScore);
    for (const auto& r : *records)
        if (r.name() == Modules::fbName && r.score() == best) {
            index->text = std::to_string(r.line + 1);
            return;
        }
}

// Remembers the tab as well as showing it, and CallStart opens the page on it the next time.
void PageAchievement::ShowTab(int tab) {
    shownTab = tab;
    for (int t = 0; t < kTabs; ++t)
        if (GameObject* c = parentList[t].get()) c->SetActive(t == tab);
    if (GameObject* f = parentListFriend.get()) f->SetActive(false);
    for (int t = 0; t < kTabs; ++t)
        if (Image* b = tabButton[t].get()) b->color = t == tab ? colorTabOn : colorTabOff;
}

void PageAchievement::ShowTabClicked(int tab) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    ShowTab(tab);
}

// Leaves shownTab alone, so the next opening returns to the last of the three server lists and not
// to the friends panel.
void PageAchievement::ButtonTopFacebookClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    for (int t = 0; t < kTabs; ++t)
        if (GameObject* c = parentList[t].get()) c->SetActive(false);
    if (GameObject* f = parentListFriend.get()) f->SetActive(true);
}

void PageAchievement::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    if (GameObject* main = Modules::containMainGame.get()) main->SetActive(true);
    // Switching the page off leads to OnDisable, which ends the blinking, the polling and any
    // fetch under way.
    PageRoot()->SetActive(false);
    PageMainGame::PlayFromPage(true);
}

void PageAchievement::ButtonGoHomeClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (GameObject* main = Modules::containMainGame.get()) main->SetActive(true);
    PageRoot()->SetActive(false);
    PageMainGame::HomeFromPage(true);
}

void PageAchievement::ButtonShopClick() {
    GameObject* shop = Modules::containShopItem.get();
    GameObject* controller = shop ? shop->Find("MainCamera") : nullptr;
    // Checked before anything changes: without the shop or its controller the click does nothing
    // and this page stays open.
    if (!controller) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    shop->SetActive(true);
    PageRoot()->SetActive(false);
    controller->SendMessage("CallStart");
}

void PageAchievement::ButtonLoginFacebook() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// Only notes which bonus was asked for. The coins are added in CallReward.
void PageAchievement::DoubleCoins() { Modules::itemBonusViewAds = "DoubleCoins"; }

void PageAchievement::BlinkDoubleCoin() {
    Button* b = doubleCoin.get();
    if (!b) return;
    Image* bg = b->gameObject()->GetComponent<Image>();
    GameObject* textObj = b->gameObject()->Find("Text");
    Label* text = textObj ? textObj->GetComponent<Label>() : nullptr;
    // Flips the state first, so a caller that wants colours A sets blinkOn_ to true beforehand.
    // Each state lasts half a second, a full cycle one second.
    blinkOn_ = !blinkOn_;
    if (bg) bg->color = blinkOn_ ? colorBlinkCoinB : colorBlinkCoinA;
    if (text) text->color = blinkOn_ ? colorBlinkTextB : colorBlinkTextA;
    Invoke("BlinkDoubleCoin", &PageAchievement::BlinkDoubleCoin, 0.5f);
}

void PageAchievement::CallReward(bool watched) {
    if (!watched || !PageRoot()->activeInHierarchy()) return;
    Button* b = doubleCoin.get();
    // The button's interactable flag doubles as the mark that the reward is still open: CallStart
    // sets it only straight after a run, and paying the reward clears it.
    if (b && !b->interactable) return;  // one reward per run
    // Adds the run's coins once, while the run's label counts up to twice their number: a run of
    // 120 coins adds 120 to the total and shows 240.
    Modules::totalCoin = AddSaturated(Modules::totalCoin, Modules::coinPlayer);
    if (Label* c = textCoin.get()) c->text = std::to_string(Modules::totalCoin);
    CountUp(textHighCoin.get(), 2.0 * Modules::coinPlayer);
    CancelInvoke("BlinkDoubleCoin");
    if (b) {
        b->interactable = false;
        blinkOn_ = true;
        BlinkDoubleCoin();
        CancelInvoke("BlinkDoubleCoin");
    }
}

void PageAchievement::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) ButtonGoHomeClick();
}

void PageAchievement::OnDisable() {
    // Without a name this cancels every timer of the component, the blink and the post polling
    // alike.
    CancelInvoke();
    StopAllCoroutines();
}

}  // namespace glacier
