#pragma once
// Turns the registered scene components into a RenderFrame: picks the
// camera and sun, culls meshes outside the view (and shadow casters outside
// the shadow box), groups the rest by mesh and picture for instanced
// drawing, picks the point lights and builds the camera-facing effect quads.
// Builds in two parts, the shadow part first, so that a back end can start
// the shadow map before the rest is built. Keeps its scratch space between
// frames so a steady scene allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace fc {

class RenderSystem;
class Camera;
class DirectionalLight;

class FrameBuilder {
  public:
    // Starts a frame: clears `out`, then fills the camera, sky, sun and the
    // shadow casters, all the shadow pass needs. The visible meshes, point
    // lights and effects stay empty until BuildViewPart.
    void BuildShadowPart(const RenderSystem& scene, int width, int height, Vec2 windowSize,
                         RenderFrame& out);
    // Ends the frame BuildShadowPart started: the visible meshes, point
    // lights and effects. Leaves the shadow part as it is.
    void BuildViewPart(const RenderSystem& scene, RenderFrame& out);

  private:
    struct SortItem {
        uint64_t key;
        uint32_t index;
        const Image* texture;
        uint8_t lod;
        bool shadowed;  // see MeshBatch
        bool fogged;    // see MeshBatch
        // Metres from the camera to the far side of the bounds' sphere: near
        // first within a batch, and a floor after what stands on it.
        float distance;
    };
    struct EffectQuad {
        const Image* texture;
        bool glow;             // drawn after the blended quads, added to the picture
        uint32_t firstVertex;  // six vertices in effectScratch_
    };

    const Camera* PickCamera(const RenderSystem& scene) const;
    void SetCamera(const Camera& camera, RenderFrame& out) const;
    // The first usable Atmosphere replaces the camera's sky and fog.
    void SetAtmosphere(const RenderSystem& scene, RenderFrame& out) const;
    void SetSun(const RenderSystem& scene, const Camera& camera, RenderFrame& out) const;
    // Blackens the sun's glow when neither its disc nor its halo can reach
    // any pixel of the view: the sky then draws without them.
    static void DropUnseenSunGlow(RenderFrame& out);
    // Sets skyFirstRow from the camera, the sun and its glow; `inverse` is
    // the inverse of out.viewProjection.
    static void SetSkyRows(RenderFrame& out, const Mat4& inverse);
    // Sets skySplit, skyAbove and skyBelow from the camera.
    static void SplitSkyAtHorizon(RenderFrame& out, const Mat4& inverse);
    void CollectMeshes(const RenderSystem& scene, RenderFrame& out);
    void CollectShadowCasters(const RenderSystem& scene, RenderFrame& out);
    void CollectPointLights(const RenderSystem& scene, RenderFrame& out);
    void CollectEffects(const RenderSystem& scene, const Camera& camera, RenderFrame& out);
    // Sorts `sortItems_` by key and writes instances and batches in that order.
    void EmitBatches(const std::vector<MeshInstance>& source, std::vector<MeshInstance>& instances,
                     std::vector<MeshBatch>& batches);

    std::vector<MeshInstance> scratch_;
    std::vector<SortItem> sortItems_;
    std::vector<EffectVertex> effectScratch_;
    std::vector<EffectQuad> effectQuads_;
    std::vector<std::pair<float, uint32_t>> lightOrder_;
};

}  // namespace fc
