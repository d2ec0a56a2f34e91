#pragma once
// Reads and checks level data files. Every fault found is one line in
// `errors`, naming the file and the field, for example
//   levels/test.json: coverPoints[1].leftCover.position: expected an array of 3 numbers
// A level with any error must not be played; nothing here throws.
//
// The file format (JSON object; yaw in degrees, positions [x, y, z] metres):
//   name          text, optional (default: the file name)
//   playerStart   {position, yaw}
//   coverPoints   [{position, yaw, prorityIndex, isSlideOffset, isJump,
//                   leftCover: {position, isAvailable, isJump}, rightCover: {...}}]
//   waveManagers  [{wavesEnemy: [int...], spawnPoint: {position, yaw},
//                   enemyPositions: [[x, y, z]...]}]   one per cover point, same order
//   targetPoints  [{position, yaw}]                    enough for every air attack
//   geometry      {ground: box, coverWalls: [box...], buildings: [box...]}
//                 box = {name, position, size, yaw, color: [r, g, b(, a)]}
// Optional with defaults: yaw 0, the isAvailable / isJump / isSlideOffset
// flags true, box name "", box color light grey, coverWalls and buildings empty.
// A field the format does not know is an error (a misspelt optional field
// would otherwise fall back to its default unnoticed).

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

// LoadLevelFile, writing every error as an error line. The mission must not
// start when this returns false.
bool LoadLevelFileOrLog(const std::string& path, LevelData& out);

// The full path of a level file under content/levels (e.g. "mission01.json").
std::string LevelFilePath(std::string_view fileName);

}  // namespace fc
