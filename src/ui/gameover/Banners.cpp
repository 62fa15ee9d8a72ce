// The run's banners: the race result ("YOU WIN" / "YOU LOSE" with its title and bonus) and the
// bonus-road banner, with their colour gradients.
#include "ui/gameover/Banners.h"

#include <string>

#include "core/Modules.h"
#include "platform/Animation.h"
#include "platform/Animator.h"
#include "ui/gameover/LabelText.h"

namespace glacier {

// The colours are written into the shared materials themselves, so everything drawn with them
// changes at once. A material that isn't set is skipped.
void ColorBGWinLose::SetColor(bool win) {
    if (matBackground) matBackground->color = win ? winBackground : loseBackground;
    if (matGlow) matGlow->color = win ? winGlow : loseGlow;
}

void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }

namespace {

// Null for a missing parent or an index out of range, so the lookups below can be chained: a
// banner with fewer children gives null labels, which the later steps skip.
GameObject* ChildAt(GameObject* obj, int index) {
    if (!obj || index < 0 || index >= obj->childCount()) return nullptr;
    return obj->GetChild(index);
}

Label* LabelAt(GameObject* lines, int index) {
    GameObject* g = ChildAt(lines, index);
    return g ? g->GetComponent<Label>() : nullptr;
}

void SetEndColor(Label* label, Color c) {
    if (!label) return;
    if (Gradient* g = label->gameObject()->GetComponent<Gradient>()) g->EndColor = c;
}

/// Plays the banner's named animation state (or clip of the same name).
void PlayBanner(GameObject* banner, std::string_view state) {
    // The Animator wins when the object has both; with neither, the banner simply stays shown
    // without motion.
    if (Animator* a = banner->GetComponent<Animator>()) {
        a->Play(state);
    } else if (Animation* clip = banner->GetComponent<Animation>()) {
        clip->Play(state);
    }
}

}  // namespace

// Type 0 is a win and every other value a loss. The banner's second child holds the lines in a
// fixed order: headline, title, bonus. Besides showing the result this pays the bonus, so each
// call that shows one adds the coins again.
void Modules::ShowMessageWinLose(int32_t typeMessage, std::string_view textTitle, int32_t valueBonus) {
    GameObject* banner = panelTextEffectWinLose.get();
    if (!banner) return;
    banner->SetActive(true);
    GameObject* lines = ChildAt(banner, 1);
    Label* headline = LabelAt(lines, 0);
    Label* title = LabelAt(lines, 1);
    Label* bonus = LabelAt(lines, 2);

    const bool win = typeMessage == 0;
    SetEndColor(headline, win ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
    gameover::SetLangText(headline, win ? AllLanguages::playYouWin : AllLanguages::playYouLose, 0);

    // Title and bonus go together: a title with 50 shows both lines, the second starting "+50 ",
    // while an empty title or a bonus of 0 hides both and pays nothing.
    const bool withBonus = !textTitle.empty() && valueBonus >= 1;
    if (title) title->gameObject()->SetActive(withBonus);
    if (bonus) bonus->gameObject()->SetActive(withBonus);
    if (withBonus) {
        if (title) {
            gameover::SetLangFont(title, 0);
            title->text = std::string(textTitle);
        }
        if (bonus) {
            gameover::SetLangFont(bonus, 0);
            bonus->text = "+" + std::to_string(valueBonus) + " " + Text(AllLanguages::playCoins, indexLanguage);
        }
        // Paid straight into the total and saved here, apart from coinPlayer, so HandleGameOver,
        // which folds in only the run's own coins, doesn't count it a second time.
        totalCoin = AddSaturated(totalCoin, valueBonus);
        SaveCoin();
    }
    PlayBanner(banner, "TextEffectWinLoseRun");
}

void Modules::ShowMessageBonusRoad(int32_t typeMessage) {
    GameObject* banner = panelTextEffectBonus.get();
    if (!banner) return;
    banner->SetActive(true);
    GameObject* lines = ChildAt(banner, 1);
    Label* upper = LabelAt(lines, 0);
    Label* lower = LabelAt(lines, 1);
    const Color orange{1.0f, 0.59f, 0.0f, 1.0f};
    SetEndColor(upper, orange);
    SetEndColor(lower, orange);
    gameover::SetLangText(upper, AllLanguages::playBonus, 0);
    gameover::SetLangText(lower, AllLanguages::playRoad, 0);
    PlayBanner(banner, "TextEffectBonusRoadRun");
}

}  // namespace glacier
