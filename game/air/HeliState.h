#pragma once
// The flight stage of any aircraft, jets included. Stored and compared by number.

#include <cstdint>

namespace fc {

enum class HeliState : int32_t {
    None = 0,    // parked
    RunWay = 1,  // being placed at the launch point
    Fly = 2,     // on the way to the point above the attack point
    Attack = 3,  // bombing (one pass) or descending, hovering and dropping
    Land = 4,    // on the way to the end point
};

}  // namespace fc
