/*
 * Draw disarms before drawing, so one ArmNextFrame gives one drawn frame.
 */
#include "app/ScreenshotFrameRenderer.h"

namespace fc {

void ScreenshotFrameRenderer::Draw(const RenderFrame& frame) {
    drawCalls_ = 0;
    if (!armed_) return;
    armed_ = false;
    gl_->Draw(frame);
    drawCalls_ = gl_->DrawCalls();
}

}  // namespace fc
