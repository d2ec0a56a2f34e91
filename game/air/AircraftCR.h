#pragma once
// The air-attack director of the gameplay scene: helicopter drops and jet runs.

#include "engine/core/Component.h"
#include "engine/core/InstanceCache.h"

namespace fc {

// TODO(air): the fleet, launches and aircraft flight; for now the calls are only recorded.
class AircraftCR : public Component {
public:
    static AircraftCR* Instance() { return instance.Get(); }

    // A helicopter brings `soldier` soldiers to the current cover point.
    void DropSoldiers(int soldier);
    // A jet makes a bombing run.
    void Attack();

private:
    static inline InstanceCache<AircraftCR> instance;
};

}  // namespace fc
