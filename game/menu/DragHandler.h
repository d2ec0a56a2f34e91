#pragma once
// A drag area that turns a scene object: every begin-drag, drag and end-drag
// event adds the pointer's movement since its last event (window pixels,
// +Y up) times the frame time times `speed` to deltaOfPointer, and sets the
// object's local rotation to the Euler angles (deltaOfPointer.y,
// -deltaOfPointer.x, 0) degrees. A drag to the right turns it about its
// vertical axis towards lower angles, an upward drag tilts it. The angles add
// up without limit and are never reset.
//
// It takes the drags of its own rect (a PointerHandler); no Graphic is needed.
//
// Fields set in the scene: rotateObject (empty: drags do nothing),
// speed (default 1).

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace fc {

class DragHandler : public Component, public PointerHandler {
  public:
    Handle<GameObject> rotateObject;
    Vec2 deltaOfPointer{0.0f};
    float speed = 1.0f;
    // The latest event taken.
    std::optional<PointerEventData> eventData;

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override { Take(e); }
    void OnDrag(const PointerEventData& e) override { Take(e); }
    void OnEndDrag(const PointerEventData& e) override { Take(e); }

  private:
    void Take(const PointerEventData& e);
};

}  // namespace fc
