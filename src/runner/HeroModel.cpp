#include "runner/HeroModel.h"

#include "platform/Animation.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "platform/physics/Physics.h"
#include "runner/HeroController.h"

namespace glacier {

namespace {

GameObject* Part(GameObject* parent, const char* name, Vec3 joint, MeshShape shape, Vec3 offset, Vec3 size,
                 Color color, float shininess = 0.2f) {
    GameObject* g = GameObject::Create(name, parent);
    g->layer = Layers::Hero;
    g->transform().localPosition = joint;
    auto* mr = g->AddComponent<MeshRenderer>();
    mr->shape = shape;
    mr->offset = offset;
    mr->size = size;
    mr->material.name = std::string("hero-") + name;
    mr->material.color = color;
    mr->material.shininess = shininess;
    return g;
}

struct ClipDef {
    const char* name;
    float length;
    WrapMode wrap;
};

// Lengths at speed 1. In a run every clip plays at numSpeedAni (3) times its own factor, so a
// roll (2.4 s) lasts 0.8 s and a side move (1.0 s at 0.75) about 0.44 s.
constexpr ClipDef kClips[] = {
    {"idleMenu", 2.0f, WrapMode::Loop},      {"actionMenu", 1.5f, WrapMode::Once},
    {"ohNoMenu", 1.5f, WrapMode::Once},      {"runNormal", 1.0f, WrapMode::Loop},
    {"runMagnet", 1.0f, WrapMode::Loop},     {"runSkis", 1.0f, WrapMode::Loop},
    {"runSkisMagnet", 1.0f, WrapMode::Loop}, {"runRocket", 1.0f, WrapMode::Loop},
    {"runRocketMagnet", 1.0f, WrapMode::Loop}, {"runCable", 1.0f, WrapMode::Loop},
    {"runCableMagnet", 1.0f, WrapMode::Loop}, {"runJumper", 1.0f, WrapMode::Loop},
    {"runBonus", 1.0f, WrapMode::Loop},      {"jumpNormal", 2.0f, WrapMode::Once},
    {"jumpPower", 2.0f, WrapMode::Loop},     {"jumpMagnet", 2.0f, WrapMode::Once},
    {"jumpMagnetPower", 2.0f, WrapMode::Loop}, {"jumpSkis", 2.0f, WrapMode::Once},
    {"jumpSkisPower", 2.0f, WrapMode::Once}, {"jumpSkisMagnet", 2.0f, WrapMode::Once},
    {"jumpSkisMagnetPower", 2.0f, WrapMode::Once}, {"fallNormal", 1.0f, WrapMode::Once},
    {"fallMagnet", 1.0f, WrapMode::Once},    {"fallSkis", 1.0f, WrapMode::Once},
    {"fallSkisMagnet", 1.0f, WrapMode::Once}, {"fallRocket", 1.0f, WrapMode::Once},
    {"fallCable", 1.0f, WrapMode::Once},     {"fallJumper", 1.0f, WrapMode::Once},
    {"moveNormalLeft", 1.0f, WrapMode::Once}, {"moveNormalRight", 1.0f, WrapMode::Once},
    {"moveMagnetLeft", 1.0f, WrapMode::Once}, {"moveMagnetRight", 1.0f, WrapMode::Once},
    {"moveSkisLeft", 1.0f, WrapMode::Once},  {"moveSkisRight", 1.0f, WrapMode::Once},
    {"moveSkisMagnetLeft", 1.0f, WrapMode::Once}, {"moveSkisMagnetRight", 1.0f, WrapMode::Once},
    {"moveRocketLeft", 1.0f, WrapMode::Once}, {"moveRocketRight", 1.0f, WrapMode::Once},
    {"moveRocketMagnetLeft", 1.0f, WrapMode::Once}, {"moveRocketMagnetRight", 1.0f, WrapMode::Once},
    {"moveCableLeft", 1.0f, WrapMode::Once}, {"moveCableRight", 1.0f, WrapMode::Once},
    {"moveCableMagnetLeft", 1.0f, WrapMode::Once}, {"moveCableMagnetRight", 1.0f, WrapMode::Once},
    {"wallLeftSkis", 1.0f, WrapMode::Once},  {"wallRightSkis", 1.0f, WrapMode::Once},
    {"wallLeftSkisMagnet", 1.0f, WrapMode::Once}, {"wallRightSkisMagnet", 1.0f, WrapMode::Once},
    {"downNormal", 2.4f, WrapMode::Once},    {"downMagnet", 2.4f, WrapMode::Once},
    {"downSkis", 2.4f, WrapMode::Once},      {"downSkisMagnet", 2.4f, WrapMode::Once},
    {"callSkis", 1.5f, WrapMode::Once},      {"balloonUp", 2.0f, WrapMode::Once},
    {"balloonDown", 2.0f, WrapMode::Once},   {"balloonDriver", 2.0f, WrapMode::Loop},
    {"seeSideLeft", 1.5f, WrapMode::Once},   {"seeSideRight", 1.5f, WrapMode::Once},
    {"dieFront", 2.0f, WrapMode::Once},      {"dieBack", 2.0f, WrapMode::Once},
    {"dieBackScene", 2.0f, WrapMode::Once},  {"dieCatch", 2.0f, WrapMode::Once},
};

void WireClips(HeroController& h) {
    h.aniRunNormal = "runNormal";
    h.aniRunMagnet = "runMagnet";
    h.aniRunSkis = "runSkis";
    h.aniRunSkisMagnet = "runSkisMagnet";
    h.aniRunRocket = "runRocket";
    h.aniRunRocketMagnet = "runRocketMagnet";
    h.aniRunJumper = "runJumper";
    h.aniRunCable = "runCable";
    h.aniRunCableMagnet = "runCableMagnet";
    h.aniRunBonus = "runBonus";
    h.aniLeftNormal = "moveNormalLeft";
    h.aniRightNormal = "moveNormalRight";
    h.aniLeftMagnet = "moveMagnetLeft";
    h.aniRightMagnet = "moveMagnetRight";
    h.aniLeftRocket = "moveRocketLeft";
    h.aniRightRocket = "moveRocketRight";
    h.aniLeftRocketMagnet = "moveRocketMagnetLeft";
    h.aniRightRocketMagnet = "moveRocketMagnetRight";
    h.aniLeftSkis = "moveSkisLeft";
    h.aniRightSkis = "moveSkisRight";
    h.aniLeftSkisMagnet = "moveSkisMagnetLeft";
    h.aniRightSkisMagnet = "moveSkisMagnetRight";
    h.aniLeftSkisWall = "wallLeftSkis";
    h.aniRightSkisWall = "wallRightSkis";
    h.aniLeftSkisWallMagnet = "wallLeftSkisMagnet";
    h.aniRightSkisWallMagnet = "wallRightSkisMagnet";
    h.aniFallNormal = "fallNormal";
    h.aniFallMagnet = "fallMagnet";
    h.aniFallSkis = "fallSkis";
    h.aniFallSkisMagnet = "fallSkisMagnet";
    h.aniFallRocket = "fallRocket";
    h.aniFallJumper = "fallJumper";
    h.aniFallCable = "fallCable";
    h.aniDieFront = "dieFront";
    h.aniDieBack = "dieBack";
    h.aniDieBackScene = "dieBackScene";
    h.aniDieCatch = "dieCatch";
    h.aniMoveUp = "balloonUp";
    h.aniMoveDown = "balloonDown";
    h.aniDriver = "balloonDriver";
    h.aniIdleMenu = "idleMenu";
    h.aniActionMenu = "actionMenu";
    h.aniOhNoMenu = "ohNoMenu";
    h.aniSideLeft = "seeSideLeft";
    h.aniSideRight = "seeSideRight";
    h.aniCallSkis = "callSkis";
    h.aniJumpNormal = {"jumpNormal"};
    h.aniJumpMagnet = {"jumpMagnet"};
    h.aniJumpSkis = {"jumpSkis"};
    h.aniJumpSkisMagnet = {"jumpSkisMagnet"};
    h.aniJumpPower = {"jumpPower"};
    h.aniJumpMagnetPower = {"jumpMagnetPower"};
    h.aniJumpSkisPower = {"jumpSkisPower"};
    h.aniJumpSkisMagnetPower = {"jumpSkisMagnetPower"};
    h.aniDownNormal = {"downNormal"};
    h.aniDownMagnet = {"downMagnet"};
    h.aniDownSkis = {"downSkis"};
    h.aniDownSkisMagnet = {"downSkisMagnet"};
    h.aniLeftCable = {"moveCableLeft"};
    h.aniRightCable = {"moveCableRight"};
    h.aniLeftCableMagnet = {"moveCableMagnetLeft"};
    h.aniRightCableMagnet = {"moveCableMagnetRight"};
}

}  // namespace

GameObject* BuildHeroModel(const std::string& name, const HeroLook& look, GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    root->layer = Layers::Hero;
    root->tag = "Player";
    auto* body = root->AddComponent<Rigidbody>();
    body->isKinematic = false;
    body->useGravity = true;
    auto* anim = root->AddComponent<Animation>();
    for (const ClipDef& c : kClips) anim->AddClip({c.name, c.length, c.wrap});

    // The collision volume: a unit box scaled by its object, so a roll can halve it by scale.
    GameObject* col = GameObject::Create("Collider", root);
    col->layer = Layers::Hero;
    col->transform().localPosition = {0, 1.1f, 0};
    col->transform().localScale = {1.2f, 2.2f, 1.0f};
    col->AddComponent<BoxCollider>();

    GameObject* probe = GameObject::Create("pointCheckRay", root);
    probe->layer = Layers::Hero;
    probe->transform().localPosition = {0, 0.9f, 0};  // inside the box even while rolling
    GameObject* show = GameObject::Create("pointShowHero", root);
    show->transform().localPosition = {0, 1.2f, 0};

    // The figure: every bone pivots at its joint, the mesh hangs from it.
    GameObject* torso = Part(root, "Body", {0, 0.95f, 0}, MeshShape::Box, {0, 0.42f, 0}, {0.72f, 0.86f, 0.42f},
                             look.jacket);
    Part(torso, "Backpack", {0, 0.45f, -0.28f}, MeshShape::Box, {}, {0.5f, 0.55f, 0.2f}, look.trousers);
    GameObject* head = Part(root, "Head", {0, 1.82f, 0}, MeshShape::Sphere, {0, 0.24f, 0}, {0.5f, 0.52f, 0.5f},
                            look.skin, 0.1f);
    Part(head, "Hat", {0, 0.42f, 0}, MeshShape::Cylinder, {}, {0.5f, 0.16f, 0.5f}, look.hat);
    // Hair over the back of the head and eyes in front: from the chasing camera the hero reads as
    // seen from behind, and on the pages that show it turned round it has a face.
    Part(head, "Hair", {0, 0.27f, -0.07f}, MeshShape::Sphere, {}, {0.53f, 0.47f, 0.46f}, look.hair);
    Part(head, "EyeL", {-0.1f, 0.3f, 0.235f}, MeshShape::Sphere, {}, {0.07f, 0.09f, 0.04f}, Color{0.08f, 0.08f, 0.12f, 1});
    Part(head, "EyeR", {0.1f, 0.3f, 0.235f}, MeshShape::Sphere, {}, {0.07f, 0.09f, 0.04f}, Color{0.08f, 0.08f, 0.12f, 1});
    Part(root, "ArmL", {-0.47f, 1.72f, 0}, MeshShape::Capsule, {0, -0.37f, 0}, {0.2f, 0.76f, 0.22f}, look.jacket);
    Part(root, "ArmR", {0.47f, 1.72f, 0}, MeshShape::Capsule, {0, -0.37f, 0}, {0.2f, 0.76f, 0.22f}, look.jacket);
    Part(root, "LegL", {-0.18f, 0.95f, 0}, MeshShape::Capsule, {0, -0.46f, 0}, {0.26f, 0.92f, 0.28f}, look.trousers);
    Part(root, "LegR", {0.18f, 0.95f, 0}, MeshShape::Capsule, {0, -0.46f, 0}, {0.26f, 0.92f, 0.28f}, look.trousers);
    GameObject* board = Part(root, "Board", {0, 0.06f, 0}, MeshShape::Box, {}, {0.9f, 0.1f, 2.1f}, look.board, 0.7f);
    board->SetActive(false);

    auto* hero = root->AddComponent<HeroController>();
    hero->aniHero = anim;
    hero->myCollider = col;
    hero->pointCheckRay = probe;
    hero->pointShowHero = show;
    hero->mySkis = board;
    WireClips(*hero);
    return root;
}

}  // namespace glacier
