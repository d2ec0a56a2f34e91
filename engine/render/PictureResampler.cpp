#include "engine/render/PictureResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fc {

namespace {

struct Tap {
    int source;
    float weight;  // share of the destination texel this source texel covers
};

// For each of `to` texels along an axis of `from` texels (to <= from): the
// source texels it covers and their shares, which sum to 1.
std::vector<std::vector<Tap>> Taps(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int d = 0; d < to; ++d) {
        const double lo = d * ratio, hi = (d + 1) * ratio;
        for (int s = static_cast<int>(std::floor(lo)); s < from && s < hi; ++s) {
            double cover = std::min<double>(s + 1, hi) - std::max<double>(s, lo);
            if (cover > 0.0)
                taps[static_cast<size_t>(d)].push_back({s, static_cast<float>(cover / ratio)});
        }
    }
    return taps;
}

}  // namespace

bool PictureResampler::Shrink(const uint8_t* src, int sw, int sh, int dw, int dh,
                              std::vector<uint8_t>& out) {
    // Keeps the working rows (dw * sh texels of four floats) to 16 MB.
    constexpr int kMaxSide = 1024;
    if (src == nullptr || sw > kMaxSide || sh > kMaxSide || dw < 1 || dh < 1 || dw > sw || dh > sh)
        return false;
    const size_t bytes = static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4;
    if (dw == sw && dh == sh) {
        out.assign(src, src + bytes);
        return true;
    }
    // Colour times alpha, alpha: filtered across rows, then down columns.
    const auto across = Taps(sw, dw), down = Taps(sh, dh);
    std::vector<float> rows(static_cast<size_t>(dw) * static_cast<size_t>(sh) * 4, 0.0f);
    for (int y = 0; y < sh; ++y) {
        const uint8_t* line = src + static_cast<size_t>(y) * sw * 4;
        float* to = &rows[static_cast<size_t>(y) * dw * 4];
        for (int x = 0; x < dw; ++x) {
            for (const Tap& t : across[static_cast<size_t>(x)]) {
                const uint8_t* p = line + static_cast<size_t>(t.source) * 4;
                const float a = p[3] * t.weight;
                to[x * 4 + 0] += p[0] * a;
                to[x * 4 + 1] += p[1] * a;
                to[x * 4 + 2] += p[2] * a;
                to[x * 4 + 3] += a;
            }
        }
    }
    out.resize(bytes);
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (const Tap& t : down[static_cast<size_t>(y)]) {
                const float* p = &rows[(static_cast<size_t>(t.source) * dw + x) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * t.weight;
            }
            uint8_t* to = &out[(static_cast<size_t>(y) * dw + x) * 4];
            const float alpha = sum[3];
            for (int c = 0; c < 3; ++c) {
                float v = alpha > 0.0f ? sum[c] / alpha : 0.0f;
                to[c] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
            to[3] = static_cast<uint8_t>(std::clamp(std::lround(alpha), 0L, 255L));
        }
    }
    return true;
}

}  // namespace fc
