// The mystery-box page: a closed box with its glow, the burst when a tap opens it, the reward.
#include "ui/PageOpenMysteryBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/GameCatalog.h"
#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"
#include "ui/gameover/LabelText.h"

namespace glacier {

using gameover::SetLangFont;

namespace {

// A missing label is skipped, so a page built without one of its texts still runs.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->text = text;
}

void Trigger(GameObject* obj, const char* trigger) {
    if (!obj) return;
    if (Animator* a = obj->GetComponent<Animator>()) a->SetTrigger(trigger);
}

// Shows `page` and runs its controller on its child "MainCamera"; false when nobody answers.
bool OpenPage(GameObject* page) {
    GameObject* cam = page ? page->Find("MainCamera") : nullptr;
    if (!cam) return false;
    page->SetActive(true);
    if (cam->SendMessage("CallStart")) return true;
    // Showing the page comes before the message, so a failed open has to hide it again; otherwise
    // a page without a working controller would stay on screen.
    page->SetActive(false);
    return false;
}

}  // namespace

// Turns a rolled amount into a whole count. Code 0 pays at least 100 and in steps of 100: 40
// becomes 100, and 260 becomes 2.6, then 3, then 300. Other codes are only rounded.
int32_t MysteryRewardAmount(int32_t codeItem, double amount) {
    double n = RoundHalfEven(amount);
    if (codeItem == 0) {
        if (n < 100) n = 100;
        n = RoundHalfEven(n / 100.0) * 100.0;
    }
    // The clamp comes before the cast because converting a double outside the int32_t range is
    // undefined in C++.
    return static_cast<int32_t>(std::clamp(n, 0.0, static_cast<double>(INT32_MAX)));
}

// Adds the reward to the matching total and saves that total at once. An unknown code pays and
// saves nothing.
void PayMysteryReward(int32_t codeItem, int32_t n) {
    switch (codeItem) {
        case 0:
            Modules::totalCoin = AddSaturated(Modules::totalCoin, n);
            Modules::SaveCoin();
            break;
        case 1:
            Modules::totalKey = AddSaturated(Modules::totalKey, n);
            Modules::SaveKey();
            break;
        case 2:
            // The cap limits gains but doesn't cut a total already above it. With a cap of 10, 8
            // plus 5 gives 10, while a total of 12 stays 12. The next two cases follow the same
            // rule.
            Modules::totalSkis = std::min(AddSaturated(Modules::totalSkis, n), std::max(Modules::maxHoverboard, Modules::totalSkis));
            Modules::SaveSkis();
            break;
        case 3:
            Modules::totalHeadStart =
                std::min(AddSaturated(Modules::totalHeadStart, n), std::max(Modules::maxHeadstart, Modules::totalHeadStart));
            Modules::SaveHeadStart();
            break;
        case 4:
            Modules::totalScoreBooster = std::min(AddSaturated(Modules::totalScoreBooster, n),
                                                  std::max(Modules::maxScorebooster, Modules::totalScoreBooster));
            Modules::SaveScoreBooster();
            break;
        default: break;
    }
}

// Spawned boxes, glows and bursts are parented here, so switching this object off hides them
// together with the page.
GameObject* PageOpenMysteryBox::PageRoot() const {
    GameObject* self = gameObject();
    return self->parent() ? self->parent() : self;
}

bool PageOpenMysteryBox::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "CallStart") {
        CallStart();
        return true;
    }
    if (name == "TapScene") {
        TapScene();
        return true;
    }
    return false;
}

// Offsets pointBox from the main camera's position, without its rotation, or from the origin when
// there is no camera. It is worked out again at each call.
Vec3 PageOpenMysteryBox::BoxPoint() const {
    const Camera* cam = Camera::main();
    return (cam ? cam->transform().position() : Vec3::zero()) + pointBox;
}

void PageOpenMysteryBox::ShowCounts() {
    SetText(textKey, std::to_string(Modules::totalKey));
    SetText(textCoin, std::to_string(Modules::totalCoin));
    SetText(textBox, std::to_string(std::max(Modules::totalMysteryBox, 0)));
}

// ---- 1. A closed box ----------------------------------------------------------------------------

void PageOpenMysteryBox::CallStart() {
    openDone = false;
    allowTap = true;
    // Timers left from an interrupted opening would otherwise remove the new box or pay a reward
    // for a box that was not tapped.
    CancelInvoke();
    ShowCounts();
    GameObject::Destroy(mysteryBoxUse.get());
    GameObject::Destroy(effectAuraUse.get());
    GameObject::Destroy(itemBonus.get());
    mysteryBoxUse = effectAuraUse = itemBonus = nullptr;
    const Vec3 at = BoxPoint();
    if (GameObject* templ = mysteryBox.get()) {
        GameObject* box = GameObject::Instantiate(templ, PageRoot());
        box->transform().SetPosition(at);
        box->SetActive(true);
        mysteryBoxUse = box;
    }
    if (GameObject* templ = effectAura.get()) {
        GameObject* aura = GameObject::Instantiate(templ, PageRoot());
        aura->transform().SetPosition(at);
        aura->SetActive(true);
        aura->SendMessage("Play");
        effectAuraUse = aura;
    }
    if (Label* t = textTitleItem.get()) t->gameObject()->SetActive(false);
    if (Label* t = textNoteItem.get()) t->gameObject()->SetActive(false);
    gameover::SetLangText(textStatus.get(), AllLanguages::otherTapOpen, 0);
}

// ---- 2. A tap -------------------------------------------------------------------------------------

void PageOpenMysteryBox::TapScene() {
    // Taps are ignored from the opening tap until AllowClickTap runs, so one box can't be opened
    // twice by quick tapping.
    if (!allowTap) return;
    if (openDone) {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        // CreateItemBonus has already taken the opened box off the count. Starting with two boxes,
        // the first pass finds 1 left and shows another box; the second finds 0 and leaves the
        // page.
        if (Modules::totalMysteryBox >= 1) {
            CallStart();
            return;
        }
        GameObject::Destroy(effectAuraUse.get());
        GameObject::Destroy(itemBonus.get());
        effectAuraUse = itemBonus = nullptr;
        GameObject* next = Modules::nextPageOpenBox == "ShopItems" ? Modules::containShopItem.get()
                                                                    : Modules::containAchievement.get();
        // The built check runs first, so a screen that isn't built is never switched on.
        const bool opened = IsScreenBuilt(next) && OpenPage(next);
        PageRoot()->SetActive(false);
        if (!opened) {
            // With no page to go on to, the main page is rebuilt for the next run.
            if (GameObject* main = Modules::containMainGame.get()) main->SetActive(true);
            if (PageMainGame* page = PageMainGame::Current()) page->ResetGame();
        }
        return;
    }
    allowTap = false;
    Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
    Trigger(mysteryBoxUse.get(), "TriOpen");
    // The delay leaves the closed box in place for a moment so its opening animation can be seen.
    Invoke("RemoveBox", &PageOpenMysteryBox::RemoveBox, 0.4f);
    if (GameObject* templ = effectExplosion.get()) {
        GameObject* burst = GameObject::Instantiate(templ, PageRoot());
        burst->transform().SetPosition(BoxPoint());
        burst->SetActive(true);
        burst->SendMessage("Play");
        // No field keeps the burst, so this timed destroy is what removes it.
        GameObject::Destroy(burst, 2.0f);
    }
    Invoke("CreateItemBonus", &PageOpenMysteryBox::CreateItemBonus, timeCreateItem);
    // timeCreateItem has to stay below this one second: a tap accepted while openDone is still
    // false starts another opening.
    Invoke("AllowClickTap", &PageOpenMysteryBox::AllowClickTap, 1.0f);
}

void PageOpenMysteryBox::RemoveBox() {
    GameObject::Destroy(mysteryBoxUse.get());
    mysteryBoxUse = nullptr;
}

void PageOpenMysteryBox::AllowClickTap() { allowTap = true; }

// ---- 3. The reward ----------------------------------------------------------------------------------

void PageOpenMysteryBox::CreateItemBonus() {
    if (GameObject* aura = effectAuraUse.get()) aura->SendMessage("Play");
    const int32_t r = Random::Range(0, 100);
    const MysteryBoxReward* kind = GameCatalog::mysteryBox.RewardFor(r);
    // When the draw matches no catalogue entry, the reward falls back to code 0.
    const int32_t code = kind ? kind->codeItem : 0;
    GameObject* templ = nullptr;
    // There is no break, so the last template with a matching code wins.
    for (const Ref<GameObject>& t : listItemBonus)
        if (GameObject* g = t.get())
            if (const ItemBonusInformation* info = g->GetComponent<ItemBonusInformation>(); info && info->codeItem == code)
                templ = g;
    const ItemBonusInformation* info = templ ? templ->GetComponent<ItemBonusInformation>() : nullptr;
    GameObject::Destroy(itemBonus.get());
    itemBonus = nullptr;
    // Only the display depends on the holder and template; the reward below is paid without them.
    if (GameObject* holder = containItemBonus.get(); holder && templ) {
        GameObject* copy = GameObject::Instantiate(templ, holder);
        copy->transform().localPosition = Vec3::zero();
        copy->transform().localEulerAngles = Vec3::zero();
        copy->SetActive(true);
        itemBonus = copy;
        holder->SetActive(true);
        Trigger(holder, "TriOpen");
    }
    // The template's own range goes before the catalogue's, and 1 to 1 is the last resort. For
    // code 0 that gives 1, which MysteryRewardAmount raises to 100.
    const Vec2 range = info ? info->valueItem : (kind ? kind->valueItem : Vec2{1, 1});
    // Sorting the ends lets a range be written either way round. A range of 5 to 2 with a random
    // value of 0.5 gives 3.5, paid as 4.
    const double lo = std::min(range.x, range.y), hi = std::max(range.x, range.y);
    const int32_t n = MysteryRewardAmount(code, lo + (hi - lo) * static_cast<double>(Random::Value()));
    PayMysteryReward(code, n);
    // Must follow the payment to show the new totals; the box label is refreshed again below,
    // after the count drops.
    ShowCounts();

    const int lang = Modules::indexLanguage;
    const int32_t row = info ? info->indexInfo : code;
    const char* prefix = code >= 2 ? "x" : "";
    if (Label* t = textTitleItem.get()) {
        SetLangFont(t, 0);
        t->text = std::to_string(n) + prefix + " " + Text(AllLanguages::otherNameItemBonus, row, lang);
        t->gameObject()->SetActive(true);
    }
    if (Label* t = textNoteItem.get()) {
        SetLangFont(t, 1);
        t->text = Text(AllLanguages::otherInfoItemBonus, row, lang);
        t->gameObject()->SetActive(true);
    }
    Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
    SetText(textBox, std::to_string(Modules::totalMysteryBox));
    gameover::SetLangText(textStatus.get(), AllLanguages::otherTapContinue, 0);
    // From here the next tap continues instead of opening.
    openDone = true;
}

void PageOpenMysteryBox::Update() {
    // A hidden page must not react to Escape.
    if (!PageRoot()->activeInHierarchy()) return;
    // The closed box turns slowly on its glow.
    if (GameObject* box = mysteryBoxUse.get()) {
        Transform& t = box->transform();
        Vec3 e = t.localEulerAngles;
        // Unscaled time keeps the box turning at 40 degrees a second, a full turn in 9 seconds,
        // even when game time is stopped. The remainder wraps 370 to 10.
        e.y = std::fmod(e.y + 40.0f * Engine::Get().time.unscaledDeltaTime, 360.0f);
        t.localEulerAngles = e;
    }
    // Escape goes through TapScene, so it obeys the same allowTap lock as a touch.
    if (Input::TakeKeyDown(KeyCode::Escape)) TapScene();
}

}  // namespace glacier
