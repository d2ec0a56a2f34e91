#pragma once
// Saves an RGBA picture as a PNG file.

#include <string>

#include "engine/render/DrawList2D.h"

namespace fc {

class PngWriter {
public:
    // False when the picture is empty or the file cannot be written.
    static bool Write(const Image& picture, const std::string& path);
};

}  // namespace fc
