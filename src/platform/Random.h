#pragma once
#include <cstdint>

namespace glacier {

/// The one seeded random source of the game (PCG32): the same seed gives the same run on every
/// platform, because no standard-library distribution is involved.
class Random {
public:
    static void Seed(uint64_t seed);
    /// A whole number in [lo, hi); lo when hi <= lo.
    static int Range(int lo, int hi);
    /// A float in [lo, hi], both ends included.
    static float Range(float lo, float hi);
    /// A float in [0, 1].
    static float Value();
    static uint32_t NextU32();

private:
    static uint64_t state_;
    static uint64_t inc_;
};

}  // namespace glacier
