/*
 * Turns anchors, pivot and sizes into a rect inside the parent, and caches the transforms that
 * carry it to the canvas and the window. ComputeRect and ComputePivotPoint only read the layout
 * fields, while StoreLayout fills the cache that the conversions read. A move between layout
 * passes shifts anchoredPosition and the cache together.
 */
#include "engine/ui/RectTransform.h"

namespace fc {

void RectTransform::SetFixed(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    // With stretched anchors sizeDelta shrinks the box and anchoredPosition
    // moves its centre, so margins split into both.
    sizeDelta = Vec2(-(left + right), -(bottom + top));
    // Margins 10 left and 30 right give a width change of -40 and a shift of -10, so a parent
    // spanning 0..100 yields a rect spanning 10..70.
    anchoredPosition = Vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

UiRect RectTransform::ComputeRect(const UiRect& parentRect) const {
    Vec2 parentSize = parentRect.Size();
    Vec2 boxMin = parentRect.min + anchorMin * parentSize;
    Vec2 boxMax = parentRect.min + anchorMax * parentSize;
    Vec2 size = (boxMax - boxMin) + sizeDelta;
    Vec2 pivotPoint = ComputePivotPoint(parentRect);
    UiRect r;
    r.min = pivotPoint - size * pivot;
    r.max = r.min + size;
    return r;
}

Vec2 RectTransform::ComputePivotPoint(const UiRect& parentRect) const {
    Vec2 parentSize = parentRect.Size();
    Vec2 boxMin = parentRect.min + anchorMin * parentSize;
    Vec2 boxMax = parentRect.min + anchorMax * parentSize;
    return boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
}

void RectTransform::StoreLayout(const UiRect& localRect, Vec2 pivotPoint,
                                const Affine2& parentToCanvas, const Affine2& canvasToWindow) {
    localRect_ = localRect;
    pivotPoint_ = pivotPoint;
    parentToCanvas_ = parentToCanvas;
    canvasToWindow_ = canvasToWindow;
    // Scaling about the pivot: p -> pivot + (p - pivot) * s.
    Vec2 s(localScale.x, localScale.y);
    // The offset keeps the pivot in place: at pivot 100 and scale 0.5 it is 50, and 100 * 0.5 + 50
    // is 100 again.
    Affine2 own{s, pivotPoint * (Vec2(1.0f) - s)};
    localToCanvas_ = parentToCanvas.After(own);
    localToWindow_ = canvasToWindow.After(localToCanvas_);
    hasLayout_ = true;
}

Vec2 RectTransform::CanvasPosition() const {
    return parentToCanvas_.Apply(pivotPoint_);
}

void RectTransform::SetCanvasPosition(Vec2 canvasPoint) {
    Affine2 inverse;
    // A parent transform without an inverse can't map the point back, so the element stays where
    // it is.
    if (!parentToCanvas_.Invert(inverse)) return;
    MoveBy(inverse.Apply(canvasPoint) - pivotPoint_);
}

void RectTransform::MoveBy(Vec2 shift) {
    anchoredPosition += shift;
    // Keep the cached layout in step so reads before the next pass agree.
    localRect_.min += shift;
    localRect_.max += shift;
    // Rect and pivot point must shift by the same amount, since the scale offset is rebuilt from
    // the pivot.
    StoreLayout(localRect_, pivotPoint_ + shift, parentToCanvas_, canvasToWindow_);
}

bool RectTransform::WindowToLocal(Vec2 windowPoint, Vec2& local) const {
    Affine2 inverse;
    if (!hasLayout_ || !localToWindow_.Invert(inverse)) return false;
    local = inverse.Apply(windowPoint);
    return true;
}

}  // namespace fc
