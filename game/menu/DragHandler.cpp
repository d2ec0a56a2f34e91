/*
 * Turns pointer movement into absolute local angles summed in deltaOfPointer, so a rotation given
 * to the object elsewhere is overwritten at the next event.
 */
#include "game/menu/DragHandler.h"

#include "engine/core/Time.h"

namespace fc {

void DragHandler::Take(const PointerEventData& e) {
    eventData = e;
    GameObject* target = rotateObject.Get();
    if (target == nullptr) return;
    deltaOfPointer += e.DeltaUp() * GetTime().frameTime * speed;
    target->transform.SetLocalEulerAngles(Vec3(deltaOfPointer.y, -deltaOfPointer.x, 0.0f));
}

}  // namespace fc
