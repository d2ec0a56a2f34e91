#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/PrimitiveMeshes.h"

namespace fc {

namespace {

static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "instance layout read by the shaders");
static_assert(sizeof(MeshVertex) == 8 * sizeof(float), "vertex layout read by the shaders");
static_assert(sizeof(EffectVertex) == 10 * sizeof(float), "effect layout read by the shaders");
static_assert(sizeof(Vertex2D) == 8 * sizeof(float), "2D layout read by the shaders");

constexpr GLuint kInstanceAttrib = 3;  // 3..6 model matrix, 7 colour, 8 glow

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
};

// Grows a stream buffer to hold `bytes` and fills it; a fresh store each
// frame lets the driver keep drawing from the previous one.
void Stream(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) capacity = std::max(bytes, capacity * 3 / 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// A batch of one quad, window-aligned, whose corners show the picture's
// corners the right way up (u to the right, v down): its four vertices and
// the quad's window-pixel corners.
bool WholePictureQuad(const DrawList2D& list, const DrawBatch2D& b,
                      std::array<uint32_t, 4>& corners, Vec2& lo, Vec2& hi) {
    if (b.indexCount != 6 || b.firstIndex + 6 > list.indices.size()) return false;
    int found = 0;
    for (uint32_t k = b.firstIndex; k < b.firstIndex + 6; ++k) {
        uint32_t v = list.indices[k];
        if (v >= list.vertices.size()) return false;
        if (std::find(corners.begin(), corners.begin() + found, v) != corners.begin() + found)
            continue;
        if (found == 4) return false;
        corners[static_cast<size_t>(found++)] = v;
    }
    if (found != 4) return false;
    lo = hi = list.vertices[corners[0]].position;
    for (uint32_t v : corners) {
        lo = glm::min(lo, list.vertices[v].position);
        hi = glm::max(hi, list.vertices[v].position);
    }
    if (!(hi.x > lo.x && hi.y > lo.y)) return false;
    int seen = 0;  // one bit per corner: right | 2 * bottom
    for (uint32_t v : corners) {
        const Vertex2D& p = list.vertices[v];
        bool right = p.position.x == hi.x, bottom = p.position.y == hi.y;
        if ((!right && p.position.x != lo.x) || (!bottom && p.position.y != lo.y)) return false;
        if (p.uv != Vec2(right ? 1.0f : 0.0f, bottom ? 1.0f : 0.0f)) return false;
        seen |= 1 << ((right ? 1 : 0) | (bottom ? 2 : 0));
    }
    return seen == 0xF;
}

// A batch whose every vertex reads the same point of its picture: plain
// colour from a uniform patch (the interface's plain shapes read the font
// atlas's opaque strip). Nearest and filtered reads give the same texel.
bool OneTexel(const DrawList2D& list, const DrawBatch2D& b) {
    if (b.indexCount == 0 || b.firstIndex + b.indexCount > list.indices.size()) return false;
    const uint32_t first = list.indices[b.firstIndex];
    if (first >= list.vertices.size()) return false;
    const Vec2 uv = list.vertices[first].uv;
    for (uint32_t k = b.firstIndex + 1; k < b.firstIndex + b.indexCount; ++k) {
        uint32_t v = list.indices[k];
        if (v >= list.vertices.size() || list.vertices[v].uv != uv) return false;
    }
    return true;
}

}  // namespace

struct GlRenderer::Impl {
    bool es = false;
    // Mesh programs by variant: kTextured | kPointLights | kShadows | kFog.
    // kSunSide: a box's faces turned to the sun only (with kShadows) or
    // turned from it only (without); never with kPointLights.
    static constexpr int kTextured = 1, kPointLights = 2, kShadows = 4, kSunSide = 8, kFog = 16,
                         kMeshVariants = 32;
    std::array<GlProgram, kMeshVariants> meshPrograms;
    // Sky programs by the part of the screen they shade, and without / with
    // the sun's disc and halo.
    enum SkyPart { kWholeSky, kSkyAbove, kSkyBelow, kSkyParts };
    std::array<std::array<GlProgram, 2>, kSkyParts> skyPrograms;
    GlProgram shadowProgram, effectProgram, overlayProgram;
    std::array<std::array<GpuMesh, kMeshLodCount>, kPrimitiveShapeCount> meshes{};
    std::array<GpuMesh, kPrimitiveShapeCount> casterMeshes{};  // welded, for the shadow pass
    // The visible instances, and the shadow casters (filled apart, as the
    // shadow pass can go before the visible ones are known).
    GLuint instanceBuffer = 0, casterBuffer = 0;
    size_t instanceCapacity = 0, casterCapacity = 0;
    GLuint emptyVao = 0;
    GLuint effectVao = 0, effectBuffer = 0;
    size_t effectCapacity = 0;
    GLuint overlayVao = 0, overlayBuffer = 0, overlayIndices = 0;
    size_t overlayCapacity = 0, overlayIndexCapacity = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint overlaySampler = 0, exactSampler = 0;
    // The interface list as drawn: its vertices, with whole-picture quads
    // moved to whole pixels, and per batch the texture it reads nearest
    // (0: the picture's own, filtered).
    std::vector<Vertex2D> overlayVertices;
    std::vector<GLuint> exactTextures;
    int shadowSize = 0;
    GlTextureCache textures;
    int drawCalls = 0;
    int width = 0, height = 0;
    bool drawn = false;
    // The shadow map DrawShadows made, for the Draw of the same frame.
    struct Ahead {
        bool drawn = false;
        Mat4 shadowViewProjection{1.0f};
        size_t casters = 0;
    } shadowsAhead;
    // The software rasteriser starts on a pass only when it is flushed, and
    // queuing the view's geometry takes the main thread a sixth of a frame:
    // see FlushQueued.
    bool flushViewInParts = false;
    size_t trianglesQueued = 0;  // view triangles queued since the last flush
    bool abandoned = false;      // the context holding the names is gone: delete nothing

    ~Impl();
    void Forget();
    bool Init(std::string& error);
    static void UploadMesh(const MeshData& data, GpuMesh& m);
    static GLuint MakeDepthTexture(int size);
    void EnsureShadowMap(int size);
    void PointInstances(size_t firstInstance) const;
    // Plain and Textured draw the batches without / with a picture whose
    // `shadowed` and `fogged` are as asked and whose shape `boxes` lets
    // through; Shadow draws every batch with the welded caster meshes.
    enum class Pass { Plain, Textured, Shadow };
    enum class Boxes { Too, Not, Only };
    static bool Drawn(const MeshBatch& b, Pass pass, bool shadowed, bool fogged, Boxes boxes);
    // `instances`: the buffer the batches' instances are in.
    void DrawBatches(const std::vector<MeshBatch>& batches, GLuint instances, Pass pass,
                     bool shadowed = true, bool fogged = false, Boxes boxes = Boxes::Too);
    void FlushQueued(size_t triangles);
    // The opaque batches Drawn lets through, with mesh program `variant`.
    void DrawPart(const RenderFrame& f, Pass pass, bool shadowed, bool fogged, Boxes boxes,
                  int variant);
    void SetMeshUniforms(const GlProgram& p, const RenderFrame& f);

    void SetMeshState();
    void ShadowPass(const RenderFrame& f);
    void ReadShadowMapFirst(const RenderFrame& f);
    void OpaquePass(const RenderFrame& f);
    void SkyPass(const RenderFrame& f);
    // One part of the sky; `inverse` is the frame's inverse view-projection.
    void DrawSkyPart(const RenderFrame& f, const Mat4& inverse,
                     const RenderFrame::ScreenPolygon& part, SkyPart kind);
    void EffectPass(const RenderFrame& f);
    void OverlayPass(const RenderFrame& f, const DrawList2D* list);
    void PlacePicturesExactly(const RenderFrame& f, const DrawList2D& list);
};

GlRenderer::Impl::~Impl() {
    if (abandoned) {
        Forget();
        return;
    }
    auto release = [](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    };
    for (auto& levels : meshes) {
        for (GpuMesh& m : levels) release(m);
    }
    for (GpuMesh& m : casterMeshes) release(m);
    const GLuint buffers[] = {instanceBuffer, casterBuffer, effectBuffer, overlayBuffer,
                              overlayIndices};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {emptyVao, effectVao, overlayVao};
    glDeleteVertexArrays(3, arrays);
    glDeleteTextures(1, &shadowTexture);
    const GLuint samplers[] = {overlaySampler, exactSampler};
    glDeleteSamplers(2, samplers);
    glDeleteFramebuffers(1, &shadowFbo);
}

// Only the program and texture holders delete in their destructors; the
// rest are plain names, left behind with the dead context.
void GlRenderer::Impl::Forget() {
    for (GlProgram& p : meshPrograms) p.Forget();
    for (auto& part : skyPrograms) {
        for (GlProgram& p : part) p.Forget();
    }
    for (GlProgram* p : {&shadowProgram, &effectProgram, &overlayProgram}) p->Forget();
    textures.Forget();
}

bool GlRenderer::Impl::Init(std::string& error) {
    es = !epoxy_is_desktop_gl();
    for (int v = 0; v < kMeshVariants; ++v) {
        if ((v & kSunSide) != 0 && (v & kPointLights) != 0) continue;
        std::string defines;
        if ((v & kTextured) != 0) defines += "#define FC_TEXTURED 1\n";
        if ((v & kPointLights) != 0) defines += "#define FC_POINT_LIGHTS 1\n";
        if ((v & kShadows) != 0) defines += "#define FC_SHADOWS 1\n";
        if ((v & kSunSide) != 0) defines += "#define FC_SUN_SIDE 1\n";
        if ((v & kFog) != 0) defines += "#define FC_FOG 1\n";
        if (!meshPrograms[v].Build("mesh", glsl::MeshVertex(), glsl::MeshFragment(), es, error,
                                   defines.c_str())) {
            return false;
        }
    }
    const char* const skyParts[kSkyParts] = {"", "#define FC_SKY_ABOVE 1\n",
                                             "#define FC_SKY_BELOW 1\n"};
    for (int part = 0; part < kSkyParts; ++part) {
        for (int sun = 0; sun < 2; ++sun) {
            std::string defines =
                std::string(skyParts[part]) + (sun != 0 ? "#define FC_SUN 1\n" : "");
            if (!skyPrograms[static_cast<size_t>(part)][static_cast<size_t>(sun)].Build(
                    "sky", glsl::SkyVertex(), glsl::SkyFragment(), es, error, defines.c_str())) {
                return false;
            }
        }
    }
    if (!shadowProgram.Build("shadow", glsl::ShadowVertex(), glsl::ShadowFragment(), es, error) ||
        !effectProgram.Build("effect", glsl::EffectVertex(), glsl::EffectFragment(), es, error) ||
        !overlayProgram.Build("overlay", glsl::OverlayVertex(), glsl::OverlayFragment(), es,
                              error)) {
        return false;
    }
    glGenBuffers(1, &instanceBuffer);
    glGenBuffers(1, &casterBuffer);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    flushViewInParts = renderer != nullptr && std::strstr(renderer, "llvmpipe") != nullptr;
    for (int i = 0; i < kPrimitiveShapeCount; ++i) {
        auto shape = static_cast<PrimitiveShape>(i);
        for (int l = 0; l < kMeshLodCount; ++l)
            UploadMesh(PrimitiveMeshes::Get(shape, l), meshes[i][l]);
        UploadMesh(PrimitiveMeshes::GetShadowCaster(shape), casterMeshes[i]);
    }
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &effectVao);
    glGenBuffers(1, &effectBuffer);
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer);
    const GLsizei effectStride = sizeof(EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, effectStride,
                          Offset(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, effectStride,
                          Offset(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, effectStride,
                          Offset(offsetof(EffectVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, effectStride,
                          Offset(offsetof(EffectVertex, soft)));

    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayBuffer);
    glGenBuffers(1, &overlayIndices);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices);
    const GLsizei stride2d = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride2d, Offset(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride2d, Offset(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride2d, Offset(offsetof(Vertex2D, color)));
    glBindVertexArray(0);

    textures.Init();
    glGenFramebuffers(1, &shadowFbo);
    // The interface draws its pictures near their own size: one bilinear
    // read per pixel, without the per-pixel choice of a mip level that a
    // software rasteriser pays heavily for across the HUD.
    glGenSamplers(1, &overlaySampler);
    glSamplerParameteri(overlaySampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(overlaySampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(overlaySampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(overlaySampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &exactSampler);
    glSamplerParameteri(exactSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(exactSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(exactSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(exactSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(status) + " while setting up the renderer";
        return false;
    }
    return true;
}

void GlRenderer::Impl::UploadMesh(const MeshData& data, GpuMesh& m) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
    for (GLuint a = kInstanceAttrib; a < kInstanceAttrib + 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(0);
}

GLuint GlRenderer::Impl::MakeDepthTexture(int size) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // 16 bits: the box is some 140 m deep, so a step is about 2 mm, far finer
    // than the shadow bias; and half the bytes of a 24-bit map, which the
    // software rasteriser reads once for every lit pixel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // One compare per pixel: filtered compares cost four fetches, which a
    // software rasteriser feels across the whole floor.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return t;
}

void GlRenderer::Impl::EnsureShadowMap(int size) {
    if (shadowTexture != 0 && shadowSize == size) return;
    if (shadowTexture != 0) glDeleteTextures(1, &shadowTexture);
    shadowTexture = MakeDepthTexture(size);
    shadowSize = size;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

// Points the bound mesh's instance attributes at `firstInstance` in the
// instance buffer (base-instance draws are not in OpenGL ES 3.0).
void GlRenderer::Impl::PointInstances(size_t firstInstance) const {
    const GLsizei stride = sizeof(MeshInstance);
    size_t base = firstInstance * sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(kInstanceAttrib + c, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + c * sizeof(Vec4)));
    }
    glVertexAttribPointer(kInstanceAttrib + 4, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(kInstanceAttrib + 5, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, emissive)));
}

bool GlRenderer::Impl::Drawn(const MeshBatch& b, Pass pass, bool shadowed, bool fogged,
                             Boxes boxes) {
    if (pass == Pass::Shadow) return true;
    const bool box = b.shape == PrimitiveShape::Cube;
    return (b.texture != nullptr) == (pass == Pass::Textured) && b.shadowed == shadowed &&
           b.fogged == fogged && !(boxes == Boxes::Not && box) && !(boxes == Boxes::Only && !box);
}

void GlRenderer::Impl::DrawBatches(const std::vector<MeshBatch>& batches, GLuint instances,
                                   Pass pass, bool shadowed, bool fogged, Boxes boxes) {
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (const MeshBatch& b : batches) {
        if (!Drawn(b, pass, shadowed, fogged, boxes)) continue;
        const GpuMesh& m =
            pass == Pass::Shadow
                ? casterMeshes[static_cast<size_t>(b.shape)]
                : meshes[static_cast<size_t>(b.shape)][std::min<size_t>(b.lod, kMeshLodCount - 1)];
        glBindVertexArray(m.vao);
        PointInstances(b.firstInstance);
        if (pass == Pass::Textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        }
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++drawCalls;
        if (pass != Pass::Shadow)
            FlushQueued(static_cast<size_t>(m.indexCount / 3) * b.instanceCount);
    }
}

// The software rasteriser draws nothing of a pass until it is flushed, and
// meanwhile the main thread queues the view's geometry alone: on our
// weak-phone benchmark about 2 of 14 ms, with the rasteriser's threads idle.
// Handed over in parts (the clear, then every 6,000 triangles or so), the
// view is drawn while the rest is queued. Each part costs the rasteriser a
// walk over the tiles it touches: parts of 3,000 or 4,000 triangles came
// out slower, and the clear alone, with no parts after it, slower still. On a
// tiling GPU a flush inside a pass would store and reload the whole picture,
// so only this driver is handed the view in parts.
void GlRenderer::Impl::FlushQueued(size_t triangles) {
    constexpr size_t kTrianglesPerPart = 6000;
    if (!flushViewInParts) return;
    trianglesQueued += triangles;
    if (trianglesQueued < kTrianglesPerPart) return;
    glFlush();
    trianglesQueued = 0;
}

void GlRenderer::Impl::SetMeshState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind so that cross(b - a, c - a) points outwards; seen through
    // the left-handed view that is clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
}

void GlRenderer::Impl::ShadowPass(const RenderFrame& f) {
    Stream(GL_ARRAY_BUFFER, casterBuffer, casterCapacity, f.shadowInstances.data(),
           f.shadowInstances.size() * sizeof(MeshInstance));
    EnsureShadowMap(f.shadowMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The outermost texels keep the far depth: clamped to the edge, the map
    // gives points outside the box a far texel, so they come out lit untested.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, shadowSize - 2, shadowSize - 2);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadowProgram.Use();
    glUniformMatrix4fv(shadowProgram.Location("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(f.shadowViewProjection));
    DrawBatches(f.shadowBatches, casterBuffer, Pass::Shadow);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

// A software rasteriser waits at the first draw that reads a map it has just
// drawn until the map is finished, and it then also runs whatever of the view
// is queued by that point. After the view's clear, that split the view in two
// passes over the screen (the clear alone, then the rest) and left the
// rasteriser idle while the opaque batches were queued: about a tenth of a
// frame on our weak-phone benchmark. So an empty draw reads the map first,
// before the clear, and the wait finds nothing of the view queued. No
// attribute is enabled, so every column of the model matrix reads (0, 0, 0, 1)
// and the three corners fall on one point: no pixel is drawn. Other drivers
// order the read after the shadow pass anyway and pay for one empty draw.
void GlRenderer::Impl::ReadShadowMapFirst(const RenderFrame& f) {
    SetMeshUniforms(meshPrograms[kShadows], f);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::Impl::OpaquePass(const RenderFrame& f) {
    // Plain surfaces and pictured ones, and batches that can be in shadow and
    // those that cannot, use separate programs, so each pixel samples only
    // the textures it needs. Boxes that can be in shadow go in two parts: the
    // faces turned to the sun with the shadow lookup, those turned from it
    // without (the sun adds nothing there); with lamps they go whole, the
    // lamps lighting every face. Batches wholly nearer than the fog's start
    // go without the fog, ahead of the rest: they hide some of them.
    // Shadowed batches first, in the builder's order.
    const int points = f.pointLights.empty() ? 0 : kPointLights;
    for (int textured : {0, kTextured}) {
        const Pass pass = textured != 0 ? Pass::Textured : Pass::Plain;
        for (int shadows : {kShadows, 0}) {
            const bool shadowed = shadows != 0;
            const bool split = shadowed && points == 0;
            for (int fog : {0, kFog}) {
                const bool fogged = fog != 0;
                DrawPart(f, pass, shadowed, fogged, split ? Boxes::Not : Boxes::Too,
                         textured | points | shadows | fog);
                if (!split) continue;
                DrawPart(f, pass, true, fogged, Boxes::Only, textured | kShadows | kSunSide | fog);
                DrawPart(f, pass, true, fogged, Boxes::Only, textured | kSunSide | fog);
            }
        }
    }
}

void GlRenderer::Impl::DrawPart(const RenderFrame& f, Pass pass, bool shadowed, bool fogged,
                                Boxes boxes, int variant) {
    if (std::none_of(f.batches.begin(), f.batches.end(),
                     [&](const MeshBatch& b) { return Drawn(b, pass, shadowed, fogged, boxes); })) {
        return;
    }
    SetMeshUniforms(meshPrograms[static_cast<size_t>(variant)], f);
    DrawBatches(f.batches, instanceBuffer, pass, shadowed, fogged, boxes);
}

void GlRenderer::Impl::SetMeshUniforms(const GlProgram& p, const RenderFrame& f) {
    p.Use();
    glUniformMatrix4fv(p.Location("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(f.viewProjection));
    glUniformMatrix4fv(p.Location("uShadowViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(f.shadowViewProjection));
    glUniform3fv(p.Location("uCameraPos"), 1, glm::value_ptr(f.cameraPosition));
    glUniform3fv(p.Location("uSunDir"), 1, glm::value_ptr(f.sunDirection));
    Vec3 sun = f.hasSun ? f.sunColor : Vec3(0.0f);
    glUniform3fv(p.Location("uSunColor"), 1, glm::value_ptr(sun));
    glUniform3fv(p.Location("uAmbient"), 1, glm::value_ptr(f.ambient));
    glUniform1f(p.Location("uShadowBias"), f.shadowBias);
    glUniform1i(p.Location("uTexture"), 0);
    glUniform1i(p.Location("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    // Only the FC_SHADOWS variants read it, for batches of frames with shadows,
    // after the shadow pass has made it.
    glBindTexture(GL_TEXTURE_2D, f.shadows ? shadowTexture : 0);

    std::array<Vec4, kMaxPointLights> posRange{};
    std::array<Vec3, kMaxPointLights> colors{};
    int count = static_cast<int>(std::min<size_t>(f.pointLights.size(), kMaxPointLights));
    for (int i = 0; i < count; ++i) {
        posRange[i] = Vec4(f.pointLights[i].position, std::max(f.pointLights[i].range, 1e-3f));
        colors[i] = f.pointLights[i].color;
    }
    glUniform1i(p.Location("uPointCount"), count);
    glUniform4fv(p.Location("uPointPosRange[0]"), kMaxPointLights, glm::value_ptr(posRange[0]));
    glUniform3fv(p.Location("uPointColor[0]"), kMaxPointLights, glm::value_ptr(colors[0]));
    glUniform3fv(p.Location("uFogColor"), 1, glm::value_ptr(f.fogColor));
    glUniform2f(p.Location("uFogRange"), f.fogStart, f.fogEnd);
    // View depth of a world point is the third row of the view matrix.
    Vec4 depthRow(f.view[0][2], f.view[1][2], f.view[2][2], f.view[3][2]);
    glUniform4fv(p.Location("uViewDepth"), 1, glm::value_ptr(depthRow));
}

void GlRenderer::Impl::SkyPass(const RenderFrame& f) {
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // the sky parts' winding is not the meshes'
    glBindVertexArray(emptyVao);
    // The rows under skyFirstRow already hold the ground colour from the
    // clear: skipping them spares a depth test per pixel of the floor.
    int first = std::clamp(f.skyFirstRow, 0, f.height);
    if (first > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, first, f.width, f.height - first);
    }
    const Mat4 inverse = glm::inverse(f.viewProjection);
    if (f.skySplit) {
        DrawSkyPart(f, inverse, f.skyAbove, kSkyAbove);
        DrawSkyPart(f, inverse, f.skyBelow, kSkyBelow);
    } else {
        DrawSkyPart(f, inverse, f.skyAbove, kWholeSky);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LESS);
}

void GlRenderer::Impl::DrawSkyPart(const RenderFrame& f, const Mat4& inverse,
                                   const RenderFrame::ScreenPolygon& part, SkyPart kind) {
    const int count = std::clamp(part.count, 0, static_cast<int>(part.corners.size()));
    if (count < 3) return;
    // The builder blackens a glow that shows nowhere in the picture.
    const bool sun = f.hasSun && f.sunGlow != Vec3(0.0f);
    const GlProgram& p = skyPrograms[kind][sun ? 1 : 0];
    p.Use();
    glUniformMatrix4fv(p.Location("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(p.Location("uCameraPos"), 1, glm::value_ptr(f.cameraPosition));
    glUniform2fv(p.Location("uCorners[0]"), count, glm::value_ptr(part.corners[0]));
    glUniform3fv(p.Location("uSkyTop"), 1, glm::value_ptr(f.skyTop));
    glUniform3fv(p.Location("uSkyHorizon"), 1, glm::value_ptr(f.skyHorizon));
    glUniform3fv(p.Location("uSkyGround"), 1, glm::value_ptr(f.skyGround));
    glUniform3fv(p.Location("uSunDir"), 1, glm::value_ptr(f.sunDirection));
    Vec3 glow = f.hasSun ? f.sunGlow : Vec3(0.0f);
    glUniform3fv(p.Location("uSunGlow"), 1, glm::value_ptr(glow));
    glDrawArrays(GL_TRIANGLE_FAN, 0, count);
    ++drawCalls;
}

void GlRenderer::Impl::EffectPass(const RenderFrame& f) {
    if (f.effectVertices.empty()) return;
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    effectProgram.Use();
    glUniformMatrix4fv(effectProgram.Location("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(f.viewProjection));
    glUniform1i(effectProgram.Location("uTexture"), 0);
    glBindVertexArray(effectVao);
    Stream(GL_ARRAY_BUFFER, effectBuffer, effectCapacity, f.effectVertices.data(),
           f.effectVertices.size() * sizeof(EffectVertex));
    glActiveTexture(GL_TEXTURE0);
    for (const EffectBatch& b : f.effectBatches) {
        glBlendFunc(GL_SRC_ALPHA, b.glow ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex),
                     static_cast<GLsizei>(b.vertexCount));
        ++drawCalls;
    }
    glDisable(GL_BLEND);
}

// Fills overlayVertices and exactTextures. Nearest reads cost the software
// rasteriser half of a filtered read on every HUD pixel, so batches are
// read nearest wherever that gives the filtered picture or a sharper one:
// plain colour, and a batch that is one window-aligned quad showing its
// whole picture upright at no more than the picture's size in framebuffer
// pixels, which is moved to the nearest whole pixels and drawn from a copy
// shrunk to exactly that many texels. Anything else keeps its filtered draw.
void GlRenderer::Impl::PlacePicturesExactly(const RenderFrame& f, const DrawList2D& list) {
    overlayVertices.assign(list.vertices.begin(), list.vertices.end());
    exactTextures.assign(list.batches.size(), 0);
    const float sx = static_cast<float>(f.width) / std::max(f.windowSize.x, 1.0f);
    const float sy = static_cast<float>(f.height) / std::max(f.windowSize.y, 1.0f);
    for (size_t i = 0; i < list.batches.size(); ++i) {
        const DrawBatch2D& b = list.batches[i];
        if (b.image == nullptr || OneTexel(list, b)) {  // plain colour
            exactTextures[i] = textures.Get(b.image);
            continue;
        }
        std::array<uint32_t, 4> corners{};
        Vec2 lo(0.0f), hi(0.0f);
        if (!WholePictureQuad(list, b, corners, lo, hi)) continue;
        const float x0 = std::round(lo.x * sx), x1 = std::round(hi.x * sx);
        const float y0 = std::round(lo.y * sy), y1 = std::round(hi.y * sy);
        // Checked as floats: a size past int's range must not reach the cast.
        const float w = x1 - x0, h = y1 - y0;
        if (!(w >= 1.0f && h >= 1.0f && w <= static_cast<float>(b.image->width) &&
              h <= static_cast<float>(b.image->height)))
            continue;
        TexelBox box;
        GLuint t = textures.GetShrunk(b.image, static_cast<int>(w), static_cast<int>(h), &box);
        if (t == 0) continue;
        // Cut down to the copy's covered texels: a transparent texel leaves
        // the pixel under it as it was, and the icons are mostly margin
        // (about a fifth of the HUD's blended pixels).
        if (box.x1 <= box.x0) box = {0, 0, 1, 1};  // nothing shows: one pixel drawn for it
        const Vec2 uvLo(box.x0 / w, box.y0 / h), uvHi(box.x1 / w, box.y1 / h);
        for (uint32_t c : corners) {
            Vertex2D& v = overlayVertices[c];
            const bool right = v.position.x == hi.x, bottom = v.position.y == hi.y;
            v.position = {(x0 + static_cast<float>(right ? box.x1 : box.x0)) / sx,
                          (y0 + static_cast<float>(bottom ? box.y1 : box.y0)) / sy};
            v.uv = {right ? uvHi.x : uvLo.x, bottom ? uvHi.y : uvLo.y};
        }
        exactTextures[i] = t;
    }
}

void GlRenderer::Impl::OverlayPass(const RenderFrame& f, const DrawList2D* list) {
    if (list == nullptr || list->batches.empty() || list->vertices.empty()) return;
    PlacePicturesExactly(f, *list);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    overlayProgram.Use();
    glUniform2f(overlayProgram.Location("uWindowSize"), f.windowSize.x, f.windowSize.y);
    glUniform1i(overlayProgram.Location("uTexture"), 0);
    glBindVertexArray(overlayVao);
    Stream(GL_ARRAY_BUFFER, overlayBuffer, overlayCapacity, overlayVertices.data(),
           overlayVertices.size() * sizeof(Vertex2D));
    Stream(GL_ELEMENT_ARRAY_BUFFER, overlayIndices, overlayIndexCapacity, list->indices.data(),
           list->indices.size() * sizeof(uint32_t));
    glActiveTexture(GL_TEXTURE0);
    GLuint sampler = overlaySampler;
    glBindSampler(0, sampler);
    for (size_t i = 0; i < list->batches.size(); ++i) {
        const DrawBatch2D& b = list->batches[i];
        if (b.indexCount == 0 || b.firstIndex + b.indexCount > list->indices.size()) continue;
        const GLuint exact = exactTextures[i];
        if (GLuint want = exact != 0 ? exactSampler : overlaySampler; want != sampler) {
            sampler = want;
            glBindSampler(0, sampler);
        }
        glBindTexture(GL_TEXTURE_2D, exact != 0 ? exact : textures.Get(b.image));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       Offset(b.firstIndex * sizeof(uint32_t)));
        ++drawCalls;
    }
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->Init(error)) return nullptr;
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

bool GlRenderer::IsEs() const {
    return impl_->es;
}

int GlRenderer::DrawCalls() const {
    return impl_->drawCalls;
}

void GlRenderer::Finish() {
    if (!lost_) glFinish();
}

void GlRenderer::ContextLost() {
    impl_->abandoned = true;
    lost_ = true;
    rebuildFailed_ = false;
}

bool GlRenderer::Rebuild() {
    auto fresh = std::make_unique<Impl>();
    std::string error;
    if (!fresh->Init(error)) {
        if (!rebuildFailed_) Log::Error("Renderer: cannot make its objects again: " + error);
        rebuildFailed_ = true;
        return false;
    }
    impl_ = std::move(fresh);
    lost_ = false;
    Log::Line("Renderer: objects made again in the new context");
    return true;
}

// The shadow map is a pass of its own: handed to the driver at once, it is
// drawn while the rest of the frame is built (on the software rasteriser, by
// its threads while the main thread collects the visible meshes).
void GlRenderer::DrawShadows(const RenderFrame& f) {
    if (lost_ && !Rebuild()) return;
    Impl& r = *impl_;
    r.shadowsAhead.drawn = false;
    if (!f.hasCamera || !f.shadows) return;
    r.drawCalls = 0;
    r.SetMeshState();
    r.ShadowPass(f);
    glFlush();
    r.shadowsAhead = {true, f.shadowViewProjection, f.shadowInstances.size()};
}

void GlRenderer::Draw(const RenderFrame& f) {
    if (lost_ && !Rebuild()) return;
    Impl& r = *impl_;
    const bool shadows = f.hasCamera && f.shadows;
    const bool ahead = shadows && r.shadowsAhead.drawn &&
                       r.shadowsAhead.shadowViewProjection == f.shadowViewProjection &&
                       r.shadowsAhead.casters == f.shadowInstances.size();
    r.shadowsAhead.drawn = false;
    if (!ahead) r.drawCalls = 0;
    r.width = f.width;
    r.height = f.height;
    Stream(GL_ARRAY_BUFFER, r.instanceBuffer, r.instanceCapacity, f.instances.data(),
           f.instances.size() * sizeof(MeshInstance));
    r.SetMeshState();
    if (shadows && !ahead) r.ShadowPass(f);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
    if (shadows) r.ReadShadowMapFirst(f);
    // With a sky the clear is its colour under the horizon (see skyFirstRow).
    Vec3 clear = !f.hasCamera ? Vec3(0.0f) : (f.skyGradient ? f.skyGround : f.clearColor);
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glDepthMask(GL_TRUE);
    // The stencil goes with the depth: on a combined depth-stencil buffer a
    // clear of the depth alone has to keep each pixel's stencil bits, which
    // the software rasteriser does pixel by pixel instead of filling memory.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    r.trianglesQueued = 0;
    if (r.flushViewInParts) glFlush();  // the clear is the first part (see FlushQueued)
    if (f.hasCamera) {
        r.OpaquePass(f);
        if (f.skyGradient) r.SkyPass(f);
        r.EffectPass(f);
    }
    for (const DrawList2D* layer : f.overlays) r.OverlayPass(f, layer);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    r.textures.EndFrame();
    r.drawn = true;
}

bool GlRenderer::ReadPixels(Image& out) {
    const Impl& r = *impl_;
    if (lost_ || !r.drawn || r.width <= 0 || r.height <= 0) return false;
    out.width = r.width;
    out.height = r.height;
    out.rgba.assign(static_cast<size_t>(r.width) * r.height * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // OpenGL rows run bottom to top; pictures run top to bottom.
    size_t row = static_cast<size_t>(r.width) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < r.height / 2; ++y) {
        uint8_t* a = out.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = out.rgba.data() + static_cast<size_t>(r.height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    ++out.version;
    return true;
}

}  // namespace fc
