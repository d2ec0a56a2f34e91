/*
 * Both overloads map raw 32-bit engine draws to a range; an empty integer range uses up no draw.
 */
#include "engine/core/Random.h"

namespace fc {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw = 0;
    // With a span of 10, limit is 4294967290, so the top 6 raw values are drawn again.
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float maxInclusive) {
    double unit = static_cast<double>(engine_()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(maxInclusive) - min) * unit);
}

}  // namespace fc
