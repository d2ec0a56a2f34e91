/*
 * Updates the list of dragging pointers before the begin and end events fire, so listeners already
 * see the new IsDragging().
 */
#include "engine/ui/DragSurface.h"

#include <algorithm>

namespace fc {

void DragSurface::OnBeginDrag(const PointerEventData& e) {
    draggedBy_.push_back(e.pointerId);
    onBeginDrag.Invoke(e);
}

void DragSurface::OnDrag(const PointerEventData& e) {
    onDrag.Invoke(e);
}

void DragSurface::OnEndDrag(const PointerEventData& e) {
    std::erase(draggedBy_, e.pointerId);
    onEndDrag.Invoke(e);
}

}  // namespace fc
