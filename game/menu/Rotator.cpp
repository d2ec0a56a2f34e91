#include "game/menu/Rotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace fc {

void Rotator::OnUpdate() {
    Transform& t = GetTransform();
    // Own axes: the turn is applied inside the present rotation.
    t.SetLocalRotation(t.LocalRotation() * EulerRotation(rotate * GetTime().frameTime));
}

}  // namespace fc
