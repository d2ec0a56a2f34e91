#pragma once
// Timed removal of a ragdoll: when destroy is set, its object is removed
// destroyTime seconds after it starts.
//
// Designer fields:
//   destroy       remove the ragdoll by itself, false
//   destroyTime   seconds, 5 [Limit: >= 0]

#include "engine/core/Component.h"

namespace fc {

class Kestrion_RagdollManager : public Component {
public:
    bool destroy = false;
    float destroyTime = 5.0f;

protected:
    void OnStart() override;
};

}  // namespace fc
