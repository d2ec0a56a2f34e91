#pragma once
// Everything one picture needs, built from the scene's components by the
// FrameBuilder and drawn by a Renderer back end. Colours are linear RGB.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/PrimitiveShape.h"

namespace fc {

// Per-instance values, laid out as the GPU reads them (24 floats).
struct MeshInstance {
    Mat4 model{1.0f};
    Vec4 color{1.0f};
    Vec4 emissive{0.0f};  // rgb; w unused
};

// A run of instances with the same mesh and picture, drawn in one call.
struct MeshBatch {
    PrimitiveShape shape = PrimitiveShape::Cube;
    uint8_t lod = 0;  // level of detail, see PrimitiveMeshes
    const Image* texture = nullptr;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    // Receives the sun's shadow. False when the frame has no shadows or the
    // batch lies wholly outside the shadow box's column, where every point
    // is lit: drawn without the shadow lookup. Shadow casters: always true.
    bool shadowed = true;
    // Reaches past the fog's start. False when the frame has no fog or the
    // batch lies wholly nearer, where the fog adds nothing: drawn without
    // it. Shadow casters: always false.
    bool fogged = false;
};

struct PointLightData {
    Vec3 position{0.0f};
    Vec3 color{0.0f};  // colour times intensity
    float range = 1.0f;
};

// Camera-facing strips and squares (tracers, flashes): triangles in world space.
struct EffectVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};  // 0..1 across the quad
    Vec4 color{1.0f};
    float soft = 0.0f;  // 1: round fade from the centre
};

struct EffectBatch {
    const Image* texture = nullptr;
    bool glow = false;  // added to the picture (fire, flashes) rather than blended over it
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

inline constexpr int kMaxPointLights = 4;

struct RenderFrame {
    // Target: drawable pixels and the window size the 2D layer is laid out in.
    int width = 1;
    int height = 1;
    Vec2 windowSize{1.0f};

    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    bool skyGradient = true;
    Vec3 clearColor{0.0f};
    Vec3 skyTop{0.0f};
    Vec3 skyHorizon{0.0f};
    Vec3 skyGround{0.0f};  // below the horizon
    Vec3 sunGlow{0.0f};    // the sun's disc and halo in the sky; black for none
    // Framebuffer rows (counted from the bottom) below this one see only
    // directions so far under the horizon that the sky there is the plain
    // ground colour: the back end fills them with it and shades the sky
    // gradient from this row up. 0: shade every row. [0..height]
    int skyFirstRow = 0;
    // The screen cut along the horizon, in normalised device coordinates
    // (-1..1): the part whose view rays point up and the part whose rays
    // point down, each convex, with its corners in order around it [count:
    // 0..5; 0: no such part]. The sky's colour takes a simpler formula on
    // each side. skySplit false: the horizon could not be placed (a far
    // plane that flips sign across the screen), and skyAbove is the whole
    // screen with both formulas.
    struct ScreenPolygon {
        std::array<Vec2, 5> corners{};
        int count = 0;
        static ScreenPolygon WholeScreen() {
            return {{{{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}}, 4};
        }
    };
    bool skySplit = false;
    ScreenPolygon skyAbove = ScreenPolygon::WholeScreen();
    ScreenPolygon skyBelow;
    bool fog = false;
    Vec3 fogColor{0.0f};
    float fogStart = 0.0f;
    float fogEnd = 1.0f;

    bool hasSun = false;
    Vec3 sunDirection{0.0f, -1.0f, 0.0f};  // direction the light travels
    Vec3 sunColor{0.0f};
    Vec3 ambient{0.25f};
    bool shadows = false;
    Mat4 shadowViewProjection{1.0f};
    int shadowMapSize = 1024;
    float shadowBias = 0.0015f;
    std::vector<PointLightData> pointLights;

    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> batches;
    std::vector<MeshInstance> shadowInstances;  // casters inside the shadow box
    std::vector<MeshBatch> shadowBatches;
    std::vector<EffectVertex> effectVertices;
    std::vector<EffectBatch> effectBatches;

    // 2D layers in window pixels, drawn in order above the scene.
    std::vector<const DrawList2D*> overlays;
    int culledInstances = 0;
};

}  // namespace fc
