#pragma once
// The kind of an aircraft, set on each aircraft template. Stored and compared
// by number.

#include <cstdint>

namespace fc {

enum class AircraftType : int32_t {
    None = 0,
    F16 = 1,   // jet: bombing runs
    Heli = 2,  // helicopter: soldier drops
};

}  // namespace fc
