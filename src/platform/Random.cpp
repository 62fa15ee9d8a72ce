/*
 * Steps one 64-bit state shared by the whole program, so an extra draw anywhere shifts the results
 * that follow until Seed is called again.
 */
#include "platform/Random.h"

namespace glacier {

uint64_t Random::state_ = 0x853c49e6748fea9bULL;
uint64_t Random::inc_ = 0xda3e39cb94b95bdbULL;

void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Masking with 31 keeps the left shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    // A span of 3 leaves a remainder of 1, so just the draw 4294967295 is repeated.
    do { r = NextU32(); } while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace glacier
