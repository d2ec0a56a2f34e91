#pragma once
// The sound types by which music and effects are asked for. Stored and
// compared by number.

#include <cstdint>

namespace fc {

enum class SoundType : int32_t {
    MainMenu = 0,
    GamePlay = 1,
    AirCraftSiren = 2,
    Click = 3,
    RocketFire = 4,
    Cover = 5,
    Next = 6,
    RandomFire = 7,
    Slide = 8,
    Jump = 9,
    Warning = 10,
    LevelComplete = 11,
    LevelFail = 12,
    StartFireOfficer = 13,
};
inline constexpr int kSoundTypeCount = 14;

}  // namespace fc
