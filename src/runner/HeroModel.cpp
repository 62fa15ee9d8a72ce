/*
 * Builds a hero from primitive meshes: a root with a physics body, an animation and a controller,
 * a separate collision box, a jointed figure, a hidden board and two hidden result poses. Visible
 * pieces are made through Part; BuildFigure lays out the bones, then passes the head to BuildHat
 * and the torso and legs to BuildExtra. BuildHeroModel and BuildPoseModel share BuildFigure, so a
 * hero and its poses look alike. Clips are registered from kClips by name, length and wrap mode,
 * and WireClips gives the controller the same names, so the two lists must agree. The style checks
 * at the end list the words the builders branch on, plus those that add no piece.
 */
#include "runner/HeroModel.h"

#include "platform/Animation.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "platform/physics/Physics.h"
#include "runner/HeroController.h"

namespace glacier {

namespace {

// `joint` is the pivot in the parent's space, while `offset` moves only the mesh, so a bone turns
// about its joint and not about its middle. The standard torso, a box 0.86 high with offset 0.42,
// reaches from 0.01 below its joint to 0.85 above it.
GameObject* Part(GameObject* parent, const char* name, Vec3 joint, MeshShape shape, Vec3 offset, Vec3 size,
                 Color color, float shininess = 0.2f) {
    GameObject* g = GameObject::Create(name, parent);
    g->layer = Layers::Hero;
    g->transform().localPosition = joint;
    auto* mr = g->AddComponent<MeshRenderer>();
    mr->shape = shape;
    mr->offset = offset;
    mr->size = size;
    // The name comes from the part and not from the hero, so two heroes with different jackets
    // both carry a "hero-Body" material. It cannot tell one look from another.
    mr->material.name = std::string("hero-") + name;
    mr->material.color = color;
    mr->material.shininess = shininess;
    return g;
}

// One row of the clip table. The name has to equal the string WireClips assigns, because
// HeroController looks clips up by name and skips one it cannot find without reporting it.
struct ClipDef {
    const char* name;
    float length;
    // The mode the clip is registered with. CallAniNew and CallAniMenu also pass a mode of their
    // own with each Play call.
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

// A misspelt name here raises no error: CallAniNew returns before it changes the animation state,
// so the previous clip and state simply stay. Add or rename a clip here and in kClips together.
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
    // The fields set with braces are lists, from which PickClip draws one entry at random for each
    // action. A further variant needs its name in the list and a row in kClips.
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
    // Among the side moves only those on the cable are lists; PlaySideClip sends just these
    // through PickClip.
    h.aniLeftCable = {"moveCableLeft"};
    h.aniRightCable = {"moveCableRight"};
    h.aniLeftCableMagnet = {"moveCableMagnetLeft"};
    h.aniRightCableMagnet = {"moveCableMagnetRight"};
}

// The hat on the head bone (the head's sphere is centred 0.24 above its joint, 0.5 across).
void BuildHat(GameObject* head, const HeroLook& look) {
    // Sizes and places here are plain numbers, not multiplied by the build, because the head keeps
    // its size. "none" and an unknown word match no branch and leave the head with its hair only.
    const std::string& style = look.hatStyle;
    if (style == "cap") {
        Part(head, "Hat", {0, 0.42f, 0}, MeshShape::Cylinder, {}, {0.5f, 0.16f, 0.5f}, look.hat);
        // The front is +z. The peak is 0.24 deep and centred 0.24 forward, so it reaches from 0.12
        // to 0.36, past the head's front at 0.25.
        Part(head, "Peak", {0, 0.37f, 0.24f}, MeshShape::Box, {}, {0.36f, 0.04f, 0.24f}, look.hat);
    } else if (style == "beanie") {
        Part(head, "Hat", {0, 0.37f, -0.01f}, MeshShape::Sphere, {}, {0.55f, 0.36f, 0.55f}, look.hat);
        Part(head, "Bobble", {0, 0.56f, 0}, MeshShape::Sphere, {}, {0.16f, 0.16f, 0.16f}, look.trim);
    } else if (style == "band" || style == "feather") {
        Part(head, "Hat", {0, 0.33f, 0}, MeshShape::Cylinder, {}, {0.55f, 0.08f, 0.55f}, look.hat);
        if (style == "band") {
            // Both tails lie towards -z, behind the head, where the chasing camera sees them.
            Part(head, "TailL", {-0.06f, 0.28f, -0.32f}, MeshShape::Box, {}, {0.07f, 0.05f, 0.26f}, look.hat);
            Part(head, "TailR", {0.06f, 0.24f, -0.3f}, MeshShape::Box, {}, {0.07f, 0.05f, 0.24f}, look.hat);
        } else {
            GameObject* f = Part(head, "Feather", {0.06f, 0.6f, -0.2f}, MeshShape::Box, {}, {0.05f, 0.34f, 0.09f},
                                 look.trim);
            // The mesh has no offset, so this tilt turns the feather about its own middle and not
            // about its lower end.
            f->transform().localEulerAngles = {-15, 0, -10};
        }
    } else if (style == "helmet") {
        // Helmet, visor, pads, collar and guitar pass a shininess of their own; the other worn
        // pieces take Part's 0.2.
        Part(head, "Hat", {0, 0.32f, -0.01f}, MeshShape::Sphere, {}, {0.6f, 0.46f, 0.6f}, look.hat, 0.6f);
        Part(head, "Visor", {0, 0.38f, 0.27f}, MeshShape::Box, {}, {0.42f, 0.09f, 0.06f}, look.trim, 0.8f);
    } else if (style == "nemes") {
        Part(head, "Hat", {0, 0.36f, -0.05f}, MeshShape::Box, {}, {0.6f, 0.3f, 0.52f}, look.hat);
        // The stripe is 0.02 wider and deeper than the headdress, so it stands out 0.01 on each
        // side. With equal sizes the faces would coincide and flicker.
        Part(head, "Stripe", {0, 0.42f, -0.05f}, MeshShape::Box, {}, {0.62f, 0.06f, 0.54f}, look.trim);
        // The flaps run from 0.29 down to -0.13, so they overlap the headdress, whose lower edge
        // is at 0.21, and end below the head's joint.
        Part(head, "FlapL", {-0.27f, 0.08f, 0.02f}, MeshShape::Box, {}, {0.1f, 0.42f, 0.22f}, look.hat);
        Part(head, "FlapR", {0.27f, 0.08f, 0.02f}, MeshShape::Box, {}, {0.1f, 0.42f, 0.22f}, look.hat);
    }
}

// The worn extra, on the torso (which spans 0 to 0.86 x height above its joint) or the legs.
void BuildExtra(GameObject* torso, GameObject* legL, GameObject* legR, const HeroLook& look, float bw, float bh) {
    // Unlike the hat, these pieces follow the build, since the torso and legs they sit on do. An
    // empty or unknown word adds nothing.
    const std::string& extra = look.extra;
    // The torso is 0.42 x width deep, so its rear face is at -0.21 x width; the standard figure
    // gets -0.26 here.
    const float back = -0.21f * bw - 0.05f;  // just behind the torso
    if (extra == "backpack") {
        // On the standard figure the pack is centred at -0.31 and 0.2 deep. It spans -0.41 to
        // -0.21 and so just touches the torso's rear face.
        Part(torso, "Backpack", {0, 0.45f * bh, back - 0.05f}, MeshShape::Box, {}, {0.5f * bw, 0.55f * bh, 0.2f}, look.trim);
    } else if (extra == "scarf") {
        Part(torso, "Scarf", {0, 0.84f * bh, 0}, MeshShape::Box, {}, {0.68f * bw, 0.13f, 0.46f * bw}, look.trim);
        Part(torso, "ScarfEnd", {0.16f * bw, 0.62f * bh, 0.22f * bw + 0.02f}, MeshShape::Box, {}, {0.13f, 0.36f, 0.05f},
             look.trim);
    } else if (extra == "sash") {
        Part(torso, "Sash", {0, 0.12f * bh, 0}, MeshShape::Box, {}, {0.76f * bw, 0.11f, 0.46f * bw}, look.trim);
        // The end hangs across the torso's lower edge, from 0.09 above the joint to 0.17 below it,
        // in front of the body.
        Part(torso, "SashEnd", {0.2f * bw, -0.04f, 0.22f * bw + 0.02f}, MeshShape::Box, {}, {0.09f, 0.26f, 0.04f}, look.trim);
    } else if (extra == "quiver") {
        GameObject* q = Part(torso, "Quiver", {0.1f, 0.5f * bh, back - 0.04f}, MeshShape::Cylinder, {},
                             {0.2f, 0.72f, 0.2f}, look.trim);
        q->transform().localEulerAngles = {0, 0, 25};
    } else if (extra == "pads") {
        // The pads are children of the leg bones, so they swing with the legs. At 0.44 of the
        // height below the hip they sit about halfway down the 0.92 leg.
        for (GameObject* leg : {legL, legR})
            Part(leg, "Pad", {0, -0.44f * bh, 0.13f}, MeshShape::Box, {}, {0.3f, 0.18f, 0.08f}, look.trim, 0.6f);
    } else if (extra == "collar") {
        Part(torso, "Collar", {0, 0.8f * bh, 0}, MeshShape::Cylinder, {}, {0.86f * bw, 0.07f, 0.6f * bw}, look.trim, 0.8f);
    } else if (extra == "guitar") {
        GameObject* g = Part(torso, "Guitar", {0, 0.36f * bh, back - 0.04f}, MeshShape::Box, {}, {0.44f, 0.52f, 0.1f},
                             look.trim, 0.7f);
        g->transform().localEulerAngles = {0, 0, -30};
        // The neck is a child of the guitar's body, so it takes over the -30 degree tilt and needs
        // none of its own.
        Part(g, "Neck", {0, 0.5f, 0}, MeshShape::Box, {}, {0.08f, 0.62f, 0.05f}, Color{0.3f, 0.2f, 0.12f, 1});
    } else if (extra == "cape") {
        Part(torso, "Cape", {0, 0.38f * bh, back}, MeshShape::Box, {}, {0.7f * bw, 0.92f * bh, 0.04f}, look.trim);
    }
}

// The figure: every bone pivots at its joint, the mesh hangs from it. The build widens or
// narrows the body and limbs and stretches them up or down; the head keeps its size.
void BuildFigure(GameObject* root, const HeroLook& look) {
    // Each axis falls back to 1 on its own when it is zero or negative, which would otherwise
    // flatten or mirror the meshes: a build of {1.2, 0} gives width 1.2 and height 1. The width
    // also scales the torso's depth.
    const float bw = look.build.x > 0 ? look.build.x : 1.0f, bh = look.build.y > 0 ? look.build.y : 1.0f;
    GameObject* torso = Part(root, "Body", {0, 0.95f * bh, 0}, MeshShape::Box, {0, 0.42f * bh, 0},
                             {0.72f * bw, 0.86f * bh, 0.42f * bw}, look.jacket);
    // Head, arms and legs hang from the root and not from the torso, so turning "Body" moves only
    // the torso and the extra worn on it. A pose that leans the whole figure must move the other
    // bones too.
    GameObject* head = Part(root, "Head", {0, 1.82f * bh, 0}, MeshShape::Sphere, {0, 0.24f, 0}, {0.5f, 0.52f, 0.5f},
                            look.skin, 0.1f);
    // Hair over the back of the head and eyes in front: from the chasing camera the hero reads as
    // seen from behind, and on the pages that show it turned round it has a face.
    Part(head, "Hair", {0, 0.27f, -0.07f}, MeshShape::Sphere, {}, {0.53f, 0.47f, 0.46f}, look.hair);
    // "short" and an unknown style add nothing to the hair sphere above.
    if (look.hairStyle == "long")
        Part(head, "HairBack", {0, 0.02f, -0.2f}, MeshShape::Box, {}, {0.42f, 0.52f, 0.1f}, look.hair);
    else if (look.hairStyle == "spiky")
        Part(head, "Crest", {0, 0.54f, -0.04f}, MeshShape::Box, {}, {0.1f, 0.26f, 0.46f}, look.hair);
    else if (look.hairStyle == "bun")
        Part(head, "Bun", {0, 0.46f, -0.22f}, MeshShape::Sphere, {}, {0.22f, 0.22f, 0.22f}, look.hair);
    // The hair sphere ends at z 0.16, so eyes at 0.235 stay clear of it, close to the head's front
    // surface at 0.25.
    Part(head, "EyeL", {-0.1f, 0.3f, 0.235f}, MeshShape::Sphere, {}, {0.07f, 0.09f, 0.04f}, Color{0.08f, 0.08f, 0.12f, 1});
    Part(head, "EyeR", {0.1f, 0.3f, 0.235f}, MeshShape::Sphere, {}, {0.07f, 0.09f, 0.04f}, Color{0.08f, 0.08f, 0.12f, 1});
    BuildHat(head, look);
    Part(root, "ArmL", {-0.47f * bw, 1.72f * bh, 0}, MeshShape::Capsule, {0, -0.37f * bh, 0}, {0.2f, 0.76f * bh, 0.22f},
         look.jacket);
    Part(root, "ArmR", {0.47f * bw, 1.72f * bh, 0}, MeshShape::Capsule, {0, -0.37f * bh, 0}, {0.2f, 0.76f * bh, 0.22f},
         look.jacket);
    // Hips and torso share the joint height of 0.95. A leg 0.92 long centred 0.46 below it ends
    // 0.03 above the root's origin, and as all three numbers scale with the height, the feet stay
    // near the ground for any build.
    GameObject* legL = Part(root, "LegL", {-0.18f * bw, 0.95f * bh, 0}, MeshShape::Capsule, {0, -0.46f * bh, 0},
                            {0.26f, 0.92f * bh, 0.28f}, look.trousers);
    GameObject* legR = Part(root, "LegR", {0.18f * bw, 0.95f * bh, 0}, MeshShape::Capsule, {0, -0.46f * bh, 0},
                            {0.26f, 0.92f * bh, 0.28f}, look.trousers);
    BuildExtra(torso, legL, legR, look, bw, bh);
}

// A pose of the figure on its own (no body to run with): a root with an Animation that loops
// `clip`, which the renderer reads to pose the limbs. The figure is turned round to face -z, the
// way a stage's camera sees it with the scene's light falling on the face. Built hidden, as a
// template to copy.
GameObject* BuildPoseModel(const std::string& name, const HeroLook& look, const char* clip, float length,
                           GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    root->layer = Layers::Hero;
    auto* anim = root->AddComponent<Animation>();
    anim->AddClip({clip, length, WrapMode::Loop});
    anim->Play(clip);
    // The half turn sits on a child, so whoever places or turns the root does not overwrite it.
    GameObject* figure = GameObject::Create("Figure", root);
    figure->layer = Layers::Hero;
    figure->transform().localEulerAngles = {0, 180, 0};
    BuildFigure(figure, look);
    root->SetActive(false);
    return root;
}

}  // namespace

// The match is exact, including case. "none" is accepted though BuildHat has no branch for it; a
// new style needs a branch there and a word here.
bool IsHeroHatStyle(std::string_view style) {
    for (const char* s : {"cap", "beanie", "band", "helmet", "nemes", "feather", "none"})
        if (style == s) return true;
    return false;
}

// "short" is listed although BuildFigure has no branch for it: it means the plain hair sphere.
bool IsHeroHairStyle(std::string_view style) {
    for (const char* s : {"short", "long", "spiky", "bun"})
        if (style == s) return true;
    return false;
}

// The empty string is valid and means no extra. Unlike for hats, "none" is refused here.
bool IsHeroExtra(std::string_view extra) {
    for (const char* s : {"", "backpack", "scarf", "sash", "quiver", "pads", "collar", "guitar", "cape"})
        if (extra == s) return true;
    return false;
}

// The controller comes after the objects its fields point to. The pose models become siblings and
// not children, so they are not part of the root's own hierarchy.
GameObject* BuildHeroModel(const std::string& name, const HeroLook& look, GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    root->layer = Layers::Hero;
    root->tag = "Player";
    auto* body = root->AddComponent<Rigidbody>();
    // The same state SetRigibodyNormal restores after a jump or a bounce has changed these flags.
    body->isKinematic = false;
    body->useGravity = true;
    auto* anim = root->AddComponent<Animation>();
    for (const ClipDef& c : kClips) anim->AddClip({c.name, c.length, c.wrap});

    // The collision volume: a unit box scaled by its object, so a roll can halve it by scale.
    GameObject* col = GameObject::Create("Collider", root);
    col->layer = Layers::Hero;
    // The centre is half the height, which puts the bottom of the box at the feet.
    // HeroController::Start records this height and centre as the upright values a roll returns
    // to.
    col->transform().localPosition = {0, 1.1f, 0};
    col->transform().localScale = {1.2f, 2.2f, 1.0f};
    col->AddComponent<BoxCollider>();

    // The probe is a child of the root and not of the collider, so squashing the box for a roll
    // does not move it. The rolled box is 1.1 high, which still covers 0.9.
    GameObject* probe = GameObject::Create("pointCheckRay", root);
    probe->layer = Layers::Hero;
    probe->transform().localPosition = {0, 0.9f, 0};  // inside the box even while rolling
    GameObject* show = GameObject::Create("pointShowHero", root);
    show->transform().localPosition = {0, 1.2f, 0};

    BuildFigure(root, look);
    // Hidden, yet wired as mySkis below: HeroController::Start passes it to WearModel when it
    // prepares the worn copies.
    GameObject* board = Part(root, "Board", {0, 0.06f, 0}, MeshShape::Box, {}, {0.9f, 0.1f, 2.1f}, look.board, 0.7f);
    board->SetActive(false);

    auto* hero = root->AddComponent<HeroController>();
    // These fields point into this hero's own hierarchy. RemapReferences has to cover each of
    // them, or a copied hero would drive the original's parts.
    hero->aniHero = anim;
    hero->myCollider = col;
    hero->pointCheckRay = probe;
    hero->pointShowHero = show;
    hero->mySkis = board;
    WireClips(*hero);
    // The result screen's poses of the same figure, beside the hero (a copy of the hero keeps
    // pointing at these): cheering after a won race, slumped after a lost one.
    hero->modelIdelWin = BuildPoseModel(name + "IdelWin", look, kClipIdleWin, 1.2f, parent);
    hero->modelIdelLose = BuildPoseModel(name + "IdelLose", look, kClipIdleLose, 3.0f, parent);
    return root;
}

}  // namespace glacier
