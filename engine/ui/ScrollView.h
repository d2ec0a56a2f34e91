#pragma once
// A viewport (this element) onto a larger content element, its direct
// child: dragging inside moves the content along the enabled axes, kept so
// the content never uncovers the viewport, and scroll bars show and set the
// position. With clipContent, everything below the viewport is cut to its
// rect, for drawing and for pointers (triangles of round fills that cross
// the edge are kept whole).
//
// Position: 0..1 per axis; x 0 shows the content's left edge, 1 its right
// edge; y 0 its bottom edge, 1 its top edge. Content no larger than the
// viewport sits at 0. Bars moved by a pointer or by code move the content
// in the same frame's late update.
//
// Designer fields (defaults):
//   content                    the moved child element             none
//   horizontal, vertical       axes that move                      true, false
//   horizontalBar, verticalBar scroll bars kept in step             none
//   clipContent                cut children to the viewport        true

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/UiEvent.h"

namespace fc {

class ScrollView : public Component, public PointerHandler {
  public:
    Handle<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    Handle<ScrollBar> horizontalBar;
    Handle<ScrollBar> verticalBar;
    bool clipContent = true;

    // Drags of the content, for listeners that follow the player's scrolling.
    UiEvent<const PointerEventData&> onBeginDrag;
    UiEvent<const PointerEventData&> onDrag;
    UiEvent<const PointerEventData&> onEndDrag;

    // From the latest layout; (0, 0) without one.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

  protected:
    void OnLateUpdate() override;

  private:
    bool Rects(UiRect& viewport, UiRect& contentRect) const;
    float AxisPosition(int axis) const;
    void SetAxisPosition(int axis, float t);
    void PushToBars();

    float lastBarValue_[2] = {-1.0f, -1.0f};  // bar values last matched to the content
};

}  // namespace fc
