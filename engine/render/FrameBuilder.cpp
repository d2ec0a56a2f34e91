#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Frustum.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"

namespace fc {

namespace {

// Depth of the shadow box along the light: casters this far up-light of the
// shadowed area still throw their shadow into it.
constexpr float kShadowDepthRange = 120.0f;

constexpr uint64_t kUnshadowedBit = 1ull << 55;
constexpr uint64_t kFoggedBit = 1ull << 54;
constexpr uint64_t kAddressBits = kFoggedBit - 1;

uint64_t BatchKey(PrimitiveShape shape, int lod, const Image* texture, bool shadowed, bool fogged) {
    // Shape and level in the top byte, then whether the batch receives the
    // sun's shadow and whether it reaches into the fog, the picture address
    // below (user-space addresses stay far under bit 54): sorting groups all
    // five. Planes (floors) sort last: the props standing on them hide much
    // of them, and the depth test then skips shading those pixels.
    int order = shape == PrimitiveShape::Plane ? kPrimitiveShapeCount : static_cast<int>(shape);
    return (static_cast<uint64_t>(order * kMeshLodCount + lod) << 56) |
           (shadowed ? 0 : kUnshadowedBit) | (fogged ? kFoggedBit : 0) |
           (reinterpret_cast<uintptr_t>(texture) & kAddressBits);
}

// The part of a convex quadrilateral where line . (x, y, 1) >= 0 (one
// clipping step of Sutherland and Hodgman). Both sides of one line are cut
// with the same arithmetic on the same edges, so their shared corners are
// bit for bit the same and the rasteriser leaves no seam between them.
RenderFrame::ScreenPolygon KeepSide(const std::array<Vec2, 4>& quad, Vec3 line) {
    RenderFrame::ScreenPolygon out;
    auto side = [&](Vec2 p) { return line.x * p.x + line.y * p.y + line.z; };
    for (size_t i = 0; i < quad.size(); ++i) {
        const Vec2 p = quad[i], q = quad[(i + 1) % quad.size()];
        const float sp = side(p), sq = side(q);
        if (sp >= 0.0f) out.corners[static_cast<size_t>(out.count++)] = p;
        if ((sp >= 0.0f) != (sq >= 0.0f)) {
            out.corners[static_cast<size_t>(out.count++)] = p + (q - p) * (sp / (sp - sq));
        }
    }
    if (out.count < 3) out.count = 0;
    return out;
}

// The shadow box's side planes alone, as a view volume: its clip matrix
// with the depth row cleared, so every depth along the light counts as
// inside. A box outside this column reads the map's far edge at every
// point (see the mesh shader), which is to say lit.
Mat4 ShadowColumn(const Mat4& shadowViewProjection) {
    Mat4 column = shadowViewProjection;
    for (int c = 0; c < 4; ++c) column[c][2] = 0.0f;
    return column;
}

Mat4 PoseMatrix(Vec3 position, Quat rotation) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
}

void PushQuad(std::vector<EffectVertex>& out, const Vec3 (&corner)[4], Vec4 color, float soft) {
    const Vec2 uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({corner[i], uv[i], color, soft});
}

// What the sky shader adds for the sun at `toSun`, the cosine between a
// view ray and the way to the sun: its disc (toSun^600) and halo (toSun^14).
float SunHalo(float glow, float toSun) {
    return glow * (std::pow(toSun, 600.0f) * 2.0f + std::pow(toSun, 14.0f) * 0.22f);
}

// Less than half a colour step: invisible in an 8-bit picture.
constexpr float kUnseenGlow = 0.5f / 255.0f;

// The sky shader's colour under the horizon: the ground colour from 1/8 of
// a unit ray down, plus the sun's halo. The sine of the elevation below
// which the halo adds less than half a colour step too, or -1 when there
// is none (a low, bright sun).
float SkyPlainBelow(const RenderFrame& f) {
    constexpr float kGroundFrom = -0.125f;
    float glow = f.hasSun ? std::max({f.sunGlow.x, f.sunGlow.y, f.sunGlow.z}) : 0.0f;
    if (!(glow > 0.0f)) return kGroundFrom;
    float sunElevation = std::asin(std::clamp(-f.sunDirection.y, -1.0f, 1.0f));
    for (float s = -kGroundFrom; s < 1.0f; s += 0.025f) {
        float angle = std::abs(sunElevation + std::asin(s));
        float toSun = angle >= 1.5707964f ? 0.0f : std::cos(angle);
        if (SunHalo(glow, toSun) < kUnseenGlow) return -s;
    }
    return -1.0f;
}

}  // namespace

void FrameBuilder::BuildShadowPart(const RenderSystem& scene, int width, int height,
                                   Vec2 windowSize, RenderFrame& out) {
    out.width = width;
    out.height = height;
    out.windowSize = windowSize;
    out.instances.clear();
    out.batches.clear();
    out.shadowInstances.clear();
    out.shadowBatches.clear();
    out.effectVertices.clear();
    out.effectBatches.clear();
    out.pointLights.clear();
    out.culledInstances = 0;
    out.skyFirstRow = 0;
    out.hasSun = false;
    out.shadows = false;

    const Camera* camera = PickCamera(scene);
    out.hasCamera = camera != nullptr;
    if (camera == nullptr) return;
    SetCamera(*camera, out);
    SetAtmosphere(scene, out);
    SetSun(scene, *camera, out);
    DropUnseenSunGlow(out);
    const Mat4 inverse = glm::inverse(out.viewProjection);  // screen to world, for the sky
    SetSkyRows(out, inverse);
    SplitSkyAtHorizon(out, inverse);
    if (out.shadows) CollectShadowCasters(scene, out);
}

void FrameBuilder::BuildViewPart(const RenderSystem& scene, RenderFrame& out) {
    const Camera* camera = PickCamera(scene);
    if (!out.hasCamera || camera == nullptr) return;
    CollectMeshes(scene, out);
    CollectPointLights(scene, out);
    CollectEffects(scene, *camera, out);
}

const Camera* FrameBuilder::PickCamera(const RenderSystem& scene) const {
    const Camera* best = nullptr;
    for (const Camera* c : scene.Cameras()) {
        if (best == nullptr || c->depth > best->depth) best = c;
    }
    return best;
}

void FrameBuilder::SetCamera(const Camera& camera, RenderFrame& out) const {
    out.view = camera.ViewMatrix();
    out.projection = camera.ProjectionMatrix(static_cast<float>(out.width) / out.height);
    out.viewProjection = out.projection * out.view;
    out.cameraPosition = camera.GetTransform().Position();
    out.skyGradient = camera.clearMode == ClearMode::SkyGradient;
    out.clearColor = camera.clearColor;
    out.skyTop = camera.skyTopColor;
    out.skyHorizon = camera.skyHorizonColor;
    out.skyGround = camera.skyHorizonColor;
    out.sunGlow = Vec3(0.0f);
    out.fog = camera.fogEnabled;
    out.fogColor = camera.fogColor;
    out.fogStart = camera.fogStart;
    out.fogEnd = std::max(camera.fogEnd, camera.fogStart + 0.01f);
}

void FrameBuilder::SetAtmosphere(const RenderSystem& scene, RenderFrame& out) const {
    for (const Atmosphere* a : scene.Atmospheres()) {
        if (!a->Usable()) continue;
        out.skyTop = a->skyTopColor;
        out.skyHorizon = a->skyHorizonColor;
        out.skyGround = a->skyGroundColor;
        out.sunGlow = a->sunGlow;
        out.fog = a->fogEnabled;
        out.fogColor = a->fogColor;
        out.fogStart = a->fogStart;
        out.fogEnd = a->fogEnd;
        return;
    }
}

void FrameBuilder::SetSun(const RenderSystem& scene, const Camera& camera, RenderFrame& out) const {
    if (scene.Suns().empty()) {
        out.ambient = Vec3(0.6f);  // no sun: an evenly lit scene rather than a black one
        return;
    }
    const DirectionalLight* best = nullptr;
    for (const DirectionalLight* s : scene.Suns()) {
        if (best == nullptr || s->priority > best->priority) best = s;
    }
    const DirectionalLight& sun = *best;
    Quat rotation = sun.GetTransform().Rotation();
    out.hasSun = true;
    out.sunDirection = glm::normalize(rotation * kForward);
    out.sunColor = sun.color * std::max(sun.intensity, 0.0f);
    out.ambient = sun.ambientColor;
    out.shadows = sun.shadows && sun.shadowDistance > 0.0f;
    if (!out.shadows) return;
    out.shadowMapSize = std::clamp(sun.shadowMapSize, 256, 4096);
    out.shadowBias = sun.shadowBias;

    // A square box around the part of the view nearest the camera, snapped to
    // whole shadow texels in light space so shadow edges do not crawl as the camera moves.
    float radius = sun.shadowDistance * 0.5f;
    const Transform& eye = camera.GetTransform();
    Vec3 centre = eye.Position() + eye.Forward() * radius;
    Mat4 lightView = glm::inverse(PoseMatrix(Vec3(0.0f), rotation));
    Vec3 local = Vec3(lightView * Vec4(centre, 1.0f));
    float texel = 2.0f * radius / static_cast<float>(out.shadowMapSize);
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    Mat4 proj = glm::orthoLH_NO(local.x - radius, local.x + radius, local.y - radius,
                                local.y + radius, local.z - kShadowDepthRange, local.z + radius);
    out.shadowViewProjection = proj * lightView;
}

void FrameBuilder::DropUnseenSunGlow(RenderFrame& out) {
    float glow = std::max({out.sunGlow.x, out.sunGlow.y, out.sunGlow.z});
    if (!out.hasSun || !(glow > 0.0f)) return;
    const Mat4& p = out.projection;
    // Only a centred perspective view has its rays within the cone below.
    if (p[3][3] != 0.0f || p[2][0] != 0.0f || p[2][1] != 0.0f || !(p[0][0] > 0.0f) ||
        !(p[1][1] > 0.0f))
        return;
    // Every view ray lies within halfDiagonal of the camera's forward axis
    // (the third row of the view matrix), so none comes nearer the sun than
    // the angle between them less halfDiagonal.
    Vec3 forward(out.view[0][2], out.view[1][2], out.view[2][2]);
    float length = glm::length(forward);
    if (!(length > 0.0f)) return;
    float tanX = 1.0f / p[0][0], tanY = 1.0f / p[1][1];
    float halfDiagonal = std::atan(std::sqrt(tanX * tanX + tanY * tanY));
    float cosine = std::clamp(glm::dot(forward / length, -out.sunDirection), -1.0f, 1.0f);
    float nearest = std::max(std::acos(cosine) - halfDiagonal, 0.0f);
    float toSun = nearest >= 1.5707964f ? 0.0f : std::cos(nearest);
    if (SunHalo(glow, toSun) < kUnseenGlow) out.sunGlow = Vec3(0.0f);
}

void FrameBuilder::SetSkyRows(RenderFrame& out, const Mat4& inverse) {
    out.skyFirstRow = 0;
    if (!out.skyGradient) return;
    float limit = SkyPlainBelow(out);
    if (limit <= -1.0f) return;
    // The view ray of a pixel, as the sky shader forms it.
    auto rising = [&](float ndcX, int row) {
        float ndcY =
            (static_cast<float>(row) + 0.5f) / static_cast<float>(out.height) * 2.0f - 1.0f;
        Vec4 far = inverse * Vec4(ndcX, ndcY, 1.0f, 1.0f);
        if (!(std::abs(far.w) > 1e-12f)) return true;
        Vec3 ray = Vec3(far) / far.w - out.cameraPosition;
        float length = glm::length(ray);
        return !(length > 0.0f) || ray.y > limit * length;
    };
    // Going up a column of the screen the ray only climbs while the picture's
    // up points above the horizon, so each column has one lowest sky row;
    // several columns catch the lowest row of a rolled view.
    Vec4 upRow = inverse * Vec4(0.0f, 1.0f, 1.0f, 1.0f),
         downRow = inverse * Vec4(0.0f, -1.0f, 1.0f, 1.0f);
    if (!(upRow.w != 0.0f && downRow.w != 0.0f) ||
        Vec3(upRow).y / upRow.w <= Vec3(downRow).y / downRow.w)
        return;
    int lowest = out.height;
    constexpr int kColumns = 9;
    for (int c = 0; c < kColumns; ++c) {
        float x = -1.0f + 2.0f * static_cast<float>(c) / (kColumns - 1);
        int lo = 0, hi = out.height;  // first rising row in [lo, hi]
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (rising(x, mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        lowest = std::min(lowest, lo);
    }
    // A few rows of margin for the curve between the sampled columns.
    out.skyFirstRow = std::max(lowest - 4, 0);
}

void FrameBuilder::SplitSkyAtHorizon(RenderFrame& out, const Mat4& inverse) {
    out.skySplit = false;
    out.skyAbove = RenderFrame::ScreenPolygon::WholeScreen();
    out.skyBelow = {};
    if (!out.skyGradient) return;
    const std::array<Vec2, 4> screen{out.skyAbove.corners[0], out.skyAbove.corners[1],
                                     out.skyAbove.corners[2], out.skyAbove.corners[3]};
    // The sky shader's ray ends at the far-plane point (y, w rows of the
    // inverse applied to (x, y, 1, 1)) divided by w, both affine across the
    // screen. With w of one sign everywhere, the ray climbs where
    // y - cameraY * w has w's sign: one side of a straight line.
    const Vec4 rowY(inverse[0][1], inverse[1][1], inverse[2][1], inverse[3][1]);
    const Vec4 rowW(inverse[0][3], inverse[1][3], inverse[2][3], inverse[3][3]);
    auto at = [](Vec4 row, Vec2 p) { return row.x * p.x + row.y * p.y + row.z + row.w; };
    const float sign = at(rowW, screen[0]) > 0.0f ? 1.0f : -1.0f;
    for (Vec2 corner : screen) {
        if (!(at(rowW, corner) * sign > 0.0f)) return;  // NaN fails too
    }
    const Vec4 climb = (rowY - out.cameraPosition.y * rowW) * sign;
    const Vec3 line(climb.x, climb.y, climb.z + climb.w);  // climbs where line . (x, y, 1) >= 0
    if (!std::isfinite(line.x) || !std::isfinite(line.y) || !std::isfinite(line.z)) return;
    out.skySplit = true;
    out.skyAbove = KeepSide(screen, line);
    out.skyBelow = KeepSide(screen, -line);
}

void FrameBuilder::CollectMeshes(const RenderSystem& scene, RenderFrame& out) {
    Frustum frustum(out.viewProjection);
    // View depth of a world point: the third row of the view matrix.
    const Vec4 depthRow(out.view[0][2], out.view[1][2], out.view[2][2], out.view[3][2]);
    Frustum shadowColumn(ShadowColumn(out.shadowViewProjection));
    // Pixels of picture height per metre of size at one metre of distance.
    float pixelsPerMetre = out.projection[1][1] * 0.5f * static_cast<float>(out.height);
    scratch_.clear();
    sortItems_.clear();
    for (const MeshRenderer* m : scene.Meshes()) {
        const MeshData& mesh = PrimitiveMeshes::Get(m->shape);
        const Mat4& model = m->GetTransform().LocalToWorld();
        Vec3 lo, hi;
        Frustum::TransformBox(model, mesh.boundsMin, mesh.boundsMax, lo, hi);
        if (!frustum.IntersectsBox(lo, hi)) {
            ++out.culledInstances;
            continue;
        }
        float distance = std::max(glm::length((lo + hi) * 0.5f - out.cameraPosition), 1e-3f);
        int lod =
            PrimitiveMeshes::HasLevels(m->shape)
                ? PrimitiveMeshes::LodForPixels(glm::length(hi - lo) / distance * pixelsPerMetre)
                : 0;
        const Image* texture = m->material.texture.get();
        const bool shadowed = out.shadows && shadowColumn.IntersectsBox(lo, hi);
        // The fog is nothing up to its start, so a mesh whose bounds end
        // nearer needs no fog at all.
        const Vec3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        const float farthest = glm::dot(Vec3(depthRow), centre) + depthRow.w +
                               glm::dot(glm::abs(Vec3(depthRow)), half);
        const bool fogged = out.fog && !(farthest <= out.fogStart);
        // Drawn near first by the far side of the bounds' sphere, not by the
        // centre: the level's ground, centred some way off, hides nothing
        // standing on it, and drawn before the boxes beyond its centre it was
        // overdrawn wherever they stood (a third of a mission frame's opaque
        // pixels were drawn twice).
        const float farSide = distance + 0.5f * glm::length(hi - lo);
        sortItems_.push_back({BatchKey(m->shape, lod, texture, shadowed, fogged),
                              static_cast<uint32_t>(scratch_.size()), texture,
                              static_cast<uint8_t>(lod), shadowed, fogged, farSide});
        scratch_.push_back({model, m->material.color, Vec4(m->material.emissive, 0.0f)});
    }
    EmitBatches(scratch_, out.instances, out.batches);
}

void FrameBuilder::CollectShadowCasters(const RenderSystem& scene, RenderFrame& out) {
    Frustum box(out.shadowViewProjection);
    scratch_.clear();
    sortItems_.clear();
    for (const MeshRenderer* m : scene.Meshes()) {
        if (!m->castShadows) continue;
        const MeshData& mesh = PrimitiveMeshes::Get(m->shape);
        const Mat4& model = m->GetTransform().LocalToWorld();
        Vec3 lo, hi;
        Frustum::TransformBox(model, mesh.boundsMin, mesh.boundsMax, lo, hi);
        if (!box.IntersectsBox(lo, hi)) continue;
        // Shadows take the coarsest level: their outline is all that shows.
        const int lod = PrimitiveMeshes::HasLevels(m->shape) ? kMeshLodCount - 1 : 0;
        sortItems_.push_back({BatchKey(m->shape, lod, nullptr, true, false),
                              static_cast<uint32_t>(scratch_.size()), nullptr,
                              static_cast<uint8_t>(lod), true, false, 0.0f});
        scratch_.push_back({model, Vec4(1.0f), Vec4(0.0f)});
    }
    EmitBatches(scratch_, out.shadowInstances, out.shadowBatches);
}

void FrameBuilder::EmitBatches(const std::vector<MeshInstance>& source,
                               std::vector<MeshInstance>& instances,
                               std::vector<MeshBatch>& batches) {
    std::sort(sortItems_.begin(), sortItems_.end(), [](const SortItem& a, const SortItem& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.index < b.index;
    });
    for (const SortItem& item : sortItems_) {
        const MeshBatch* last = batches.empty() ? nullptr : &batches.back();
        if (last == nullptr || BatchKey(last->shape, last->lod, last->texture, last->shadowed,
                                        last->fogged) != item.key) {
            int order = static_cast<int>(item.key >> 56) / kMeshLodCount;
            auto shape = order == kPrimitiveShapeCount ? PrimitiveShape::Plane
                                                       : static_cast<PrimitiveShape>(order);
            batches.push_back({shape, item.lod, item.texture,
                               static_cast<uint32_t>(instances.size()), 0, item.shadowed,
                               item.fogged});
        }
        instances.push_back(source[item.index]);
        ++batches.back().instanceCount;
    }
}

void FrameBuilder::CollectPointLights(const RenderSystem& scene, RenderFrame& out) {
    lightOrder_.clear();
    const auto& lights = scene.PointLights();
    for (uint32_t i = 0; i < lights.size(); ++i) {
        const PointLight& l = *lights[i];
        if (l.intensity <= 0.0f || l.range <= 0.0f) continue;
        float distance = glm::length(l.GetTransform().Position() - out.cameraPosition);
        // Nearer and brighter first: a light's reach counts in its favour.
        lightOrder_.push_back({(distance - l.range) / std::max(l.intensity, 1e-3f), i});
    }
    std::sort(lightOrder_.begin(), lightOrder_.end());
    for (const auto& [score, i] : lightOrder_) {
        if (out.pointLights.size() >= kMaxPointLights) break;
        const PointLight& l = *lights[i];
        out.pointLights.push_back({l.GetTransform().Position(), l.color * l.intensity, l.range});
    }
}

void FrameBuilder::CollectEffects(const RenderSystem& scene, const Camera& camera,
                                  RenderFrame& out) {
    effectScratch_.clear();
    effectQuads_.clear();
    Frustum frustum(out.viewProjection);
    const Transform& eye = camera.GetTransform();
    Vec3 right = eye.Right(), up = eye.Up();
    for (const LineRenderer* l : scene.Lines()) {
        Vec3 a = l->WorldStart(), b = l->WorldEnd();
        if (!frustum.IntersectsBox(glm::min(a, b), glm::max(a, b))) continue;
        Vec3 along = b - a;
        Vec3 toEye = out.cameraPosition - (a + b) * 0.5f;
        Vec3 side = glm::cross(along, toEye);
        float len = glm::length(side);
        if (len < 1e-6f) continue;  // seen end-on: nothing to show
        side *= 0.5f * std::max(l->width, 0.0f) / len;
        const Vec3 corners[4] = {a - side, a + side, b + side, b - side};
        effectQuads_.push_back({nullptr, l->glow, static_cast<uint32_t>(effectScratch_.size())});
        PushQuad(effectScratch_, corners, l->color, 0.0f);
    }
    for (const Billboard* b : scene.Billboards()) {
        const Transform& t = b->GetTransform();
        Vec3 s = t.LocalScale();
        float half = 0.5f * b->size * std::max({s.x, s.y, s.z});
        Vec3 c = t.Position();
        if (!frustum.IntersectsBox(c - Vec3(half), c + Vec3(half))) continue;
        Vec3 r = right * half, u = up * half;
        const Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        const Image* texture = b->texture.get();
        float soft = (b->soft && texture == nullptr) ? 1.0f : 0.0f;
        effectQuads_.push_back({texture, b->glow, static_cast<uint32_t>(effectScratch_.size())});
        PushQuad(effectScratch_, corners, b->color, soft);
    }
    // Blended quads first (smoke darkens what is behind it), glowing ones on
    // top: adding light does not depend on order, so fire shows through smoke.
    std::stable_sort(effectQuads_.begin(), effectQuads_.end(),
                     [](const EffectQuad& x, const EffectQuad& y) {
                         return x.glow != y.glow ? y.glow : x.texture < y.texture;
                     });
    for (const EffectQuad& q : effectQuads_) {
        if (out.effectBatches.empty() || out.effectBatches.back().texture != q.texture ||
            out.effectBatches.back().glow != q.glow) {
            out.effectBatches.push_back(
                {q.texture, q.glow, static_cast<uint32_t>(out.effectVertices.size()), 0});
        }
        out.effectVertices.insert(out.effectVertices.end(), effectScratch_.begin() + q.firstVertex,
                                  effectScratch_.begin() + q.firstVertex + 6);
        out.effectBatches.back().vertexCount += 6;
    }
}

}  // namespace fc
