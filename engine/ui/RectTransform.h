#pragma once
// Where an interface element sits inside its parent element (or its canvas).
// Layout space is canvas units (the canvas' reference resolution, +Y up,
// origin at the bottom left of the parent rect). The element's rect is
//
//   anchor box = parent rect spanned by anchorMin..anchorMax
//   size       = anchor box size + sizeDelta
//   pivot point= anchor box point at `pivot` + anchoredPosition
//   rect       = size placed so that its `pivot` point is the pivot point
//
// localScale then scales the element and all its children about the pivot.
//
// Designer fields (defaults):
//   anchorMin, anchorMax  0..1 of the parent rect, (0, 0) bottom left   (0.5, 0.5)
//   pivot                 0..1 of the own rect                           (0.5, 0.5)
//   anchoredPosition      canvas units                                   (0, 0)
//   sizeDelta             canvas units                                   (100, 100)
//   localScale            x, y multiply; z is kept for callers, unused   (1, 1, 1)

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiRect.h"

namespace fc {

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};
    Vec3 localScale{1.0f};

    // Anchors at one point of the parent, a fixed size, the pivot at that point.
    void SetFixed(Vec2 anchor, Vec2 size, Vec2 position = Vec2(0.0f));
    // Fills the parent rect with the given margins (canvas units).
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

    // The rect for a parent rect, both in the parent's layout space; and the
    // pivot point in that space. Pure: used by the layout pass and tests.
    UiRect ComputeRect(const UiRect& parentRect) const;
    Vec2 ComputePivotPoint(const UiRect& parentRect) const;

    // --- results of the latest layout pass (UiSystem) ---
    bool HasLayout() const { return hasLayout_; }
    // The own rect in its own layout space (before localScale).
    const UiRect& LocalRect() const { return localRect_; }
    // From the own layout space to canvas units / to window pixels.
    const Affine2& LocalToCanvas() const { return localToCanvas_; }
    const Affine2& LocalToWindow() const { return localToWindow_; }
    UiRect CanvasRect() const { return localToCanvas_.ApplyRect(localRect_); }
    // Window pixels, origin top left: min is the top-left corner.
    UiRect WindowRect() const { return localToWindow_.ApplyRect(localRect_); }
    // The pivot point in canvas units: the element's position on its canvas.
    Vec2 CanvasPosition() const;
    // Moves anchoredPosition so the pivot lands on `canvasPoint`; takes effect
    // at once in CanvasPosition and fully at the next layout pass.
    void SetCanvasPosition(Vec2 canvasPoint);
    // Moves anchoredPosition by `shift` (parent layout units), the cached layout with it.
    void MoveBy(Vec2 shift);
    // Window pixels to the own layout space; false without a layout or when collapsed.
    bool WindowToLocal(Vec2 windowPoint, Vec2& local) const;

  private:
    friend class UiSystem;
    void StoreLayout(const UiRect& localRect, Vec2 pivotPoint, const Affine2& parentToCanvas,
                     const Affine2& canvasToWindow);

    UiRect localRect_;
    Vec2 pivotPoint_{0.0f};  // in the parent's layout space
    Affine2 parentToCanvas_;
    Affine2 canvasToWindow_;
    Affine2 localToCanvas_;
    Affine2 localToWindow_;
    bool hasLayout_ = false;
};

}  // namespace fc
