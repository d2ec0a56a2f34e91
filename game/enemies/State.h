#pragma once
// An enemy soldier's behaviour state. Stored in templates as a 32-bit integer.
#include <cstdint>

namespace fc {

enum class State : int32_t {
    NONE = 0,    // inactive: the behaviour routine never starts
    IDLE = 1,    // about to pick a new enemy position
    RUN = 2,     // running to its position
    FIRE = 3,    // at its position, firing at the player
    RELOAD = 4,  // at its position, reloading
};

}  // namespace fc
