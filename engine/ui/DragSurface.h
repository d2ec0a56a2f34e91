#pragma once
// An area that reports drags: onBeginDrag, onDrag and onEndDrag with the
// pointer's event data (position and delta in window pixels). Each pointer
// drags on its own; IsDragging() is true while any pointer drags here.
// A component may instead take drags itself by deriving from PointerHandler
// and answering WantsDrag().
//
// Catches pointers over its rect even without a Graphic on its object.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace fc {

class DragSurface : public Component, public PointerHandler {
  public:
    UiEvent<const PointerEventData&> onBeginDrag;
    UiEvent<const PointerEventData&> onDrag;
    UiEvent<const PointerEventData&> onEndDrag;

    bool IsDragging() const { return !draggedBy_.empty(); }

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

  protected:
    void OnDisable() override { draggedBy_.clear(); }

  private:
    std::vector<int64_t> draggedBy_;
};

}  // namespace fc
