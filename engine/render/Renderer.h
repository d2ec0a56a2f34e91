#pragma once
// A drawing back end: the OpenGL renderer, or the null renderer when headless.

#include "engine/render/DrawList2D.h"
#include "engine/render/RenderFrame.h"

namespace fc {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the frame into the current target.
    virtual void Draw(const RenderFrame& frame) = 0;
    // May start the frame's shadow map while the frame has only its shadow
    // part (FrameBuilder::BuildShadowPart), so that a back end drawing on
    // other threads works on it while the rest is built. The Draw of the same
    // frame, its shadow part unchanged, then does not draw the map again; a
    // Draw without this call draws it itself.
    virtual void DrawShadows(const RenderFrame& frame) { (void)frame; }
    // Copies the last drawn picture (rows top to bottom). False when there is none.
    virtual bool ReadPixels(Image& out) = 0;
    virtual const char* Name() const = 0;
    // Draw calls made by the last Draw.
    virtual int DrawCalls() const = 0;
    // Waits until the drawing asked for so far is done (for timing).
    virtual void Finish() {}
    // The graphics context that held this back end's objects is gone (a
    // phone's app sent away, a reset driver): they are forgotten without a
    // call into the dead context, and the next Draw makes them all again in
    // the context current then.
    virtual void ContextLost() {}
};

}  // namespace fc
