#pragma once
// The World's random numbers: one seedable std::mt19937 per world. The
// mapping from raw draws to ranges is our own, so a seed gives the same
// sequence with every standard library.

#include <cstdint>
#include <random>

namespace fc {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }

    // An integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float in [min, maxInclusive].
    float Range(float min, float maxInclusive);
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    // The generator itself, to compare or save where a run stands.
    const std::mt19937& Engine() const { return engine_; }

private:
    std::mt19937 engine_;
};

}  // namespace fc
