#pragma once
#include <string_view>

#include "platform/Math.h"

namespace glacier {

/// What the pose adds to one bone of an articulated figure on top of its authored transform: a
/// local rotation (Euler degrees, applied after the bone's own) and a local shift.
struct BonePose {
    Vec3 euler{};
    Vec3 offset{};
    constexpr bool operator==(const BonePose&) const = default;
};

/// Names of the bones a figure may have; any other child is left as authored.
inline constexpr std::string_view kFigureBones[] = {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR", "Board"};

/// True when `name` is one of the figure's bones.
bool IsFigureBone(std::string_view name);

/// The pose of `bone` (empty for the figure's root) while `clip` plays at `normalizedTime` (0 to
/// 1). The family of the clip is read from its name (run, jump, fall, roll, lane change, board,
/// jetpack, hoverbike, balloon, idle, crash ...); an unknown or empty clip leaves the figure as
/// authored. Limbs turn about their bone's origin, so bones are placed at their joints.
/// Purely visual: the renderer applies it while drawing and never writes it to the transforms.
BonePose PoseBone(std::string_view bone, std::string_view clip, float normalizedTime);

}  // namespace glacier
