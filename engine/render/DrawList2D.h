#pragma once
// The 2D layer drawn above the 3D scene: textured, coloured triangles in
// window pixels (origin top left), produced by the interface canvas and
// drawn by the renderer in order. Images are CPU-side RGBA8 pictures; the
// renderer uploads one again whenever its version changes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace fc {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom; or empty, see paint
    uint32_t version = 0;       // raise after changing the pixels
    // For a picture that keeps no pixels on the CPU (rgba empty): fills `out`
    // with its width * height * 4 bytes whenever they are wanted (its upload,
    // and again after a lost context), the same bytes every call. Called on
    // the thread that draws. Empty: rgba holds the pixels.
    std::function<void(std::vector<uint8_t>& out)> paint;
};

// The pixels of `image`: its rgba when whole, else painted into `scratch`;
// nullptr when neither gives width * height * 4 bytes.
inline const uint8_t* ImagePixels(const Image& image, std::vector<uint8_t>& scratch) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.rgba.size() >= bytes) return image.rgba.data();
    if (!image.paint) return nullptr;
    scratch.clear();
    image.paint(scratch);
    return scratch.size() >= bytes ? scratch.data() : nullptr;
}

struct Vertex2D {
    Vec2 position;  // window pixels
    Vec2 uv;        // 0..1 across the image
    Vec4 color;     // multiplied with the image texel (linear 0..1)
};

// A batch whose vertices all read one uv is taken for plain colour and
// read unfiltered: that uv must lie within a patch of at least 2 x 2 equal
// texels (as the font atlas's opaque strip).
struct DrawBatch2D {
    const Image* image = nullptr;  // nullptr: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawBatch2D> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace fc
