#pragma once
// The renderer's world service: the registry of scene components that draw
// (meshes, cameras, lights, tracers, billboards, the sky and fog), the 2D layer drawn above
// the scene, and the back end that draws them (OpenGL, or the null renderer
// when headless).
//
// Each frame, in OnAfterLateUpdate, it builds a RenderFrame (culling and
// batching) and hands it to the back end; the window system presents the
// picture at the end of the frame. Add it after any system that fills a 2D
// layer in its own OnAfterLateUpdate (the interface). Its own layer,
// Overlay(), is cleared after each drawn frame (producers append to it every
// frame, from OnUpdate or OnLateUpdate); attached layers are drawn after it
// as they are.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace fc {

class MeshRenderer;
class Camera;
class DirectionalLight;
class PointLight;
class LineRenderer;
class Billboard;
class Atmosphere;

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(std::unique_ptr<Renderer> backend);
    ~RenderSystem() override;

    // Drawable size in pixels and the window size the 2D layer uses (they differ on high-DPI screens).
    void SetTargetSize(int width, int height, Vec2 windowSize);
    void SetTargetSize(int width, int height) { SetTargetSize(width, height, Vec2(width, height)); }

    // The 2D layer in window pixels, drawn above the scene this frame.
    DrawList2D& Overlay() { return overlay_; }
    // Another 2D layer (not owned) drawn above Overlay() every frame until
    // detached, in attach order. It must outlive the attachment.
    void AttachLayer(const DrawList2D& layer);
    void DetachLayer(const DrawList2D& layer);

    // Builds and draws one frame now (also done every frame in OnAfterLateUpdate).
    void Render();
    // Writes the next drawn frame to `path` as PNG (logs the outcome).
    void RequestScreenshot(std::string path);
    // Whether the last requested screenshot was written (false while it waits
    // for its frame, and after a failure).
    bool ScreenshotWritten() const { return screenshotWritten_; }
    // Copies the last drawn picture; false with the null renderer.
    bool ReadLastFrame(Image& out) { return backend_->ReadPixels(out); }

    Renderer& Backend() { return *backend_; }
    const RenderFrame& LastFrame() const { return frame_; }

    void OnAfterLateUpdate() override { Render(); }

    // Registration, called by the components as they are enabled and disabled.
    void Add(MeshRenderer& c) { AddUnique(meshes_, &c); }
    void Remove(MeshRenderer& c) { RemoveFrom(meshes_, &c); }
    void Add(Camera& c) { AddUnique(cameras_, &c); }
    void Remove(Camera& c) { RemoveFrom(cameras_, &c); }
    void Add(DirectionalLight& c) { AddUnique(suns_, &c); }
    void Remove(DirectionalLight& c) { RemoveFrom(suns_, &c); }
    void Add(PointLight& c) { AddUnique(pointLights_, &c); }
    void Remove(PointLight& c) { RemoveFrom(pointLights_, &c); }
    void Add(LineRenderer& c) { AddUnique(lines_, &c); }
    void Remove(LineRenderer& c) { RemoveFrom(lines_, &c); }
    void Add(Billboard& c) { AddUnique(billboards_, &c); }
    void Remove(Billboard& c) { RemoveFrom(billboards_, &c); }
    void Add(Atmosphere& c) { AddUnique(atmospheres_, &c); }
    void Remove(Atmosphere& c) { RemoveFrom(atmospheres_, &c); }

    const std::vector<MeshRenderer*>& Meshes() const { return meshes_; }
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<DirectionalLight*>& Suns() const { return suns_; }
    const std::vector<PointLight*>& PointLights() const { return pointLights_; }
    const std::vector<LineRenderer*>& Lines() const { return lines_; }
    const std::vector<Billboard*>& Billboards() const { return billboards_; }
    const std::vector<Atmosphere*>& Atmospheres() const { return atmospheres_; }

  private:
    template <class T>
    static void AddUnique(std::vector<T*>& list, T* c) {
        for (T* existing : list) {
            if (existing == c) return;
        }
        list.push_back(c);
    }
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* c) {
        // Order kept: the earliest enabled camera and sun win ties.
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == c) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void WritePendingScreenshot();

    std::unique_ptr<Renderer> backend_;
    FrameBuilder builder_;
    RenderFrame frame_;
    DrawList2D overlay_;
    std::vector<const DrawList2D*> layers_;
    std::string screenshotPath_;
    bool screenshotWritten_ = false;
    int width_ = 1280;
    int height_ = 720;
    Vec2 windowSize_{1280.0f, 720.0f};
    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    std::vector<DirectionalLight*> suns_;
    std::vector<PointLight*> pointLights_;
    std::vector<LineRenderer*> lines_;
    std::vector<Billboard*> billboards_;
    std::vector<Atmosphere*> atmospheres_;
};

}  // namespace fc
