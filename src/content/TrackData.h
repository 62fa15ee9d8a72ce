#pragma once
// The authored track: segment templates, the scenes that list them, and the run's tuning, as
// read from data/track/*.json. Plain data: TrackBuilder turns it into scene objects.
#include <string>
#include <vector>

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
};

struct SceneSpec {
    std::string name;
    bool bonus = false;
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

struct TrackData {
    std::vector<SegmentSpec> segments;
    std::vector<SceneSpec> scenes;
    TrackTuning tuning;
    HeroTuning hero;

    const SegmentSpec* FindSegment(const std::string& code) const;
    /// Scene indices of the normal and of the bonus scenes that list segments, in list order.
    std::vector<int> NormalScenes() const;
    std::vector<int> BonusScenes() const;
};

/// Reads the track from JSON texts (segments, scenes, tuning); false with `error` set on a
/// malformed document. Missing optional fields keep their defaults.
bool ParseTrackData(const std::string& segmentsJson, const std::string& scenesJson,
                    const std::string& tuningJson, TrackData& out, std::string& error);
/// Reads data/track/segments.json, scenes.json and tuning.json from `dataDir`.
bool LoadTrackData(const std::string& dataDir, TrackData& out, std::string& error);

/// Every rule the authored track must keep, one line per fault; empty when the data is sound:
/// scene codes name templates, scenes are longer than the shown window, bonus scenes are longer
/// than their backward run, substitute codes appear in the scenes of their segment, an object
/// shown instead of an obstacle is not part of that obstacle, ids are unique and known.
std::vector<std::string> ValidateTrackData(const TrackData& data);

/// Drops what the track cannot run safely and says why: scene codes without a template, scenes
/// too short for the shown window (and bonus scenes shorter than their backward run) leave the
/// scene lists. Returns the faults ValidateTrackData found.
std::vector<std::string> SanitizeTrackData(TrackData& data);

/// The track data of the game's data folder, read, checked and sanitised once per process.
const TrackData& GameTrackData();

/// The folder of the game's data files: the setting "dataDir" (environment GLACIER_DATADIR),
/// else the data folder of the source tree.
std::string ContentDataDir();

}  // namespace glacier
