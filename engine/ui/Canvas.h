#pragma once
// The root of an interface: every active object below it that carries a
// RectTransform is laid out in canvas units and drawn above the 3D scene,
// parents before children, children in child order. Several canvases draw
// by sortOrder (lower first), then in the order they were enabled.
//
// Scaling (window pixels per canvas unit):
//   ScaleWithScreenSize: the reference resolution is fitted to the window by
//     matchWidthOrHeight: 0 fits the width, 1 fits the height, values between
//     blend the two logarithmically, s = 2^lerp(log2(w / refW), log2(h / refH), m).
//     The canvas then spans window size / s units, so at a window of another
//     aspect the short side keeps its reference length and anchors spread out.
//   FitReference: the whole reference resolution fits in the window,
//     s = min(w / refW, h / refH): the canvas spans at least the reference in
//     both directions, so anything laid out inside the reference stays on
//     screen in a window of any aspect (a landscape layout in an upright
//     phone shrinks instead of running off its sides). matchWidthOrHeight
//     is not read.
//   ConstantPixelSize: s = scaleFactor.
//
// Designer fields (defaults):
//   scaleMode           ScaleWithScreenSize
//   referenceResolution (1920, 1080) canvas units  [Limit: > 0]
//   matchWidthOrHeight  1 (fit height)             [Limit: 0..1]
//   scaleFactor         1, for ConstantPixelSize   [Limit: > 0]
//   sortOrder           0

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

enum class CanvasScaleMode { ScaleWithScreenSize, FitReference, ConstantPixelSize };

class Canvas : public Component {
  public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 1.0f;
    float scaleFactor = 1.0f;
    int sortOrder = 0;

    // Window pixels per canvas unit for a window of `windowSize` pixels.
    float ScaleFor(Vec2 windowSize) const;
    // The canvas' extent in canvas units for that window.
    Vec2 SizeFor(Vec2 windowSize) const { return windowSize / ScaleFor(windowSize); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace fc
