#pragma once
// What one sortie delivers. Stored and compared by number.

#include <cstdint>

namespace fc {

enum class AircraftWeapons : int32_t {
    None = 0,
    BOMBER = 1,    // one bomb
    ROCKET = 2,    // reserved: no behaviour
    Soldiers = 3,  // a soldier drop
};

}  // namespace fc
