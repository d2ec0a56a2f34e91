/*
 * Creates a level's inactive object tree from level data. Control runs from BuildLevelFile, which
 * loads the file, through BuildLevel, which makes sure a world build is open, to BuildTree, which
 * creates the root and has helpers fill in its branches. The root and the wave managers are
 * switched off before their components go on. Positions are written as local ones, so the holder
 * objects in between get no pose of their own; the sides of a cover point hang under a turned
 * parent and are converted first.
 */
#include "content/scenes/LevelBuilder.h"

#include <string>
#include <utility>

#include "content/scenes/EnvironmentProps.h"
#include "content/scenes/LevelLoader.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/CoverPoint.h"
#include "game/mission/Kestrion_WavesPoint.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"

namespace fc {

namespace {

// BuildTargetPoints names the holder with this and LevelTargetPoints finds it again by the same
// text, so both must go on sharing it. A box given this name in a level file is not mistaken for
// it, as boxes hang under Geometry and not directly under the level.
constexpr const char* kTargetPointsName = "TargetPoints";

Quat Yaw(float degrees) {
    return AngleAxis(degrees, kUp);
}

GameObject& MakePose(World& world, const std::string& name, const LevelData::Pose& pose,
                     Transform& parent) {
    GameObject& o = world.CreateObject(name, &parent);
    o.transform.SetLocalPosition(pose.position);
    o.transform.SetLocalRotation(Yaw(pose.yaw));
    return o;
}

// One box: the object's scale is the box size, so the unit cube and the unit
// collider both take the full size (and the navigation build sees it once,
// through the collider; the drawn cube is not a navigation source).
CoverStyle StyleOf(LevelData::Look look) {
    switch (look) {
        case LevelData::Look::Sandbags:
            return CoverStyle::Sandbags;
        case LevelData::Look::Crates:
            return CoverStyle::Crates;
        case LevelData::Look::Wreck:
            return CoverStyle::Wreck;
        // Concrete has no case of its own and ends here. Plain does not arrive, since MakeBox asks
        // for a style only when the box is dressed.
        default:
            return CoverStyle::ConcreteWall;
    }
}

// A dressed box draws its cover's pieces instead of the cube, beside the
// box object (whose scale would stretch them), standing where it stands.
void MakeBox(World& world, const LevelData::Box& box, const std::string& fallbackName,
             Transform& parent, bool castShadows) {
    GameObject& o = world.CreateObject(box.name.empty() ? fallbackName : box.name, &parent);
    o.transform.SetLocalPosition(box.position);
    o.transform.SetLocalRotation(Yaw(box.yaw));
    o.transform.SetLocalScale(box.size);
    o.AddComponent<BoxCollider>();
    if (box.look != LevelData::Look::Plain) {
        // A box's position is its centre, while the dressing is given the middle of the bottom
        // face: a box 2 m high centred at y = 1 gives a base at y = 0. The collider is already on
        // by now, so the early return skips only the cube.
        const Vec3 base = box.position - Vec3(0.0f, box.size.y * 0.5f, 0.0f);
        DressCover(world, parent, StyleOf(box.look), base, box.size, box.yaw);
        return;
    }
    MeshRenderer& mesh = o.AddComponent<MeshRenderer>(PrimitiveShape::Cube, box.color);
    mesh.castShadows = castShadows;
}

void BuildGeometry(World& world, const LevelData& level, Transform& root) {
    GameObject& geometry = world.CreateObject("Geometry", &root);
    // The last argument matters only for a plain box, whose cube then casts no shadow.
    MakeBox(world, level.ground, "Ground", geometry.transform, false);
    for (size_t i = 0; i < level.coverWalls.size(); ++i) {
        MakeBox(world, level.coverWalls[i], "CoverWall" + std::to_string(i + 1), geometry.transform,
                true);
    }
    for (size_t i = 0; i < level.buildings.size(); ++i) {
        MakeBox(world, level.buildings[i], "Building" + std::to_string(i + 1), geometry.transform,
                true);
    }
}

// A side position as a child of its cover point: the data gives it in level
// space, the child keeps it relative to the (turned) point.
Handle<GameObject> MakeSide(World& world, const char* name, const LevelData::CoverSide& side,
                            const LevelData::Pose& point, Transform& parent) {
    GameObject& o = world.CreateObject(name, &parent);
    const Quat turn = Yaw(point.yaw);
    // Undoes the parent's turn, as the conjugate of a unit rotation is its inverse. With the point
    // at (10, 0, 0) and yaw 180, a side at (12, 0, 0) has the offset (2, 0, 0) and gets the local
    // position (-2, 0, 0), which the parent's turn brings back to (12, 0, 0).
    o.transform.SetLocalPosition(glm::conjugate(turn) * (side.position - point.position));
    return o;
}

void BuildCoverPoint(World& world, const LevelData::CoverPointData& data, const std::string& name,
                     Transform& root) {
    GameObject& o = MakePose(world, name, data.pose, root);
    CoverPoint& point = o.AddComponent<CoverPoint>();
    point.prorityIndex = data.prorityIndex;
    point.isSlideOffset = data.isSlideOffset;
    point.mainCover.isJump = data.isJump;
    point.leftCover.isAvailable = data.leftCover.isAvailable;
    point.leftCover.isJump = data.leftCover.isJump;
    // Both side objects are made even when isAvailable is false, so myTransform is set for either
    // side.
    point.leftCover.myTransform = MakeSide(world, "Left", data.leftCover, data.pose, o.transform);
    point.rightCover.isAvailable = data.rightCover.isAvailable;
    point.rightCover.isJump = data.rightCover.isJump;
    point.rightCover.myTransform =
        MakeSide(world, "Right", data.rightCover, data.pose, o.transform);
}

WavesManager& BuildWaveManager(World& world, const LevelData::WaveManagerData& data,
                               const std::string& name, Transform& root,
                               TemplateRef enemyTemplate) {
    GameObject& o = world.CreateObject(name, &root);
    // Inactive before the component goes on: the level starts it when its
    // cover point is reached.
    o.SetActive(false);
    WavesManager& manager = o.AddComponent<WavesManager>();
    manager.wavesEnemy = data.wavesEnemy;
    manager.enemyTemplate = enemyTemplate;
    manager.spwanPoint = MakePose(world, "SpawnPoint", data.spawnPoint, o.transform);
    for (size_t j = 0; j < data.enemyPositions.size(); ++j) {
        GameObject& p = world.CreateObject("WavesPoint" + std::to_string(j + 1), &o.transform);
        p.transform.SetLocalPosition(data.enemyPositions[j]);
        p.AddComponent<Kestrion_WavesPoint>();
    }
    return manager;
}

void BuildTargetPoints(World& world, const LevelData& level, Transform& root) {
    GameObject& holder = world.CreateObject(kTargetPointsName, &root);
    for (size_t i = 0; i < level.targetPoints.size(); ++i) {
        MakePose(world, "TargetPoint" + std::to_string(i), level.targetPoints[i], holder.transform);
    }
}

LevelHandler& BuildTree(World& world, const LevelData& level, Transform* parent,
                        TemplateRef enemyTemplate) {
    GameObject& root = world.CreateObject(level.name.empty() ? "Level" : level.name, parent);
    // Off before any component is added, so the navigation mesh waits for the level to be
    // activated.
    root.SetActive(false);
    LevelHandler& handler = root.AddComponent<LevelHandler>();
    root.AddComponent<NavMeshSurface>().settings = LevelNavMeshSettings();

    handler.playerStartPos = MakePose(world, "PlayerStart", level.playerStart, root.transform);
    BuildGeometry(world, level, root.transform);
    for (size_t k = 0; k < level.coverPoints.size(); ++k) {
        BuildCoverPoint(world, level.coverPoints[k], "CoverPoint" + std::to_string(k + 1),
                        root.transform);
    }
    for (size_t k = 0; k < level.waveManagers.size(); ++k) {
        // File order is kept, since a wave manager belongs to the cover point with the same index.
        handler.wavesManagers.emplace_back(BuildWaveManager(world, level.waveManagers[k],
                                                            "WavesManager" + std::to_string(k + 1),
                                                            root.transform, enemyTemplate));
    }
    BuildTargetPoints(world, level, root.transform);
    return handler;
}

}  // namespace

NavMeshSettings LevelNavMeshSettings() {
    NavMeshSettings settings;
    settings.agentRadius = kLevelAgentRadius;
    settings.agentHeight = kLevelAgentHeight;
    return settings;
}

LevelHandler& BuildLevel(World& world, const LevelData& level, Transform* parent,
                         TemplateRef enemyTemplate) {
    // A build already running is joined and left open for whoever began it. Otherwise the tree
    // goes to the parent's scene, or to the active scene when there is no parent.
    if (world.IsBuilding()) return BuildTree(world, level, parent, enemyTemplate);
    world.BeginBuild(parent != nullptr ? parent->Owner().Scene() : world.Scenes().ActiveScene());
    LevelHandler& handler = BuildTree(world, level, parent, enemyTemplate);
    world.EndBuild();
    return handler;
}

LevelHandler* BuildLevelFile(World& world, const std::string& path, Transform* parent,
                             TemplateRef enemyTemplate, LevelData* dataOut) {
    LevelData data;
    if (!LoadLevelFileOrLog(path, data)) return nullptr;
    LevelHandler& handler = BuildLevel(world, data, parent, enemyTemplate);
    // Moved out only after the build has read it. When loading fails, the caller's data is not
    // touched here.
    if (dataOut != nullptr) *dataOut = std::move(data);
    return &handler;
}

std::vector<Handle<GameObject>> LevelTargetPoints(const LevelHandler& level) {
    std::vector<Handle<GameObject>> points;
    for (Transform* child : level.GetObject().transform.Children()) {
        // BuildTree makes the holder even for an empty list, so a level without target points
        // finds it and adds nothing.
        if (child->Owner().name != kTargetPointsName) continue;
        for (Transform* point : child->Children()) points.emplace_back(point->Owner());
    }
    return points;
}

}  // namespace fc
