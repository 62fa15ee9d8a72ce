/*
 * Runs the page where the player browses, buys and puts on heroes and boards. CallStart copies the
 * codes in use into the page's own choices and opens the hero tab; opening a tab empties its
 * strip, and FixedUpdate then adds one roster entry per step until FinishList scrolls to the
 * chosen one. A click on a strip item changes the choice, refreshes the large model shared by both
 * tabs and dims the other items. Nothing is paid or put on until BuyOrUse, which works on the
 * wallet, unlock lists and codes in use held in Modules. Leaving by a button drops the models and
 * switches off the offscreen drawing.
 */
#include "ui/PageConstructHero.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "core/GameCatalog.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/pickups/EffectUpScore.h"
#include "ui/PageMainGame.h"
#include "ui/SkisController.h"
#include "ui/SmallWidgets.h"
#include "ui/gameover/LabelText.h"

namespace glacier {

using gameover::SetLangFont;
using gameover::SetLangText;

// ---- Spinner and strip items -------------------------------------------------------------------

void RotateZModels::StopRotate() {
    // Besides stopping, this puts the model back in its starting pose, so originAngle must be set
    // before the first call.
    startStatus = false;
    transform().localEulerAngles = originAngle;
}

void RotateZModels::FixedUpdate() {
    if (!startStatus) return;
    // Euler angles apply z first, so turning z turns the model about its own z axis.
    float& z = transform().localEulerAngles.z;
    // The remainder keeps the angle small, so a long spin loses no float precision: 359 plus a
    // step of 2 gives 1. Multiplying by the fixed step makes speedRotate degrees per second.
    z = std::fmod(z + speedRotate * Engine::Get().time.fixedDeltaTime, 360.0f);
}

// The page's handlers only dim the other items, so the clicked item lights itself here afterwards.
// An unknown name reaches no handler but still lights the item.
void ChangeImageClick::ButtonClick(const std::string& name) {
    if (PageConstructHero* p = page.get()) {
        if (name == "ButtonHeroClick") p->ButtonHeroClick(codeObject);
        else if (name == "ButtonSkisClick") p->ButtonSkisClick(codeObject);
    }
    OpenImageFront();
}

void ChangeImageClick::OpenImageFront() {
    if (Image* img = gameObject()->GetComponent<Image>()) {
        img->sprite = spriteFrontButton;
        img->color = colorFontButton;
    }
    if (GameObject* badge = gameObject()->Find("Sale")) Modules::SetLayer(badge, "Default", true);
    // AddListEntry gives a spinner to board items alone; for a hero item the reference stays empty
    // and nothing turns.
    if (RotateZModels* s = spinner.get()) s->StartRotate();
}

// May be called on an item that is already dim, as DimOthers does: it writes the same values again
// and the stopped model keeps its starting pose.
void ChangeImageClick::CloseImageFront() {
    if (Image* img = gameObject()->GetComponent<Image>()) {
        img->sprite = spriteOriginButton;
        img->color = colorOriginButton;
    }
    if (GameObject* badge = gameObject()->Find("Sale")) Modules::SetLayer(badge, "KVR-Night", true);
    if (RotateZModels* s = spinner.get()) s->StopRotate();
}

// A cloned item has to point at the cloned page and model, or its clicks would drive the page it
// was copied from.
void ChangeImageClick::RemapReferences(const CloneMap& map) {
    page = map.Remap(page);
    spinner = map.Remap(spinner);
}

// ---- The page ----------------------------------------------------------------------------------

namespace {

HeroController* HeroOn(const GameObject* obj) { return obj ? obj->GetComponent<HeroController>() : nullptr; }
const SkisController* SkisOn(const GameObject* obj) { return obj ? obj->GetComponent<SkisController>() : nullptr; }

// Returns the roster position, or -1 when no entry has the code. Entries without a controller are
// skipped but still counted, so a match behind one empty slot returns 1 and stays in step with the
// strip, audioHero and valueScrollHero.
int FindHeroIndex(std::string_view code) {
    for (size_t i = 0; i < Modules::listHeroUse.size(); ++i)
        if (const HeroController* h = HeroOn(Modules::listHeroUse[i].get()); h && h->idHero == code)
            return static_cast<int>(i);
    return -1;
}

int FindSkisIndex(std::string_view code) {
    for (size_t i = 0; i < Modules::listSkisUse.size(); ++i)
        if (const SkisController* s = SkisOn(Modules::listSkisUse[i].get()); s && s->idSkis == code)
            return static_cast<int>(i);
    return -1;
}

bool Owns(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// The same image serves one entry after another, so an empty name must hide it through alpha; the
// previous entry's sprite stays set but is not seen.
void SetBadge(Image* img, const std::string& sprite) {
    if (!img) return;
    if (!sprite.empty()) img->sprite = sprite;
    img->color.a = sprite.empty() ? 0.0f : 1.0f;
}

void SetText(Label* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

// Turns a catalogue price into whole coins, halves rounding up: 99.5 becomes 100 and -5 becomes 0.
int32_t PageConstructHero::PriceCoins(float cost) {
    if (!(cost > 0.0f)) return 0;  // free, or a broken negative or NaN price
    // As a float the int32 limit becomes 2147483648, and the largest float below it is 2147483520.
    // The comparison therefore stops each value that would not fit before it is rounded.
    if (cost >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::lround(cost));
}

// Returns -1 for a code outside the roster, which BuyOrUse must tell apart from 0, a free entry.
int32_t PageConstructHero::HeroPrice(std::string_view code) {
    const int i = FindHeroIndex(code);
    return i < 0 ? -1 : PriceCoins(HeroOn(Modules::listHeroUse[static_cast<size_t>(i)].get())->costHero);
}

int32_t PageConstructHero::SkisPrice(std::string_view code) {
    const int i = FindSkisIndex(code);
    return i < 0 ? -1 : PriceCoins(SkisOn(Modules::listSkisUse[static_cast<size_t>(i)].get())->costSkis);
}

// This component sits on a child of the page, so the parent is what gets hidden on leaving and
// what holds the large model. Without a parent the object itself is the page.
GameObject* PageConstructHero::PageRoot() const {
    GameObject* self = gameObject();
    return self->transform().parent() ? self->transform().parent()->gameObject() : self;
}

void PageConstructHero::ShowCounters() {
    SetText(textKey.get(), std::to_string(Modules::totalKey));
    SetText(textCoin.get(), std::to_string(Modules::totalCoin));
}

void PageConstructHero::CallStart() {
    ChangeAllLanguage();
    if (Label* l = textValueHero.get()) colorOriginButBuyHero = l->color;
    if (Label* l = textValueSkis.get()) colorOriginButBuySkis = l->color;
    // A page left while an error showed comes back with its normal price text.
    CancelInvoke();
    showErrorHero = showErrorSkis = false;
    ShowCounters();
    // Each visit starts from what is in use, so an entry that was looked at but not taken is
    // forgotten.
    codeHeroChoose = Modules::codeHeroUse;
    codeSkisChoose = Modules::codeSkisUse;
    // The thumbnails' texture, made on the first visit (a run that never opens the page draws
    // nothing offscreen) and drawn every frame while the page shows.
    if (!thumbTarget_ && !thumbTexture.empty() && thumbCamera)
        thumbTarget_ = RenderTexture::Create(thumbTexture, std::max(thumbColumns, 1) * thumbPixels,
                                             std::max(thumbRows, 1) * thumbPixels);
    // Runs on every visit, not just the one that made the texture, because LeaveTo turns live off.
    if (thumbTarget_) {
        thumbTarget_->camera = thumbCamera;
        thumbTarget_->live = true;
    }
    if (Label* best = textHighScore.get()) {
        best->text = std::to_string(static_cast<long long>(Modules::totalScore));
        if (EffectUpScore* up = best->gameObject()->GetComponent<EffectUpScore>())
            up->StartEffect(static_cast<float>(Modules::totalScore));
    }
    // Opens the hero tab without the click sound. It has to come after the choices are set, since
    // the strip and the large model are built from them.
    ButtonBuyHeroClick(false);
}

void PageConstructHero::ChangeAllLanguage() {
    SetLangText(textPlay.get(), AllLanguages::menuPlay, 0);
    SetLangText(textCharactersA.get(), AllLanguages::heroCharacters, 0);
    SetLangText(textCharactersB.get(), AllLanguages::heroCharacters, 0);
    SetLangText(textHoverboardA.get(), AllLanguages::heroHoverboard, 0);
    SetLangText(textHoverboardB.get(), AllLanguages::heroHoverboard, 0);
    // Notes and price labels get just their font here; their text depends on the chosen entry and
    // is written by LoadHeroChoose, LoadSkisChoose and ShowPrice.
    SetLangFont(textNoteHero.get(), 1);
    SetLangFont(textNoteSkis.get(), 1);
    SetLangFont(textValueHero.get(), 0);
    SetLangFont(textValueSkis.get(), 0);
}

// ---- B. Tabs ---------------------------------------------------------------------------------------

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
    shownTab_ = Tab::hero;
    if (GameObject* p = panelBuyHero.get()) p->SetActive(true);
    if (GameObject* p = panelBuySkis.get()) p->SetActive(false);
    if (Image* t = tabHero.get()) t->color = colorTabOn;
    if (Image* t = tabSkis.get()) t->color = colorTabOff;
    // This merely empties the strip and starts the fill, which goes on over the next fixed steps;
    // the large model below is built at once.
    StartList(Tab::hero);
    LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
    shownTab_ = Tab::skis;
    if (GameObject* p = panelBuyHero.get()) p->SetActive(false);
    if (GameObject* p = panelBuySkis.get()) p->SetActive(true);
    if (Image* t = tabHero.get()) t->color = colorTabOff;
    if (Image* t = tabSkis.get()) t->color = colorTabOn;
    // Also removes the hero thumbnails, since both strips use the same studio cells.
    StartList(Tab::skis);
    LoadSkisChoose();
}

// ---- C. Filling a strip ----------------------------------------------------------------------------

Vec3 PageConstructHero::CellPoint(int n) const {
    // At least one column keeps the division valid when thumbColumns is zero. With 4 columns,
    // entry 6 lands in column 2 of row 1, at (2 * thumbCell, -thumbCell, 0).
    const int cols = std::max(thumbColumns, 1);
    return {static_cast<float>(n % cols) * thumbCell, -static_cast<float>(n / cols) * thumbCell, 0};
}

// Gives the part of the texture that shows the cell CellPoint places for the same n, so both must
// count columns alike. With 4 columns and 2 rows, entry 6 gives x 0.5, y 0, width 0.25 and height
// 0.5. The grid must have room for the whole roster: entry 8 would get y -0.5, below the picture.
Rect PageConstructHero::CellUv(int n) const {
    const int cols = std::max(thumbColumns, 1), rows = std::max(thumbRows, 1);
    const float w = 1.0f / static_cast<float>(cols), h = 1.0f / static_cast<float>(rows);
    // Rows count down from the top; picture coordinates start at the bottom.
    return {static_cast<float>(n % cols) * w, 1.0f - static_cast<float>(n / cols + 1) * h, w, h};
}

void PageConstructHero::ClearThumbnails() {
    for (Ref<GameObject>& t : thumbModels_)
        if (GameObject* g = t.get()) GameObject::Destroy(g);
    thumbModels_.clear();
}

void PageConstructHero::StartList(Tab tab) {
    GameObject* content = (tab == Tab::hero ? contentHero : contentSkis).get();
    // Goes from the last child to the first, so a child that leaves the list does not shift the
    // ones still to be destroyed.
    if (content)
        for (int i = content->childCount() - 1; i >= 0; --i) GameObject::Destroy(content->GetChild(i));
    // The models of the tab shown before stand in the same cells and would appear inside the new
    // strip's thumbnails.
    ClearThumbnails();
    if (tab == Tab::hero) {
        // One strip loads at a time. Switching tabs in the middle of a fill abandons it, and that
        // strip starts again from entry 0 when its tab is next opened.
        mesLoadListHero = true;
        mesLoadListSkis = false;
        runLoadListHero = 0;
    } else {
        mesLoadListSkis = true;
        mesLoadListHero = false;
        runLoadListSkis = 0;
    }
}

void PageConstructHero::AddListEntry(Tab tab, int n) {
    const bool hero = tab == Tab::hero;
    GameObject* content = (hero ? contentHero : contentSkis).get();
    const GameObject* temp = (hero ? itemTempHero : itemTempSkis).get();
    const auto& roster = hero ? Modules::listHeroUse : Modules::listSkisUse;
    const GameObject* entry = roster[static_cast<size_t>(n)].get();
    // A missing entry adds no item, but the caller's counter has already moved on, so its cell
    // stays empty and later entries keep their roster numbers.
    if (!content || !temp || !entry) return;

    GameObject* item = GameObject::Instantiate(temp, content);
    item->SetActive(true);
    auto* pick = item->GetComponent<ChangeImageClick>();
    if (!pick) pick = item->AddComponent<ChangeImageClick>();
    pick->page = this;
    pick->nameFunction = hero ? "ButtonHeroClick" : "ButtonSkisClick";
    std::string code, sale;
    if (hero) {
        const HeroController* h = HeroOn(entry);
        code = h ? h->idHero : "";
        sale = h ? h->iconSale : "";
    } else {
        const SkisController* s = SkisOn(entry);
        code = s ? s->idSkis : "";
        sale = s ? s->iconSale : "";
    }
    pick->codeObject = code;
    // The handler holds a Ref rather than the raw pointer because StartList destroys the items; a
    // click arriving after that finds nothing and does no harm.
    if (Button* b = item->GetComponent<Button>())
        b->onClick = [ref = Ref<ChangeImageClick>(pick)] {
            if (ChangeImageClick* c = ref.get()) c->ButtonClick(c->nameFunction);
        };

    // The thumbnail: the entry's own model in its studio cell, drawn into the strip's texture.
    if (GameObject* studio = thumbStudio.get()) {
        GameObject* model = GameObject::Instantiate(entry, studio);
        model->SetActive(true);
        Transform& t = model->transform();
        if (hero) {
            t.localPosition = CellPoint(n) + pointShowThumHero;
            t.localScale = Vec3{scaleShowThumHero, scaleShowThumHero, scaleShowThumHero};
            t.localEulerAngles = {0, 180, 0};
            if (HeroController* h = HeroOn(model)) {
                h->SetupShowMenu(2);
                h->CallAniMenu(h->aniIdleMenu, 1.0f, true);
            }
        } else {
            t.localPosition = CellPoint(n) + pointShowThumSkis;
            t.localScale = Vec3{scaleShowThumSkis, scaleShowThumSkis, scaleShowThumSkis};
            const Vec3 angles{50.0f, -215.0f, -10.0f};
            t.localEulerAngles = angles;
            auto* spin = model->AddComponent<RotateZModels>();
            // Needed before the item is dimmed further down: StopRotate copies originAngle into
            // the model, and an unset one would undo the tilt given above.
            spin->originAngle = angles;
            pick->spinner = spin;
        }
        // The models hang under the studio, not under their strip items, so destroying the items
        // leaves them behind; this list is how ClearThumbnails finds them.
        thumbModels_.push_back(model);
    }
    // "Sale" is the item's sale badge; "Thumb" shows the thumbnail's cell.
    if (GameObject* badge = item->Find("Sale")) SetBadge(badge->GetComponent<Image>(), sale);
    if (GameObject* thumb = item->Find("Thumb"))
        if (Image* img = thumb->GetComponent<Image>()) {
            // All items of the strip share one texture, and uvRect alone decides which entry's
            // model an item shows.
            img->sprite = thumbTexture;
            img->uvRect = CellUv(n);
        }

    // The chosen entry is lit as it is added, and its number is kept for FinishList to scroll to.
    // If no entry has the chosen code, the number keeps its earlier value.
    const std::string& chosen = hero ? codeHeroChoose : codeSkisChoose;
    if (code == chosen) {
        pick->OpenImageFront();
        (hero ? indexChooseHero : indexChooseSkis) = n;
    } else {
        pick->CloseImageFront();
    }
}

void PageConstructHero::FinishList(Tab tab) {
    const bool hero = tab == Tab::hero;
    (hero ? mesLoadListHero : mesLoadListSkis) = false;
    GameObject* content = (hero ? contentHero : contentSkis).get();
    if (!content) return;
    ScrollView* scroll = nullptr;
    // Climbs from the strip's content to the nearest ancestor with a ScrollView; without one the
    // strip is left where it is.
    for (Transform* p = content->transform().parent(); p && !scroll; p = p->parent())
        scroll = p->gameObject()->GetComponent<ScrollView>();
    if (!scroll) return;
    const std::vector<float>& values = hero ? valueScrollHero : valueScrollSkis;
    const int index = hero ? indexChooseHero : indexChooseSkis;
    const int count = static_cast<int>((hero ? Modules::listHeroUse : Modules::listSkisUse).size());
    float v = 0.0f;
    // A position listed for the entry wins. Otherwise entries are spread evenly: number 3 of 7
    // gives 3 / 6 = 0.5. A single entry stays at 0, which also avoids dividing by zero.
    if (index >= 0 && index < static_cast<int>(values.size())) v = values[static_cast<size_t>(index)];
    else if (count > 1) v = static_cast<float>(index) / static_cast<float>(count - 1);
    scroll->SetHorizontalNormalizedPosition(std::clamp(v, 0.0f, 1.0f));
}

// Adding one entry per fixed step spreads the cost of cloning models over time instead of stalling
// when a tab opens.
void PageConstructHero::FixedUpdate() {
    if (mesLoadListHero) {
        const int count = static_cast<int>(Modules::listHeroUse.size());
        // The counter advances even when AddListEntry returns early, so a missing entry cannot
        // hold up the fill. The check below comes after it, so five entries finish in the fifth
        // step and an empty roster in the first.
        if (runLoadListHero < count) AddListEntry(Tab::hero, runLoadListHero++);
        if (runLoadListHero >= count) FinishList(Tab::hero);
    }
    if (mesLoadListSkis) {
        const int count = static_cast<int>(Modules::listSkisUse.size());
        if (runLoadListSkis < count) AddListEntry(Tab::skis, runLoadListSkis++);
        if (runLoadListSkis >= count) FinishList(Tab::skis);
    }
}

// ---- D, E. The large model -------------------------------------------------------------------------

void PageConstructHero::ShowLargeHero(Vec3 offset, float scale, Vec3 angles) {
    GameObject* show = heroChooseShow.get();
    const Camera* cam = Camera::main();
    // The offset is added in world axes to the camera's position, and the camera's rotation plays
    // no part. Without a main camera the model is placed around the origin.
    const Vec3 anchor = cam ? cam->transform().position() : Vec3::zero();
    if (show) {
        show->transform().SetPosition(anchor + offset);
        show->transform().localScale = Vec3{scale, scale, scale};
        show->transform().SetEulerAngles(angles);
    }
}

void PageConstructHero::LoadHeroChoose() {
    if (GameObject* old = heroChooseShow.get()) GameObject::Destroy(old);
    // Cleared explicitly because an unknown code returns just below, and LoadSkisChoose tests this
    // reference to decide whether a model must be built.
    heroChooseShow = nullptr;
    const int i = FindHeroIndex(codeHeroChoose);
    if (i < 0) return;
    const GameObject* templ = Modules::listHeroUse[static_cast<size_t>(i)].get();
    // Not null: FindHeroIndex returns only entries that carry a HeroController, which is why rec
    // is used below without a check.
    const HeroController* rec = HeroOn(templ);
    GameObject* copy = GameObject::Instantiate(templ, PageRoot());
    copy->SetActive(true);
    Modules::SetLayer(copy, "KVR-Hero", true);
    heroChooseShow = copy;
    ShowLargeHero(pointShowHero, scaleShowHero, {0, 180, 0});
    if (HeroController* h = HeroOn(copy)) {
        h->SetupShowMenu(2);
        h->CallAniMenu(h->aniIdleMenu, 1.0f, true);
    }
    SetBadge(iconHeroSale.get(), rec->iconSale);
    if (Label* note = textNoteHero.get()) {
        SetLangFont(note, 1);
        note->text = Text(AllLanguages::heroInfoHero, rec->noteHero, Modules::indexLanguage);
    }
    ShowPrice(textValueHero.get(), valueOriginButBuyHero, PriceCoins(rec->costHero),
              codeHeroChoose == Modules::codeHeroUse, Owns(Modules::listHeroUnlock, codeHeroChoose));
    // Clips are matched to heroes by roster position; a hero beyond the end of the list is shown
    // without one.
    if (i < static_cast<int>(audioHero.size())) Modules::PlayAudioClipFree(audioHero[static_cast<size_t>(i)], false);
}

void PageConstructHero::LoadSkisChoose() {
    const int i = FindSkisIndex(codeSkisChoose);
    if (i < 0) return;
    // The board is shown on the hero model already standing there, whichever hero was last chosen,
    // so one is built only if none exists. Going back to the hero tab builds a fresh copy, which
    // gets rid of the board, the pose and the hidden parts set below.
    if (!heroChooseShow) LoadHeroChoose();
    GameObject* show = heroChooseShow.get();
    const GameObject* board = Modules::listSkisUse[static_cast<size_t>(i)].get();
    const SkisController* rec = SkisOn(board);
    ShowLargeHero(pointShowSkis, scaleShowSkis, {20, 180, 0});
    if (HeroController* h = HeroOn(show)) {
        // This is the roster's shared template, not a copy, and the cast removes its const: a
        // change made through mySkis would alter the entry itself.
        h->mySkis = const_cast<GameObject*>(board);
        h->SetupShowMenu(2);
        h->CallAniMenu(h->aniRunSkis, 1.0f, true);
        // The hero model survives from one board click to the next, so the previous board has to
        // come off before the new one goes on.
        Modules::RemoveModelUseItem(show, "Skis");
        if (GameObject* worn = Modules::SetModelUseItem(show, h->codeBody, board, "Skis", true)) worn->SetActive(true);
        // Repeated here because LoadHeroChoose set the layer before this board was attached.
        Modules::SetLayer(show, "KVR-Hero", true);
        for (const Ref<GameObject>& o : h->listObjectHide)
            if (GameObject* g = o.get()) g->SetActive(false);
    }
    SetBadge(iconSkisSale.get(), rec->iconSale);
    if (Label* note = textNoteSkis.get()) {
        SetLangFont(note, 1);
        note->text = Text(AllLanguages::heroInfoHoverboard, rec->noteSkis, Modules::indexLanguage);
    }
    ShowPrice(textValueSkis.get(), valueOriginButBuySkis, PriceCoins(rec->costSkis),
              codeSkisChoose == Modules::codeSkisUse, Owns(Modules::listSkisUnlock, codeSkisChoose));
}

// In use beats owned, and owned beats the price, so an entry costing 500 reads "500" only while it
// is neither. The text is also stored in remember for the reset after an error: if another entry
// is chosen while an error shows, the pending reset writes the new entry's text.
void PageConstructHero::ShowPrice(Label* label, std::string& remember, int32_t price, bool inUse, bool owned) {
    std::string text = std::to_string(price);
    if (inUse) text = Text(AllLanguages::heroSelected, Modules::indexLanguage);
    else if (owned) text = Text(AllLanguages::heroUnlocked, Modules::indexLanguage);
    remember = text;
    if (label) {
        // The coin beside the text shows only with a price.
        if (Transform* button = label->transform().parent())
            if (GameObject* coin = button->gameObject()->Find("Icon")) coin->SetActive(!inUse && !owned);
        SetLangFont(label, 0);
        label->text = text;
        label->color = label == textValueHero.get() ? colorOriginButBuyHero : colorOriginButBuySkis;
    }
}

// ---- F. Choosing from the strip --------------------------------------------------------------------

void PageConstructHero::ButtonHeroClick(const std::string& codeHero) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Must come first, since LoadHeroChoose takes no argument and reads the choice from this
    // field.
    codeHeroChoose = codeHero;
    LoadHeroChoose();
    ResetButtonListHero(codeHero);
}

void PageConstructHero::ButtonSkisClick(const std::string& codeSkis) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    codeSkisChoose = codeSkis;
    LoadSkisChoose();
    ResetButtonListSkis(codeSkis);
}

namespace {
void DimOthers(GameObject* content, const std::string& codeActive) {
    if (!content) return;
    // Items are compared by code, not by position, and children without a ChangeImageClick are
    // passed over.
    for (int i = 0; i < content->childCount(); ++i)
        if (ChangeImageClick* c = content->GetChild(i)->GetComponent<ChangeImageClick>())
            if (c->codeObject != codeActive) c->CloseImageFront();
}
}  // namespace

void PageConstructHero::ResetButtonListHero(const std::string& codeActive) { DimOthers(contentHero.get(), codeActive); }
void PageConstructHero::ResetButtonListSkis(const std::string& codeActive) { DimOthers(contentSkis.get(), codeActive); }

// ---- G. Buying or using ----------------------------------------------------------------------------

void PageConstructHero::ButtonCoinHeroClick() { BuyOrUse(Tab::hero); }
void PageConstructHero::ButtonCoinSkisClick() { BuyOrUse(Tab::skis); }

// Handles three cases with one button: an entry not owned is paid for and then put on, an owned
// one is put on without payment, and one that cannot be paid for leaves everything as it was.
void PageConstructHero::BuyOrUse(Tab tab) {
    const bool hero = tab == Tab::hero;
    // While the error text shows, presses are ignored before the sound plays; the reset lifts
    // this.
    if (hero ? showErrorHero : showErrorSkis) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    const std::string& code = hero ? codeHeroChoose : codeSkisChoose;
    std::vector<std::string>& unlocked = hero ? Modules::listHeroUnlock : Modules::listSkisUnlock;
    Label* value = (hero ? textValueHero : textValueSkis).get();
    std::string& origin = hero ? valueOriginButBuyHero : valueOriginButBuySkis;
    const std::string& selected = Text(AllLanguages::heroSelected, Modules::indexLanguage);

    if (!Owns(unlocked, code)) {
        // The price is the roster's, never the button's text (which may show a state).
        const int32_t price = hero ? HeroPrice(code) : SkisPrice(code);
        if (price < 0) return;  // not an entry of the roster: nothing to sell
        // Having exactly the price is enough: 500 coins buy an entry costing 500 and leave 0.
        if (Modules::totalCoin < price) {
            const std::string& error = Text(AllLanguages::heroNotEnough, Modules::indexLanguage);
            if (hero) ShowMessageErrorHero(error);
            else ShowMessageErrorSkis(error);
            return;
        }
        Modules::totalCoin -= price;
        Modules::SaveCoin();
        ShowCounters();
        unlocked.push_back(code);
        if (hero) Modules::SaveListHeroUnlock();
        else Modules::SaveListSkisUnlock();
    }
    SetText(value, selected);
    // The remembered text has to follow the label, or a later reset would bring back the old
    // price.
    origin = selected;
    if (hero) {
        Modules::codeHeroUse = code;
        Modules::SaveBodyHero();
    } else {
        Modules::codeSkisUse = code;
        Modules::SaveSkisHero();
    }
    Modules::statusGame = StatusGame::over;
}

// ---- I. Errors on a buy button ---------------------------------------------------------------------

void PageConstructHero::ShowMessageErrorHero(const std::string& textError) {
    showErrorHero = true;
    if (Label* l = textValueHero.get()) {
        l->text = textError;
        l->color = colorError;
    }
    // The delayed reset does two jobs: it puts the remembered text back and lets BuyOrUse answer
    // again.
    Invoke("ResetValueOriginHero", &PageConstructHero::ResetValueOriginHero, 1.0f);
}

void PageConstructHero::ShowMessageErrorSkis(const std::string& textError) {
    showErrorSkis = true;
    if (Label* l = textValueSkis.get()) {
        l->text = textError;
        l->color = colorError;
    }
    Invoke("ResetValueOriginSkis", &PageConstructHero::ResetValueOriginSkis, 1.0f);
}

void PageConstructHero::ResetValueOriginHero() {
    if (Label* l = textValueHero.get()) {
        l->text = valueOriginButBuyHero;
        l->color = colorOriginButBuyHero;
    }
    // Cleared even when the label is gone, since otherwise the buy button would stay blocked.
    showErrorHero = false;
}

void PageConstructHero::ResetValueOriginSkis() {
    if (Label* l = textValueSkis.get()) {
        l->text = valueOriginButBuySkis;
        l->color = colorOriginButBuySkis;
    }
    showErrorSkis = false;
}

// ---- J. Leaving the page ---------------------------------------------------------------------------

void PageConstructHero::LeaveTo(GameObject* root) {
    // Ends a fill that is still running; the next CallStart begins again from entry 0.
    mesLoadListHero = mesLoadListSkis = false;
    // Stops the drawing but keeps the texture, so the next visit can use it again without creating
    // it.
    if (thumbTarget_) thumbTarget_->live = false;
    ClearThumbnails();
    if (GameObject* show = heroChooseShow.get()) GameObject::Destroy(show);
    heroChooseShow = nullptr;
    if (root) root->SetActive(true);
    // Comes last, once the next screen is active, because hiding the root also switches off the
    // object this component is on.
    PageRoot()->SetActive(false);
}

void PageConstructHero::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Leaving first means the main page's root is already active when PlayFromPage runs.
    LeaveTo(Modules::containMainGame.get());
    PageMainGame::PlayFromPage(true);
}

void PageConstructHero::ButtonGoHomeClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    LeaveTo(Modules::containMainGame.get());
    PageMainGame::HomeFromPage(true);
}

void PageConstructHero::ButtonRankClick() {
    GameObject* rank = Modules::containAchievement.get();
    // Checked before anything else, sound included: leaving for a screen that is not built would
    // hide this page with nothing to take its place.
    if (!IsScreenBuilt(rank)) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    LeaveTo(rank);
    // Sent after LeaveTo has made the screen active; this page receives its own CallStart as a
    // message too, through OnMessage.
    if (GameObject* cam = rank->Find("MainCamera")) cam->SendMessage("CallStart");
}

void PageConstructHero::Update() {
    // The device's back key: this page is the topmost screen while it shows; the press is taken,
    // so the main page it returns to does not answer it as well.
    if (Input::TakeKeyDown(KeyCode::Escape)) ButtonGoHomeClick();
}

bool PageConstructHero::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "CallStart") {
        CallStart();
        return true;
    }
    if (name == "ButtonHeroClick" || name == "ButtonSkisClick") {
        // A click message without a text argument is reported as not handled, because there is no
        // code to choose.
        if (!std::holds_alternative<std::string_view>(arg)) return false;
        const std::string code(std::get<std::string_view>(arg));
        if (name == "ButtonHeroClick") ButtonHeroClick(code);
        else ButtonSkisClick(code);
        return true;
    }
    return false;
}

// Points a cloned page at its own labels, panels, images and camera. A new Ref member that refers
// to something inside the page needs adding here, or the clone would go on changing the
// original's.
void PageConstructHero::RemapReferences(const CloneMap& map) {
    for (Ref<Label>* l : {&textKey, &textCoin, &textHighScore, &textValueHero, &textValueSkis, &textNoteHero,
                          &textNoteSkis, &textCharactersA, &textCharactersB, &textHoverboardA, &textHoverboardB,
                          &textPlay})
        *l = map.Remap(*l);
    for (Ref<GameObject>* g : {&panelBuyHero, &panelBuySkis, &contentHero, &contentSkis, &itemTempHero, &itemTempSkis,
                               &thumbStudio, &heroChooseShow})
        *g = map.Remap(*g);
    for (Ref<Image>* i : {&iconHeroSale, &iconSkisSale, &tabHero, &tabSkis}) *i = map.Remap(*i);
    thumbCamera = map.Remap(thumbCamera);
}

}  // namespace glacier
