// The hero and board rosters of the main scene, built from data/rosters: one hero template per
// hero record (its figure coloured by the record's look) and one board template per board record.
#include <set>

#include "content/CatalogData.h"
#include "content/ContentRegistry.h"
#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "platform/Render.h"
#include "runner/HeroController.h"
#include "runner/HeroModel.h"
#include "ui/SkisController.h"

namespace glacier {

namespace {

bool RosterAlive(const std::vector<Ref<GameObject>>& list) {
    if (list.empty()) return false;
    for (const Ref<GameObject>& r : list)
        if (!r) return false;
    return true;
}

GameObject* BuildHeroTemplate(const HeroRecord& rec, GameObject* holder) {
    HeroLook look;
    look.jacket = rec.jacket;
    look.trousers = rec.trousers;
    look.skin = rec.skin;
    look.hat = rec.hat;
    look.hair = rec.hair;
    GameObject* hero = BuildHeroModel("Hero" + rec.idHero, look, holder);
    if (auto* hc = hero->GetComponent<HeroController>()) {
        hc->idHero = rec.idHero;
        hc->codeBody = rec.codeBody;
        hc->costHero = rec.costHero;
        hc->noteHero = rec.noteHero;
        hc->iconSale = rec.iconSale;
    }
    hero->SetActive(false);
    return hero;
}

// A board: the deck, with a band along its middle; worn under the feet of every body (the body's
// joint sits 0.95 above them).
GameObject* BuildBoardTemplate(const BoardRecord& rec, const std::set<std::string>& bodies, GameObject* holder) {
    GameObject* board = GameObject::Create("Skis" + rec.idSkis, holder);
    auto* sk = board->AddComponent<SkisController>();
    sk->idSkis = rec.idSkis;
    sk->costSkis = rec.costSkis;
    sk->noteSkis = rec.noteSkis;
    sk->iconSale = rec.iconSale;
    auto* attach = board->AddComponent<ItemAddHero>();
    for (const std::string& body : bodies) attach->setupItem.push_back({body, "Body", {0, -0.89f, 0}});
    auto* deck = board->AddComponent<MeshRenderer>();
    deck->shape = MeshShape::Box;
    deck->size = rec.size;
    deck->material.name = "Board" + rec.idSkis;
    deck->material.color = rec.deck;
    GameObject* band = GameObject::Create("Stripe", board);
    band->transform().localPosition = {0, rec.size.y * 0.5f, 0};
    auto* stripe = band->AddComponent<MeshRenderer>();
    stripe->shape = MeshShape::Box;
    stripe->size = {rec.size.x * 0.3f, rec.size.y * 0.2f, rec.size.z * 0.9f};
    stripe->material.name = "BoardStripe" + rec.idSkis;
    stripe->material.color = rec.stripe;
    board->SetActive(false);
    return board;
}

}  // namespace

void RegisterRosterContent() {
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts&) {
            const CatalogData& catalog = GameCatalogData();
            ApplyCatalog(catalog);
            if (RosterAlive(Modules::listHeroUse) && RosterAlive(Modules::listSkisUse)) return;
            GameObject* holder = GameObject::Create("Rosters");
            Modules::listHeroUse.clear();
            Modules::listSkisUse.clear();
            std::set<std::string> bodies;
            for (const HeroRecord& h : catalog.heroes) {
                Modules::listHeroUse.push_back(BuildHeroTemplate(h, holder));
                bodies.insert(h.codeBody);
            }
            for (const BoardRecord& b : catalog.boards) Modules::listSkisUse.push_back(BuildBoardTemplate(b, bodies, holder));
        },
        5);  // before the main page, which dresses the hero in use from these lists
}

}  // namespace glacier
