#pragma once
// A component that takes pointer events derives from Component and from
// PointerHandler. The UiSystem hands a pointer's press to the first handler
// up the hierarchy from the topmost element hit that WantsPress(), and its
// drag to the first that WantsDrag(); each pointer id is routed on its own,
// so two fingers can hold a button and drag elsewhere at the same time.
//
// Per pointer: Down -> OnPointerDown; moves past the drag threshold ->
// OnBeginDrag, then OnDrag for that move and every later one; Up -> OnEndDrag
// (if dragging), OnPointerUp, and OnPointerClick when released over the same
// press handler. A drag that begins on a handler other than the press
// handler releases the press (OnPointerUp, no click).

#include "engine/ui/PointerEventData.h"

namespace fc {

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;

    virtual bool WantsPress() const { return false; }
    virtual bool WantsDrag() const { return false; }

    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}
};

}  // namespace fc
