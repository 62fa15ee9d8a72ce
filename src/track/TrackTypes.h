#pragma once
#include <cstdint>

namespace glacier {

/// How a hit on an obstacle ends (the hero's collision handling reads it).
enum class TypeBarrier : int32_t {
    normal = 0,
    alwaysFall = 1,
    neverFall = 2,
    slowSpeed = 3,
};

/// Which way the hero falls when it hits an obstacle head-on.
enum class TypeFalling : int32_t {
    front = 0,
    back = 1,
    backScene = 2,
    policeCatch = 3,
};

}  // namespace glacier
