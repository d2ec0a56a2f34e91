#pragma once
// Decodes downloaded pictures (PNG or JPEG bytes) into RGBA images.
// The bytes are outside input: the size of the file and of the picture its
// header states are checked before any pixel is decoded, and a PNG whose
// compressed pixels would unpack to more than its header states is refused
// before it can claim the memory.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/DrawList2D.h"

namespace fc {

struct ImageDecodeLimits {
    size_t maxBytes = 4u << 20;  // [bytes]
    int maxWidth = 4096;         // [pixels]
    int maxHeight = 4096;        // [pixels]
};

class ImageDecoder {
  public:
    // False, with one line in `error` (the reason, without the file's name),
    // when the bytes are not a whole PNG or JPEG picture within `limits`.
    // `out` is left untouched then.
    static bool Decode(const uint8_t* data, size_t size, const ImageDecodeLimits& limits,
                       Image& out, std::string& error);
};

}  // namespace fc
