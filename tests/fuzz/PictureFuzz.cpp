// Fuzz target: a downloaded feed picture through the decoder, with the
// limits the feed reader sets. A picture the decoder accepts is whole: its
// size within the limits and exactly width x height RGBA pixels.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/DrawList2D.h"
#include "engine/render/ImageDecoder.h"
#include "game/menu/ReadData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fc::ImageDecodeLimits limits;
    limits.maxBytes = fc::ReadData::kMaxPictureBytes;
    limits.maxWidth = fc::ReadData::kMaxPictureSide;
    limits.maxHeight = fc::ReadData::kMaxPictureSide;
    fc::Image picture;
    std::string error;
    if (!fc::ImageDecoder::Decode(data, size, limits, picture, error)) return 0;
    const bool inside = picture.width > 0 && picture.height > 0 &&
                        picture.width <= limits.maxWidth && picture.height <= limits.maxHeight;
    if (!inside || picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        std::fprintf(stderr, "decoded picture of %d x %d with %zu bytes\n", picture.width,
                     picture.height, picture.rgba.size());
        std::abort();
    }
    return 0;
}
