#pragma once
// Turns a checked LevelData into the level's object tree beneath the
// gameplay scene:
//
//   <name>            INACTIVE; LevelHandler (playerStartPos, wavesManagers)
//                     and NavMeshSurface (built when the level is activated)
//     PlayerStart     the player's start position and facing
//     Geometry        ground, cover walls, buildings: each a static
//                     BoxCollider and a drawn cube (scale = box size)
//     CoverPoint<k>   CoverPoint; children Left and Right (leftCover /
//                     rightCover transforms), k from 1 in file order
//     WavesManager<k> INACTIVE; WavesManager; children SpawnPoint and
//                     WavesPoint<j> (Kestrion_WavesPoint at enemy positions)
//     TargetPoints    TargetPoint<i> from 0: the air attacks' target points
//
// Positions of the data are in the level object's space; the level object
// sits at the origin of `parent`. Everything the player and the soldiers
// stand on is in this tree, so a level plays the same with or without an
// environment scene.

#include <string>
#include <vector>

#include "content/scenes/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshSettings.h"

namespace fc {

class LevelHandler;
class Transform;
class World;

// Agent size the level's navigation mesh is built for. [metres]
inline constexpr float kLevelAgentRadius = 0.4f;
inline constexpr float kLevelAgentHeight = 1.8f;

// The settings of every level's navigation mesh (the agent size above, the
// default resolution).
NavMeshSettings LevelNavMeshSettings();

// Builds the tree (inside a build of its own unless one is running, so no
// hook runs before every field is set). `enemyTemplate` goes to every wave
// manager (may be null until soldiers exist).
LevelHandler& BuildLevel(World& world, const LevelData& level, Transform* parent,
                         TemplateRef enemyTemplate = nullptr);

// Reads the level file at `path` (see LevelLoader.h) and builds it. An invalid
// file builds nothing: its errors are written as error lines and nullptr
// comes back, so the mission controller has no level and nothing starts.
// `dataOut`, when given, receives the data read (target points and all).
LevelHandler* BuildLevelFile(World& world, const std::string& path, Transform* parent,
                             TemplateRef enemyTemplate = nullptr, LevelData* dataOut = nullptr);

// The target point objects of a built level, in index order (empty when the
// level has none).
std::vector<Handle<GameObject>> LevelTargetPoints(const LevelHandler& level);

}  // namespace fc
