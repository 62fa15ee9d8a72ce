/*
 * Builds the pickups, their effects and the models the hero wears out of primitive shapes, so none
 * of them needs a mesh file. A small kit (Mat, Part, Glow) feeds one model builder per kind,
 * ModelFor picks the builder, and MakePickup wraps the result in a trigger, a record and, for
 * coins, a pull. DecoratePickup does this on a spot already placed on a segment, while
 * BuildPickupPool fills the pool with hidden air pickups and effects. ReservePickupSlots counts
 * what those two have made, so it belongs after both. Worn models, speed streaks, letter tiles and
 * mission tokens use the same kit but get no trigger or record here.
 */
#include "runner/pickups/PickupModels.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/ItemAddHero.h"
#include "platform/Audio.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "platform/physics/Physics.h"
#include "runner/pickups/HighItemsController.h"
#include "runner/pickups/ItemInformation.h"
#include "runner/pickups/MagnetController.h"
#include "track/CreatePoolTerrains.h"
#include "track/SegmentItem.h"

namespace glacier {

namespace {

// The glow is a fraction of the colour itself, so a part shines in its own hue: red 0.86 at glow
// 0.1 gives an emission of 0.086. At glow 0 the emission keeps the Material's default.
Material Mat(const char* name, Color c, float glow = 0.0f, float shininess = 0.7f) {
    Material m;
    m.name = name;
    m.color = c;
    m.shininess = shininess;
    if (glow > 0) m.emission = {c.r * glow, c.g * glow, c.b * glow, 1};
    return m;
}

// Position, angles (in degrees) and size are all relative to the parent, so a part hung under
// another part also takes on that part's size and tilt. Part returns the new object for that
// purpose; CoinModel uses it.
GameObject* Part(GameObject* parent, const char* name, MeshShape shape, Vec3 pos, Vec3 size, const Material& m,
                 Vec3 euler = {}) {
    // Children keep the order in which they are made, and SetCoinPhase relies on it when it takes
    // a body's first child.
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = pos;
    o->transform().localEulerAngles = euler;
    o->transform().localScale = size;
    auto* r = o->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->material = m;
    r->castShadow = false;
    return o;
}

/// A soft glow on the road under a pickup: a quad fading out from its centre.
void Glow(GameObject* body, Color c, float size, float y) {
    // The quad is a child of the model, so it turns and hides together with it. The height `y`
    // counts from the model's centre, hence the negative values passed by the callers.
    Material m;
    m.name = "PickupGlow";
    m.color = {c.r, c.g, c.b, 0.45f};
    m.emission = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1};
    m.unlit = m.transparent = m.radialFade = true;
    Part(body, "Glow", MeshShape::Plane, {0, y, 0}, {size, 1, size}, m);
}

const Color kGold{1.0f, 0.7f, 0.1f, 1};
const Color kCyan{0.25f, 0.95f, 1.0f, 1};
const Color kWhite{0.96f, 0.97f, 1.0f, 1};
const Color kSteel{0.55f, 0.6f, 0.68f, 1};
const Color kDark{0.16f, 0.17f, 0.2f, 1};
const Color kWood{0.55f, 0.33f, 0.16f, 1};

// ---- One model per kind, built under `body` (centred on the pickup) ----

constexpr float kCoinPhasePerUnit = 37.0f;  // degrees of spin phase per unit forward

/// Turns a coin's disc about the vertical by an angle from its forward place, so the coins of
/// one line are at different points of the spin and never all go edge-on together. The spinning
/// body above the disc still starts each showing at zero.
void SetCoinPhase(GameObject* coin, float forward) {
    // Needs the record and the model to exist already, because the disc is reached through
    // meshShow and is the first child that CoinModel makes. Without a record, a spinning model or
    // a child, nothing is changed.
    const auto* item = coin->GetComponent<ItemInformation>();
    GameObject* body = item ? item->meshShow.get() : nullptr;
    GameObject* disc = body && body->childCount() > 0 ? body->GetChild(0) : nullptr;
    if (!disc) return;
    // Only the vertical angle is written, so the 90 degree tilt that stands the disc up stays. A
    // coin at 10 gets 370, which wraps to 10 degrees; one at 12 gets 444, which wraps to 84. A
    // negative place gives a negative angle, which is just as valid a turn.
    disc->transform().localEulerAngles.y = std::fmod(kCoinPhasePerUnit * forward, 360.0f);
}

// The disc has to stay the first child of the body, since SetCoinPhase turns whatever it finds
// there.
void CoinModel(GameObject* body) {
    // A gold coin standing up to face the hero, a little smaller than the hero's head: a darker
    // milled rim round a raised bright face, so it reads as a shaded disc, not a flat yellow dot.
    GameObject* disc = Part(body, "Disc", MeshShape::Cylinder, {}, {0.7f, 0.13f, 0.7f},
                            Mat("CoinRim", {0.86f, 0.55f, 0.07f, 1}, 0.1f, 0.8f), {90, 0, 0});
    // The face hangs under the disc, so its numbers are ratios of the rim: 0.74 as wide and 1.25
    // times as thick. Being thicker is what makes it stand out on both sides; at 1 or less it
    // would sink into the rim.
    Part(disc, "Face", MeshShape::Cylinder, {}, {0.74f, 1.25f, 0.74f}, Mat("CoinGold", {1.0f, 0.8f, 0.22f, 1}, 0.16f, 0.95f));
}

void KeyModel(GameObject* body) {
    const Material m = Mat("KeyCyan", kCyan, 0.55f, 0.9f);
    // Turned 90 degrees about x so that the round bow stands upright like the coin's disc instead
    // of lying flat.
    Part(body, "Bow", MeshShape::Cylinder, {0, 0.45f, 0}, {0.6f, 0.14f, 0.6f}, m, {90, 0, 0});
    Part(body, "Shaft", MeshShape::Box, {0, -0.15f, 0}, {0.16f, 0.95f, 0.14f}, m);
    Part(body, "Bit1", MeshShape::Box, {0.17f, -0.45f, 0}, {0.22f, 0.12f, 0.14f}, m);
    Part(body, "Bit2", MeshShape::Box, {0.14f, -0.25f, 0}, {0.16f, 0.1f, 0.14f}, m);
    Glow(body, kCyan, 1.6f, -1.15f);
}

// `scale` multiplies offsets as well as sizes, so the proportions hold at another size. The road
// glow is left to ModelFor.
void ShoesModel(GameObject* body, float scale = 1.0f) {
    const Color green = PickupColor(TypeItems::sneaker);
    const Material upper = Mat("ShoeGreen", green, 0.3f);
    const Material sole = Mat("ShoeSole", kWhite, 0.1f);
    const Material wing = Mat("ShoeWing", {1.0f, 0.92f, 0.3f, 1}, 0.5f);
    for (int side : {-1, 1}) {
        // The scale is already in x here, unlike in MagnetModel and JetpackModel, where the whole
        // vector is scaled at the call. Scaling x once more would push the shoes apart.
        const float x = 0.28f * static_cast<float>(side) * scale;
        Part(body, "Sole", MeshShape::Box, {x, -0.25f * scale, 0.05f * scale}, Vec3{0.34f, 0.12f, 0.8f} * scale, sole);
        Part(body, "Upper", MeshShape::Box, {x, -0.05f * scale, -0.05f * scale}, Vec3{0.32f, 0.3f, 0.6f} * scale, upper);
        // The wing goes to the outer side of its shoe: at scale 1 it sits at 0.28 + 0.2 = 0.48 on
        // the right and -0.48 on the left, with the tilt mirrored by the same sign.
        Part(body, "Wing", MeshShape::Box, {x + 0.2f * static_cast<float>(side) * scale, 0.1f * scale, -0.15f * scale},
             Vec3{0.08f, 0.3f, 0.4f} * scale, wing, {0, 0, -20.0f * static_cast<float>(side)});
    }
}

// Serves both the road pickup at scale 1 and the worn magnet at 0.5. It adds no glow itself, or
// the hero would carry a patch of road light on the arm.
void MagnetModel(GameObject* body, float scale = 1.0f) {
    const Material red = Mat("MagnetRed", PickupColor(TypeItems::magnet), 0.35f);
    const Material tip = Mat("MagnetTip", kSteel, 0.2f, 0.9f);
    Part(body, "Bend", MeshShape::Box, Vec3{0, 0.35f, 0} * scale, Vec3{0.95f, 0.28f, 0.3f} * scale, red);
    for (int side : {-1, 1}) {
        const float x = 0.34f * static_cast<float>(side);
        Part(body, "Leg", MeshShape::Box, Vec3{x, -0.05f, 0} * scale, Vec3{0.28f, 0.6f, 0.3f} * scale, red);
        // Each tip is 0.01 wider and deeper than its leg and overlaps the leg's end slightly, so
        // no two faces lie in the same plane and flicker.
        Part(body, "Tip", MeshShape::Box, Vec3{x, -0.45f, 0} * scale, Vec3{0.29f, 0.22f, 0.31f} * scale, tip);
    }
}

// Shared by the pickup at scale 1 and the worn rocket at 0.8, so a change of shape shows in both.
// As with the magnet, the glow is added by ModelFor.
void JetpackModel(GameObject* body, float scale = 1.0f) {
    const Material orange = Mat("JetOrange", PickupColor(TypeItems::jetpack), 0.3f);
    const Material flame = Mat("JetFlame", {1.0f, 0.85f, 0.3f, 1}, 1.0f);
    Part(body, "Pack", MeshShape::Box, {}, Vec3{0.5f, 0.7f, 0.3f} * scale, Mat("JetPack", kSteel, 0.1f));
    for (int side : {-1, 1}) {
        const float x = 0.3f * static_cast<float>(side);
        Part(body, "Tank", MeshShape::Capsule, Vec3{x, 0.05f, -0.05f} * scale, Vec3{0.28f, 0.9f, 0.28f} * scale, orange);
        Part(body, "Flame", MeshShape::Sphere, Vec3{x, -0.55f, -0.05f} * scale, Vec3{0.2f, 0.3f, 0.2f} * scale, flame);
    }
}

void TrampolineModel(GameObject* body) {
    const Color blue = PickupColor(TypeItems::trampoline);
    Part(body, "Pad", MeshShape::Cylinder, {0, -0.85f, 0}, {2.8f, 0.18f, 2.8f}, Mat("TrampolinePad", blue, 0.1f, 0.3f));
    Part(body, "Rim", MeshShape::Cylinder, {0, -0.92f, 0}, {3.1f, 0.12f, 3.1f}, Mat("TrampolineRim", kWhite, 0.1f));
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side and the high bit picks front or back: 0 to 3 give (-1.2,
        // -1.2), (1.2, -1.2), (-1.2, 1.2) and (1.2, 1.2).
        const float x = i % 2 ? 1.2f : -1.2f, z = i / 2 ? 1.2f : -1.2f;
        Part(body, "Leg", MeshShape::Box, {x, -1.08f, z}, {0.14f, 0.3f, 0.14f}, Mat("TrampolineLeg", kDark));
    }
    Glow(body, blue, 3.8f, -1.17f);
}

void MultiplierModel(GameObject* body) {
    // A purple gem with a bright "x" across its face.
    const Color purple = PickupColor(TypeItems::xpoint);
    Part(body, "Gem", MeshShape::Sphere, {}, {0.95f, 0.95f, 0.5f}, Mat("XPointGem", purple, 0.45f, 0.95f));
    const Material cross = Mat("XPointCross", {1.0f, 0.95f, 1.0f, 1}, 0.8f);
    // The two bars lie at negative z, the side an approaching hero sees, because the run goes
    // towards larger z. They must stay outside the gem's surface to be visible.
    Part(body, "CrossA", MeshShape::Box, {0, 0, -0.27f}, {0.14f, 0.7f, 0.06f}, cross, {0, 0, 40});
    Part(body, "CrossB", MeshShape::Box, {0, 0, -0.27f}, {0.14f, 0.7f, 0.06f}, cross, {0, 0, -40});
    Glow(body, purple, 1.8f, -1.15f);
}

void BoardModel(GameObject* body) {
    const Color c = PickupColor(TypeItems::hoverboard);
    Part(body, "Deck", MeshShape::Box, {}, {0.7f, 0.1f, 1.6f}, Mat("BoardDeck", c, 0.35f, 0.9f), {20, 0, 0});
    // The stripe is a sibling of the deck, not a child, so it repeats the deck's 20 degree tilt;
    // change one angle and the other has to follow. It is slightly thicker and higher than the
    // deck so that it shows on top.
    Part(body, "Stripe", MeshShape::Box, {0, 0.02f, 0}, {0.2f, 0.11f, 1.5f}, Mat("BoardStripe", kWhite, 0.3f), {20, 0, 0});
    Glow(body, c, 1.8f, -1.15f);
}

void BoosterModel(GameObject* body) {
    const Color c = PickupColor(TypeItems::scoreBooster);
    Part(body, "Body", MeshShape::Capsule, {}, {0.45f, 1.1f, 0.45f}, Mat("BoosterBody", c, 0.35f));
    Part(body, "Nose", MeshShape::Sphere, {0, 0.5f, 0}, {0.32f, 0.32f, 0.32f}, Mat("BoosterNose", kWhite, 0.3f));
    for (int side : {-1, 1})
        Part(body, "Fin", MeshShape::Box, {0.26f * static_cast<float>(side), -0.4f, 0}, {0.2f, 0.3f, 0.06f},
             Mat("BoosterFin", {0.9f, 0.2f, 0.2f, 1}, 0.2f));
    Glow(body, c, 1.6f, -1.15f);
}

void HeadStartModel(GameObject* body) {
    // A green chevron pair pointing up the track.
    const Color c = PickupColor(TypeItems::headStart);
    const Material m = Mat("HeadStart", c, 0.45f);
    for (int i = 0; i < 2; ++i) {
        // The two chevrons sit at -0.15 and 0.15, evenly about the centre. In each, the left bar
        // rises and the right bar falls by 35 degrees, so they meet in a point at the top.
        const float y = 0.3f * static_cast<float>(i) - 0.15f;
        Part(body, "ChevronL", MeshShape::Box, {-0.2f, y, 0}, {0.5f, 0.16f, 0.2f}, m, {0, 0, 35});
        Part(body, "ChevronR", MeshShape::Box, {0.2f, y, 0}, {0.5f, 0.16f, 0.2f}, m, {0, 0, -35});
    }
    Glow(body, c, 1.6f, -1.15f);
}

void MysteryBoxModel(GameObject* body) {
    const Color c = PickupColor(TypeItems::mysteryBox);
    Part(body, "Box", MeshShape::Box, {}, {0.9f, 0.9f, 0.9f}, Mat("MysteryBox", c, 0.3f));
    const Material ribbon = Mat("Ribbon", kGold, 0.4f, 0.9f);
    // The ribbons measure 0.92 against the box's 0.9, so they stand 0.01 proud of the faces they
    // cross; at equal size they would flicker with the box.
    Part(body, "RibbonA", MeshShape::Box, {}, {0.2f, 0.92f, 0.92f}, ribbon);
    Part(body, "RibbonB", MeshShape::Box, {}, {0.92f, 0.92f, 0.2f}, ribbon);
    Part(body, "Bow", MeshShape::Sphere, {0, 0.52f, 0}, {0.35f, 0.2f, 0.35f}, ribbon);
    Glow(body, c, 1.8f, -1.15f);
}

// Used at scale 1 for the pickup and at 1.3 for the ride under the hero. The seat's place matters
// to the worn copy, whose mounting point in BuildWornModels is worked out from it.
void HoverbikeModel(GameObject* body, float scale = 1.0f) {
    const Color c = PickupColor(TypeItems::hoverbike);
    // The capsule's long axis is its y, so the 90 degree turn about x lays the 1.7 length along
    // the direction of travel.
    Part(body, "Hull", MeshShape::Capsule, {}, Vec3{0.6f, 1.7f, 0.45f} * scale, Mat("BikeHull", c, 0.3f, 0.9f), {90, 0, 0});
    Part(body, "Seat", MeshShape::Box, Vec3{0, 0.25f, -0.25f} * scale, Vec3{0.4f, 0.12f, 0.6f} * scale, Mat("BikeSeat", kDark));
    Part(body, "Bars", MeshShape::Box, Vec3{0, 0.45f, 0.55f} * scale, Vec3{0.9f, 0.08f, 0.08f} * scale, Mat("BikeBars", kSteel));
    Part(body, "Jet", MeshShape::Sphere, Vec3{0, -0.1f, -0.9f} * scale, Vec3{0.35f, 0.35f, 0.2f} * scale,
         Mat("BikeJet", {0.5f, 1.0f, 0.9f, 1}, 1.0f));
}

void BalloonModel(GameObject* body) {
    const Color c = PickupColor(TypeItems::balloon);
    Part(body, "Envelope", MeshShape::Sphere, {0, 4.6f, 0}, {3.6f, 4.2f, 3.6f}, Mat("BalloonEnvelope", c, 0.2f, 0.5f));
    Part(body, "Band", MeshShape::Cylinder, {0, 4.6f, 0}, {3.65f, 0.5f, 3.65f}, Mat("BalloonBand", kGold, 0.25f));
    Part(body, "Basket", MeshShape::Box, {0, -0.55f, 0}, {1.6f, 1.0f, 1.6f}, Mat("BalloonBasket", kWood, 0.0f, 0.2f));
    for (int i = 0; i < 4; ++i) {
        // Same corner scheme as the trampoline's legs. Each rope is 2.8 long about a height of
        // 1.3, so its foot at -0.1 lies inside the basket, whose top is at -0.05.
        const float x = i % 2 ? 0.7f : -0.7f, z = i / 2 ? 0.7f : -0.7f;
        Part(body, "Rope", MeshShape::Box, {x, 1.3f, z}, {0.05f, 2.8f, 0.05f}, Mat("BalloonRope", kDark));
    }
}

void BonusRampModel(GameObject* body) {
    // A golden arch over the lanes: the way onto the bonus road.
    const Material gold = Mat("BonusArch", kGold, 0.5f, 0.95f);
    for (int side : {-1, 1})
        Part(body, "Post", MeshShape::Box, {1.6f * static_cast<float>(side), 0.8f, 0}, {0.3f, 4.0f, 0.3f}, gold);
    // The posts reach up to 0.8 + 2.0 = 2.8, and the bar's underside is at 2.9 - 0.175 = 2.725, so
    // they overlap and leave no gap at the corners.
    Part(body, "Top", MeshShape::Box, {0, 2.9f, 0}, {3.6f, 0.35f, 0.35f}, gold);
    Part(body, "Ramp", MeshShape::Box, {0, -0.9f, 0}, {3.0f, 0.3f, 2.4f}, gold, {-12, 0, 0});
    Glow(body, kGold, 4.5f, -1.17f);
}

void ChestModel(GameObject* body) {
    Part(body, "Chest", MeshShape::Box, {0, -0.2f, 0}, {1.6f, 1.0f, 1.1f}, Mat("ChestWood", kWood, 0.05f, 0.3f));
    Part(body, "Lid", MeshShape::Capsule, {0, 0.35f, 0}, {1.6f, 0.5f, 1.1f}, Mat("ChestLid", kWood, 0.05f, 0.3f),
         {0, 0, 90});
    const Material gold = Mat("ChestGold", kGold, 0.6f, 0.95f);
    Part(body, "Band", MeshShape::Box, {0, 0.05f, 0}, {1.65f, 0.15f, 1.15f}, gold);
    Part(body, "Lock", MeshShape::Box, {0, 0.05f, -0.58f}, {0.25f, 0.3f, 0.06f}, gold);
    // The glow is higher than under other pickups because it lies at the chest's own foot: the box
    // is 1.0 high about -0.2, which puts its bottom at -0.7.
    Glow(body, kGold, 3.0f, -0.7f);
}

// Fills `body` with the parts of one kind. Kinds whose builder leaves the glow out get it here;
// the others add their own. A kind that falls to the default leaves the body empty.
void ModelFor(TypeItems kind, GameObject* body) {
    switch (kind) {
        case TypeItems::coin: CoinModel(body); break;
        case TypeItems::key: KeyModel(body); break;
        case TypeItems::sneaker: ShoesModel(body); Glow(body, PickupColor(kind), 1.8f, -1.15f); break;
        case TypeItems::magnet: MagnetModel(body); Glow(body, PickupColor(kind), 1.8f, -1.15f); break;
        case TypeItems::jetpack: JetpackModel(body); Glow(body, PickupColor(kind), 1.8f, -1.15f); break;
        case TypeItems::trampoline: TrampolineModel(body); break;
        case TypeItems::xpoint: MultiplierModel(body); break;
        case TypeItems::hoverboard: BoardModel(body); break;
        case TypeItems::scoreBooster: BoosterModel(body); break;
        case TypeItems::headStart: HeadStartModel(body); break;
        case TypeItems::mysteryBox: MysteryBoxModel(body); break;
        case TypeItems::hoverbike: HoverbikeModel(body); Glow(body, PickupColor(kind), 2.0f, -1.15f); break;
        case TypeItems::balloon: BalloonModel(body); break;
        case TypeItems::roadBonus: BonusRampModel(body); break;
        case TypeItems::boxBonus: ChestModel(body); break;
        default: break;  // markers and tokens: nothing (tokens get their model when armed)
    }
}

/// The size of the trigger volume of a kind, in the pickup's frame.
Vec3 TriggerSize(TypeItems kind, bool air) {
    // The sizes count from the pickup's own transform, which is why DecoratePickup sets a spot's
    // scale back to one before the trigger is made. Air pickups get a roomier box than ground
    // ones, for coins and for the kinds that take the default.
    switch (kind) {
        case TypeItems::coin: return air ? Vec3{1.6f, 2.4f, 2.6f} : Vec3{1.2f, 1.3f, 1.4f};
        case TypeItems::trampoline: return {3.0f, 1.8f, 2.0f};
        case TypeItems::balloon: return {2.4f, 3.0f, 2.4f};
        case TypeItems::roadBonus: return {3.6f, 3.0f, 1.6f};
        case TypeItems::boxBonus: return {2.2f, 2.4f, 1.8f};
        // Gates and tunnel marks are wide, tall and only 1 deep: they cover a broad stretch across
        // the track, yet are touched close to one exact forward place.
        case TypeItems::nextGate:
        case TypeItems::startTunner:
        case TypeItems::endTunner: return {15.0f, 8.0f, 1.0f};
        default: return air ? Vec3{2.0f, 2.6f, 2.6f} : Vec3{1.6f, 2.0f, 1.6f};
    }
}

/// Record, trigger, pull and model of a pickup on `obj` (its transform already placed).
void MakePickup(GameObject* obj, TypeItems kind, bool air) {
    // The object must not have been through here before, since each call adds a new trigger and
    // record; DecoratePickup checks this and BuildPickup passes a fresh object.
    auto* col = obj->AddComponent<BoxCollider>();
    col->isTrigger = true;
    col->size = TriggerSize(kind, air);
    GameObject* body = nullptr;
    const bool markers = kind == TypeItems::nextGate || kind == TypeItems::startTunner || kind == TypeItems::endTunner;
    const bool tokens = kind == TypeItems::missions || kind == TypeItems::challenge;
    // Markers never get a body. Tokens get none yet, because which letter or token to show is not
    // known until they are armed.
    if (!markers && !tokens) {
        // The record's BodyShown looks at the pickup's first child, so the body is made before
        // anything else is hung on the pickup.
        body = GameObject::Create("Body", obj);
        ModelFor(kind, body);
    }
    // The pull goes on before the record, because the record looks for it when it wakes. With the
    // order swapped, a record that woke at once would find no pull.
    if (kind == TypeItems::coin) obj->AddComponent<MoveToMagnet>();
    auto* item = obj->AddComponent<ItemInformation>();
    item->typeItem = kind;
    item->heightItem = air;
    // Scenery pickups stand still; everything else turns slowly.
    if (body && kind != TypeItems::trampoline && kind != TypeItems::roadBonus && kind != TypeItems::balloon &&
        kind != TypeItems::boxBonus)
        item->meshShow = body;
    // Degrees per second: a coin makes a full turn in 2 seconds, the others in 4. The value has no
    // visible effect on kinds that were given no meshShow above.
    item->speedRotate = kind == TypeItems::coin ? 180.0f : 90.0f;
}

// Shows and hides the flight streaks on the messages the game sends.
class EffectMessages : public Behaviour<EffectMessages> {
public:
    // Answers true only for the two messages it handles; other names return false and change
    // nothing.
    bool OnMessage(std::string_view name, const MessageArg&) override {
        if (name != "Play" && name != "Stop") return false;
        const bool play = name == "Play";
        GameObject* self = gameObject();
        // The object is switched on before its bursts start, and off only after they have been
        // stopped, so neither call is made on a burst under a hidden object. Only direct children
        // are searched, which is where BuildSpeedStreaks puts the bursts.
        if (play) self->SetActive(true);
        for (int i = 0; i < self->childCount(); ++i)
            if (auto* b = self->GetChild(i)->GetComponent<ParticleBurst>()) play ? b->Play() : b->Stop();
        if (!play) self->SetActive(false);
        return true;
    }
};

// 5 x 5 letters, one row of bits per entry, high bit on the left.
constexpr std::array<std::array<uint8_t, 5>, 26> kGlyphs{{
    {0x0E, 0x11, 0x1F, 0x11, 0x11}, {0x1E, 0x11, 0x1E, 0x11, 0x1E}, {0x0F, 0x10, 0x10, 0x10, 0x0F},
    {0x1E, 0x11, 0x11, 0x11, 0x1E}, {0x1F, 0x10, 0x1E, 0x10, 0x1F}, {0x1F, 0x10, 0x1E, 0x10, 0x10},
    {0x0F, 0x10, 0x13, 0x11, 0x0F}, {0x11, 0x11, 0x1F, 0x11, 0x11}, {0x1F, 0x04, 0x04, 0x04, 0x1F},
    {0x07, 0x02, 0x02, 0x12, 0x0C}, {0x11, 0x12, 0x1C, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x11, 0x11}, {0x11, 0x19, 0x15, 0x13, 0x11}, {0x0E, 0x11, 0x11, 0x11, 0x0E},
    {0x1E, 0x11, 0x1E, 0x10, 0x10}, {0x0E, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x1E, 0x12, 0x11},
    {0x0F, 0x10, 0x0E, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04}, {0x11, 0x11, 0x11, 0x11, 0x0E},
    {0x11, 0x11, 0x11, 0x0A, 0x04}, {0x11, 0x11, 0x15, 0x1B, 0x11}, {0x11, 0x0A, 0x04, 0x0A, 0x11},
    {0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x02, 0x04, 0x08, 0x1F},
}};

}  // namespace

// The one palette for pickups and for what the hero wears, so a worn item matches the pickup it
// came from. The coin's model has its own two shades and does not follow the gold given here.
// Markers and tokens fall to white.
Color PickupColor(TypeItems kind) {
    switch (kind) {
        case TypeItems::coin: return kGold;
        case TypeItems::key: return kCyan;
        case TypeItems::sneaker: return {0.3f, 0.9f, 0.35f, 1};
        case TypeItems::magnet: return {0.95f, 0.15f, 0.2f, 1};
        case TypeItems::jetpack: return {1.0f, 0.55f, 0.1f, 1};
        case TypeItems::trampoline: return {0.12f, 0.3f, 0.9f, 1};
        case TypeItems::xpoint: return {0.65f, 0.3f, 0.95f, 1};
        case TypeItems::hoverboard: return {0.2f, 0.85f, 0.95f, 1};
        case TypeItems::scoreBooster: return {1.0f, 0.75f, 0.2f, 1};
        case TypeItems::headStart: return {0.45f, 1.0f, 0.3f, 1};
        case TypeItems::mysteryBox: return {0.55f, 0.35f, 0.85f, 1};
        case TypeItems::hoverbike: return {0.15f, 0.85f, 0.6f, 1};
        case TypeItems::balloon: return {1.0f, 0.35f, 0.5f, 1};
        case TypeItems::roadBonus:
        case TypeItems::boxBonus: return kGold;
        default: return kWhite;
    }
}

// Turns a placed spot into a live pickup while keeping its position. The record doubles as the
// mark that the work is done: a second call returns early and adds no second trigger or body.
void DecoratePickup(GameObject* spot, TypeItems kind) {
    if (!spot || spot->GetComponent<ItemInformation>()) return;
    // The spot's placeholder and its bare record go (the item record takes over); the pickup's own
    // model comes as its children.
    if (auto* r = spot->GetComponent<MeshRenderer>()) GameObject::Destroy(r);
    if (auto* bare = spot->GetComponent<PickupSpot>()) GameObject::Destroy(bare);
    // The placeholder's turn and stretch are cleared before the pickup is made; otherwise they
    // would distort the trigger and the model, both laid out for an unturned frame of scale one.
    spot->transform().localEulerAngles = Vec3::zero();
    spot->transform().localScale = Vec3::one();
    MakePickup(spot, kind, false);
    // Has to follow MakePickup, which creates the disc to be turned. The local z is the spot's
    // place under its parent, so coins 2 apart in a line differ by 74 degrees.
    if (kind == TypeItems::coin) SetCoinPhase(spot, spot->transform().localPosition.z);
    // A camera gate carries the point the camera looks from.
    if (kind == TypeItems::nextGate)
        if (auto* item = spot->GetComponent<ItemInformation>()) item->pointFllow = spot->Find(kGatePointName);
}

// Makes room in the child lists ahead of the run, so that hanging objects under new parents does
// not have to grow a list in mid-run. It only reserves and never adds a child. Either pool may be
// null; the part that depends on it is then skipped.
void ReservePickupSlots(GameObject* poolTerrains, GameObject* poolOthers) {
    const HighItemsController* pool = poolOthers ? poolOthers->GetComponent<HighItemsController>() : nullptr;
    // Counts the air pickups that exist now, so a pool filled later would be missed. With 40 coins
    // and 12 items this is 52, and a segment with 30 children gets room for 82. Without a pool it
    // is 0.
    const int air = pool ? static_cast<int>(pool->listCoins.size() + pool->listItems.size()) : 0;
    std::vector<ItemInformation*> items;
    if (const auto* terrains = poolTerrains ? poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr)
        for (const ListUseTerrain& scene : terrains->listUseTerrain)
            for (const Ref<TerrainInformation>& seg : scene.listTerrain) {
                GameObject* s = seg ? seg->gameObject() : nullptr;
                if (!s) continue;
                // Each segment gets room for the whole air stock, the worst case, so it does not
                // matter how the pickups are spread over the segments.
                s->ReserveChildren(s->childCount() + air);
                items.clear();
                s->GetComponentsInChildren(items, true);
                // Pickups that are revealed as they come near get one slot beyond their present
                // children; the other kinds keep what they have. The pooled air pickups are given
                // the same below.
                for (ItemInformation* it : items)
                    if (it->RevealsNear()) it->gameObject()->ReserveChildren(it->gameObject()->childCount() + 1);
            }
    // The segments are served first, so they get their room even without a pool. The 64 further
    // down is spare room for coins that MoveToMagnet::Begin hangs under the pool; it sets no limit
    // on how many can be pulled.
    if (!poolOthers) return;
    if (pool)
        for (const auto* list : {&pool->listCoins, &pool->listItems})
            for (const Ref<GameObject>& r : *list)
                if (GameObject* o = r.get()) o->ReserveChildren(o->childCount() + 1);
    // Pulled coins wait under the pool while they fly.
    poolOthers->ReserveChildren(poolOthers->childCount() + 64);
}

// Leaves the pickup at its parent's origin and switched on; placing and hiding it is up to the
// caller. The coin phase is not set here, as there is no forward place to take it from yet.
GameObject* BuildPickup(TypeItems kind, GameObject* parent, bool air) {
    GameObject* obj = GameObject::Create(air ? "AirItem" : "Item", parent);
    MakePickup(obj, kind, air);
    return obj;
}

// Makes a root with the player and the sound, and below it one burst that holds the sparks. `size`
// scales the spread, the rise and the sparks alike: 1.4 gives a spread of 1.96, a rise of 0.7 and
// sparks of 0.392. The root comes back switched on, so BuildPickupPool hides each effect itself.
GameObject* BuildEffect(GameObject* parent, const char* name, Color color, int sparks, float size,
                        std::string_view sound) {
    GameObject* fx = GameObject::Create(name, parent);
    auto* pp = fx->AddComponent<PlayParticle>();
    // With an empty name the library is not asked and audioPlay keeps its default.
    if (!sound.empty()) pp->audioPlay = AudioLibrary::Get(std::string(sound), 0.25f);
    GameObject* burstObj = GameObject::Create("Burst", fx);
    auto* burst = burstObj->AddComponent<ParticleBurst>();
    burst->spread = 1.4f * size;
    burst->rise = 0.5f * size;
    Material m;
    m.name = "Spark";
    m.color = color;
    m.emission = color;
    m.unlit = true;
    for (int i = 0; i < sparks; ++i) {
        GameObject* s = Part(burstObj, "Spark", MeshShape::Sphere, {}, Vec3::one(), m);
        // The spark's size is set on the renderer while its transform stays at scale one, which
        // keeps the transform's scale free of the spark's base size.
        s->GetComponent<MeshRenderer>()->size = Vec3{0.28f, 0.28f, 0.28f} * size;
        s->SetActive(false);
    }
    return fx;
}

// Safe to repeat: if the object already has a controller, that one is returned as it is and the
// two counts are ignored. A null object gives null. What is made here hangs under the pool object
// and starts hidden.
HighItemsController* BuildPickupPool(GameObject* poolObject, int airCoins, int effects) {
    if (!poolObject) return nullptr;
    if (auto* existing = poolObject->GetComponent<HighItemsController>()) return existing;
    auto* pool = poolObject->AddComponent<HighItemsController>();
    for (int i = 0; i < airCoins; ++i) {
        GameObject* c = BuildPickup(TypeItems::coin, poolObject, true);
        c->SetActive(false);
        pool->listCoins.emplace_back(c);
    }
    // A kind listed twice has two copies in stock and so can be out twice at once. Magnet, xpoint,
    // jetpack, hoverbike and key have two, sneaker and mysteryBox one, which makes 12 objects.
    static constexpr TypeItems kAirItems[] = {TypeItems::magnet,  TypeItems::sneaker,   TypeItems::xpoint,
                                              TypeItems::jetpack, TypeItems::hoverbike, TypeItems::key,
                                              TypeItems::magnet,  TypeItems::xpoint,    TypeItems::jetpack,
                                              TypeItems::hoverbike, TypeItems::key,     TypeItems::mysteryBox};
    for (TypeItems kind : kAirItems) {
        GameObject* it = BuildPickup(kind, poolObject, true);
        it->SetActive(false);
        pool->listItems.emplace_back(it);
    }
    for (int i = 0; i < effects; ++i) {
        GameObject* sparkle = BuildEffect(poolObject, "ParCoin", {1.0f, 0.95f, 0.6f, 1}, 4, 0.6f, "");
        sparkle->SetActive(false);
        pool->listParCoins.emplace_back(sparkle);
        GameObject* eat = BuildEffect(poolObject, "ParEatCoin", kGold, 6, 1.0f, "EatCoin");
        eat->SetActive(false);
        pool->listParEatCoins.emplace_back(eat);
        // Item effects are made on even rounds only, so there are half as many, rounded up: 5
        // rounds make 5 of each coin effect and 3 of these.
        if (i % 2 == 0) {
            GameObject* eatItem = BuildEffect(poolObject, "ParEatItem", kCyan, 8, 1.4f, "EatItem");
            eatItem->SetActive(false);
            pool->listParEatItems.emplace_back(eatItem);
        }
    }
    return pool;
}

// Tells how a model is hung on one figure: the bone, and the offset, angles and scale relative to
// it. One ItemAddHero on the model collects the entries for all figures and is created on first
// use.
void AddBodyRecord(GameObject* model, std::string_view codeBody, std::string_view bone, Vec3 point, Vec3 angle,
                   Vec3 scale) {
    if (!model) return;
    auto* rec = model->GetComponent<ItemAddHero>();
    if (!rec) rec = model->AddComponent<ItemAddHero>();
    // The first entry for a figure stays. A repeated code, such as a duplicate in the caller's
    // list, changes nothing.
    if (rec->Find(codeBody)) return;
    rec->setupItem.push_back({std::string(codeBody), std::string(bone), point, angle, scale});
}

// Returns templates that live under `holder`, with one mounting record per figure code. With an
// empty list the models are still built but carry no record of where to hang.
WornModels BuildWornModels(GameObject* holder, const std::vector<std::string>& codeBodies) {
    WornModels w;
    // Each model is built at the size it is worn; its record hangs it from one of the figure's
    // bones (the legs end 0.92 below the hips, the hands 0.74 below the shoulders).
    w.shoeLeft = GameObject::Create("ItemShoeLeft", holder);
    w.shoeRight = GameObject::Create("ItemShoeRight", holder);
    // Each shoe is an object of its own, because the two hang from different legs; ShoesModel
    // builds the pair as one and cannot serve here. The magnet added after the loop goes on one
    // shoe only, so the pair makes one search, not two.
    for (GameObject* shoe : {w.shoeLeft, w.shoeRight}) {
        const Color green = PickupColor(TypeItems::sneaker);
        Part(shoe, "Sole", MeshShape::Box, {0, -0.07f, 0.06f}, {0.3f, 0.1f, 0.46f}, Mat("ShoeSole", kWhite, 0.1f));
        Part(shoe, "Upper", MeshShape::Box, {0, 0.06f, 0}, {0.28f, 0.18f, 0.36f}, Mat("ShoeGreen", green, 0.35f));
        Part(shoe, "Wing", MeshShape::Box, {shoe == w.shoeLeft ? -0.17f : 0.17f, 0.1f, -0.08f}, {0.05f, 0.18f, 0.24f},
             Mat("ShoeWing", {1.0f, 0.92f, 0.3f, 1}, 0.5f));
    }
    // The left shoe carries the shoes' magnet: it catches the coins jumped over.
    w.shoeLeft->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::sneaker;

    w.magnet = GameObject::Create("ItemMagnet", holder);
    MagnetModel(w.magnet, 0.5f);
    auto* mc = w.magnet->AddComponent<MagnetController>();
    mc->typeMagnet = TypeMagnet::magnet;
    // This is a distance per fixed step, six times the default. A coin 6 units from a magnet at
    // rest arrives in 10 steps and is counted on the next; at 0.1 the flight would take about 60.
    mc->speedMove = 0.6f;  // coins fly in quickly enough to keep up with the run

    w.rocket = GameObject::Create("ItemRocket", holder);
    JetpackModel(w.rocket, 0.8f);

    w.cable = GameObject::Create("ItemCable", holder);
    // The scale and the mounting point below belong together. The seat is 0.25 up and back, times
    // 1.3 about 0.33, so the 0.33 forward offset brings it under the hips. In height, 0.5 + 0.325
    // plus half the seat's thickness, 0.078, gives about 0.9. A new scale needs a new point.
    HoverbikeModel(w.cable, 1.3f);

    for (const std::string& code : codeBodies) {
        // The shoe's origin is 0.86 below the hip and its sole 0.07 lower, at 0.93, so the sole
        // sits right at the end of the 0.92 leg.
        AddBodyRecord(w.shoeLeft, code, "LegL", {0, -0.86f, 0.04f});
        AddBodyRecord(w.shoeRight, code, "LegR", {0, -0.86f, 0.04f});
        // At half size the magnet's bend spans 0.105 to 0.245 above its origin, which is 0.745 to
        // 0.605 below the shoulder. The hand at 0.74 thus falls within the bend and seems to grip
        // it.
        AddBodyRecord(w.magnet, code, "ArmR", {0, -0.85f, 0.12f});
        AddBodyRecord(w.rocket, code, "Body", {0, 0.45f, -0.42f});
        // The hoverbike rides under the seated hero: its seat (0.33 above and behind the hull's
        // middle) under the hips, 0.9 above the feet.
        AddBodyRecord(w.cable, code, "Board", {0, 0.5f, 0.33f});
    }
    return w;  // the holder keeps the templates still; their copies on the hero are shown
}

// The streaks hang 6 units in front of the camera and move with it. The effect is returned hidden
// and waits for a "Play" message, which EffectMessages turns into visible, running bursts.
GameObject* BuildSpeedStreaks(GameObject* camera) {
    GameObject* fx = GameObject::Create("ParSpeedFly", camera);
    fx->transform().localPosition = {0, 0, 6};
    fx->AddComponent<EffectMessages>();
    Material m;
    m.name = "SpeedStreak";
    m.color = {1, 1, 1, 0.5f};
    m.emission = {0.7f, 0.85f, 1.0f, 1};
    m.unlit = m.transparent = true;
    for (int row = 0; row < 2; ++row) {
        GameObject* burstObj = GameObject::Create("Streaks", fx);
        burstObj->transform().localPosition = {0, row ? -1.5f : 1.5f, 0};
        auto* burst = burstObj->AddComponent<ParticleBurst>();
        burst->loop = true;
        // The lower row loops faster than the upper one, so the two do not restart in step: 0.35
        // and 0.5 seconds meet again only every 3.5 seconds.
        burst->duration = row ? 0.35f : 0.5f;
        burst->spread = 4.5f;
        burst->rise = 0.0f;
        for (int i = 0; i < 8; ++i) {
            GameObject* s = Part(burstObj, "Streak", MeshShape::Box, {}, Vec3::one(), m);
            s->GetComponent<MeshRenderer>()->size = {0.05f, 0.05f, 2.5f};
            s->SetActive(false);
        }
    }
    fx->SetActive(false);
    return fx;
}

// Lower case letters are turned into capitals first. Any other character still gives a framed,
// glowing tile, but with no ink on it, as there is no pattern to draw.
GameObject* BuildLetterTile(char letter, GameObject* parent) {
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    GameObject* tile = GameObject::Create(std::string("Letter") + upper, parent);
    const Color glow{1.0f, 0.85f, 0.25f, 1};
    Part(tile, "Tile", MeshShape::Box, {}, {1.4f, 1.4f, 0.2f}, Mat("LetterTile", {0.2f, 0.3f, 0.75f, 1}, 0.6f, 0.9f));
    // The frame is wider than the tile by 0.075 on each side but its front lies 0.04 further back,
    // so it shows as a border and does not cover the tile's face.
    Part(tile, "Frame", MeshShape::Box, {0, 0, 0.02f}, {1.55f, 1.55f, 0.16f}, Mat("LetterFrame", glow, 0.7f));
    if (upper >= 'A' && upper <= 'Z') {
        // The letter in raised glowing blocks, one block per run of set pixels in a row.
        const auto& g = kGlyphs[static_cast<size_t>(upper - 'A')];
        // The side of one pixel. Five of them make a letter 1.1 across, which leaves a margin of
        // 0.15 on the 1.4 tile.
        const float px = 0.22f;
        const Material ink = Mat("LetterInk", {1.0f, 0.97f, 0.8f, 1}, 1.0f);
        for (int row = 0; row < 5; ++row) {
            int col = 0;
            while (col < 5) {
                // Column 0 is tested with 0x10, the highest of the five bits, and each further
                // column with the next lower one. A clear pixel just moves on by one column.
                if (!(g[static_cast<size_t>(row)] & (0x10 >> col))) { ++col; continue; }
                int end = col;
                while (end + 1 < 5 && (g[static_cast<size_t>(row)] & (0x10 >> (end + 1)))) ++end;
                // The middle of the run, counted from the centre column 2. For columns 0 to 2 this
                // is (1 - 2) * 0.22 = -0.22, and the block below is 3 * 0.22 = 0.66 wide. Merging
                // a run into one block saves objects and leaves no seams.
                const float cx = (static_cast<float>(col + end) * 0.5f - 2.0f) * px;
                // Row 0 is the top of the letter, so the sign is reversed: row 0 lies at 0.44 and
                // row 4 at -0.44.
                const float cy = (2.0f - static_cast<float>(row)) * px;
                // The ink spans -0.17 to -0.09 in depth and the tile's front is at -0.1, so each
                // block is sunk 0.01 into the tile and stands 0.07 out of it.
                Part(tile, "Ink", MeshShape::Box, {cx, cy, -0.13f}, {px * static_cast<float>(end - col + 1), px, 0.08f}, ink);
                col = end + 1;
            }
        }
    }
    Glow(tile, glow, 2.0f, -1.15f);
    return tile;
}

// Kinds 0, 1 and 2 have their own shapes; any other number, negative ones included, gives the pine
// cone, so the result is never an empty token.
GameObject* BuildMissionToken(int kind, GameObject* parent) {
    GameObject* token = GameObject::Create("MissionToken" + std::to_string(kind), parent);
    switch (kind) {
        case 0: {  // an ice crystal: a tall cyan diamond with a white core
            Part(token, "Crystal", MeshShape::Box, {}, {0.7f, 0.7f, 0.7f}, Mat("TokenCrystal", kCyan, 0.8f, 0.95f),
                 {45, 0, 45});
            Part(token, "Core", MeshShape::Sphere, {}, {0.45f, 0.45f, 0.45f}, Mat("TokenCore", kWhite, 1.0f));
            Glow(token, kCyan, 2.0f, -1.15f);
            break;
        }
        case 1: {  // a snowflake: three crossed white bars round a blue hub
            const Material bar = Mat("TokenFlake", kWhite, 0.9f);
            // Each bar crosses the centre and so forms two arms; turns of 0, 60 and 120 degrees
            // give the six points of the flake.
            for (int i = 0; i < 3; ++i)
                Part(token, "Arm", MeshShape::Box, {}, {1.3f, 0.16f, 0.16f}, bar, {0, 0, 60.0f * static_cast<float>(i)});
            Part(token, "Hub", MeshShape::Sphere, {}, {0.36f, 0.36f, 0.36f}, Mat("TokenHub", {0.3f, 0.55f, 1, 1}, 0.8f));
            Glow(token, kWhite, 2.0f, -1.15f);
            break;
        }
        case 2: {  // a red gem: a faceted ruby on a gold ring
            const Color ruby{0.95f, 0.15f, 0.3f, 1};
            Part(token, "Gem", MeshShape::Sphere, {}, {0.75f, 0.95f, 0.75f}, Mat("TokenGem", ruby, 0.7f, 0.95f));
            Part(token, "Ring", MeshShape::Cylinder, {}, {1.05f, 0.08f, 1.05f}, Mat("TokenRing", kGold, 0.6f), {90, 0, 0});
            Glow(token, ruby, 2.0f, -1.15f);
            break;
        }
        default: {  // a green pine cone: stacked tapering tiers
            const Color pine{0.25f, 0.85f, 0.4f, 1};
            const Material m = Mat("TokenPine", pine, 0.7f);
            for (int i = 0; i < 3; ++i) {
                // The tiers shrink as they rise: widths 0.9, 0.65 and 0.4 at heights -0.3, 0.02
                // and 0.34. A fifth tier would come out with a negative width, so more tiers need
                // a smaller step.
                const float w = 0.9f - 0.25f * static_cast<float>(i);
                Part(token, "Tier", MeshShape::Cylinder, {0, -0.3f + 0.32f * static_cast<float>(i), 0}, {w, 0.28f, w}, m);
            }
            Glow(token, pine, 2.0f, -1.15f);
            break;
        }
    }
    return token;
}

}  // namespace glacier
