#pragma once
// Which part of an enemy's body a collider is. Only Head changes the damage
// (a head hit removes the soldier's full health).
#include <cstdint>

namespace fc {

enum class BodyParts : int32_t {
    None = 0,
    Head = 1,
    Body = 2,
    Legs = 3,
};

}  // namespace fc
