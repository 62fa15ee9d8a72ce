/*
 * Turns the track's data into scene objects. BuildSegmentTemplates runs one Builder over the
 * segments, and each segment gets a road with banks and side scenery, plus separate holders for
 * its usual and its alternate contents. Objects with an id are noted while they are built, and
 * links between obstacles are resolved at the end of the segment, because a target may be built
 * later than the obstacle that names it. SetUpTerrainPool hangs the finished templates under an
 * inactive holder and lists them for the pool, and ConfigureTerrainController copies the tuning
 * into the controller and the shared game state.
 */
#include "content/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "core/Modules.h"
#include "platform/Audio.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "platform/physics/Physics.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"
#include "track/BonusRoadDown.h"
#include "track/CreatePoolTerrains.h"
#include "track/SegmentItem.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"
#include "track/TrackHooks.h"
#include "track/scenery/ChangeLightFence.h"

namespace glacier {

namespace {

// ---- The glacier palette: pale ice lanes on darker seams, white snow, blue cliffs; obstacles
// read by colour: orange fences are jumped, yellow bars are rolled under, deep blue blocks and
// red sleds are dodged, timber ramps lead onto the trains. ----
Material Mat(const char* name, Color c, float shininess = 0.2f, Color emission = Color::clear()) {
    Material m;
    m.name = name;
    m.color = c;
    m.shininess = shininess;
    m.emission = emission;
    return m;
}

// The fixed materials that do not change with a segment's look. Four of them give off light of
// their own: window, headlamp, warnLamp and coin; the rest leave the emission clear.
struct Palette {
    Material snow = Mat("Snow", {0.97f, 0.98f, 1.0f}, 0.1f);
    Material cliff = Mat("IceCliff", {0.6f, 0.78f, 0.92f}, 0.5f);
    Material steel = Mat("Steel", {0.24f, 0.3f, 0.38f}, 0.5f);
    Material fence = Mat("FenceOrange", {0.96f, 0.38f, 0.12f}, 0.3f);
    Material stripeWhite = Mat("StripeWhite", {0.98f, 0.98f, 0.98f}, 0.3f);
    Material bar = Mat("BarYellow", {1.0f, 0.8f, 0.1f}, 0.3f);
    Material stripeBlack = Mat("StripeBlack", {0.08f, 0.08f, 0.1f}, 0.3f);
    Material block = Mat("IceBlock", {0.16f, 0.38f, 0.68f}, 0.6f);
    Material sled = Mat("SledRed", {0.82f, 0.12f, 0.14f}, 0.5f);
    Material train = Mat("TrainNavy", {0.12f, 0.2f, 0.46f}, 0.5f);
    Material trainStripe = Mat("TrainStripe", {0.9f, 0.16f, 0.14f}, 0.4f);
    Material window = Mat("Window", {0.95f, 0.92f, 0.7f}, 0.6f, {0.5f, 0.45f, 0.25f, 1});
    Material headlamp = Mat("Headlamp", {1.0f, 0.95f, 0.6f}, 0.9f, {1.0f, 0.9f, 0.5f, 1});
    Material warnLamp = Mat("WarnLamp", {1.0f, 0.25f, 0.1f}, 0.9f, {1.0f, 0.2f, 0.05f, 1});
    Material runner = Mat("Runner", {0.15f, 0.15f, 0.18f}, 0.6f);
    Material timber = Mat("Timber", {0.56f, 0.36f, 0.2f}, 0.2f);
    Material trap = Mat("CrackedIce", {0.66f, 0.86f, 0.95f}, 0.8f);
    Material crack = Mat("Crack", {0.2f, 0.36f, 0.55f}, 0.2f);
    Material coin = Mat("Coin", {1.0f, 0.8f, 0.15f}, 0.9f, {0.35f, 0.24f, 0.0f, 1});
};

// Built on the first call and kept until the program ends, so references into it stay valid and
// nothing depends on the order of static initialisation.
const Palette& Colors() {
    static const Palette p;
    return p;
}

// A unit box scaled to `size` at `center`: the object's scale is the box, as the hero's collision
// rules expect (an obstacle's top is its position y + half its scale y).
GameObject* Box(GameObject* parent, const char* name, Vec3 center, Vec3 size, const Material& m,
                bool collider = false, int layer = Layers::Default) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = layer;
    o->transform().localPosition = center;
    o->transform().localScale = size;
    auto* r = o->AddComponent<MeshRenderer>();
    r->shape = MeshShape::Box;
    r->material = m;
    // The collider is given no measures of its own: it follows the object's scale, as the drawn
    // box does, so both change together.
    if (collider) o->AddComponent<BoxCollider>();
    return o;
}

// The sibling of Box for parts that need another mesh or a turn. It adds no collider and leaves
// the layer alone, so what it makes is only drawn unless the caller adds more.
GameObject* Shape(GameObject* parent, const char* name, MeshShape shape, Vec3 center, Vec3 size, const Material& m,
                  Vec3 euler = {}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = center;
    o->transform().localEulerAngles = euler;
    o->transform().localScale = size;
    auto* r = o->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->material = m;
    return o;
}

// Marks a collision box as a barrier and copies the obstacle's rules onto it. The record sits on
// the object that carries the collider, not on the obstacle's root. It replaces the layer Box has
// set, so it must come after Box.
BarrierInformation* Record(GameObject* collider, const ObstacleSpec& o, GameObject* owner) {
    collider->layer = Layers::Barrier;
    auto* info = collider->AddComponent<BarrierInformation>();
    info->supportSkis = o.supportSkis;
    info->typeBarrier = o.typeBarrier;
    info->typeFalling = o.typeFalling;
    info->isWallLeft = o.wallLeft;
    info->isWallRight = o.wallRight;
    info->neverDestroy = o.neverDestroy;
    // For a part this is the root of the outermost obstacle, so a hit on any box of a group leads
    // to the same owner.
    info->parentBarrier = owner;
    return info;
}

// Holds what the steps of building share. byId and links belong to the segment in hand and are
// emptied by Segment, while looks is kept for the whole run. The fields are filled by position in
// BuildSegmentTemplates, so their order matters.
struct Builder {
    // A reference and not a copy: the track data must outlive the builder.
    const TrackData& data;
    float lane;                                // lane width
    std::map<std::string, GameObject*> byId;   // objects named by the data
    // A controller and the id of the obstacle it refers to, kept until the whole segment is built.
    std::vector<std::pair<BarrierController*, std::string>> links;

    // Lanes are counted from the middle, -1, 0 and 1. With a lane width of 3 they lie at x = -3, 0
    // and 3.
    float LaneX(int l) const { return lane * static_cast<float>(l); }
    // The width obstacles are drawn with, a little less than the lane. With a lane width of 3 this
    // is 2.52, which leaves 0.24 free on either side.
    float Width() const { return lane * 0.84f; }

    // The collision box of an obstacle, the kind's own (the passability check reads the same).
    GameObject* Collision(GameObject* root, const char* name, const ObstacleSpec& o, float len, const Material& m) {
        // The kind's bottom and top are heights above the obstacle's own y. With y = 4, bottom 1
        // and top 3, the box is centred at 6 and is 2 high, so it reaches from 5 to 7.
        const ObstacleBoxShape b = BoxShapeOf(o.kind);
        return Box(root, name, {0, o.y + 0.5f * (b.bottom + b.top), 0}, {lane * b.widthShare, b.top - b.bottom, len}, m,
                   true);
    }

    // The geometry of one obstacle kind, centred on the obstacle root (x = lane, z = centre).
    void Geometry(GameObject* root, const ObstacleSpec& o, GameObject* owner, float len) {
        const Palette& c = Colors();
        const float w = Width();
        const float y = o.y;
        // The kinds from lowBarrier to train follow one pattern: a single collision box that
        // carries the record, then boxes and shapes without colliders for the looks. Changing such
        // a decoration does not change what the hero hits; changing the collision box does.
        switch (o.kind) {
            case ObstacleKind::lowBarrier: {
                GameObject* body = Collision(root, "Fence", o, len, c.fence);
                Record(body, o, owner);
                // Longer than the fence by 0.05, so it stands out 0.025 at each end; with equal
                // lengths the two faces would lie in one plane and flicker.
                Box(root, "Stripe", {0, y + 0.85f, 0}, {w + 0.05f, 0.28f, len + 0.05f}, c.stripeWhite);
                Box(root, "PostL", {-0.5f * w, y + 0.8f, 0}, {0.28f, 1.6f, 0.34f}, c.steel);
                Box(root, "PostR", {0.5f * w, y + 0.8f, 0}, {0.28f, 1.6f, 0.34f}, c.steel);
                break;
            }
            case ObstacleKind::highBarrier: {
                GameObject* b = Collision(root, "Bar", o, len, c.bar);
                Record(b, o, owner);
                for (int i = 0; i < 3; ++i)
                    Box(root, "Chevron", {-0.3f * w + 0.3f * w * static_cast<float>(i), y + 2.4f, 0},
                        {0.09f * w, 1.62f, len + 0.05f}, c.stripeBlack);
                Box(root, "PostL", {-0.52f * w, y + 1.9f, 0}, {0.32f, 3.8f, 0.36f}, c.steel);
                Box(root, "PostR", {0.52f * w, y + 1.9f, 0}, {0.32f, 3.8f, 0.36f}, c.steel);
                break;
            }
            case ObstacleKind::block: {
                GameObject* b = Collision(root, "Block", o, len, c.block);
                Record(b, o, owner);
                Box(root, "SnowCap", {0, y + 4.6f, 0}, {w + 0.1f, 0.22f, len + 0.1f}, c.snow);
                // A thin plate on the -z end, the end that also carries the lamps of sleds and
                // trains. It is sunk 0.005 into the block and stands out 0.045.
                Box(root, "Facet", {0, y + 2.4f, -0.5f * len - 0.02f}, {w * 0.7f, 3.2f, 0.05f}, c.cliff);
                break;
            }
            case ObstacleKind::sled: {
                GameObject* b = Collision(root, "Sled", o, len, c.sled);
                Record(b, o, owner);
                Box(root, "Roof", {0, y + 3.6f, 0}, {w * 0.9f, 0.3f, len * 0.96f}, c.stripeWhite);
                Box(root, "RunnerL", {-0.4f * w, y + 0.15f, 0}, {0.2f, 0.3f, len * 1.05f}, c.runner);
                Box(root, "RunnerR", {0.4f * w, y + 0.15f, 0}, {0.2f, 0.3f, len * 1.05f}, c.runner);
                Shape(root, "LampL", MeshShape::Sphere, {-0.3f * w, y + 1.2f, -0.5f * len - 0.05f}, {0.4f, 0.4f, 0.2f},
                      c.headlamp);
                Shape(root, "LampR", MeshShape::Sphere, {0.3f * w, y + 1.2f, -0.5f * len - 0.05f}, {0.4f, 0.4f, 0.2f},
                      c.headlamp);
                break;
            }
            case ObstacleKind::train: {
                GameObject* b = Collision(root, "Train", o, len, c.train);
                Record(b, o, owner);
                Box(root, "Stripe", {0, y + 1.1f, 0}, {w + 0.04f, 0.35f, len + 0.04f}, c.trainStripe);
                // One car for each full 12 units, but at least one: a length of 30 gives 2 cars of
                // 15, and a length of 10 rounds down to 0 and is raised to 1, which also keeps the
                // division below from dividing by zero.
                const int cars = std::max(1, static_cast<int>(len / 12.0f));
                const float carLen = len / static_cast<float>(cars);
                for (int i = 0; i < cars; ++i) {
                    // The middle of car i, counted from the -z end. For a length of 30 and 2 cars
                    // this gives -7.5 and 7.5.
                    const float cz = -0.5f * len + carLen * (static_cast<float>(i) + 0.5f);
                    Box(root, "WindowsL", {-0.5f * w - 0.02f, y + 2.7f, cz}, {0.05f, 0.8f, carLen * 0.7f}, c.window);
                    Box(root, "WindowsR", {0.5f * w + 0.02f, y + 2.7f, cz}, {0.05f, 0.8f, carLen * 0.7f}, c.window);
                    // A joint lies at the near end of a car, so the first car has none: 2 cars
                    // have a single joint, at z = 0 in the example above.
                    if (i > 0) Box(root, "Joint", {0, y + 2.0f, cz - 0.5f * carLen}, {w + 0.06f, 3.6f, 0.3f}, c.runner);
                }
                Box(root, "Nose", {0, y + 2.6f, -0.5f * len - 0.03f}, {w * 0.6f, 1.0f, 0.06f}, c.window);
                Shape(root, "HeadlampL", MeshShape::Sphere, {-0.32f * w, y + 0.9f, -0.5f * len - 0.1f},
                      {0.45f, 0.45f, 0.2f}, c.headlamp);
                Shape(root, "HeadlampR", MeshShape::Sphere, {0.32f * w, y + 0.9f, -0.5f * len - 0.1f},
                      {0.45f, 0.45f, 0.2f}, c.headlamp);
                break;
            }
            case ObstacleKind::ramp: {
                // Low steps to climb on (ground, not obstacles), under one sloped timber deck.
                const float rise = 4.0f;
                // A rise of 4 over 14 steps makes each step about 0.29 high, low enough to be
                // climbed as ground.
                const int steps = 14;
                const float stepLen = len / static_cast<float>(steps);
                for (int i = 0; i < steps; ++i) {
                    const float top = rise * static_cast<float>(i + 1) / static_cast<float>(steps);
                    const float z0 = -0.5f * len + stepLen * static_cast<float>(i);
                    // A step reaches from its front edge to the far end of the ramp and not just
                    // to the next step, so the steps lie inside one another and leave no hollow.
                    // With a length of 14 the first spans z from -7 to 7 and the last from 6 to 7.
                    const float zl = 0.5f * len - z0;
                    // The steps have a collider but no renderer and no barrier record: they are
                    // walked on, while the player sees the deck.
                    GameObject* s = GameObject::Create("Step", root);
                    s->layer = Layers::Terrain;
                    s->transform().localPosition = {0, y + 0.5f * top, z0 + 0.5f * zl};
                    s->transform().localScale = {w, top, zl};
                    s->AddComponent<BoxCollider>();
                }
                // For a length of 14 the slope is about 16 degrees and the deck about 14.6 long.
                // The deck must have the length of the slanted side, or it would end short of the
                // ramp's ends.
                const float slope = std::atan2(rise, len) * kRad2Deg;
                const float hyp = std::sqrt(rise * rise + len * len);
                // The turn is minus the slope so that the deck follows the steps, which grow
                // higher towards +z.
                Shape(root, "Deck", MeshShape::Box, {0, y + 0.5f * rise - 0.1f, 0}, {w, 0.25f, hyp}, c.timber,
                      {-slope, 0, 0});
                // The rails stand along the far half only, centred a quarter of the length past
                // the middle, where the ramp is at its higher end.
                Box(root, "RailL", {-0.5f * w, y + 0.5f * rise, 0.25f * len}, {0.18f, rise, 0.5f * len}, c.steel);
                Box(root, "RailR", {0.5f * w, y + 0.5f * rise, 0.25f * len}, {0.18f, rise, 0.5f * len}, c.steel);
                break;
            }
            case ObstacleKind::trapRoad:
                break;  // built by TrapRoad
        }
        if (o.lights) {
            // Warning lamps on the roof: off until the horn sounds.
            GameObject* lights = GameObject::Create("Lights", root);
            // Just over the sled's roof, whose top is 3.6 + 0.15 = 3.75 above y; other kinds use
            // 4.2.
            const float top = y + (o.kind == ObstacleKind::sled ? 3.8f : 4.2f);
            Shape(lights, "LampL", MeshShape::Sphere, {-0.3f * w, top, -0.5f * len + 0.6f}, {0.45f, 0.45f, 0.45f},
                  c.warnLamp);
            Shape(lights, "LampR", MeshShape::Sphere, {0.3f * w, top, -0.5f * len + 0.6f}, {0.45f, 0.45f, 0.45f},
                  c.warnLamp);
            lights->SetActive(false);
            // Obstacle adds the controller before it calls Geometry, or the lamps would not be
            // listed here. Parts have no controller of their own, hence the test.
            if (auto* bc = root->GetComponent<BarrierController>()) bc->listLights = lights;
        }
    }

    // Builds an obstacle and, by calling itself, its parts. A null owner means an outermost
    // obstacle; for a part, owner is that outermost root and baseZ the z of its direct parent.
    GameObject* Obstacle(GameObject* parent, const ObstacleSpec& o, GameObject* owner = nullptr, float baseZ = 0) {
        // A length of zero or less in the data means the kind's default.
        const float len = o.length > 0 ? o.length : DefaultLength(o.kind);
        GameObject* root = GameObject::Create(o.id.empty() ? "Obstacle" : o.id, parent);
        // The data gives a part's z in the segment's frame, so the parent's z is taken off: a part
        // at 25 on an obstacle at 20 sits at local 5. Its x starts at 0 and is set by the caller
        // once it is built.
        root->transform().localPosition = {owner ? 0.0f : LaneX(o.lane), 0, o.z - baseZ};
        // Only the outermost obstacle gets a controller, so a group is moved and shown as one.
        if (!owner) {
            auto* bc = root->AddComponent<BarrierController>();
            bc->lengthBarrier = len;
            bc->percentShow = o.percentShow;
            bc->speedMove = o.speedMove;
            bc->farMoreHide = o.farMoreHide;
            bc->percentPlay = o.percentPlay;
            if (o.horn) bc->audioHorn = AudioLibrary::Get("Horn", 1.2f);
            // Only noted here, as the other obstacle may not exist yet; Segment looks it up at the
            // end.
            if (!o.other.empty()) links.emplace_back(bc, o.other);
        }
        Geometry(root, o, owner ? owner : root, len);
        if (!o.id.empty()) byId[o.id] = root;
        // Parts ride with their owner and share its record's owner.
        for (const auto& p : o.parts) {
            GameObject* part = Obstacle(root, p, owner ? owner : root, o.z);
            // The offset is taken from the parent's lane, as the part is its child. With a lane
            // width of 3, a part in lane 1 on an obstacle in lane -1 gets 3 - (-3) = 6.
            part->transform().localPosition.x = LaneX(p.lane) - LaneX(o.lane);
        }
        return root;
    }

    // Builds a piece of road that can give way, as wide as the three lanes. Centred at y = -0.5
    // and 1 high, it has its top at 0. It lies on the Terrain layer and has no barrier record, so
    // it is ground to stand on.
    GameObject* TrapRoad(GameObject* parent, const ObstacleSpec& o, const Material& top) {
        const Palette& c = Colors();
        // Road works out the length of the gap by the same rule; the two must agree, or the piece
        // would overlap the road or leave a hole beside it.
        const float len = o.length > 0 ? o.length : DefaultLength(o.kind);
        const float width = 3.0f * lane;
        GameObject* piece = Box(parent, o.id.empty() ? "TrapRoad" : o.id.c_str(), {0, -0.5f, o.z}, {width, 1.0f, len},
                                top, true, Layers::Terrain);
        auto* trap = piece->AddComponent<BonusRoadDown>();
        trap->parentTran = piece;
        trap->percentPlay = o.percentPlay;
        // Cracks drawn on the surface: children of a scaled box, so in its unit frame.
        for (int i = 0; i < 4; ++i)
            Shape(piece, "Crack", MeshShape::Box,
                  {-0.3f + 0.2f * static_cast<float>(i), 0.51f, 0.15f * static_cast<float>(i % 2 ? 1 : -1)},
                  {0.012f, 0.02f, 0.55f}, c.crack);
        if (!o.id.empty()) byId[o.id] = piece;
        return piece;
    }

    // The group carries the lane's x only, and the coins keep their z in the segment's frame. The
    // index is the line's place in its own list, so the usual and the alternate lines both count
    // from 0.
    GameObject* CoinLine(GameObject* parent, const CoinLineSpec& line, int index) {
        GameObject* group = GameObject::Create(line.id.empty() ? "CoinLine" : line.id, parent);
        group->transform().localPosition = {LaneX(line.lane), 0, 0};
        for (int i = 0; i < line.count; ++i) {
            float h = line.height;
            // The arc is half a sine wave: five coins are raised by 0, 2.47, 3.5, 2.47 and 0. A
            // line of one coin is left flat, because count - 1 would be zero in the division.
            if (line.arc && line.count > 1)
                h += 3.5f * std::sin(3.14159265f * static_cast<float>(i) / static_cast<float>(line.count - 1));
            // A flat cylinder turned by 90 degrees about x, so that its round face looks along the
            // track.
            GameObject* coin = Shape(group, "Coin", MeshShape::Cylinder, {0, h, line.z + line.spacing * static_cast<float>(i)},
                                     {0.9f, 0.12f, 0.9f}, Colors().coin, {90, 0, 0});
            auto* spot = coin->AddComponent<PickupSpot>();
            spot->typeItem = TypeItems::coin;
            spot->lane = line.lane;
            spot->line = index;
            // Called after the spot's fields are set, so that whatever is hooked in finds them
            // filled.
            TrackHooks::decoratePickup(coin, TypeItems::coin);
        }
        if (!line.id.empty()) byId[line.id] = group;
        return group;
    }

    GameObject* ItemSpot(GameObject* parent, const ItemSpotSpec& s) {
        // Each kind keeps its own colour and silhouette until the pickups put their own model on.
        struct Look { MeshShape shape; Color color; Vec3 size; };
        // The look of kinds that have no case below, nextGate among them.
        Look look{MeshShape::Sphere, {0.7f, 0.4f, 0.95f}, {1.1f, 1.1f, 1.1f}};
        switch (s.kind) {
            case TypeItems::key: look = {MeshShape::Capsule, {0.2f, 0.95f, 1.0f}, {0.5f, 1.2f, 0.5f}}; break;
            case TypeItems::magnet: look = {MeshShape::Capsule, {0.95f, 0.15f, 0.2f}, {0.9f, 1.2f, 0.5f}}; break;
            case TypeItems::sneaker: look = {MeshShape::Box, {0.3f, 0.9f, 0.35f}, {1.0f, 0.6f, 1.3f}}; break;
            case TypeItems::jetpack: look = {MeshShape::Cylinder, {1.0f, 0.55f, 0.1f}, {0.8f, 1.3f, 0.8f}}; break;
            case TypeItems::xpoint: look = {MeshShape::Sphere, {0.65f, 0.3f, 0.95f}, {1.1f, 1.1f, 1.1f}}; break;
            case TypeItems::trampoline: look = {MeshShape::Cylinder, {0.2f, 0.5f, 1.0f}, {1.6f, 0.4f, 1.6f}}; break;
            case TypeItems::mysteryBox: look = {MeshShape::Box, {0.55f, 0.35f, 0.85f}, {1.1f, 1.1f, 1.1f}}; break;
            case TypeItems::hoverbike: look = {MeshShape::Capsule, {0.15f, 0.85f, 0.6f}, {0.8f, 0.6f, 1.6f}}; break;
            case TypeItems::balloon: look = {MeshShape::Sphere, {1.0f, 0.4f, 0.6f}, {1.3f, 1.6f, 1.3f}}; break;
            default: break;
        }
        // A quarter of the item's own colour: the jetpack's 1.0, 0.55 and 0.1 become 0.25, 0.1375
        // and 0.025.
        const Color glow{look.color.r * 0.25f, look.color.g * 0.25f, look.color.b * 0.25f, 1};
        Material m = Mat("Item", look.color, 0.8f, glow);
        GameObject* o = Shape(parent, s.id.empty() ? "ItemSpot" : s.id.c_str(), look.shape,
                              {LaneX(s.lane), s.height, s.z}, look.size, m);
        auto* spot = o->AddComponent<PickupSpot>();
        spot->typeItem = s.kind;
        spot->lane = s.lane;
        if (s.hasFollow) {
            // The point a camera gate looks from, carried by the gate (the pickup's record takes it
            // up; its model leaves the spot unscaled).
            GameObject* point = GameObject::Create(kGatePointName, o);
            point->transform().localPosition = {s.follow[0], s.follow[1], s.follow[2]};
        }
        // Runs after the gate's point has been made, as the pickup's record takes that point up.
        TrackHooks::decoratePickup(o, s.kind);
        if (!s.id.empty()) byId[s.id] = o;
        return o;
    }

    // The materials of a look, made once per look: every segment of a scene shares them.
    struct RoadLook {
        Material lane, seam, snow, cliff, cliffDeep, glow;
        std::string sides;
    };
    // Not emptied between segments. Road and Segment hold references into it, which works because
    // a std::map leaves its elements in place when others are added.
    std::map<std::string, RoadLook> looks;

    static Color ToColor(const Rgb& c) { return {c.r, c.g, c.b, 1}; }

    // Finds a look by name or makes it on first use. The data comes first; the built-in bonus
    // colours serve only when the data has no look called "bonus", and any other unknown name gets
    // the defaults of LookSpec.
    const RoadLook& LookOf(const std::string& name) {
        if (auto it = looks.find(name); it != looks.end()) return it->second;
        LookSpec spec;  // the glacier's own colours when the data names no such look
        if (const LookSpec* l = data.FindLook(name)) {
            spec = *l;
        } else if (name == "bonus") {
            spec.lane = {1.0f, 0.86f, 0.42f};
            spec.seam = {0.75f, 0.5f, 0.18f};
            spec.laneGlow = 0.12f;
            spec.sides = "pillars";
        }
        RoadLook r;
        // The choice of pillars also decides the names and the shine of the lane and seam
        // materials, so a look from the data with such sides counts as golden too.
        const bool gold = spec.sides == "pillars";
        // The glow is a warm tint made from one number: 0.12 gives 0.12 red, about 0.08 green and
        // no blue. Zero or less leaves the lane without emission.
        r.lane = Mat(gold ? "BonusLane" : "IceLane", ToColor(spec.lane), gold ? 0.8f : 0.7f,
                     spec.laneGlow > 0 ? Color{spec.laneGlow, spec.laneGlow * 0.67f, 0.0f, 1} : Color::clear());
        r.seam = Mat(gold ? "BonusSeam" : "IceSeam", ToColor(spec.seam), gold ? 0.5f : 0.4f);
        r.snow = Mat("Snow", ToColor(spec.snow), 0.1f);
        r.cliff = Mat("IceCliff", ToColor(spec.cliff), 0.5f);
        r.cliffDeep = Mat("IceCliffDeep", ToColor(spec.cliffDeep), 0.5f);
        // The cliff's colour again, lit from within at 60 percent of its strength.
        r.glow = Mat("SideGlow", ToColor(spec.cliff), 0.6f, {spec.cliff.r * 0.6f, spec.cliff.g * 0.6f, spec.cliff.b * 0.6f, 1});
        r.sides = spec.sides;
        return looks.emplace(name, std::move(r)).first->second;
    }

    // Side scenery, varied by the segment's code so that neighbouring segments differ: ice cliffs
    // with snow drifts; seracs (leaning towers of blue ice over a crevasse); a depot yard of sheds,
    // crates and fences; golden pillars along the bonus road.
    void Sides(GameObject* sides, const SegmentSpec& s, const RoadLook& look) {
        const Palette& c = Colors();
        const float half = 0.5f * s.length;
        // The variation is seeded from the segment's code alone, so it depends on no other segment
        // and on no outside source of chance.
        unsigned h = 2166136261u;
        for (char ch : s.code) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
        auto next = [&h](int range) {
            // The product may overflow: unsigned numbers wrap round by rule, and the step counts
            // on it. The lowest 8 bits are dropped because in a generator of this kind they repeat
            // after very few steps. The result is a whole number from 0 to range - 1.
            h = h * 1103515245u + 12345u;
            return static_cast<float>((h >> 8) % static_cast<unsigned>(range));
        };
        const float edge = 1.5f * lane + 2.2f;  // where the banks end
        // About one block for 15 units and at least two: a length of 60 gives 4 blocks of 15, and
        // a length of 20 gives 2 blocks of 10.
        const int blocks = std::max(2, static_cast<int>(s.length / 15.0f));
        const float step = s.length / static_cast<float>(blocks);
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            for (int i = 0; i < blocks; ++i) {
                const float z = -half + step * (static_cast<float>(i) + 0.5f);
                // Light and dark faces take turns along the track. The sum can be -1, whose
                // remainder is -1 and still counts as true, so the left side alternates just as
                // the right one does.
                const Material& face = (i + side) % 2 ? look.cliff : look.cliffDeep;
                if (look.sides == "seracs") {
                    // A low dark lip, then two or three tall ice towers leaning out over it.
                    Box(sides, "Lip", {sx * (edge + 1.5f), -0.2f, z}, {3.0f, 1.2f, step}, look.cliffDeep);
                    const int towers = 2 + static_cast<int>(next(2));
                    for (int k = 0; k < towers; ++k) {
                        // Heights run from 9 to 16.9 and widths from 2.2 to 4.1, in steps of a
                        // tenth.
                        const float th = 9.0f + next(80) / 10.0f, tw = 2.2f + next(20) / 10.0f;
                        // The block is shared out evenly and a tower stands in the middle of its
                        // share: with a step of 15 and two towers they lie 3.75 before and after
                        // the block's centre.
                        const float tz = z - 0.5f * step + step * (static_cast<float>(k) + 0.5f) / static_cast<float>(towers);
                        Shape(sides, "Serac", MeshShape::Box, {sx * (edge + 3.5f + next(30) / 10.0f), 0.5f * th - 0.5f, tz},
                              {tw, th, tw * 1.2f}, k % 2 ? look.cliff : look.glow, {0, next(40), sx * (6.0f + next(8))});
                    }
                    Box(sides, "Drift", {sx * (edge + 0.2f), 0.3f, z}, {1.4f, 0.7f, step * 0.7f}, look.snow);
                } else if (look.sides == "depot") {
                    // Sheds with snow on their roofs, stacks of crates, a fence along the bank.
                    const float sh = 4.0f + next(30) / 10.0f, sd = 5.0f + next(20) / 10.0f;
                    // Half the shed's depth is part of the offset, so the wall facing the track
                    // stays 1 unit behind the bank whatever depth was drawn.
                    const float shx = sx * (edge + 1.0f + 0.5f * sd);
                    Box(sides, "Shed", {shx, 0.5f * sh - 0.5f, z}, {sd, sh, step * 0.7f}, i % 2 ? c.timber : c.steel);
                    Box(sides, "ShedRoof", {shx, sh - 0.3f, z}, {sd + 0.4f, 0.5f, step * 0.74f}, look.snow);
                    Box(sides, "Crate", {sx * (edge + 0.6f), 0.5f, z + 0.42f * step}, {1.2f, 1.4f, 1.2f}, c.fence);
                    Box(sides, "Fence", {sx * (edge - 0.3f), 1.2f, z}, {0.12f, 1.0f, step}, c.steel);
                    // Set behind the shed by its drawn depth: the cliff is 4 deep, so its near
                    // face is at edge + sd + 2, one unit past the shed's back wall.
                    Box(sides, "Cliff", {sx * (edge + sd + 4.0f), 5.0f, z}, {4.0f, 12.0f, step}, face);
                } else if (look.sides == "pillars") {
                    Shape(sides, "Pillar", MeshShape::Cylinder, {sx * (edge + 0.8f), 3.0f, z}, {1.2f, 7.0f, 1.2f},
                          look.lane);
                    Box(sides, "Plinth", {sx * (edge + 0.8f), 0.2f, z}, {2.0f, 0.8f, 2.0f}, look.seam);
                    Box(sides, "Cliff", {sx * (edge + 5.0f), 3.5f, z}, {5.0f, 9.0f, step * 0.98f}, face);
                } else {
                    const float height = 6.0f + next(90) / 10.0f;
                    const float depth = 4.0f + next(30) / 10.0f;
                    // The near face lies right at the bank's edge for any depth. The foot is sunk
                    // to -0.5, so a height of 6 ends at 5.5, and the length of 98 percent leaves a
                    // narrow cleft between neighbours.
                    Box(sides, "Cliff", {sx * (edge + 0.5f * depth), 0.5f * height - 0.5f, z}, {depth, height, step * 0.98f},
                        face);
                    Box(sides, "Drift", {sx * (1.5f * lane + 2.4f), 0.3f, z + 0.25f * step}, {1.6f, 0.9f, step * 0.6f},
                        look.snow);
                }
            }
        }
    }

    // The three looks of a signal lamp, shared by every lamp of the track.
    struct LampLooks {
        std::shared_ptr<Material> red, green, yellow;
    };
    // Made once by a lambda that is called on the spot. Lamps hold shared pointers to these
    // materials, so a lamp changes its look by switching pointers and not by repainting a material
    // that others use.
    static const LampLooks& Lamps() {
        static const LampLooks l = [] {
            auto glow = [](const char* name, Color c) {
                return std::make_shared<Material>(Mat(name, c, 0.9f, {c.r, c.g, c.b, 1}));
            };
            return LampLooks{glow("LampRed", {1.0f, 0.12f, 0.08f}), glow("LampGreen", {0.1f, 1.0f, 0.3f}),
                             glow("LampYellow", {1.0f, 0.8f, 0.1f})};
        }();
        return l;
    }

    // A signal lamp on a post at the edge of the bank, its head turned to the track.
    void Lamp(GameObject* parent, const ScenerySpec& sc) {
        const Palette& c = Colors();
        // Over the bank on the lamp's side: with a lane width of 3 this is 6.1, and the bank
        // reaches from 4.7 to 6.7.
        const float x = static_cast<float>(sc.side) * (1.5f * lane + 1.6f);
        GameObject* post = GameObject::Create("LampPost", parent);
        post->transform().localPosition = {x, 0, sc.z};
        Box(post, "Post", {0, 2.6f, 0}, {0.25f, 5.2f, 0.25f}, c.steel);
        Box(post, "Housing", {-0.35f * static_cast<float>(sc.side), 5.0f, 0}, {0.9f, 1.1f, 0.7f}, c.stripeBlack);
        GameObject* head = Shape(post, "Light", MeshShape::Sphere, {-0.35f * static_cast<float>(sc.side), 5.0f, -0.4f},
                                 {0.6f, 0.6f, 0.3f}, c.warnLamp);
        const LampLooks& looks = Lamps();
        // The head is created with the palette's warning colour as a stand-by; from here it shows
        // the shared red one, the lamp's first state.
        head->GetComponent<MeshRenderer>()->sharedMaterial = looks.red;
        auto* lamp = head->AddComponent<ChangeLightFence>();
        lamp->lightRed = looks.red;
        lamp->lightGreen = looks.green;
        // The yellow look is handed over only when the data asks for it; otherwise the field keeps
        // its default.
        if (sc.yellow) lamp->lightYellow = looks.yellow;
        lamp->timeChange = {1.5f, 4.0f};
    }

    // An ice vault over the three lanes: walls on the banks, ribs and a roof well above a jump
    // (a flight passes over it). Only to look at: the markers at its ends lock the hoverbike.
    void Tunnel(GameObject* parent, const ScenerySpec& sc, const RoadLook& look) {
        GameObject* vault = GameObject::Create("Tunnel", parent);
        vault->transform().localPosition = {0, 0, sc.z};
        // The inner face of the walls. With a lane width of 3 it is 5.9; the walls are 1.2 thick
        // and end at 7.1, which is half of the roof's width of 14.2, so roof and walls close
        // flush.
        const float half = 1.5f * lane + 1.4f;
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            Box(vault, "Wall", {sx * (half + 0.6f), 4.5f, 0}, {1.2f, 9.0f, sc.length}, look.cliffDeep);
        }
        Box(vault, "Roof", {0, 9.6f, 0}, {2.0f * half + 2.4f, 1.4f, sc.length}, look.cliff);
        const int ribs = std::max(2, static_cast<int>(sc.length / 8.0f));
        // Runs up to and including `ribs`, so both ends have a rib: a length of 40 gives 5 spans
        // and 6 ribs.
        for (int i = 0; i <= ribs; ++i) {
            const float z = -0.5f * sc.length + sc.length * static_cast<float>(i) / static_cast<float>(ribs);
            Box(vault, "Rib", {0, 8.9f, z}, {2.0f * half + 2.6f, 0.5f, 0.6f}, look.glow);
        }
        Box(vault, "Mouth", {0, 10.6f, -0.5f * sc.length}, {2.0f * half + 3.0f, 0.8f, 0.8f}, look.snow);
    }

    // The arch a camera gate hangs in, and the point the camera looks from while it passes.
    void GateArch(GameObject* root, const ItemSpotSpec& s) {
        const Palette& c = Colors();
        GameObject* arch = GameObject::Create("GateArch", root);
        arch->transform().localPosition = {0, 0, s.z};
        for (int side : {-1, 1})
            Box(arch, "Pylon", {static_cast<float>(side) * (1.5f * lane + 0.9f), 3.5f, 0}, {0.6f, 7.0f, 0.6f}, c.steel);
        // Ends flush with the pylons: with a lane width of 3 they stand at 5.4 and are 0.6 wide,
        // so they end at 5.7, half of the beam's 11.4.
        Box(arch, "Beam", {0, 7.2f, 0}, {3.0f * lane + 2.4f, 0.6f, 0.6f}, c.bar);
        for (int i = -2; i <= 2; ++i)
            Shape(arch, "Beacon", MeshShape::Sphere, {static_cast<float>(i) * lane * 0.6f, 6.7f, -0.35f}, {0.4f, 0.4f, 0.2f},
                  c.headlamp);
    }

    // The road: ice slabs for the three lanes on a darker base that shows as seams, with a gap
    // wherever a trap piece lies; snow banks that stop the hero past the edge lanes; the look's
    // side scenery beyond, with its lamps and tunnels.
    void Road(GameObject* root, const SegmentSpec& s, TerrainInformation* info) {
        const Palette& c = Colors();
        const RoadLook& look = LookOf(s.look);
        const Material& laneMat = look.lane;
        const Material& seamMat = look.seam;
        (void)c;
        const float half = 0.5f * s.length;
        std::vector<std::pair<float, float>> gaps;
        for (const auto& o : s.obstacles)
            if (o.kind == ObstacleKind::trapRoad) {
                const float l = o.length > 0 ? o.length : DefaultLength(o.kind);
                gaps.emplace_back(o.z - 0.5f * l, o.z + 0.5f * l);
            }
        // The data may list traps in any order, but the walk below goes forward only and needs the
        // gaps from the lowest z up.
        std::sort(gaps.begin(), gaps.end());
        std::vector<std::pair<float, float>> pieces;
        float from = -half;
        // Collects the stretches between gaps. In a segment 60 long with traps of length 8 at -10
        // and 10, the gaps are -14 to -6 and 6 to 14, and the pieces left are -30 to -14, -6 to 6
        // and 14 to 30.
        for (auto [g0, g1] : gaps) {
            if (g0 > from) pieces.emplace_back(from, g0);
            // Taking the larger value keeps the walk from going back when one gap lies inside
            // another.
            from = std::max(from, g1);
        }
        if (from < half) pieces.emplace_back(from, half);

        GameObject* road = GameObject::Create("Road", root);
        const float width = 3.0f * lane;
        for (auto [z0, z1] : pieces) {
            const float len = z1 - z0, zc = 0.5f * (z0 + z1);
            // The base alone has a collider; the slabs are only drawn. Its top is at -0.05 and
            // theirs at 0.01, and as they are narrower and shorter than their place, the base
            // shows between them as seams.
            Box(road, "Base", {0, -0.55f, zc}, {width + 0.4f, 1.0f, len}, seamMat, true, Layers::Terrain);
            for (int l = -1; l <= 1; ++l)
                Box(road, "Slab", {LaneX(l), -0.04f, zc}, {lane - 0.35f, 0.1f, len - 0.3f}, laneMat);
        }
        // Banks: walls for the hero's sideways hits, always present.
        GameObject* bounds = GameObject::Create("Banks", root);
        // One spec serves both banks, so both wall flags are set anew for each side. neverDestroy
        // holds for the two of them.
        ObstacleSpec bank;
        bank.neverDestroy = true;
        for (int side : {-1, 1}) {
            // The inner face lies 0.2 outside the lanes and the top at 1.1 + 1.3 = 2.4. The
            // collider spans the whole segment, over the gaps of trap pieces too.
            GameObject* b = Box(bounds, side < 0 ? "BankLeft" : "BankRight",
                                {static_cast<float>(side) * (1.5f * lane + 1.2f), 1.1f, 0}, {2.0f, 2.6f, s.length},
                                look.snow, true);
            bank.wallLeft = side < 0;
            bank.wallRight = side > 0;
            // A bank belongs to no obstacle, so it is named as its own owner.
            Record(b, bank, b);
        }
        GameObject* sides = GameObject::Create("Sides", root);
        Sides(sides, s, look);
        info->objectTwoSide = sides;
        // Lamps and vaults stand whatever the effects setting: they tell the player where they are.
        for (const auto& sc : s.scenery) sc.kind == SceneryKind::lamp ? Lamp(root, sc) : Tunnel(root, sc, look);
    }

    // Builds one segment. The road comes first and the links last; between them the contents go
    // into four holders, so that usual and alternate contents can be shown apart from each other.
    GameObject* Segment(const SegmentSpec& s, GameObject* parent) {
        GameObject* root = GameObject::Create("Terrain" + s.code, parent);
        auto* info = root->AddComponent<TerrainInformation>();
        info->codeTerrain = s.code;
        info->lengthTerrain = s.length;
        info->listTerrainRan = s.substitutes;
        info->percentRan = s.percentSubstitute;
        info->supportMenu = s.supportMenu;
        // Ids count within one segment. Without this a link could find an object of the segment
        // before, or be resolved a second time.
        byId.clear();
        links.clear();

        Road(root, s, info);
        GameObject* displays = GameObject::Create("Displays", root);
        GameObject* insteads = GameObject::Create("Insteads", root);
        GameObject* coinDisplays = GameObject::Create("CoinDisplays", root);
        GameObject* coinInsteads = GameObject::Create("CoinInsteads", root);
        info->containDisplays = displays;
        info->containInsteads = insteads;
        info->coinDisplays = coinDisplays;
        info->coinInsteads = coinInsteads;

        // Both choices are materials that already exist, so the reference binds to one of them and
        // copies nothing. On a golden road the trap looks like the lane itself instead of cracked
        // ice.
        const Material& trapTop = LookOf(s.look).sides == "pillars" ? LookOf(s.look).lane : Colors().trap;
        for (const auto& o : s.obstacles)
            o.kind == ObstacleKind::trapRoad ? TrapRoad(displays, o, trapTop) : Obstacle(displays, o);
        for (const auto& o : s.alternates)
            o.kind == ObstacleKind::trapRoad ? TrapRoad(insteads, o, trapTop) : Obstacle(insteads, o);
        for (const auto& it : s.items) {
            ItemSpot(displays, it);
            // The arch hangs on the segment's root and not in the displays holder, so hiding that
            // holder does not take it away. Gates among the alternate items get no arch.
            if (it.kind == TypeItems::nextGate) GateArch(root, it);
        }
        for (const auto& it : s.itemAlternates) ItemSpot(insteads, it);
        for (size_t i = 0; i < s.coins.size(); ++i) CoinLine(coinDisplays, s.coins[i], static_cast<int>(i));
        for (size_t i = 0; i < s.coinAlternates.size(); ++i)
            CoinLine(coinInsteads, s.coinAlternates[i], static_cast<int>(i));
        // Runs once everything has been built, so the order in the data does not matter. An id
        // that names nothing leaves objectOther as it was, and where an id occurs twice, the
        // object built last is the one found.
        for (auto& [bc, id] : links)
            if (auto it = byId.find(id); it != byId.end()) bc->objectOther = it->second;
        return root;
    }
};

}  // namespace

// A single builder serves the whole track, so segments with the same look use one set of
// materials. The result has one template per segment, in the order of the data.
std::vector<GameObject*> BuildSegmentTemplates(const TrackData& data, GameObject* parent) {
    Builder b{data, data.tuning.laneWidth, {}, {}, {}};
    std::vector<GameObject*> out;
    for (const auto& s : data.segments) out.push_back(b.Segment(s, parent));
    return out;
}

// Prepares the pool component on the given object and returns it, or nullptr without touching
// anything when there is no such object.
CreatePoolTerrains* SetUpTerrainPool(const TrackData& data, GameObject* poolObject) {
    if (!poolObject) return nullptr;
    poolObject->transform().localPosition = {};
    // The templates are needed only while the pool builds: they belong to the current (loading)
    // scene and go with it, so the game scene carries none of their objects.
    GameObject* holder = GameObject::Create(kTerrainTemplatesName);
    holder->SetActive(false);  // templates never run; their copies do
    auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
    // Keeps the order of the data, so a template's place in the pool's list is its segment's place
    // in data.segments.
    for (GameObject* t : BuildSegmentTemplates(data, holder)) pool->listTypeTerrain.emplace_back(t);
    for (const auto& sc : data.scenes) pool->listSceneTerrain.push_back({sc.codes});
    return pool;
}

// Copies the tuning into the controller, but also writes outside it: the top speed goes to
// Modules, and data.run applies its own settings.
void ConfigureTerrainController(const TrackData& data, TerrainController& tc) {
    const TrackTuning& t = data.tuning;
    tc.numEditSpeed = t.numEditSpeed;
    tc.pointBySpeed = t.pointBySpeed;
    tc.timeChangeSpeed = t.timeChangeSpeed;
    tc.stepSpeedMove = t.stepSpeedMove;
    tc.destanShowMore = t.destanShowMore;
    // The current number and its origin are set together, so the controller starts out with the
    // two equal; changing only one would leave them apart from the start.
    tc.maxShowTerrainFront = tc.originMaxShowFront = t.maxShowTerrainFront;
    tc.maxShowTerrainBack = tc.originMaxShowBack = t.maxShowTerrainBack;
    tc.listIndexScenesNormal = data.NormalScenes();
    tc.listIndexScenesBonus = data.BonusScenes();
    Modules::maxSpeedGame = t.maxSpeedGame;
    data.run.Apply();
}

}  // namespace glacier
