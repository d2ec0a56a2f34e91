#pragma once
// Makes a smaller copy of an RGBA8 picture: each texel the mean of the part
// of the picture it covers (fractional texels counted by the share they
// cover), averaged with colours weighted by their alpha so that transparent
// texels lend no colour to the edges. For drawing a picture one texel to a
// screen pixel.

#include <cstdint>
#include <vector>

namespace fc {

class PictureResampler {
  public:
    // `src`: sw * sh * 4 bytes, rows top to bottom. Fills `out` with dw * dh * 4
    // bytes; the same size gives the same bytes. False (out untouched) unless
    // 1 <= dw <= sw and 1 <= dh <= sh. [Limit: sw, sh <= 1024]
    static bool Shrink(const uint8_t* src, int sw, int sh, int dw, int dh,
                       std::vector<uint8_t>& out);
};

}  // namespace fc
