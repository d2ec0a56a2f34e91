#pragma once
// How far apart two pictures of the same size are, channel by channel (red,
// green, blue; alpha is left out): for comparing one frame drawn on two
// OpenGL APIs or drivers.

#include <algorithm>
#include <cstdlib>

#include "engine/render/DrawList2D.h"

namespace fc::test {

struct PictureDifference {
    int largest = 0;        // the largest difference of one channel [0..255]
    double offShare = 0.0;  // share of pixels with a channel more than `tolerance` apart [0..1]
};

// Pictures of different sizes differ everywhere (largest 255, share 1).
inline PictureDifference Compare(const Image& a, const Image& b, int tolerance = 2) {
    PictureDifference d;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
        return {255, 1.0};
    }
    size_t off = 0, pixels = a.rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]));
        }
        d.largest = std::max(d.largest, worst);
        if (worst > tolerance) ++off;
    }
    d.offShare = pixels > 0 ? static_cast<double>(off) / static_cast<double>(pixels) : 0.0;
    return d;
}

}  // namespace fc::test
