#pragma once
// The aim surface's component: turns a finger's drag into a per-frame
// pointer delta and hands it to the player's SmoothMouseLook.
//
// It takes the drags itself (a PointerHandler that wants drags), so the aim
// surface is one interface object with a RectTransform and this component;
// no DragSurface or Graphic is needed on it. Buttons drawn above the surface
// keep their own presses.
//
// Each frame it passes the pixels the dragging pointer moved since the
// previous frame (window pixels, +Y up); a finger held still passes zero.
// Registers itself as the mission controller's uiAim on creation; without
// a SmoothMouseLook in the loaded scenes it does nothing.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"

namespace fc {

class SmoothMouseLook;

class UI_Aim : public Component, public PointerHandler {
  public:
    Handle<SmoothMouseLook> PlayerAim;
    bool canMouseLook = false;  // from the start of a drag to its end
    // The latest drag event; kept after the drag ends.
    std::optional<PointerEventData> myData;
    Vec2 deltaOfPointer{0.0f};  // window pixels, the last delta passed on

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

  protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

  private:
    // The drag's movement since the last per-frame step, window pixels +Y up.
    Vec2 pendingDelta_{0.0f};
};

}  // namespace fc
