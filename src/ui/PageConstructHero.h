#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

class Camera;
class HeroController;
class RenderTexture;
class PageConstructHero;

/// Turns a thumbnail model about its own z axis while it runs (the chosen board of the strip).
class RotateZModels : public Behaviour<RotateZModels> {
public:
    float speedRotate = 100.0f;  // degrees per second
    bool startStatus = true;
    Vec3 originAngle{};          // restored when it stops

    void StartRotate() { startStatus = true; }
    void StopRotate();
    void FixedUpdate() override;
};

/// The look of one strip item: highlighted when its entry is chosen, dimmed otherwise; a tap sends
/// the page method `nameFunction` with the item's code to the page.
class ChangeImageClick : public Behaviour<ChangeImageClick> {
public:
    std::string codeObject;
    std::string nameFunction;  // "ButtonHeroClick" or "ButtonSkisClick"
    std::string spriteFrontButton = "panel", spriteOriginButton = "panel";
    Color colorFontButton{1.0f, 0.84f, 0.3f, 1}, colorOriginButton{0.55f, 0.62f, 0.72f, 1};
    Ref<PageConstructHero> page;
    Ref<RotateZModels> spinner;  // the thumbnail's spinner, when it has one

    void ButtonClick(const std::string& name);
    void OpenImageFront();
    void CloseImageFront();
    void RemapReferences(const CloneMap& map) override;
};

/// The heroes-and-boards page: two tabs (characters and hoverboards), each with a strip of live
/// thumbnails filled one entry per fixed step, the large model of the entry looked at, its
/// description, its price or state and its sale badge; buying with coins and choosing the hero
/// and board to run with. Sits on the page's child "MainCamera" and answers "CallStart".
class PageConstructHero : public Behaviour<PageConstructHero> {
public:
    Ref<Label> textKey, textCoin, textHighScore;
    Ref<GameObject> panelBuyHero, panelBuySkis;  // the two tabs
    Ref<Label> textValueHero, textValueSkis;     // price or state on the buy buttons
    Ref<Label> textNoteHero, textNoteSkis;       // descriptions
    Ref<GameObject> contentHero, contentSkis;    // strip contents
    Ref<GameObject> itemTempHero, itemTempSkis;  // strip item templates
    Ref<Image> iconHeroSale, iconSkisSale;       // sale badges of the large model
    Ref<Image> tabHero, tabSkis;                 // tab button backgrounds: the shown tab is lit
    Ref<Label> textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;
    Color colorTabOn{0.98f, 0.62f, 0.16f, 1}, colorTabOff{0.16f, 0.5f, 0.86f, 1};
    Color colorError{1, 0, 0, 1};

    // The large model, placed from the main camera (offset right, up and ahead of it).
    Vec3 pointShowHero{1.3f, -2.2f, 8.0f};
    Vec3 pointShowSkis{1.3f, -2.0f, 8.0f};
    float scaleShowHero = 1.15f, scaleShowSkis = 1.0f;

    // Thumbnails: each entry's model stands in its own cell of a studio that a camera draws into
    // one texture; the strip item's picture shows that cell. Cell n is column n % thumbColumns,
    // row n / thumbColumns, from the top left.
    Ref<GameObject> thumbStudio;   // parent of the thumbnail models, at the grid's top-left cell
    std::string thumbTexture;      // the texture's name, shown by the items' "Thumb" image
    Ref<Camera> thumbCamera;       // the studio's camera
    int thumbPixels = 128;         // texture pixels per cell
    int thumbColumns = 4, thumbRows = 3;
    float thumbCell = 1.0f;        // studio units between cells
    Vec3 pointShowThumHero{0, -0.4f, 0}, pointShowThumSkis{0, 0, 0};  // within a cell
    float scaleShowThumHero = 0.32f, scaleShowThumSkis = 0.36f;

    /// Per entry, the strip's horizontal scroll position that brings it into view (0..1); an
    /// entry past the list's end scrolls to its even share.
    std::vector<float> valueScrollHero, valueScrollSkis;
    /// Per hero (roster order), its voice, played when the hero is looked at.
    std::vector<const AudioClip*> audioHero;

    // State.
    Color colorOriginButBuyHero = Color::white(), colorOriginButBuySkis = Color::white();
    std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
    Ref<GameObject> heroChooseShow;
    std::string codeHeroChoose = "001", codeSkisChoose = "001";
    int indexChooseHero = 0, indexChooseSkis = 0;
    bool mesLoadListHero = false, mesLoadListSkis = false;
    int runLoadListHero = 0, runLoadListSkis = 0;
    bool showErrorHero = false, showErrorSkis = false;

    void CallStart();
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void ButtonHeroClick(const std::string& codeHero);
    void ButtonSkisClick(const std::string& codeSkis);
    void ResetButtonListHero(const std::string& codeActive);
    void ResetButtonListSkis(const std::string& codeActive);
    void ShowMessageErrorHero(const std::string& textError);
    void ShowMessageErrorSkis(const std::string& textError);
    void ResetValueOriginHero();
    void ResetValueOriginSkis();
    /// Labels the page in the current language.
    void ChangeAllLanguage();

    /// The hero price as an exact number of coins (prices are whole; a negative one is free).
    static int32_t PriceCoins(float cost);
    /// The roster's price of a hero or board code, -1 when the code is not in the roster.
    static int32_t HeroPrice(std::string_view code);
    static int32_t SkisPrice(std::string_view code);

    void FixedUpdate() override;
    void Update() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void RemapReferences(const CloneMap& map) override;

private:
    enum class Tab { hero, skis };
    GameObject* PageRoot() const;
    void StartList(Tab tab);
    void AddListEntry(Tab tab, int n);
    void FinishList(Tab tab);
    void ClearThumbnails();
    void LoadHeroChoose();
    void LoadSkisChoose();
    void ShowLargeHero(Vec3 offset, float scale, Vec3 angles);
    void ShowPrice(Label* label, std::string& remember, int32_t price, bool inUse, bool owned);
    void BuyOrUse(Tab tab);
    void LeaveTo(GameObject* root);
    Vec3 CellPoint(int n) const;
    Rect CellUv(int n) const;
    void ShowCounters();
    std::vector<Ref<GameObject>> thumbModels_;
    std::shared_ptr<RenderTexture> thumbTarget_;  // made when the page first opens, drawn while it shows  // thumbnail models of the shown strip, by cell
    Tab shownTab_ = Tab::hero;
};

}  // namespace glacier
