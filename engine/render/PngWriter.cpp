#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

namespace fc {

bool PngWriter::Write(const Image& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    if (picture.rgba.size() < static_cast<size_t>(picture.width) * picture.height * 4) return false;
    return stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                          picture.width * 4) != 0;
}

}  // namespace fc
