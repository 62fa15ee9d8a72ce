#pragma once
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace glacier {

/// Colours of a hero figure.
struct HeroLook {
    Color jacket{0.95f, 0.45f, 0.15f, 1};
    Color trousers{0.16f, 0.22f, 0.42f, 1};
    Color skin{0.96f, 0.8f, 0.66f, 1};
    Color hat{0.85f, 0.12f, 0.2f, 1};
    Color hair{0.3f, 0.18f, 0.1f, 1};
    Color board{0.2f, 0.85f, 0.95f, 1};
    /// What the hero wears on the head: "cap" (with a peak), "beanie" (with a bobble), "band" (a
    /// headband with tails), "helmet", "nemes" (a striped headdress), "feather" (a band with a
    /// feather), "none".
    std::string hatStyle = "cap";
    /// "short", "long" (down the back), "spiky" (a crest), "bun".
    std::string hairStyle = "short";
    /// A worn extra: "scarf", "sash", "quiver", "pads", "collar", "guitar", "cape", or empty.
    std::string extra;
    Color trim{0.95f, 0.95f, 0.95f, 1};
    Vec2 build{1, 1};  // width and height of the figure (1 = the standard figure)
};

/// The hat, hair and extra styles a look may name.
bool IsHeroHatStyle(std::string_view style);
bool IsHeroHairStyle(std::string_view style);
bool IsHeroExtra(std::string_view extra);

/// The bones that make up a hero's figure (what the player must always see of the hero).
inline constexpr const char* kHeroFigureBones[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

/// The looping clips of the hero's result poses (a cheer, a slump), played by its pose models.
inline constexpr const char* kClipIdleWin = "idleWin";
inline constexpr const char* kClipIdleLose = "idleLose";

/// Builds a hero: a root (layer "KVR-Hero", feet at its origin, facing +z) with a Rigidbody, an
/// Animation holding every clip and a HeroController wired to them; a child "Collider" with the
/// BoxCollider (1.2 x 2.2 x 1); the probe "pointCheckRay" inside that box; the anchor
/// "pointShowHero"; and the figure's bones "Body", "Head", "ArmL", "ArmR", "LegL", "LegR" and the
/// board "Board" (hidden until a board is called), each pivoting at its joint with a
/// MeshRenderer. Clips are named after the animation state they play ("runNormal",
/// "jumpNormal", "downNormal", "moveNormalLeft", "fallNormal", "dieFront", "idleMenu", ...), so
/// the renderer poses the limbs from the playing clip's name and normalized time. Beside it (under
/// the same parent, hidden) stand its result poses, the same figure without a body to run with,
/// turned to face -z (a stage camera looks at it from there, with the scene's light behind it):
/// "<name>IdelWin" looping kClipIdleWin and "<name>IdelLose" looping kClipIdleLose, which the
/// hero's `modelIdelWin` and `modelIdelLose` name.
GameObject* BuildHeroModel(const std::string& name = "Hero", const HeroLook& look = {}, GameObject* parent = nullptr);

}  // namespace glacier
