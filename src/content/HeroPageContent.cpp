// The heroes-and-boards page of the main scene (data/ui/hero_page.json) in its page root: the
// page's controller on the root's child "MainCamera", its labels, buttons and strip templates, the
// heroes' voices, and the thumbnail studio: every strip entry's model stands in a cell of a grid
// far below the world, and one camera draws the whole grid into one texture whose cells the strip
// items show, so the thumbnails cost one pass and one draw per mesh shape, not one per thumbnail.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/ContentRegistry.h"
#include "content/ScreenData.h"
#include "core/Modules.h"
#include "platform/Audio.h"
#include "platform/Render.h"
#include "runner/HeroController.h"
#include "runner/pickups/EffectUpScore.h"
#include "ui/PageConstructHero.h"
#include "ui/SmallWidgets.h"
#include "ui/UiBuild.h"

namespace glacier {

namespace {

using namespace ui;

constexpr Vec3 kStudio{0, -400, 0};  // far below the track and the sky's scenery
constexpr int kThumbPixels = 128;     // per cell of the thumbnails' texture
constexpr float kCell = 1.0f;         // studio units per cell

template <class Fn>
void Bind(GameObject* root, std::string_view name, PageConstructHero* page, Fn fn) {
    GameObject* go = Child(root, name);
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    if (!b) return;
    b->onClick = [ref = Ref<PageConstructHero>(page), fn] {
        if (PageConstructHero* p = ref.get()) fn(*p);
    };
}

// The camera of the thumbnails: it looks along +z at the grid from close by (inside the world
// bend's bias, far inside the fog), with a view just wide enough for the grid.
GameObject* BuildStudio(GameObject* root, PageConstructHero* page, int entries) {
    const int cols = 4, rows = std::max(1, (entries + cols - 1) / cols);
    GameObject* studio = GameObject::Create("ThumbStudio", root);
    studio->transform().SetPosition(kStudio);
    GameObject* grid = GameObject::Create("Grid", studio);
    // Cell (0, 0) is the top-left one; the grid is centred on the camera's axis.
    grid->transform().localPosition = {-(cols - 1) * kCell * 0.5f, (rows - 1) * kCell * 0.5f, 0};
    GameObject* camObj = GameObject::Create("ThumbCamera", studio);
    constexpr float distance = 6.0f;
    camObj->transform().localPosition = {0, 0, -distance};
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 2.0f * std::atan(rows * kCell * 0.5f / distance) * 57.29578f;
    cam->nearClip = 1.0f;
    cam->farClip = distance + 3.0f;
    cam->background = {0.82f, 0.9f, 0.97f, 1};
    page->thumbStudio = grid;
    page->thumbColumns = cols;
    page->thumbRows = rows;
    page->thumbCell = kCell;
    page->thumbTexture = "heroPageThumbs";
    page->thumbCamera = cam;
    page->thumbPixels = kThumbPixels;
    return camObj;
}

void BuildHeroPage(GameObject* root) {
    GameObject* holder = root ? root->Find("MainCamera") : nullptr;
    if (!holder || !BuildScreen("hero_page", root)) return;
    auto* page = holder->AddComponent<PageConstructHero>();

    page->textKey = LabelOf(Child(root, "CounterKey"), "Text");
    page->textCoin = LabelOf(Child(root, "CounterCoin"), "Text");
    page->textHighScore = LabelOf(root, "TextHighScore");
    if (Label* best = page->textHighScore.get()) best->gameObject()->AddComponent<EffectUpScore>();
    GameObject* heroTab = Child(root, "PanelBuyHero");
    GameObject* skisTab = Child(root, "PanelBuySkis");
    page->panelBuyHero = heroTab;
    page->panelBuySkis = skisTab;
    page->textValueHero = LabelOf(Child(heroTab, "ButtonCoin"), "Text");
    page->textValueSkis = LabelOf(Child(skisTab, "ButtonCoin"), "Text");
    page->textNoteHero = LabelOf(heroTab, "TextNote");
    page->textNoteSkis = LabelOf(skisTab, "TextNote");
    page->contentHero = Child(Child(heroTab, "Strip"), "Content");
    page->contentSkis = Child(Child(skisTab, "Strip"), "Content");
    GameObject* templates = Child(root, "Templates");
    page->itemTempHero = Child(templates, "ItemHero");
    page->itemTempSkis = Child(templates, "ItemSkis");
    page->iconHeroSale = ImageOf(heroTab, "IconSale");
    page->iconSkisSale = ImageOf(skisTab, "IconSale");
    GameObject* tabHero = Child(root, "ButtonBuyHero");
    GameObject* tabSkis = Child(root, "ButtonBuySkis");
    page->tabHero = tabHero ? tabHero->GetComponent<Image>() : nullptr;
    page->tabSkis = tabSkis ? tabSkis->GetComponent<Image>() : nullptr;
    page->textCharactersA = LabelOf(tabHero, "Text");
    page->textCharactersB = LabelOf(heroTab, "Title");
    page->textHoverboardA = LabelOf(tabSkis, "Text");
    page->textHoverboardB = LabelOf(skisTab, "Title");
    page->textPlay = LabelOf(Child(root, "ButtonPlay"), "Text");

    Bind(root, "ButtonBuyHero", page, [](PageConstructHero& p) { p.ButtonBuyHeroClick(true); });
    Bind(root, "ButtonBuySkis", page, [](PageConstructHero& p) { p.ButtonBuySkisClick(true); });
    Bind(heroTab, "ButtonCoin", page, [](PageConstructHero& p) { p.ButtonCoinHeroClick(); });
    Bind(skisTab, "ButtonCoin", page, [](PageConstructHero& p) { p.ButtonCoinSkisClick(); });
    Bind(root, "ButtonGoHome", page, [](PageConstructHero& p) { p.ButtonGoHomeClick(); });
    Bind(root, "ButtonRank", page, [](PageConstructHero& p) { p.ButtonRankClick(); });
    Bind(root, "ButtonPlay", page, [](PageConstructHero& p) { p.ButtonPlayClick(); });

    // Each hero's voice: a call of its own, made by the sound synthesizer from the hero's code.
    for (const Ref<GameObject>& h : Modules::listHeroUse) {
        const HeroController* hc = h ? h->GetComponent<HeroController>() : nullptr;
        page->audioHero.push_back(AudioLibrary::Get("voiceHero" + (hc ? hc->idHero : std::string("001")), 0.7f));
    }

    BuildStudio(root, page,
                static_cast<int>(std::max(Modules::listHeroUse.size(), Modules::listSkisUse.size())));
    root->AddComponent<ScreenBuilt>();
}

}  // namespace

void RegisterHeroPageContent() {
    // After the main page's layout, whose page root it fills, and the rosters it shows.
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts&) { BuildHeroPage(Modules::containHeroConstruct.get()); }, 20);
}

}  // namespace glacier
