#pragma once
// The 2D layer drawn above the 3D scene: textured, coloured triangles in
// window pixels (origin top left), produced by the interface canvas and
// drawn by the renderer in order. Images are CPU-side RGBA8 pictures; the
// renderer uploads one again whenever its version changes.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace fc {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    uint32_t version = 0;       // raise after changing the pixels
};

struct Vertex2D {
    Vec2 position;  // window pixels
    Vec2 uv;        // 0..1 across the image
    Vec4 color;     // multiplied with the image texel (linear 0..1)
};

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
