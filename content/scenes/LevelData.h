#pragma once
// One level as read from its data file (content/levels/*.json): the
// player's start, the route of cover points, one wave manager per cover
// point, the air-attack target points and the static geometry. Plain data;
// LoadLevelFile fills it and BuildLevel turns it into scene objects.
// Positions are world metres, facings yaw degrees about +Y (0 looks along +Z).

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace fc {

struct LevelData {
    // A position with a facing.
    struct Pose {
        Vec3 position{0.0f};
        float yaw = 0.0f;  // degrees
    };

    // The left or right position of a cover point.
    struct CoverSide {
        Vec3 position{0.0f};
        bool isAvailable = true;  // the player may move here
        bool isJump = true;       // leaving from here jumps over the cover
    };

    // One point of the route; its middle position is `pose`.
    struct CoverPointData {
        Pose pose;
        float prorityIndex = 0.0f;  // joins the route after prorityIndex / 10 s [Limit: first < 10]
        bool isSlideOffset = true;
        bool isJump = true;  // of the middle position
        CoverSide leftCover;
        CoverSide rightCover;
    };

    // The enemy waves of the cover point with the same index.
    struct WaveManagerData {
        std::vector<int> wavesEnemy;       // soldiers per wave [Limit: >= 0 each]
        Pose spawnPoint;                   // where walking waves appear
        std::vector<Vec3> enemyPositions;  // where soldiers take cover
    };

    // A box of static geometry: collider, drawn cube and navigation source.
    struct Box {
        std::string name;
        Vec3 position{0.0f};  // centre [m]
        Vec3 size{1.0f};      // full edge lengths [m] [Limit: > 0 each]
        float yaw = 0.0f;     // degrees
        Vec4 color{1.0f};     // linear RGBA 0..1
    };

    std::string name;        // the level object's name
    std::string sourceFile;  // the file it was read from, for messages
    Pose playerStart;
    std::vector<CoverPointData> coverPoints;
    std::vector<WaveManagerData> waveManagers;  // as many as coverPoints, same order
    std::vector<Pose> targetPoints;             // air attacks; entries 0..N for N cover points
    Box ground;
    std::vector<Box> coverWalls;
    std::vector<Box> buildings;
};

}  // namespace fc
