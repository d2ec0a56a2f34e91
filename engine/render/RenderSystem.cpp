/*
 * Runs each frame through one shared frame_: the shadow part is built and offered to the back end,
 * then the view part and the 2D layers are added and the whole is drawn. A requested screenshot is
 * read back only after that draw, so it shows the frame just finished.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

namespace fc {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> backend) : backend_(std::move(backend)) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetTargetSize(int width, int height, Vec2 windowSize) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    windowSize_ = glm::max(windowSize, Vec2(1.0f));
}

void RenderSystem::Render() {
    builder_.BuildShadowPart(*this, width_, height_, windowSize_, frame_);
    backend_->DrawShadows(frame_);
    builder_.BuildViewPart(*this, frame_);
    frame_.overlays.clear();
    frame_.overlays.push_back(&overlay_);
    frame_.overlays.insert(frame_.overlays.end(), layers_.begin(), layers_.end());
    backend_->Draw(frame_);
    // The frame only borrows its layers. Dropping the pointers keeps LastFrame() from holding one
    // to a layer that is detached and destroyed before the next frame.
    frame_.overlays.clear();
    overlay_.Clear();
    if (!screenshotPath_.empty()) WritePendingScreenshot();
}

void RenderSystem::AttachLayer(const DrawList2D& layer) {
    if (std::find(layers_.begin(), layers_.end(), &layer) == layers_.end()) layers_.push_back(&layer);
}

void RenderSystem::DetachLayer(const DrawList2D& layer) {
    layers_.erase(std::remove(layers_.begin(), layers_.end(), &layer), layers_.end());
}

void RenderSystem::RequestScreenshot(std::string path) {
    screenshotPath_ = std::move(path);
    screenshotWritten_ = false;
}

void RenderSystem::WritePendingScreenshot() {
    std::string path = std::move(screenshotPath_);
    // Cleared before anything can fail, so a failed request is not tried again every frame; a
    // moved-from string is not guaranteed to be empty.
    screenshotPath_.clear();
    Image picture;
    if (!backend_->ReadPixels(picture)) {
        Log::Error("Screenshot " + path + " not written: the " + backend_->Name() +
                   " renderer keeps no picture");
        return;
    }
    if (!PngWriter::Write(picture, path)) {
        Log::Error("Screenshot " + path + " could not be written");
        return;
    }
    screenshotWritten_ = true;
    Log::Line("Screenshot written to " + path + " (" + std::to_string(picture.width) + "x" +
              std::to_string(picture.height) + ")");
}

}  // namespace fc
