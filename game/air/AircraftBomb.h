#pragma once
// The jets' bomb: when it hits anything it sets off the kit's explosive on
// its own object and is removed destroyTime seconds later. Every further
// collision within that time repeats the call (the explosive ignores it once
// it has gone off). Without an explosive it never explodes and stays.
//
// Designer fields:
//   destroyTime   seconds from the hit to removal, 1.5 [Limit: >= 0]
// Taken on start:
//   explosion     the explosive on the bomb's own object

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace fc {

class KitExplosive;

class AircraftBomb : public Component {
public:
    Handle<KitExplosive> explosion;
    float destroyTime = 1.5f;

    void OnCollisionBegin(const Collision& collision) override;

protected:
    void OnStart() override;
};

}  // namespace fc
