#pragma once
// The game's shared enumerations and saved-progress keys. The numbers are
// stored, compared and used as indices: they must never change.

#include <cstdint>

namespace fc {

// Physics layer of the enemies' body-part colliders: the only colliders the
// player's weapons and explosives damage, and the ones enemy and aircraft rays
// look through.
inline constexpr int kEnemyBodyPartLayer = 10;

// Camera mode of the player.
enum class GameType : int32_t { FPS = 0, TPS = 1 };

// How the player moves in a mission; only Cover runs the route and the waves.
enum class PathType : int32_t { Cover = 0, Free = 1 };

// Which position of the current cover point the player holds or is moving to.
enum class Cover : int32_t { None = 0, Left = 1, Right = 2, Middle = 3 };

// A weapon slot of the kit's weapon order. Store entry n is slot n + 2.
enum class WeaponType : int32_t {
    None = 0,
    Knife = 1,
    M1911 = 2,
    ShotGun = 3,
    MP5 = 4,
    Ak47 = 5,
    M4 = 6,
    Sniper = 7,
    RocketLauncher = 8,
    Grenade = 9,
    Bow = 10,
    Katana = 11,
    Shield = 12,
    FlashLight = 13,
};
inline constexpr int kWeaponSlotCount = 14;

// Step of the player's movement along the route.
enum class PlayerState : int32_t {
    Idle = 0,
    Run = 1,
    Slide = 2,
    Cover = 3,
    Aiming = 4,
    Shoot = 5,
    Next = 6,
    Left = 7,
    Right = 8,
    Middle = 9,
};

// Preference keys with their kinds and defaults.
namespace prefkeys {
inline constexpr const char* kCurrentMission = "CurrentMission";    // int, default 1
inline constexpr const char* kUnlockedMission = "UnlockedMission";  // int, default 1
inline constexpr const char* kCurrentGun = "CurrentGun";            // int, default 2
inline constexpr const char* kGunsPrefix = "Guns";                  // + n: int slot, no default
inline constexpr const char* kPurchasedSuffix = "Purchased";        // name + it: int, default 0
inline constexpr const char* kTotalCash = "TotalCash";              // int, default 100
inline constexpr const char* kTotalGold = "TotalGold";              // int, default 10
inline constexpr const char* kMusicVolume = "MusicVolume";          // float, default 0.5
inline constexpr const char* kSoundVolume = "SoundVolume";          // float, default 0.5
inline constexpr const char* kSensitivity = "Sensitivity";          // float, default: aim's own
inline constexpr const char* kShowAds = "showAdspf";                // int, default 1
// int: frames a second at most, 30, 60 or 120 (IsFrameRateCap), default 60
inline constexpr const char* kFrameRateCap = "FrameRateCap";

inline constexpr int kDefaultMission = 1;
inline constexpr int kDefaultUnlocked = 1;
inline constexpr int kDefaultGun = 2;
inline constexpr int kDefaultCash = 100;
inline constexpr int kDefaultGold = 10;
inline constexpr float kDefaultVolume = 0.5f;
inline constexpr int kGrantedGunKeys = 6;  // "Guns0" to "Guns5" are read at mission start
inline constexpr int kDefaultFrameRateCap = 60;
// The frame-rate caps a player can choose. [frames per second]
inline constexpr bool IsFrameRateCap(int fps) {
    return fps == 30 || fps == 60 || fps == 120;
}
}  // namespace prefkeys

}  // namespace fc
