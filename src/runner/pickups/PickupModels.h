#pragma once
// The look of the pickups and power-up models, built from procedural meshes: gold coins, cyan
// keys, letters as glowing tiles, and each power-up with its own colour and silhouette. Also the
// pickup pool (air stream and pooled effects) and the models the hero wears.
#include <string_view>
#include <vector>

#include "core/TypeItems.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace glacier {

class HighItemsController;

/// The colour that names a pickup kind at a glance.
Color PickupColor(TypeItems kind);

/// Turns a track pickup spot into a pickup: its item record, a trigger volume, the pooled magnet
/// pull of a coin, and its model as children (a coin's first child is its body). The spot keeps
/// its place; its own placeholder mesh goes. A coin's disc is turned by an angle from its forward
/// place, so the coins of a line do not spin in step.
void DecoratePickup(GameObject* spot, TypeItems kind);

/// Gives every segment instance of the track pool room for the air pickups that hang on it at
/// run time, every revealing pickup room for its sparkle and the pickup pool room for the coins
/// a magnet pulls, so that none of them reallocates in the game loop. Call once the pools exist.
void ReservePickupSlots(GameObject* poolTerrains, GameObject* poolOthers);

/// A new pickup of that kind under `parent` (an air pickup when `air`).
GameObject* BuildPickup(TypeItems kind, GameObject* parent, bool air);

/// The pickup pool on `poolObject` (which must survive the scene change): air coins and items
/// and the pooled collection effects, all built now and reused for the whole game.
HighItemsController* BuildPickupPool(GameObject* poolObject, int airCoins = 24, int effects = 10);

/// A pooled effect object: a PlayParticle with one burst of sparks of that colour.
GameObject* BuildEffect(GameObject* parent, const char* name, Color color, int sparks, float size,
                        std::string_view sound);

/// The models the hero wears, each with attachment records for the given hero body codes, built
/// under `holder` (keep it switched off: the templates must not run).
struct WornModels {
    GameObject* shoeLeft = nullptr;
    GameObject* shoeRight = nullptr;
    GameObject* magnet = nullptr;
    GameObject* rocket = nullptr;
    GameObject* cable = nullptr;
};
WornModels BuildWornModels(GameObject* holder, const std::vector<std::string>& codeBodies);
/// Adds attachment records for `codeBody` to a worn model (or a board) that lacks one.
void AddBodyRecord(GameObject* model, std::string_view codeBody, std::string_view bone, Vec3 point,
                   Vec3 angle = {}, Vec3 scale = {1, 1, 1});

/// The speed streaks of a flight: a looping burst in front of the camera that answers the
/// messages "Play" and "Stop".
GameObject* BuildSpeedStreaks(GameObject* camera);

/// A challenge letter: a glowing tile with the letter drawn in raised blocks.
GameObject* BuildLetterTile(char letter, GameObject* parent);

/// The mission token kinds the day's missions ask for: 0 an ice crystal, 1 a snowflake, 2 a red
/// gem, 3 a pine cone.
inline constexpr int kMissionTokenKinds = 4;
/// A mission token of `kind`: a glowing model of that kind.
GameObject* BuildMissionToken(int kind, GameObject* parent);
/// The icon of a mission token kind, for the missions dialog and the run's missions panel.
inline constexpr const char* kMissionTokenIcons[kMissionTokenKinds] = {"IconIceCrystal", "IconSnowflake",
                                                                       "IconRedGem", "IconPineCone"};

}  // namespace glacier
