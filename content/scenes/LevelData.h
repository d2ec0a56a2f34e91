#pragma once
// One level as read from its data file (content/levels/*.json): the
// player's start, the route of cover points, one wave manager per cover
// point, the air-attack target points and the static geometry. Plain data;
// LoadLevelFile fills it and BuildLevel turns it into scene objects.
// Positions are world metres, facings yaw degrees about +Y (0 looks along +Z).
//
// The limits below are what LoadLevelFile accepts; every field is checked
// against them after conversion, so a level that loads can be built, drawn,
// simulated and navigated without a float, an int or an allocation
// overflowing on the way.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace fc {

// Every coordinate of every position lies within +-this. [metres]
inline constexpr double kLevelMaxCoordinate = 10000.0;
// Every box edge is above 0 and at most this. [metres]
inline constexpr double kLevelMaxBoxEdge = 10000.0;
// Every yaw lies within +-this. [degrees]
inline constexpr double kLevelMaxYaw = 360.0;
// The smallest prorityIndex is 0 or more and below this: a point joins the
// route prorityIndex / 10 s after the scene starts and the route starts after
// 1 s, so the first point has joined before the player sets off.
inline constexpr double kLevelFirstPriorityEnd = 10.0;
// Every other prorityIndex is 0 or more and below this: every point has joined
// within 10 s of the start, long before the first point's helicopter wave can
// have landed and been cleared (a point joining after the player has left the
// point before it is never visited).
inline constexpr double kLevelPriorityEnd = 100.0;
// Soldiers in one wave, 0 to this (the first wave at least 1).
inline constexpr int kLevelMaxSoldiersPerWave = 1000;
// Entries of one wave manager's wavesEnemy, 1 to this.
inline constexpr size_t kLevelMaxWaves = 100;
// Cover points of the route, 1 to this (as many wave managers).
inline constexpr size_t kLevelMaxCoverPoints = 100;
// Enemy positions of one wave manager, 1 to this.
inline constexpr size_t kLevelMaxEnemyPositions = 1000;
// Entries of targetPoints, at most this.
inline constexpr size_t kLevelMaxTargetPoints = 1000;
// Boxes in each of geometry.coverWalls and geometry.buildings, at most this.
inline constexpr size_t kLevelMaxBoxes = 10000;
// Limits of the level's enemy tuning (LevelData::EnemyTuning).
inline constexpr double kLevelMaxEnemyHealth = 100000.0;
inline constexpr double kLevelMinEnemyFireRate = 0.05;  // seconds between shots
inline constexpr double kLevelMaxEnemySeconds = 60.0;   // fire rate and reload time
inline constexpr double kLevelMaxEnemyDamage = 1000.0;
inline constexpr int kLevelMaxEnemyRounds = 1000;  // ammoSize and clipSize
struct LevelData {
    // A position with a facing.
    struct Pose {
        Vec3 position{0.0f};  // [Limit: +-kLevelMaxCoordinate each]
        float yaw = 0.0f;     // degrees [Limit: +-kLevelMaxYaw]
    };

    // The left or right position of a cover point.
    struct CoverSide {
        Vec3 position{0.0f};      // [Limit: +-kLevelMaxCoordinate each]
        bool isAvailable = true;  // the player may move here
        bool isJump = true;       // leaving from here jumps over the cover
    };

    // One point of the route; its middle position is `pose`.
    struct CoverPointData {
        Pose pose;
        // Joins the route after prorityIndex / 10 s. [Limit: 0 <= x < kLevelPriorityEnd; the smallest < kLevelFirstPriorityEnd]
        float prorityIndex = 0.0f;
        bool isSlideOffset = true;
        bool isJump = true;  // of the middle position
        CoverSide leftCover;
        CoverSide rightCover;
    };

    // The enemy waves of the cover point with the same index.
    struct WaveManagerData {
        // Soldiers per wave; entry 0 comes by helicopter. [Limit: 1..kLevelMaxWaves entries,
        // each 0..kLevelMaxSoldiersPerWave, entry 0 at least 1]
        std::vector<int> wavesEnemy;
        Pose spawnPoint;  // where walking waves appear
        // Where soldiers take cover. [Limit: 1..kLevelMaxEnemyPositions entries]
        std::vector<Vec3> enemyPositions;
    };

    // How a box is drawn: a plain cube, or dressed as a kind of cover that
    // fills the same box (the collider is the box either way).
    enum class Look : uint8_t { Plain, Sandbags, Crates, Concrete, Wreck };

    // A box of static geometry: collider, drawn cube and navigation source.
    struct Box {
        std::string name;
        Look look = Look::Plain;  // "look": "sandbags", "crates", "concrete" or "wreck"
        Vec3 position{0.0f};  // centre [m] [Limit: +-kLevelMaxCoordinate each]
        Vec3 size{1.0f};      // full edge lengths [m] [Limit: 0 < each <= kLevelMaxBoxEdge]
        float yaw = 0.0f;     // degrees [Limit: +-kLevelMaxYaw]
        Vec4 color{1.0f};     // linear RGBA [Limit: 0..1 each]
    };

    // The mission's enemy soldiers, where they differ from the shipped
    // tuning (data/enemy_soldier.json): the difficulty of the mission. A
    // field left out keeps the shipped value.
    struct EnemyTuning {
        std::optional<float> health;  // [Limit: > 0, <= kLevelMaxEnemyHealth]
        // Seconds between shots. [Limit: kLevelMinEnemyFireRate..kLevelMaxEnemySeconds]
        std::optional<float> fireRate;
        std::optional<float> damage;      // per shot [Limit: 0..kLevelMaxEnemyDamage]
        std::optional<int> ammoSize;      // shots per clip [Limit: 1..kLevelMaxEnemyRounds]
        std::optional<int> clipSize;      // clips per position [Limit: 0..kLevelMaxEnemyRounds]
        std::optional<float> reloadTime;  // seconds [Limit: 0..kLevelMaxEnemySeconds]

        bool Empty() const {
            return !health && !fireRate && !damage && !ammoSize && !clipSize && !reloadTime;
        }
    };

    std::string name;        // the level object's name
    std::string sourceFile;  // the file it was read from, for messages
    Pose playerStart;
    std::vector<CoverPointData> coverPoints;    // [Limit: 1..kLevelMaxCoverPoints]
    std::vector<WaveManagerData> waveManagers;  // as many as coverPoints, same order
    std::vector<Pose> targetPoints;             // air attacks; entries 0..N for N cover points
    EnemyTuning enemy;
    Box ground;
    std::vector<Box> coverWalls;
    std::vector<Box> buildings;
};

}  // namespace fc
