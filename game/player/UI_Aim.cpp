#include "game/player/UI_Aim.h"

#include "engine/core/World.h"
#include "game/mission/GameController.h"
#include "game/player/SmoothMouseLook.h"

namespace fc {

void UI_Aim::OnCreate() {
    PlayerAim = GetWorld().FindFirst<SmoothMouseLook>();
    if (GameController* gc = GameController::Instance()) gc->uiAim = Handle<UI_Aim>(this);
}

void UI_Aim::OnBeginDrag(const PointerEventData& e) {
    canMouseLook = true;
    myData = e;
    // The move that began the drag comes again at once as its first drag
    // event, which counts it.
}

void UI_Aim::OnDrag(const PointerEventData& e) {
    myData = e;
    pendingDelta_ += e.DeltaUp();
}

void UI_Aim::OnEndDrag(const PointerEventData& e) {
    myData = e;
    canMouseLook = false;
}

void UI_Aim::OnDisable() {
    // A surface hidden mid-drag gets no end event: the look must not keep
    // following a finger it no longer hears.
    canMouseLook = false;
    pendingDelta_ = Vec2(0.0f);
    if (SmoothMouseLook* look = PlayerAim.Get()) look->canMouseLook = false;
}

void UI_Aim::OnUpdate() {
    // A look built after the surface (another scene part) is picked up late.
    if (!PlayerAim) PlayerAim = GetWorld().FindFirst<SmoothMouseLook>();
    SmoothMouseLook* look = PlayerAim.Get();
    if (look == nullptr) return;
    look->canMouseLook = canMouseLook;
    if (!myData) return;
    // The event data holds the move since the pointer's previous event; a
    // frame may bring several moves or none, so the frame's own sum is passed.
    deltaOfPointer = pendingDelta_;
    pendingDelta_ = Vec2(0.0f);
    look->setMouseData(deltaOfPointer);
}

}  // namespace fc
