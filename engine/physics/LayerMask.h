#pragma once
// Layer masks: bit n set means object layer n (0..31) is included.

#include <cstdint>

namespace fc {

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

// The mask of one layer; layers outside 0..31 give the empty mask.
constexpr uint32_t LayerBit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (1u << static_cast<unsigned>(layer)) : 0u;
}

}  // namespace fc
