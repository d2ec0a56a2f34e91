#include "engine/render/NullRenderer.h"

namespace fc {

void NullRenderer::Draw(const RenderFrame& frame) {
    ++frames_;
    // The calls a real back end would make, so headless runs report comparable figures.
    drawCalls_ = static_cast<int>(frame.batches.size() + frame.shadowBatches.size() +
                                  frame.effectBatches.size());
    for (const DrawList2D* layer : frame.overlays) drawCalls_ += static_cast<int>(layer->batches.size());
}

bool NullRenderer::ReadPixels(Image& /*out*/) { return false; }

}  // namespace fc
