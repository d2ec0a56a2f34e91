#pragma once
// The back end of a headless run that takes a screenshot: the offscreen
// OpenGL renderer draws only the frame armed for the picture and skips every
// other one, so a headless run with a picture costs about what one without
// does (software OpenGL would otherwise draw every simulated frame).

#include <memory>

#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"

namespace fc {

class ScreenshotFrameRenderer final : public Renderer {
public:
    explicit ScreenshotFrameRenderer(std::unique_ptr<GlRenderer> gl) : gl_(std::move(gl)) {}

    // The next Draw draws (once).
    void ArmNextFrame() { armed_ = true; }

    void Draw(const RenderFrame& frame) override;
    // The picture of the last frame drawn; false before the first.
    bool ReadPixels(Image& out) override { return gl_->ReadPixels(out); }
    const char* Name() const override { return gl_->Name(); }
    // Draw calls of the last Draw (0 for a skipped frame).
    int DrawCalls() const override { return drawCalls_; }
    void Finish() override { gl_->Finish(); }

private:
    std::unique_ptr<GlRenderer> gl_;
    bool armed_ = false;
    int drawCalls_ = 0;
};

}  // namespace fc
