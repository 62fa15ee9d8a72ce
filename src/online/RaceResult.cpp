#include "online/RaceResult.h"

#include "core/Modules.h"
#include "core/startup/TextLoading.h"
#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"
#include "online/NetworkMagnager.h"
#include "platform/Animator.h"
#include "platform/Layers.h"
#include "runner/HeroController.h"
#include "ui/PageMainGame.h"
#include "ui/gameover/Banners.h"
#include "ui/gameover/GameOverHooks.h"

namespace glacier {

namespace {

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->SetActive(on);
}

void Triggers(GameObject* obj, std::string_view set, std::string_view resetA, std::string_view resetB) {
    Animator* a = obj ? obj->GetComponent<Animator>() : nullptr;
    if (!a) return;
    a->ResetTrigger(resetA);
    a->ResetTrigger(resetB);
    a->SetTrigger(set);
}

void SetLanguageText(Label* label, const std::string& text) {
    if (!label) return;
    if (const Font* f = LanguageFont(label->fontList, Modules::indexLanguage)) label->font = *f;
    label->text = text;
}

// The bonus steps: at 3, 10 and 30 counted wins, each paid once; a step skipped over (29 wins and
// no bonus yet, then the 30th) is paid along with the one reached.
struct BonusStep {
    int wins, level, coins;
    const char* title;
};
constexpr BonusStep kBonusSteps[] = {{3, 1, 1000, "3"}, {10, 2, 5000, "10"}, {30, 3, 10000, "30"}};
constexpr int kMaxCountedWins = 100;

}  // namespace

WinReward RecordWin() {
    WinReward reward;
    Modules::winNow += 1;
    if (Modules::totalWin < kMaxCountedWins) {
        Modules::totalWin += 1;
        int level = Modules::bonusWin;
        for (const BonusStep& s : kBonusSteps) {
            if (Modules::totalWin < s.wins || Modules::bonusWin >= s.level) continue;
            reward.bonusCoins += s.coins;
            reward.titleCount = s.title;
            level = s.level;
        }
        Modules::bonusWin = level;
    }
    Modules::SaveBonusWinFirst();
    return reward;
}

RunEffectViewEnemy* RunEffectViewEnemy::Current() {
    GameObject* panel = Modules::panelViewEnemy.get();
    return panel ? panel->GetComponent<RunEffectViewEnemy>() : nullptr;
}

bool RunEffectViewEnemy::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "HideEffect") {
        HideEffect();
        return true;
    }
    return false;
}

void RunEffectViewEnemy::ResetView() {
    if (Image* a = avatarEnemy.get())
        a->sprite = Modules::fbEnemyAvatar.empty() ? Modules::iconAvatarNull : Modules::fbEnemyAvatar;
    Triggers(gameObject(), "TriClose", "TriWin", "TriLose");
    if (Image* live = imageCheck.get()) live->sprite.clear();
    Show(imageLoading, true);
    if (GameObject* loading = imageLoading.get())
        if (auto* dots = loading->GetComponent<TextLoading>()) dots->CallStart();
    if (Label* t = textMessage.get()) t->gameObject()->SetActive(false);
    CancelInvoke("HideEffect");
    statusRun = false;
}

void RunEffectViewEnemy::StartView(bool gameWin) {
    if (statusRun) return;
    statusRun = true;
    // A result shows on the panel even when it comes before the panel's first appearance.
    gameObject()->SetActive(true);
    Show(imageLoading, false);
    Label* text = textMessage.get();
    if (text) text->gameObject()->SetActive(true);
    const int lang = Modules::indexLanguage;
    if (gameWin) {
        Triggers(gameObject(), "TriWin", "TriLose", "TriClose");
        if (text) {
            SetLanguageText(text, Text(AllLanguages::playWinTop, lang) + "\n" + Text(AllLanguages::playWinDown, lang));
            text->color = colorWin;
        }
        const WinReward reward = RecordWin();
        mesWin = true;
        bonusCoins = reward.bonusCoins;
        stringTitle.clear();
        if (!reward.titleCount.empty()) {
            stringTitle = Text(AllLanguages::playWinXTimes, lang);
            if (const size_t q = stringTitle.find('?'); q != std::string::npos)
                stringTitle.replace(q, 1, reward.titleCount);
        }
    } else {
        Triggers(gameObject(), "TriLose", "TriWin", "TriClose");
        if (text) {
            SetLanguageText(text, Text(AllLanguages::playLoseTop, lang) + "\n" + Text(AllLanguages::playLoseDown, lang));
            text->color = colorLose;
        }
        Modules::loseNow += 1;
        mesWin = false;
        bonusCoins = 0;
        stringTitle.clear();
    }
    Modules::PlayAudioClipFree(audioEffect, false);
    // The result shows on the panel for the length of its animation, then the result screen.
    Invoke("HideEffect", &RunEffectViewEnemy::HideEffect, resultSeconds);
}

void RunEffectViewEnemy::HideEffect() {
    CancelInvoke("HideEffect");
    gameObject()->SetActive(false);
    Show(Modules::panelHighScoreNow, true);
    PageMainGame* page = PageMainGame::Current();
    HeroController* hero = nullptr;
    if (GameObject* h = Modules::mainCharacter.get()) hero = h->GetComponent<HeroController>();
    // The winner's hero stops here. So does a loser's that is still running (its race ended with
    // the connection, not a crash): a run left going under the result screen would end again later
    // with a save-me offer and a game over of its own.
    if (hero && (mesWin || Modules::statusGame == StatusGame::play)) hero->SetStopGame();
    if (page) Show(page->containUIPlay, false);
    if (mesWin)
        Modules::ShowMessageWinLose(0, stringTitle, bonusCoins);
    else
        Modules::ShowMessageWinLose(1, "", 0);
    // The hero's winning or losing pose on the result screen: a copy of the pose model at the
    // stage's origin, on the layer only the stage's camera draws.
    if (GameObject* old = modelResultOnline.get()) GameObject::Destroy(old);
    modelResultOnline = nullptr;
    GameObject* parent = Modules::parentResultOnline.get();
    if (hero && parent)
        if (GameObject* model = (mesWin ? hero->modelIdelWin : hero->modelIdelLose).get()) {
            GameObject* copy = GameObject::Instantiate(model, parent);
            copy->transform().localPosition = {0, 0, 0};
            copy->transform().localEulerAngles = {0, 0, 0};
            copy->transform().localScale = {1, 1, 1};
            SetLayerInChildren(copy, Layers::ResultStage);
            copy->SetActive(true);
            modelResultOnline = copy;
        }
    if (parent)
        if (auto* bg = parent->GetComponentInChildren<ColorBGWinLose>(true)) bg->SetColor(mesWin);
    Show(Modules::parentResultOnline, true);
    if (GameObject* box = Modules::resultOnlineBox.get()) {
        box->SetActive(true);
        if (Animator* a = box->GetComponent<Animator>()) a->SetTrigger("TriOpen");
        if (auto* message = box->GetComponent<MessageResultOnline>()) message->ShowMessageBox();
    }
    Modules::startViewOnline = false;
}

void SetLayerInChildren(GameObject* root, int layer) {
    if (!root) return;
    root->layer = layer;
    for (int i = 0; i < root->childCount(); ++i) SetLayerInChildren(root->GetChild(i), layer);
}

void ResultStage::OnEnable() {
    if (!texture_) {
        texture_ = RenderTexture::Create(kTextureName, width, height);
        texture_->camera = camera;
    }
    if (Image* v = view.get()) v->sprite = kTextureName;
}

void MessageResultOnline::ShowMessageBox() {
    SetLanguageText(textButtonOk.get(), Text(AllLanguages::playBonusButton, Modules::indexLanguage));
}

void MessageResultOnline::ButtonOkayClick() {
    GameOverHooks::checkShowAds();
    Modules::UpdateIndexRunTerrain();
    if (static_cast<double>(Modules::scorePlayer) > Modules::totalScore) {
        Modules::totalScore = static_cast<double>(Modules::scorePlayer);
        Modules::SaveScore();
    }
    // Only the coins not counted yet (a run's coins go into the total once).
    Modules::totalCoin = AddSaturated(Modules::totalCoin, static_cast<int64_t>(Modules::coinPlayer) - Modules::coinPlayerFolded);
    Modules::coinPlayerFolded = Modules::coinPlayer;
    Modules::SaveCoin();
    gameObject()->SetActive(false);
    Modules::autoTapPlay = false;
    if (PageMainGame* page = PageMainGame::Current()) page->ResetGame();
    // The race's result goes to the score server at once, with the best score.
    if (NetworkMagnager* network = NetworkMagnager::Current()) network->PostResults();
}

}  // namespace glacier
