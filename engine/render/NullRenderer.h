#pragma once
// The back end of headless runs: draws nothing, counts what it was given.

#include "engine/render/Renderer.h"

namespace fc {

class NullRenderer final : public Renderer {
public:
    void Draw(const RenderFrame& frame) override;
    bool ReadPixels(Image& out) override;
    const char* Name() const override { return "null"; }
    int DrawCalls() const override { return drawCalls_; }

    long FramesDrawn() const { return frames_; }

private:
    long frames_ = 0;
    int drawCalls_ = 0;
};

}  // namespace fc
