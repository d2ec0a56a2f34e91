/*
 * Moves a content rect behind a viewport rect and keeps two scroll bars matched to it. Drags and
 * SetNormalizedPosition move the content first and then push the result to the bars silently; bars
 * that moved on their own are noticed in the late update by comparing them with lastBarValue_. The
 * position itself is not stored but worked out from the two rects each time.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace fc {

bool ScrollView::Rects(UiRect& viewport, UiRect& contentRect) const {
    const RectTransform* own = GetObject().GetComponent<RectTransform>();
    const RectTransform* c = content.Get();
    if (own == nullptr || c == nullptr || !own->HasLayout() || !c->HasLayout()) return false;
    // The content is a direct child: its rect is in the viewport's own layout space.
    viewport = own->LocalRect();
    contentRect = c->LocalRect();
    return true;
}

float ScrollView::AxisPosition(int axis) const {
    UiRect view;
    UiRect inner;
    if (!Rects(view, inner)) return 0.0f;
    float travel = inner.Size()[axis] - view.Size()[axis];
    if (!(travel > 0.0f)) return 0.0f;
    // A viewport from 0 to 100 over content from -50 to 250 has travel 200, so the position is (0
    // + 50) / 200 = 0.25.
    return std::clamp((view.min[axis] - inner.min[axis]) / travel, 0.0f, 1.0f);
}

void ScrollView::SetAxisPosition(int axis, float t) {
    UiRect view;
    UiRect inner;
    RectTransform* c = content.Get();
    if (c == nullptr || !Rects(view, inner)) return;
    // Content smaller than the viewport gets travel 0, which lines up the two low edges whatever t
    // is.
    float travel = std::max(0.0f, inner.Size()[axis] - view.Size()[axis]);
    float wantedMin = view.min[axis] - std::clamp(t, 0.0f, 1.0f) * travel;
    Vec2 shift(0.0f);
    shift[axis] = wantedMin - inner.min[axis];
    c->MoveBy(shift);
}

Vec2 ScrollView::NormalizedPosition() const {
    return {AxisPosition(0), AxisPosition(1)};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    SetAxisPosition(0, position.x);
    SetAxisPosition(1, position.y);
    PushToBars();
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
    onBeginDrag.Invoke(e);
}

void ScrollView::OnDrag(const PointerEventData& e) {
    const RectTransform* own = GetObject().GetComponent<RectTransform>();
    RectTransform* c = content.Get();
    if (own != nullptr && c != nullptr && own->HasLayout()) {
        // Window pixels to layout units; the map's negative y scale turns the
        // window's downward y into layout's upward y.
        Vec2 scale = own->LocalToWindow().scale;
        if (scale.x != 0.0f && scale.y != 0.0f) {
            Vec2 move = e.delta / scale;
            c->MoveBy({horizontal ? move.x : 0.0f, vertical ? move.y : 0.0f});
            // Stay within the ends.
            if (horizontal) SetAxisPosition(0, AxisPosition(0));
            // Looks redundant but is the end stop: AxisPosition clamps to 0..1, and writing that
            // back undoes any overshoot. It relies on LocalRect already reflecting the MoveBy
            // above.
            if (vertical) SetAxisPosition(1, AxisPosition(1));
            PushToBars();
        }
    }
    // Listeners hear of the drag even when the content could not be moved.
    onDrag.Invoke(e);
}

void ScrollView::OnEndDrag(const PointerEventData& e) {
    onEndDrag.Invoke(e);
}

void ScrollView::PushToBars() {
    ScrollBar* bars[2] = {horizontalBar.Get(), verticalBar.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        if (bars[axis] == nullptr) continue;
        bars[axis]->SetValueWithoutNotify(AxisPosition(axis));
        // Reads the value back because the bar may snap it. With content at 0.3 and a 5-step bar
        // showing 0.25, remembering 0.3 would make the late update pull the content to 0.25.
        lastBarValue_[axis] = bars[axis]->Value();
    }
}

void ScrollView::OnLateUpdate() {
    ScrollBar* bars[2] = {horizontalBar.Get(), verticalBar.Get()};
    bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (bars[axis] == nullptr || !enabled[axis]) continue;
        float v = bars[axis]->Value();
        if (v == lastBarValue_[axis]) continue;
        SetAxisPosition(axis, v);
        lastBarValue_[axis] = v;
    }
}

}  // namespace fc
