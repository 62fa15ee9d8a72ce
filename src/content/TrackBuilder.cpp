#include "content/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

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

struct Palette {
    Material iceLane = Mat("IceLane", {0.86f, 0.94f, 1.0f}, 0.7f);
    Material iceSeam = Mat("IceSeam", {0.42f, 0.6f, 0.78f}, 0.4f);
    Material goldLane = Mat("BonusLane", {1.0f, 0.86f, 0.42f}, 0.8f, {0.12f, 0.08f, 0.0f, 1});
    Material goldSeam = Mat("BonusSeam", {0.75f, 0.5f, 0.18f}, 0.5f);
    Material snow = Mat("Snow", {0.97f, 0.98f, 1.0f}, 0.1f);
    Material cliff = Mat("IceCliff", {0.6f, 0.78f, 0.92f}, 0.5f);
    Material cliffDeep = Mat("IceCliffDeep", {0.38f, 0.58f, 0.8f}, 0.5f);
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
    if (collider) o->AddComponent<BoxCollider>();
    return o;
}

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

BarrierInformation* Record(GameObject* collider, const ObstacleSpec& o, GameObject* owner) {
    collider->layer = Layers::Barrier;
    auto* info = collider->AddComponent<BarrierInformation>();
    info->supportSkis = o.supportSkis;
    info->typeBarrier = o.typeBarrier;
    info->typeFalling = o.typeFalling;
    info->isWallLeft = o.wallLeft;
    info->isWallRight = o.wallRight;
    info->neverDestroy = o.neverDestroy;
    info->parentBarrier = owner;
    return info;
}

float DefaultLength(ObstacleKind k) {
    switch (k) {
        case ObstacleKind::lowBarrier: return 0.8f;
        case ObstacleKind::highBarrier: return 0.8f;
        case ObstacleKind::block: return 3.0f;
        case ObstacleKind::sled: return 8.0f;
        case ObstacleKind::train: return 24.0f;
        case ObstacleKind::ramp: return 12.0f;
        case ObstacleKind::trapRoad: return 20.0f;
    }
    return 2.0f;
}

struct Builder {
    const TrackData& data;
    float lane;                                // lane width
    std::map<std::string, GameObject*> byId;   // objects named by the data
    std::vector<std::pair<BarrierController*, std::string>> links;

    float LaneX(int l) const { return lane * static_cast<float>(l); }
    float Width() const { return lane * 0.84f; }

    // The geometry of one obstacle kind, centred on the obstacle root (x = lane, z = centre).
    void Geometry(GameObject* root, const ObstacleSpec& o, GameObject* owner, float len) {
        const Palette& c = Colors();
        const float w = Width();
        const float y = o.y;
        switch (o.kind) {
            case ObstacleKind::lowBarrier: {
                GameObject* body = Box(root, "Fence", {0, y + 0.65f, 0}, {w, 1.3f, len}, c.fence, true);
                Record(body, o, owner);
                Box(root, "Stripe", {0, y + 0.85f, 0}, {w + 0.05f, 0.28f, len + 0.05f}, c.stripeWhite);
                Box(root, "PostL", {-0.5f * w, y + 0.8f, 0}, {0.28f, 1.6f, 0.34f}, c.steel);
                Box(root, "PostR", {0.5f * w, y + 0.8f, 0}, {0.28f, 1.6f, 0.34f}, c.steel);
                break;
            }
            case ObstacleKind::highBarrier: {
                GameObject* b = Box(root, "Bar", {0, y + 2.4f, 0}, {w, 1.6f, len}, c.bar, true);
                Record(b, o, owner);
                for (int i = 0; i < 3; ++i)
                    Box(root, "Chevron", {-0.3f * w + 0.3f * w * static_cast<float>(i), y + 2.4f, 0},
                        {0.09f * w, 1.62f, len + 0.05f}, c.stripeBlack);
                Box(root, "PostL", {-0.52f * w, y + 1.9f, 0}, {0.32f, 3.8f, 0.36f}, c.steel);
                Box(root, "PostR", {0.52f * w, y + 1.9f, 0}, {0.32f, 3.8f, 0.36f}, c.steel);
                break;
            }
            case ObstacleKind::block: {
                GameObject* b = Box(root, "Block", {0, y + 2.25f, 0}, {w, 4.5f, len}, c.block, true);
                Record(b, o, owner);
                Box(root, "SnowCap", {0, y + 4.6f, 0}, {w + 0.1f, 0.22f, len + 0.1f}, c.snow);
                Box(root, "Facet", {0, y + 2.4f, -0.5f * len - 0.02f}, {w * 0.7f, 3.2f, 0.05f}, c.cliff);
                break;
            }
            case ObstacleKind::sled: {
                GameObject* b = Box(root, "Sled", {0, y + 1.9f, 0}, {w * 0.95f, 3.2f, len}, c.sled, true);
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
                GameObject* b = Box(root, "Train", {0, y + 2.0f, 0}, {w, 4.0f, len}, c.train, true);
                Record(b, o, owner);
                Box(root, "Stripe", {0, y + 1.1f, 0}, {w + 0.04f, 0.35f, len + 0.04f}, c.trainStripe);
                const int cars = std::max(1, static_cast<int>(len / 12.0f));
                const float carLen = len / static_cast<float>(cars);
                for (int i = 0; i < cars; ++i) {
                    const float cz = -0.5f * len + carLen * (static_cast<float>(i) + 0.5f);
                    Box(root, "WindowsL", {-0.5f * w - 0.02f, y + 2.7f, cz}, {0.05f, 0.8f, carLen * 0.7f}, c.window);
                    Box(root, "WindowsR", {0.5f * w + 0.02f, y + 2.7f, cz}, {0.05f, 0.8f, carLen * 0.7f}, c.window);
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
                const int steps = 14;
                const float stepLen = len / static_cast<float>(steps);
                for (int i = 0; i < steps; ++i) {
                    const float top = rise * static_cast<float>(i + 1) / static_cast<float>(steps);
                    const float z0 = -0.5f * len + stepLen * static_cast<float>(i);
                    const float zl = 0.5f * len - z0;
                    GameObject* s = GameObject::Create("Step", root);
                    s->layer = Layers::Terrain;
                    s->transform().localPosition = {0, y + 0.5f * top, z0 + 0.5f * zl};
                    s->transform().localScale = {w, top, zl};
                    s->AddComponent<BoxCollider>();
                }
                const float slope = std::atan2(rise, len) * kRad2Deg;
                const float hyp = std::sqrt(rise * rise + len * len);
                Shape(root, "Deck", MeshShape::Box, {0, y + 0.5f * rise - 0.1f, 0}, {w, 0.25f, hyp}, c.timber,
                      {-slope, 0, 0});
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
            const float top = y + (o.kind == ObstacleKind::sled ? 3.8f : 4.2f);
            Shape(lights, "LampL", MeshShape::Sphere, {-0.3f * w, top, -0.5f * len + 0.6f}, {0.45f, 0.45f, 0.45f},
                  c.warnLamp);
            Shape(lights, "LampR", MeshShape::Sphere, {0.3f * w, top, -0.5f * len + 0.6f}, {0.45f, 0.45f, 0.45f},
                  c.warnLamp);
            lights->SetActive(false);
            if (auto* bc = root->GetComponent<BarrierController>()) bc->listLights = lights;
        }
    }

    GameObject* Obstacle(GameObject* parent, const ObstacleSpec& o, GameObject* owner = nullptr, float baseZ = 0) {
        const float len = o.length > 0 ? o.length : DefaultLength(o.kind);
        GameObject* root = GameObject::Create(o.id.empty() ? "Obstacle" : o.id, parent);
        root->transform().localPosition = {owner ? 0.0f : LaneX(o.lane), 0, o.z - baseZ};
        if (!owner) {
            auto* bc = root->AddComponent<BarrierController>();
            bc->lengthBarrier = len;
            bc->percentShow = o.percentShow;
            bc->speedMove = o.speedMove;
            bc->farMoreHide = o.farMoreHide;
            bc->percentPlay = o.percentPlay;
            if (o.horn) bc->audioHorn = AudioLibrary::Get("Horn", 1.2f);
            if (!o.other.empty()) links.emplace_back(bc, o.other);
        }
        Geometry(root, o, owner ? owner : root, len);
        if (!o.id.empty()) byId[o.id] = root;
        // Parts ride with their owner and share its record's owner.
        for (const auto& p : o.parts) {
            GameObject* part = Obstacle(root, p, owner ? owner : root, o.z);
            part->transform().localPosition.x = LaneX(p.lane) - LaneX(o.lane);
        }
        return root;
    }

    GameObject* TrapRoad(GameObject* parent, const ObstacleSpec& o, const Material& top) {
        const Palette& c = Colors();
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

    GameObject* CoinLine(GameObject* parent, const CoinLineSpec& line, int index) {
        GameObject* group = GameObject::Create(line.id.empty() ? "CoinLine" : line.id, parent);
        group->transform().localPosition = {LaneX(line.lane), 0, 0};
        for (int i = 0; i < line.count; ++i) {
            float h = line.height;
            if (line.arc && line.count > 1)
                h += 3.5f * std::sin(3.14159265f * static_cast<float>(i) / static_cast<float>(line.count - 1));
            GameObject* coin = Shape(group, "Coin", MeshShape::Cylinder, {0, h, line.z + line.spacing * static_cast<float>(i)},
                                     {0.9f, 0.12f, 0.9f}, Colors().coin, {90, 0, 0});
            auto* spot = coin->AddComponent<PickupSpot>();
            spot->typeItem = TypeItems::coin;
            spot->lane = line.lane;
            spot->line = index;
            TrackHooks::decoratePickup(coin, TypeItems::coin);
        }
        if (!line.id.empty()) byId[line.id] = group;
        return group;
    }

    GameObject* ItemSpot(GameObject* parent, const ItemSpotSpec& s) {
        // Each kind keeps its own colour and silhouette until the pickups put their own model on.
        struct Look { MeshShape shape; Color color; Vec3 size; };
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
        const Color glow{look.color.r * 0.25f, look.color.g * 0.25f, look.color.b * 0.25f, 1};
        Material m = Mat("Item", look.color, 0.8f, glow);
        GameObject* o = Shape(parent, s.id.empty() ? "ItemSpot" : s.id.c_str(), look.shape,
                              {LaneX(s.lane), s.height, s.z}, look.size, m);
        auto* spot = o->AddComponent<PickupSpot>();
        spot->typeItem = s.kind;
        spot->lane = s.lane;
        TrackHooks::decoratePickup(o, s.kind);
        if (!s.id.empty()) byId[s.id] = o;
        return o;
    }

    // The road: ice slabs for the three lanes on a darker base that shows as seams, with a gap
    // wherever a trap piece lies; snow banks that stop the hero past the edge lanes; cliffs and
    // snow mounds beyond (the side scenery).
    void Road(GameObject* root, const SegmentSpec& s, TerrainInformation* info) {
        const Palette& c = Colors();
        const bool bonus = s.look == "bonus";
        const Material& laneMat = bonus ? c.goldLane : c.iceLane;
        const Material& seamMat = bonus ? c.goldSeam : c.iceSeam;
        const float half = 0.5f * s.length;
        std::vector<std::pair<float, float>> gaps;
        for (const auto& o : s.obstacles)
            if (o.kind == ObstacleKind::trapRoad) {
                const float l = o.length > 0 ? o.length : DefaultLength(o.kind);
                gaps.emplace_back(o.z - 0.5f * l, o.z + 0.5f * l);
            }
        std::sort(gaps.begin(), gaps.end());
        std::vector<std::pair<float, float>> pieces;
        float from = -half;
        for (auto [g0, g1] : gaps) {
            if (g0 > from) pieces.emplace_back(from, g0);
            from = std::max(from, g1);
        }
        if (from < half) pieces.emplace_back(from, half);

        GameObject* road = GameObject::Create("Road", root);
        const float width = 3.0f * lane;
        for (auto [z0, z1] : pieces) {
            const float len = z1 - z0, zc = 0.5f * (z0 + z1);
            Box(road, "Base", {0, -0.55f, zc}, {width + 0.4f, 1.0f, len}, seamMat, true, Layers::Terrain);
            for (int l = -1; l <= 1; ++l)
                Box(road, "Slab", {LaneX(l), -0.04f, zc}, {lane - 0.35f, 0.1f, len - 0.3f}, laneMat);
        }
        // Banks: walls for the hero's sideways hits, always present.
        GameObject* bounds = GameObject::Create("Banks", root);
        ObstacleSpec bank;
        bank.neverDestroy = true;
        for (int side : {-1, 1}) {
            GameObject* b = Box(bounds, side < 0 ? "BankLeft" : "BankRight",
                                {static_cast<float>(side) * (1.5f * lane + 1.2f), 1.1f, 0}, {2.0f, 2.6f, s.length},
                                c.snow, true);
            bank.wallLeft = side < 0;
            bank.wallRight = side > 0;
            Record(b, bank, b);
        }
        // Side scenery: ice cliffs with deeper facets and snow mounds, varied by the code so that
        // neighbouring segments differ.
        GameObject* sides = GameObject::Create("Sides", root);
        unsigned h = 2166136261u;
        for (char ch : s.code) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
        const int blocks = std::max(2, static_cast<int>(s.length / 15.0f));
        const float step = s.length / static_cast<float>(blocks);
        for (int side : {-1, 1}) {
            for (int i = 0; i < blocks; ++i) {
                h = h * 1103515245u + 12345u;
                const float height = 6.0f + static_cast<float>((h >> 8) % 90) / 10.0f;
                const float depth = 4.0f + static_cast<float>((h >> 16) % 30) / 10.0f;
                const float z = -half + step * (static_cast<float>(i) + 0.5f);
                const float x = static_cast<float>(side) * (1.5f * lane + 2.2f + 0.5f * depth);
                Box(sides, "Cliff", {x, 0.5f * height - 0.5f, z}, {depth, height, step * 0.98f},
                    (i + side) % 2 ? c.cliff : c.cliffDeep);
                Box(sides, "Drift", {static_cast<float>(side) * (1.5f * lane + 2.4f), 0.3f, z + 0.25f * step},
                    {1.6f, 0.9f, step * 0.6f}, c.snow);
            }
        }
        info->objectTwoSide = sides;
    }

    GameObject* Segment(const SegmentSpec& s, GameObject* parent) {
        GameObject* root = GameObject::Create("Terrain" + s.code, parent);
        auto* info = root->AddComponent<TerrainInformation>();
        info->codeTerrain = s.code;
        info->lengthTerrain = s.length;
        info->listTerrainRan = s.substitutes;
        info->percentRan = s.percentSubstitute;
        info->supportMenu = s.supportMenu;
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

        const Material& trapTop = s.look == "bonus" ? Colors().goldLane : Colors().trap;
        for (const auto& o : s.obstacles)
            o.kind == ObstacleKind::trapRoad ? TrapRoad(displays, o, trapTop) : Obstacle(displays, o);
        for (const auto& o : s.alternates)
            o.kind == ObstacleKind::trapRoad ? TrapRoad(insteads, o, trapTop) : Obstacle(insteads, o);
        for (const auto& it : s.items) ItemSpot(displays, it);
        for (const auto& it : s.itemAlternates) ItemSpot(insteads, it);
        for (size_t i = 0; i < s.coins.size(); ++i) CoinLine(coinDisplays, s.coins[i], static_cast<int>(i));
        for (size_t i = 0; i < s.coinAlternates.size(); ++i)
            CoinLine(coinInsteads, s.coinAlternates[i], static_cast<int>(i));
        for (auto& [bc, id] : links)
            if (auto it = byId.find(id); it != byId.end()) bc->objectOther = it->second;
        return root;
    }
};

}  // namespace

std::vector<GameObject*> BuildSegmentTemplates(const TrackData& data, GameObject* parent) {
    Builder b{data, data.tuning.laneWidth, {}, {}};
    std::vector<GameObject*> out;
    for (const auto& s : data.segments) out.push_back(b.Segment(s, parent));
    return out;
}

CreatePoolTerrains* SetUpTerrainPool(const TrackData& data, GameObject* poolObject) {
    if (!poolObject) return nullptr;
    poolObject->transform().localPosition = {};
    // The templates are needed only while the pool builds: they belong to the current (loading)
    // scene and go with it, so the game scene carries none of their objects.
    GameObject* holder = GameObject::Create(kTerrainTemplatesName);
    holder->SetActive(false);  // templates never run; their copies do
    auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
    for (GameObject* t : BuildSegmentTemplates(data, holder)) pool->listTypeTerrain.emplace_back(t);
    for (const auto& sc : data.scenes) pool->listSceneTerrain.push_back({sc.codes});
    return pool;
}

void ConfigureTerrainController(const TrackData& data, TerrainController& tc) {
    const TrackTuning& t = data.tuning;
    tc.numEditSpeed = t.numEditSpeed;
    tc.pointBySpeed = t.pointBySpeed;
    tc.timeChangeSpeed = t.timeChangeSpeed;
    tc.stepSpeedMove = t.stepSpeedMove;
    tc.destanShowMore = t.destanShowMore;
    tc.maxShowTerrainFront = tc.originMaxShowFront = t.maxShowTerrainFront;
    tc.maxShowTerrainBack = tc.originMaxShowBack = t.maxShowTerrainBack;
    tc.listIndexScenesNormal = data.NormalScenes();
    tc.listIndexScenesBonus = data.BonusScenes();
    Modules::maxSpeedGame = t.maxSpeedGame;
}

}  // namespace glacier
