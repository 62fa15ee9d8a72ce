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
    look.hatStyle = rec.hatStyle;
    look.hairStyle = rec.hairStyle;
    look.extra = rec.extra;
    look.trim = rec.trim;
    look.build = rec.build;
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

MeshRenderer* BoardPart(GameObject* parent, const std::string& name, const std::string& material, Vec3 at, MeshShape shape,
                        Vec3 size, Color color, float shininess = 0.5f) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().localPosition = at;
    auto* mr = g->AddComponent<MeshRenderer>();
    mr->shape = shape;
    mr->size = size;
    mr->material.name = material;
    mr->material.color = color;
    mr->material.shininess = shininess;
    return mr;
}

// A board: the deck with its outline at both ends, a band along its middle, rails in the trim
// colour along both edges and its extra; worn under the feet of every body (the body's joint
// sits 0.95 above them). The deck runs along z, its nose at +z.
GameObject* BuildBoardTemplate(const BoardRecord& rec, const std::set<std::string>& bodies, GameObject* holder) {
    GameObject* board = GameObject::Create("Skis" + rec.idSkis, holder);
    auto* sk = board->AddComponent<SkisController>();
    sk->idSkis = rec.idSkis;
    sk->costSkis = rec.costSkis;
    sk->noteSkis = rec.noteSkis;
    sk->iconSale = rec.iconSale;
    auto* attach = board->AddComponent<ItemAddHero>();
    for (const std::string& body : bodies) attach->setupItem.push_back({body, "Body", {0, -0.89f, 0}});
    const Vec3 sz = rec.size;
    const std::string mat = "Board" + rec.idSkis, trimMat = "BoardTrim" + rec.idSkis;
    const bool rounded = rec.shape == "classic";
    // The middle of the deck is a box; a rounded board loses half its width at each end to
    // the round caps.
    const float body = rounded ? sz.z - sz.x : sz.z;
    auto* deck = board->AddComponent<MeshRenderer>();
    deck->shape = MeshShape::Box;
    deck->size = {sz.x, sz.y, body};
    deck->material.name = mat;
    deck->material.color = rec.deck;
    deck->material.shininess = 0.6f;
    if (rounded)
        for (float end : {1.0f, -1.0f})
            BoardPart(board, end > 0 ? "Nose" : "Tail", mat, {0, 0, end * body * 0.5f}, MeshShape::Cylinder,
                      {sz.x, sz.y, sz.x}, rec.deck, 0.6f);
    if (rec.shape == "pointed" || rec.shape == "arrow") {
        // A square turned 45 degrees, half of it past the nose.
        const float side = sz.x * 0.7071f;
        MeshRenderer* tip = BoardPart(board, "Nose", mat, {0, 0, sz.z * 0.5f}, MeshShape::Box, {side, sz.y, side},
                                      rec.deck, 0.6f);
        tip->gameObject()->transform().localEulerAngles = {0, 45, 0};
    }
    if (rec.shape == "swallow" || rec.shape == "arrow") {
        // Two prongs behind the tail.
        for (float side : {-1.0f, 1.0f})
            BoardPart(board, side < 0 ? "ProngL" : "ProngR", mat, {side * sz.x * 0.3f, 0, -sz.z * 0.5f - sz.x * 0.18f},
                      MeshShape::Box, {sz.x * 0.36f, sz.y, sz.x * 0.36f}, rec.deck, 0.6f);
    }
    BoardPart(board, "Stripe", "BoardStripe" + rec.idSkis, {0, sz.y * 0.5f, 0}, MeshShape::Box,
              {sz.x * 0.3f, sz.y * 0.2f, body * 0.9f}, rec.stripe);
    for (float side : {-1.0f, 1.0f})
        BoardPart(board, side < 0 ? "RailL" : "RailR", trimMat, {side * sz.x * 0.48f, 0, 0}, MeshShape::Box,
                  {sz.x * 0.08f, sz.y * 1.3f, body * 0.96f}, rec.trim, 0.8f);
    if (rec.extra == "fins") {
        for (float side : {-1.0f, 1.0f})
            BoardPart(board, side < 0 ? "FinL" : "FinR", trimMat, {side * sz.x * 0.28f, -sz.y * 1.6f, -sz.z * 0.36f},
                      MeshShape::Box, {sz.y * 0.5f, sz.y * 2.4f, sz.z * 0.14f}, rec.trim, 0.8f);
    } else if (rec.extra == "jets") {
        for (float side : {-1.0f, 1.0f}) {
            MeshRenderer* jet = BoardPart(board, side < 0 ? "JetL" : "JetR", trimMat,
                                          {side * sz.x * 0.3f, -sz.y * 1.2f, -sz.z * 0.42f}, MeshShape::Cylinder,
                                          {sz.x * 0.22f, sz.z * 0.18f, sz.x * 0.22f}, rec.trim, 0.9f);
            jet->gameObject()->transform().localEulerAngles = {90, 0, 0};
            jet->material.emission = {rec.stripe.r * 0.6f, rec.stripe.g * 0.6f, rec.stripe.b * 0.6f, 1};
        }
    } else if (rec.extra == "wings") {
        for (float side : {-1.0f, 1.0f}) {
            MeshRenderer* wing = BoardPart(board, side < 0 ? "WingL" : "WingR", trimMat,
                                           {side * sz.x * 0.62f, 0, -sz.z * 0.08f}, MeshShape::Box,
                                           {sz.x * 0.5f, sz.y * 0.6f, sz.z * 0.34f}, rec.trim, 0.9f);
            wing->gameObject()->transform().localEulerAngles = {0, side * 25.0f, 0};
        }
    }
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
