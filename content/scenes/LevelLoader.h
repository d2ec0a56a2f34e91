#pragma once
// Reads and checks level data files. Every fault found is one line in
// `errors`, naming the file and the field, for example
//   levels/test.json: coverPoints[1].leftCover.position: expected an array of 3 numbers
//   levels/test.json: geometry.ground.size[0]: expected a number above 0 and at most 10000 m,
//   found 1e+09
// A level with any error must not be played; nothing here throws, whatever
// the file holds.
//
// The file format (JSON object; yaw in degrees, positions [x, y, z] metres):
//   name          text, optional (default: the file name)
//   playerStart   {position, yaw}
//   coverPoints   [{position, yaw, prorityIndex, isSlideOffset, isJump,
//                   leftCover: {position, isAvailable, isJump}, rightCover: {...}}]
//   waveManagers  [{wavesEnemy: [int...], spawnPoint: {position, yaw},
//                   enemyPositions: [[x, y, z]...]}]   one per cover point, same order
//   targetPoints  [{position, yaw}]                    enough for every air attack
//   enemy         {health, fireRate, damage, ammoSize, clipSize, reloadTime},
//                 optional, each field optional: the mission's soldiers where
//                 they differ from data/enemy_soldier.json
//   geometry      {ground: box, coverWalls: [box...], buildings: [box...]}
//                 box = {name, position, size, yaw, color: [r, g, b(, a)]}
// Optional with defaults: yaw 0, the isAvailable / isJump / isSlideOffset
// flags true, box name "", box color light grey, coverWalls and buildings empty.
// A field the format does not know is an error (a misspelt optional field
// would otherwise fall back to its default unnoticed), and so is a field
// given twice in one object.
//
// Ranges, checked on the value as read, before it becomes a float or an int
// (the constants are in LevelData.h):
//   every position coordinate  -10000 to 10000 m         (kLevelMaxCoordinate)
//   every box edge             above 0, at most 10000 m  (kLevelMaxBoxEdge)
//   every yaw                  -360 to 360 degrees       (kLevelMaxYaw)
//   every colour channel       0 to 1
//   enemy.health               above 0, at most 100000
//   enemy.fireRate             0.05 to 60 s between shots
//   enemy.damage               0 to 1000 a shot
//   enemy.ammoSize             whole, 1 to 1000
//   enemy.clipSize             whole, 0 to 1000
//   enemy.reloadTime           0 to 60 s
//   every prorityIndex         0 or more, below 100, the smallest below 10: the
//                              first point has joined the route when it starts,
//                              1 s after the scene, and every point within 10 s
//   wavesEnemy entries         whole numbers 0 to 1000; the first (the
//                              helicopter wave) at least 1
//   list lengths               coverPoints and waveManagers 1 to 100, wavesEnemy
//                              1 to 100, enemyPositions 1 to 1000, targetPoints
//                              up to 1000, coverWalls and buildings up to 10000
//   all boxes together         within one navigation grid at the level's
//                              settings (LevelNavMeshSettings, NavMesh.h):
//                              about 1637 m each way and 1636 m high, the
//                              boxes taken as turned by their yaw
//   the file                   at most 16 MiB, nesting at most 32 deep
// Malformed or truncated text, a number beyond a double (1e400) and NaN or
// Infinity written as numbers are reported with the field they stand in and
// their line and column.

#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/LevelData.h"

namespace fc {

// Parses and checks `text`; `fileLabel` starts every message. True when the
// level is complete and consistent (then `out` is filled).
bool ParseLevelText(std::string_view text, const std::string& fileLabel, LevelData& out,
                    std::vector<std::string>& errors);

// Reads the file at `path` and parses it as above. Messages name the file
// relative to the content folder when it lies inside it.
bool LoadLevelFile(const std::string& path, LevelData& out, std::vector<std::string>& errors);

// The check of a level named on the command line (--level), before anything
// runs: true when the file is a playable level; otherwise at least one line
// in `errors`, each naming the file.
bool CheckLevelFile(const std::string& path, std::vector<std::string>& errors);

// LoadLevelFile, writing every error as an error line. The mission must not
// start when this returns false.
bool LoadLevelFileOrLog(const std::string& path, LevelData& out);

// The full path of a level file under content/levels (e.g. "mission01.json").
std::string LevelFilePath(std::string_view fileName);

}  // namespace fc
