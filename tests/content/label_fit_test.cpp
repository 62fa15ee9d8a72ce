// Every label of every screen the game builds, laid out in each of the eleven languages the way the
// text renderer draws it: no text may spill out of its box or be drawn below a legible size.
#include "GameSceneFixture.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "backends/text/TextRenderer.h"
#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"
#include "i18n/ui/MessageListLanguage.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"
#include "ui/PageConstructHero.h"
#include "ui/PageMainGame.h"
#include "ui/gameover/PageHighScore.h"

namespace glacier {
namespace {

// Smaller than this, in reference units, a text no longer reads on a phone; and a label drawn
// under 70% of the size its screen gives it has been squeezed to fit.
constexpr float kLegibleSize = 14.0f;
// The two limits meet at size 20, where 70% is 14. Below that the fixed size decides, above it the
// share does.
constexpr float kLegibleShare = 0.7f;

// Check and CheckTitlesClear append to `faults` instead of failing on the spot, so one run lists
// the bad labels of all languages together. `checked` counts what was really measured and guards
// against a walk that finds nothing.
class LabelFit : public test::GameSceneTest {
protected:
    // The fonts are published after the base set-up. A fatal failure here makes gtest skip the
    // test body, so no label is measured with missing fonts.
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(PublishDefaultFonts()) << "the Noto fonts are not installed";
    }

    // Checks one label as drawn on the reference screen; records a line for each fault.
    void Check(const Label& label, const std::string& where) {
        // An empty label is neither measured nor counted. The test relies on this: clearing a
        // label after trying a line in it takes it out of the next language's walk.
        if (label.text.empty()) return;
        const UIRect* rect = label.gameObject()->GetComponent<UIRect>();
        if (!rect) return;
        const Rect box = rect->LayoutRect();
        // The renderer works in whole pixels, and one reference unit counts as one pixel here, so
        // a size of 14.5 is tried as 15.
        const int px = static_cast<int>(std::lround(label.fontSize));
        const TextFit fit = text.Fit(label, px, box.width, box.height);
        ++checked;
        // A label of size 40 may shrink to 28 (70%), one of size 16 only to 14 (the fixed limit).
        // One designed at 12 has to keep its 12, because the outer min stops the limit from
        // exceeding the label's own size.
        const float legible = std::min(label.fontSize, std::max(kLegibleSize, kLegibleShare * label.fontSize));
        // The fitted height is a whole number while the limit may not be, hence the half pixel of
        // slack. For size 26 the limit is 18.2, less 0.5 is 17.7: a fit at 18 passes and one at 17
        // is a fault.
        if (!fit.fits || static_cast<float>(fit.pixelHeight) < legible - 0.5f) {
            std::ostringstream line;
            line << where << " " << label.gameObject()->name << " \"" << label.text << "\": size " << fit.pixelHeight
                 << " of " << label.fontSize << " in " << box.width << " x " << box.height
                 << (fit.fits ? "" : " (does not fit)");
            faults.push_back(line.str());
        }
    }
    // Every label under `root`, shown or not.
    void CheckTree(const GameObject& root, const std::string& where) {
        // A destroyed object is passed over together with everything below it.
        if (root.IsDestroyed()) return;
        if (const Label* l = root.GetComponent<Label>()) Check(*l, where);
        for (int i = 0; i < root.childCount(); ++i)
            if (const GameObject* c = root.GetChild(i)) CheckTree(*c, where);
    }
    // A dialog's title, as drawn in its box, stays clear of the dialog's close button (a long
    // title running under the cross).
    void CheckTitlesClear(const GameObject& root, const std::string& where) {
        if (root.IsDestroyed()) return;
        // For an object not named "Title", or one without a label, this is null. The three lookups
        // after it then give null too, and the call goes straight on to the children.
        const Label* title = root.name == "Title" ? root.GetComponent<Label>() : nullptr;
        // The close button is sought below the title's parent, so the pair is compared only when
        // both belong to the same panel.
        GameObject* close = title && root.parent() ? Modules::GetChildObject(root.parent(), "ButtonClose") : nullptr;
        const UIRect* titleRect = title ? root.GetComponent<UIRect>() : nullptr;
        const UIRect* closeRect = close ? close->GetComponent<UIRect>() : nullptr;
        // A hidden button cannot be run under. The test reads the button's own flag, so a dialog
        // that is closed at the moment is still checked.
        if (titleRect && closeRect && !title->text.empty() && close->activeSelf()) {
            const Rect box = titleRect->LayoutRect(), cross = closeRect->LayoutRect();
            const TextFit fit = text.Fit(*title, static_cast<int>(std::lround(title->fontSize)), box.width, box.height);
            // The width is measured at the size and wrap width that Fit chose, which gives the
            // text as drawn. The nominal size would report overlaps that shrinking has already
            // removed.
            const float w = static_cast<float>(text.Measure(*title, fit.pixelHeight, fit.wrapWidth).width);
            // The left edge follows the alignment. In a box at x 100 and 200 wide, a text 120 wide
            // starts at 100 when left aligned, at 180 when right aligned and at 140 when centred.
            const float x0 = title->align == TextAlign::Left    ? box.x
                             : title->align == TextAlign::Right ? box.xMax() - w
                                                                : box.x + 0.5f * (box.width - w);
            ++checked;
            // Vertically the title's whole box counts, horizontally just its drawn text. The
            // comparisons are strict, so edges that merely touch are no overlap. A text from 140
            // to 260 beside a cross from 250 to 290 is a fault, since 140 < 290 and 250 < 260.
            const bool rows = box.y < cross.yMax() && cross.y < box.yMax();
            if (rows && x0 < cross.xMax() && cross.x < x0 + w) {
                std::ostringstream line;
                line << where << " " << root.parent()->parent()->name << " title \"" << title->text << "\" runs from x "
                     << x0 << " to " << x0 + w << " under the close button at " << cross.x;
                faults.push_back(line.str());
            }
        }
        for (int i = 0; i < root.childCount(); ++i)
            if (const GameObject* c = root.GetChild(i)) CheckTitlesClear(*c, where);
    }
    // Takes a path from `root`, such as "Panel/TextNeedKeys". A null root, a missing object or an
    // object without a label all give null, so one assertion by the caller covers the three.
    static Label* LabelIn(GameObject* root, std::string_view name) {
        GameObject* g = root ? root->Find(name) : nullptr;
        return g ? g->GetComponent<Label>() : nullptr;
    }

    // The label of a descendant named `name`, at any depth.
    static Label* LabelDeep(GameObject* root, std::string_view name) {
        GameObject* g = root ? Modules::GetChildObject(root, name) : nullptr;
        return g ? g->GetComponent<Label>() : nullptr;
    }

    TextRenderer text;
    std::vector<std::string> faults;
    int checked = 0;
};

// For each language the built scene is relabelled and walked as it stands. Then the lines that
// appear only during play are written into their labels one after another and checked there. Those
// writes stay in the labels, so leftovers are cleared or rewritten before the next language. The
// one verdict comes after the last language.
TEST_F(LabelFit, EveryLabelOfEveryScreenFitsInEveryLanguage) {
    ASSERT_TRUE(LoadMainGame());
    PageMainGame* page = PageMainGame::Current();
    ASSERT_NE(page, nullptr);

    // Lines that screens put in labels only while they are shown.
    const std::vector<const LangText*> hints = {&AllLanguages::playSwipeLeft,     &AllLanguages::playSwipeRight,
                                                &AllLanguages::playSwipeUp,       &AllLanguages::playSwipeDown,
                                                &AllLanguages::playUseHoverboard, &AllLanguages::playUseHoverbike,
                                                &AllLanguages::playBeginMove};
    // The same index picks the short name for the messages, the game's current language and the
    // column of the text table.
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        const std::string where = AllLanguages::listLangShort[static_cast<size_t>(lang)];
        // ChangeAllLanguage takes no language argument, so the index has to be set before it is
        // called.
        Modules::indexLanguage = lang;
        page->ChangeAllLanguage();
        // The shop writes its rows' lines when it opens.
        if (GameObject* shop = Modules::containShopItem.get())
            if (GameObject* cam = shop->Find("MainCamera")) cam->SendMessage("CallStart");
        for (auto& root : Engine::Get().roots())
            if (root) {
                CheckTree(*root, where);
                CheckTitlesClear(*root, where);
            }

        // The tutorial's hints, in the label the tutorial writes them to.
        Label* guide = LabelIn(Modules::panelGameGuide.get(), "TextGuide");
        ASSERT_NE(guide, nullptr);
        for (const LangText* hint : hints) {
            // The font is changed before the text is measured, because widths depend on it. Where
            // the list offers none for this language, the label keeps the font it has.
            if (const Font* f = LanguageFont(guide->fontList, lang)) guide->font = *f;
            guide->text = Text(*hint, lang);
            Check(*guide, where + " tutorial");
        }
        // The missions and challenge dialogs with both button labels and their widest values, the
        // run's missions panel and the reward banner.
        for (GameObject* box : {page->missionsBox.get(), page->challengeBox.get()}) {
            ASSERT_NE(box, nullptr);
            Label* button = LabelDeep(Modules::GetChildObject(box, "ButtonApplyCancel"), "Text");
            ASSERT_NE(button, nullptr);
            // Apply and Cancel share one button label, so whichever is longer in this language has
            // to fit too.
            for (const LangText* t : {&AllLanguages::menuApply, &AllLanguages::menuCancel}) {
                if (const Font* f = LanguageFont(0, lang)) button->font = *f;
                button->text = Text(*t, lang);
                Check(*button, where + " " + box->name);
            }
        }
        // Each entry pairs a container with its labels and the longest value expected in them. The
        // values are not translated, but they are checked again for each language.
        const std::pair<GameObject*, std::vector<std::pair<const char*, const char*>>> values[] = {
            {page->missionsBox.get(), {{"NumRequire", "x9999"}, {"NumResult", "x9999"}}},
            {page->challengeBox.get(), {{"TextValueText", "SNOWBOARDING"}}},
            {Modules::panelMissions.get(), {{"TextMissions", "99/99"}}},
            {Modules::panelBonus.get(), {{"Amount", "x9999"}}},
        };
        for (const auto& [root, labels] : values)
            for (const auto& [name, widest] : labels) {
                Label* l = LabelDeep(root, name);
                ASSERT_NE(l, nullptr) << name;
                l->text = widest;
                Check(*l, where + " values");
            }

        // The banners and the high-score page as they are shown.
        Modules::ShowMessageWinLose(0, Text(AllLanguages::playWinTop, lang), 50);
        Modules::ShowMessageWinLose(1, "", 0);
        if (GameObject* b = Modules::panelTextEffectWinLose.get()) CheckTree(*b, where + " win/lose");
        Modules::ShowMessageBonusRoad(0);
        if (GameObject* b = Modules::panelTextEffectBonus.get()) CheckTree(*b, where + " bonus road");
        if (GameObject* hs = page->containHighScore.get()) {
            if (PageHighScore* p = hs->GetComponentInChildren<PageHighScore>(true)) {
                if (Label* l = p->textTitleHighScore.get()) {
                    if (const Font* f = LanguageFont(0, lang)) l->font = *f;
                    l->text = Text(AllLanguages::otherNewHighScore, lang);
                    Check(*l, where + " high score");
                }
                if (Label* l = p->textTapToContinue.get()) {
                    if (const Font* f = LanguageFont(0, lang)) l->font = *f;
                    l->text = Text(AllLanguages::otherTapContinue, lang);
                    Check(*l, where + " high score");
                }
            }
        }
        // The settings' value labels show one of several words at a time: each must fit.
        if (GameObject* settings = page->mesSetting.get()) {
            std::vector<Label*> values;
            std::vector<Label*> labels;
            settings->GetComponentsInChildren(labels, true);
            for (Label* l : labels)
                if (l->gameObject()->name == "Value") values.push_back(l);
            // The exact count keeps a renamed or lost "Value" label from quietly dropping out of
            // the check. A new setting with such a label must raise it.
            EXPECT_EQ(values.size(), 7u);
            for (Label* value : values)
                for (const LangText* word : {&AllLanguages::menuOn, &AllLanguages::menuOff, &AllLanguages::menuLow,
                                             &AllLanguages::menuMedium, &AllLanguages::menuHigh,
                                             &AllLanguages::menuCountry, &AllLanguages::menuFriend}) {
                    // Seven words are tried in seven labels, 49 checks per language, whichever
                    // words a setting really uses. A word may therefore be reported for a label
                    // that would not show it.
                    if (const Font* f = LanguageFont(0, lang)) value->font = *f;
                    value->text = Text(*word, lang);
                    Check(*value, where + " settings");
                }
        }
        // The shop's lines as its buttons write them: refusals and counts in the rows' status
        // and note lines, and the upgrade notes.
        auto say = [&](Label* l, const std::string& text, const std::string& what) {
            // A null label is ignored without a fault, so a label that has to exist must be
            // asserted before it is passed in.
            if (!l) return;
            if (const Font* f = LanguageFont(l->fontList, lang)) l->font = *f;
            l->text = text;
            Check(*l, where + " " + what);
        };
        // Four nines stand for a large stock, since the count shares its line with the translated
        // word.
        const std::string total = Text(AllLanguages::shopTotal, lang) + " 9999";
        for (const char* row : {"RowHoverboard", "RowChestBox", "RowHeadStart", "RowScoreBooster"}) {
            Label* status = LabelIn(Modules::containShopItem.get(),
                                    std::string("PanelBuyItem/List/Content/") + row + "/AllElements/TextTotal");
            ASSERT_NE(status, nullptr) << row;
            // The braces build a list of strings, so the temporaries returned by Text live until
            // the loop has ended.
            for (const std::string& t : {total, Text(AllLanguages::shopUseRight, lang), Text(AllLanguages::shopNotEnough, lang),
                                         Text(AllLanguages::shopMaxNumber, lang)})
                say(status, t, "shop status");
        }
        // RowHoverboard also occurs in the buying list above. The panel at the start of the path
        // keeps the two rows apart.
        for (const char* row : {"RowJetpack", "RowSneaker", "RowMagnet", "RowMultiplier", "RowHoverbike", "RowHoverboard"}) {
            const std::string at = std::string("PanelUpgrades/List/Content/") + row + "/AllElements/";
            Label* note = LabelIn(Modules::containShopItem.get(), at + "TextNote");
            ASSERT_NE(note, nullptr) << row;
            for (const LangText* t : {&AllLanguages::shopNotEnough, &AllLanguages::shopMaxLevel}) say(note, Text(*t, lang), "upgrade refusal");
        }
        for (const char* row : {"RowJetpack", "RowSneaker", "RowMagnet", "RowMultiplier", "RowHoverbike", "RowHoverboard"})
            if (Label* l = LabelIn(Modules::containShopItem.get(), std::string("PanelUpgrades/List/Content/") + row + "/AllElements/TextDetail"))
                Check(*l, where + " upgrade note");
        // The mystery box's reward lines, at their longest amounts.
        Label* title = LabelIn(Modules::containOpenBox.get(), "TextTitleItem");
        Label* info = LabelIn(Modules::containOpenBox.get(), "TextNoteItem");
        ASSERT_TRUE(title && info);
        for (int item = 0; item < 5; ++item) {
            // Item 0 gets "1500", item 1 gets "3" and items 2 to 4 get "3x". The amount stands in
            // front of the item's name, so the two have to fit on the label together.
            const std::string amount = item == 0 ? "1500" : (item >= 2 ? "3x" : "3");
            say(title, amount + " " + Text(AllLanguages::otherNameItemBonus, item, lang), "box reward");
            say(info, Text(AllLanguages::otherInfoItemBonus, item, lang), "box reward");
        }
        say(LabelIn(Modules::containOpenBox.get(), "TextStatus"), Text(AllLanguages::otherTapContinue, lang), "box");
        // The not-enough-keys dialog's lines.
        Label* need = LabelIn(Modules::mesNotEnoughKey.get(), "Panel/TextNeedKeys");
        ASSERT_NE(need, nullptr);
        say(need, Text(AllLanguages::playKeyNeed, lang) + " 1024", "not enough keys");
        // The free-reward dialogs' status line in both its states.
        for (GameObject* box : {page->getKeysBox.get(), page->getSkisBox.get()}) {
            Label* status = LabelDeep(Modules::GetChildObject(box, "ButtonViewAds"), "Text");
            ASSERT_NE(status, nullptr);
            for (const LangText* t : {&AllLanguages::menuPleaseWait, &AllLanguages::menuClickView})
                say(status, Text(*t, lang), "free reward status");
            // Left in place, this line would be measured again in the next language's walk; Check
            // skips it once it is empty.
            status->text.clear();
        }
        // Back to what the screens show, for the next language's walk.
        for (Label* l : {title, info, need}) l->text.clear();
        // The refusals written above still stand in the shop's rows. Sending CallStart again makes
        // the shop write its own lines over them.
        if (GameObject* shop = Modules::containShopItem.get())
            if (GameObject* cam = shop->Find("MainCamera")) cam->SendMessage("CallStart");
        // The heroes-and-boards page with every description and every state of its buy buttons.
        if (PageConstructHero* heroes = page->containHeroConstruct
                                            ? page->containHeroConstruct->GetComponentInChildren<PageConstructHero>(true)
                                            : nullptr) {
            // The page is relabelled before the notes below are tried, because from here on only
            // their text is replaced and not their font.
            heroes->ChangeAllLanguage();
            CheckTree(*page->containHeroConstruct, where + " heroes");
            const std::pair<Label*, const std::vector<LangText>*> notes[] = {
                {heroes->textNoteHero.get(), &AllLanguages::heroInfoHero},
                {heroes->textNoteSkis.get(), &AllLanguages::heroInfoHoverboard}};
            for (const auto& [label, list] : notes) {
                ASSERT_NE(label, nullptr);
                for (size_t i = 0; i < list->size(); ++i) {
                    // The first index picks the hero or board, the second the language. The lists'
                    // own sizes bound the loop, so an added description is covered without a
                    // change here.
                    label->text = Text(*list, static_cast<int>(i), lang);
                    Check(*label, where + " heroes description");
                }
            }
            for (Label* value : {heroes->textValueHero.get(), heroes->textValueSkis.get()}) {
                ASSERT_NE(value, nullptr);
                for (const LangText* state :
                     {&AllLanguages::heroSelected, &AllLanguages::heroUnlocked, &AllLanguages::heroNotEnough}) {
                    value->text = Text(*state, lang);
                    Check(*value, where + " heroes buy button");
                }
            }
        }
    }
    // This is a floor of 440, or 40 labels for each of eleven languages. Without it, a walk that
    // found no labels would pass with an empty fault list.
    EXPECT_GT(checked, 11 * 40);
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:" << all;
}

}  // namespace
}  // namespace glacier
