#pragma once
// The authored track: segment templates, the scenes that list them, and the run's tuning, as
// read from data/track/*.json. Plain data: TrackBuilder turns it into scene objects.
#include <cstdint>
#include <string>
#include <vector>

#include "content/DataDir.h"
#include "core/Modules.h"
#include "core/TypeItems.h"
#include "track/TrackTypes.h"

namespace glacier {

/// What an obstacle is, which fixes its shape, colour and the move that gets past it.
enum class ObstacleKind {
    lowBarrier,   // a low fence across one lane: jump
    highBarrier,  // a bar overhead on two posts: roll under
    block,        // a full ice block: change lane
    sled,         // a short covered sled, may move towards the hero: change lane
    train,        // a long sled train with lights, may move: change lane, or ride on its roof
    ramp,         // a stepped ramp up to a train's roof
    trapRoad,     // a road piece across the three lanes that drops away (the way to the bonus road)
};

/// The collision box of an obstacle kind, across its lane: its bottom and top above the
/// obstacle's base height, and its width as a share of the lane width. Kinds without a box
/// (the trap road, which is ground) have a zero height. The builder and the passability check
/// both use it, so the boxes checked are the boxes built.
struct ObstacleBoxShape {
    float bottom = 0, top = 0, widthShare = 0.84f;
};
ObstacleBoxShape BoxShapeOf(ObstacleKind kind);
/// The length along z an obstacle kind has when the data gives none.
float DefaultLength(ObstacleKind kind);

struct ObstacleSpec {
    std::string id;        // names the object for "other" links; optional
    ObstacleKind kind = ObstacleKind::block;
    int lane = 0;          // -1 left, 0 middle, 1 right (a trap road covers all three)
    float z = 0;           // centre along the segment, from its centre
    float length = 0;      // along z; 0 takes the kind's own length
    float y = 0;           // base height (0 on the road)
    int percentShow = 100;
    float speedMove = 0;   // z per fixed step at speed 1; negative comes towards the hero
    bool lights = false;   // warning lights (trains and sleds)
    bool horn = false;
    int percentPlay = 100;
    float farMoreHide = 0;
    std::string other;     // id of the object shown when this one does not appear
    // The obstacle record of its colliders.
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool wallLeft = false, wallRight = false, neverDestroy = false, supportSkis = false;
    std::vector<ObstacleSpec> parts;  // pieces carried by this obstacle (a ramp on a train's nose)
};

/// A line of coins along one lane.
struct CoinLineSpec {
    std::string id;
    int lane = 0;
    float z = 0;          // the first coin
    int count = 5;
    float spacing = 4;
    float height = 1;     // above the road
    bool arc = false;     // raised in a jump's arc
};

/// A spot for one pickup (a power-up, a key, a mystery box...).
struct ItemSpotSpec {
    std::string id;
    int lane = 0;
    float z = 0;
    float height = 1.2f;
    TypeItems kind = TypeItems::magnet;
    // A camera gate's point, from the gate: the camera looks from there for a moment.
    bool hasFollow = false;
    float follow[3] = {0, 0, 0};
};

/// Scenery a segment places beside or over its road; none of it stops the hero.
enum class SceneryKind {
    lamp,    // a signal lamp on a post on the bank, changing between red, green (and yellow)
    tunnel,  // an ice vault over the three lanes; the data marks its entry and exit
};

struct ScenerySpec {
    SceneryKind kind = SceneryKind::lamp;
    int side = 1;         // lamp: -1 the left bank, 1 the right one
    float z = 0;          // centre along the segment
    float length = 20;    // tunnel: along z
    bool yellow = false;  // lamp: it shows yellow between green and red
};

/// The colours of a look, linear 0..1.
struct Rgb {
    float r = 1, g = 1, b = 1;
};

/// How a scene looks: its road, its banks and side scenery, its fog and sky.
struct LookSpec {
    std::string name;
    Rgb lane{0.86f, 0.94f, 1.0f}, seam{0.42f, 0.6f, 0.78f}, snow{0.97f, 0.98f, 1.0f};
    Rgb cliff{0.6f, 0.78f, 0.92f}, cliffDeep{0.38f, 0.58f, 0.8f};
    Rgb fog{0.85f, 0.92f, 1.0f}, sky{0.13f, 0.33f, 0.70f};
    float laneGlow = 0;            // the road's own light (the golden road shines)
    std::string sides = "cliffs";  // side scenery: "cliffs", "seracs", "depot" or "pillars"
};

struct SegmentSpec {
    std::string code;
    float length = 60;
    std::vector<std::string> substitutes;
    int percentSubstitute = 0;
    bool supportMenu = true;
    std::string look = "ice";  // "ice" (normal scenes) or "bonus" (the golden bonus road)
    std::vector<ObstacleSpec> obstacles;
    std::vector<ObstacleSpec> alternates;
    std::vector<CoinLineSpec> coins;
    std::vector<CoinLineSpec> coinAlternates;
    std::vector<ItemSpotSpec> items;
    std::vector<ItemSpotSpec> itemAlternates;
    std::vector<ScenerySpec> scenery;
};

struct SceneSpec {
    std::string name;
    bool bonus = false;
    std::string look;  // a look by name; empty: the look of its segments
    std::vector<std::string> codes;
};

/// The track controller's authored values.
struct TrackTuning {
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15.0f;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    float laneWidth = 5.0f;
    float maxSpeedGame = 1.5f;  // the hub's speed cap
};

/// The hero's movement values for the scene (HeroController configuration fields).
struct HeroTuning {
    float moveLeftRight = 5.0f;
    float speedMoveLeftRight = 1.0f;
    float speedMoveBack = 1.0f;
    float jumpNormalHeight = 5.0f;
    float speedJumpNormal = 1.0f;
    float jumpPowerHeight = 7.0f;
    float speedJumpPower = 1.0f;
    float numSpeedAct = 2.0f;
    float numSpeedAni = 3.0f;
};

/// The pickup pool's authored values.
struct PickupTuning {
    float heighItems = 27.0f;  // height of the air stream of a flight
};

/// The hub's run constants (Modules); a value the data leaves out keeps the hub's own.
struct RunTuning {
    float moreSpeedAni = Modules::moreSpeedAni;
    float maxSpeedAni = Modules::maxSpeedAni;
    int32_t timeFarEnemy = Modules::timeFarEnemy;
    float speedAddUseRocket = Modules::speedAddUseRocket;
    float speedSlowCollider = Modules::speedSlowCollider;
    float rangeReborn = Modules::rangeReborn;
    float rangeRunObj = Modules::rangeRunObj;
    float rangeShowCoin = Modules::rangeShowCoin;
    float rangeTakeOff = Modules::rangeTakeOff;
    float rangeHireBack = Modules::rangeHireBack;
    float timeShowChest = Modules::timeShowChest;
    float maxPitchCoin = Modules::maxPitchCoin;
    float minPitchCoin = Modules::minPitchCoin;
    float numChangePith = Modules::numChangePith;
    /// Sets the hub's constants to these values.
    void Apply() const;
};

struct TrackData {
    std::vector<SegmentSpec> segments;
    std::vector<SceneSpec> scenes;
    std::vector<LookSpec> looks;
    TrackTuning tuning;
    HeroTuning hero;
    PickupTuning pickups;
    RunTuning run;

    const SegmentSpec* FindSegment(const std::string& code) const;
    /// The look of that name; nullptr when there is none.
    const LookSpec* FindLook(const std::string& name) const;
    /// Scene indices of the normal and of the bonus scenes that list segments, in list order.
    std::vector<int> NormalScenes() const;
    std::vector<int> BonusScenes() const;
};

/// Reads the track from JSON texts (segments, scenes, tuning); false with `error` set on a
/// malformed document. Missing optional fields keep their defaults; in the tuning an unknown value,
/// one of the wrong type or one out of range is an error (prefixed "tuning.json: ").
bool ParseTrackData(const std::string& segmentsJson, const std::string& scenesJson,
                    const std::string& tuningJson, TrackData& out, std::string& error);
/// Reads data/track/segments.json, scenes.json and tuning.json from `dataDir`.
bool LoadTrackData(const std::string& dataDir, TrackData& out, std::string& error);

/// Every rule the authored track must keep, one line per fault; empty when the data is sound:
/// scene codes name templates, scenes are longer than the shown window, bonus scenes are longer
/// than their backward run, substitute codes appear in the scenes of their segment, an object
/// shown instead of an obstacle is not part of that obstacle, ids are unique and known.
std::vector<std::string> ValidateTrackData(const TrackData& data);

/// The scenery and look rules, one line per fault: looks named by segments and scenes exist and
/// each scene's segments wear its look; lamps stand on a bank; every tunnel has its entry marker
/// at its mouth and its exit marker at its end.
std::vector<std::string> ValidateTrackScenery(const TrackData& data);

/// Drops what the track cannot run safely and says why: scene codes without a template, scenes
/// too short for the shown window (and bonus scenes shorter than their backward run) leave the
/// scene lists. Returns the faults ValidateTrackData found.
std::vector<std::string> SanitizeTrackData(TrackData& data);

/// The track data of the game's data folder, read, checked and sanitised once per process.
const TrackData& GameTrackData();
/// Why the game's track data could not be read, or empty.
const std::string& GameTrackDataError();

/// Every fault of the game's shipped track data, each naming its file; empty when sound. The
/// game refuses to start on any (a broken data file is a broken build, not a player's problem).
std::vector<std::string> GameTrackDataFaults();

// Bounds of a track data file, checked when it is read (depth, size) and by the validator.
inline constexpr int kMaxPartsDepth = 4;
inline constexpr size_t kMaxDataFileBytes = 16u << 20;
inline constexpr size_t kMaxSegments = 1024;
inline constexpr size_t kMaxScenes = 64;
inline constexpr size_t kMaxSceneCodes = 4096;
inline constexpr int kMaxShownSegments = 16;
inline constexpr float kMaxSegmentLength = 1000.0f;
inline constexpr size_t kMaxSegmentObjects = 256;
inline constexpr int kMaxCoinsPerLine = 100;

}  // namespace glacier
