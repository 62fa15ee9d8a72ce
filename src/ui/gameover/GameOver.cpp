// The end of a run: the run's coins and score are folded into the player's totals and saved, and
// the pages that follow a run open in turn (new high score, mystery box, leaderboard, and back to
// the main page when those pages are not there).
#include "core/Modules.h"
#include "ui/gameover/GameOverHooks.h"

namespace glacier {

bool OpenGameOverPage(GameObject* page, GameObject* from) {
    if (!page || page->IsDestroyed()) return false;
    GameObject* controller = page->Find("MainCamera");
    if (!controller) return false;
    const bool wasActive = page->activeSelf();
    page->SetActive(true);
    if (!controller->SendMessage("CallStart")) {
        page->SetActive(wasActive);  // nobody runs this page: leave the screen as it was
        return false;
    }
    if (from && from != page) from->SetActive(false);
    return true;
}

namespace {

void BackToMainPage(GameObject* from) {
    if (GameObject* main = Modules::containMainGame.get(); from && from != main) from->SetActive(false);
    if (GameOverHooks::returnToMainPage.bound()) {
        GameOverHooks::returnToMainPage();
    } else if (GameObject* main = Modules::containMainGame.get()) {
        main->SetActive(true);
    }
}

}  // namespace

void ShowPagesAfterHighScore(GameObject* from) {
    if (Modules::totalMysteryBox >= 1) {
        Modules::nextPageOpenBox = "ShowAchievement";
        if (OpenGameOverPage(Modules::containOpenBox.get(), from)) return;
    }
    if (OpenGameOverPage(Modules::containAchievement.get(), from)) return;
    BackToMainPage(from);
}

void Modules::HandleGameOver() {
    // Several things end a run (the save-me offer running out or declined, the not-enough-keys
    // and first-bonus dialogs, leaving the track); only the first call for a run end counts, so
    // a double tap can neither add the coins twice nor open the pages twice.
    if (gameOverHandled) return;
    gameOverHandled = true;

    GameOverHooks::checkShowAds();
    UpdateIndexRunTerrain();
    showScorePlay = true;

    // Only coins not yet counted: a run revived after an earlier game over keeps its coin count.
    totalCoin = AddSaturated(totalCoin, static_cast<int64_t>(coinPlayer) - coinPlayerFolded);
    coinPlayerFolded = coinPlayer;
    SaveCoin();

    GameObject* mainPage = containMainGame.get();
    if (static_cast<double>(scorePlayer) > totalScore) {
        totalScore = static_cast<double>(scorePlayer);
        SaveScore();
        if (OpenGameOverPage(containHighScore.get(), mainPage)) return;
    }
    ShowPagesAfterHighScore(mainPage);
}

}  // namespace glacier
