#pragma once
// Samples as a decoder hands them over, before they become an AudioClip.

#include <cstdint>
#include <vector>

namespace fc {

struct DecodedPcm {
    int channels = 0;
    int sampleRate = 0;             // frames per second
    std::vector<int16_t> samples;   // interleaved
};

}  // namespace fc
