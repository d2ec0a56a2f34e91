#pragma once
// Reader of Ogg Vorbis file images (mono or stereo), decoded whole into
// 16-bit PCM when the clip is loaded.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/DecodedPcm.h"

namespace fc {

class OggDecoder {
public:
    // True when the image starts with an Ogg page ("OggS").
    static bool Recognises(std::span<const uint8_t> bytes);
    static bool Decode(std::span<const uint8_t> bytes, DecodedPcm& out, std::string& error);
};

}  // namespace fc
