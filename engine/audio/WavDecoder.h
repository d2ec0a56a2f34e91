#pragma once
// Reader of RIFF/WAVE file images: uncompressed PCM (format tag 1, or the
// extensible tag 0xFFFE with a PCM sub-format), 8-bit unsigned or 16-bit
// signed little-endian samples, one or two channels. Chunks may come in any
// order; unknown chunks are skipped; odd-sized chunks carry their pad byte.
// 8-bit samples are widened to 16 bits.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/DecodedPcm.h"

namespace fc {

class WavDecoder {
public:
    // True when the image starts like a RIFF/WAVE file.
    static bool Recognises(std::span<const uint8_t> bytes);
    // Decodes into `out`. On failure returns false and says why in `error`
    // (for example "truncated: the data chunk needs 4000 bytes, 1200 remain").
    static bool Decode(std::span<const uint8_t> bytes, DecodedPcm& out, std::string& error);
};

}  // namespace fc
