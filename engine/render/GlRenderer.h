#pragma once
// The OpenGL back end (OpenGL 3.3 core, or OpenGL ES 3.0 with the same
// shaders): a shadow pass for the sun, instanced meshes lit by the sun, the
// ambient term and up to four point lights, optional fog, the sky gradient,
// camera-facing effects, then the 2D layer in window pixels on top.
// Draws into the framebuffer current when Draw is called.
//
// Context loss: after ContextLost every program, buffer, texture (pictures,
// the font atlas, HUD icons) and the shadow map's framebuffer are forgotten
// and made again at the next Draw, from the built-in meshes, the shader
// sources and the Images drawn. Until a Draw succeeds ReadPixels has nothing.

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace fc {

class GlRenderer final : public Renderer {
public:
    // Builds programs and buffers in the current context; nullptr with `error` filled on failure.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;

    void Draw(const RenderFrame& frame) override;
    void DrawShadows(const RenderFrame& frame) override;
    bool ReadPixels(Image& out) override;
    const char* Name() const override { return "opengl"; }
    int DrawCalls() const override;
    void Finish() override;
    void ContextLost() override;
    // True on OpenGL ES (GLSL ES 3.00 shaders).
    bool IsEs() const;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    bool Rebuild();
    std::unique_ptr<Impl> impl_;
    bool lost_ = false;           // impl_ holds names of a dead context
    bool rebuildFailed_ = false;  // said once per loss
};

}  // namespace fc
