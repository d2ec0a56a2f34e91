#include "content/scenes/GameplayScene.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "content/audio/GameSounds.h"
#include "content/scenes/GameplayHud.h"
#include "content/scenes/LevelBuilder.h"
#include "content/scenes/LevelLoader.h"
#include "content/templates/Aircraft.h"
#include "content/templates/DamageTemplates.h"
#include "content/templates/EnemySoldier.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/core/World.h"
#include "engine/render/DirectionalLight.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/kit/PlayerBuilder.h"
#include "game/kit/PlayerKitOptions.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/MissionEventLog.h"
#include "game/player/CameraHandler.h"
#include "game/player/InputControl.h"
#include "game/player/GamepadControls.h"
#include "game/player/KeyboardControls.h"
#include "game/player/SmoothMouseLook.h"
#include "game/ui/UIController.h"

namespace fc {

std::vector<std::string> MissionLevelFiles() {
    std::vector<std::string> files;
    for (int mission = 1; mission <= kMissionCount; ++mission) {
        char name[32];
        std::snprintf(name, sizeof name, "mission%02d.json", mission);
        files.push_back(LevelFilePath(name));
    }
    return files;
}

int PlayedMission(int storedMission, int missionCount) {
    return missionCount < 1 ? storedMission : std::clamp(storedMission, 1, missionCount);
}

std::string PlayedLevelFile(int storedMission, const std::string& levelFile) {
    if (!levelFile.empty()) return levelFile;
    const std::vector<std::string> files = MissionLevelFiles();
    const int mission = PlayedMission(storedMission, static_cast<int>(files.size()));
    return files[static_cast<size_t>(mission - 1)];
}

std::string LevelFileLabel(const std::string& path) {
    // The content folder's own name, as it stands in the source tree.
    const std::string content = FC_CONTENT_DIR;
    const size_t slash = content.find_last_of('/');
    const std::string parent = slash == std::string::npos ? "" : content.substr(0, slash + 1);
    if (!parent.empty() && path.rfind(content + "/", 0) == 0) return path.substr(parent.size());
    return path;
}

EnemySoldierTuning MissionEnemyTuning(const LevelData::EnemyTuning& enemy) {
    // Read once: every level starts from the same shipped tuning.
    static const EnemySoldierTuning shipped =
        LoadEnemySoldierTuningOrDefaults(std::string(FC_CONTENT_DIR) + "/data/enemy_soldier.json");
    EnemySoldierTuning tuning = shipped;
    tuning.health = enemy.health.value_or(tuning.health);
    tuning.fireRate = enemy.fireRate.value_or(tuning.fireRate);
    tuning.damage = enemy.damage.value_or(tuning.damage);
    tuning.ammoSize = enemy.ammoSize.value_or(tuning.ammoSize);
    tuning.clipSize = enemy.clipSize.value_or(tuning.clipSize);
    tuning.reloadTime = enemy.reloadTime.value_or(tuning.reloadTime);
    return tuning;
}

namespace {

PlayerKitOptions LoadPlayerKit() {
    PlayerKitOptions options;
    options.weapons = WeaponData::LoadOrDefaults(std::string(FC_CONTENT_DIR) + "/data/weapons.json");
    LoadKitSounds(options);
    options.shotEffect = &ShotEffectTemplate();
    options.hitEffect = &HitSparkTemplate();
    return options;
}

// The third-person camera over the right shoulder, so the body stands left
// of the crosshair; lower and wider while sliding into cover.
InputControl::OffSets ShoulderOffsets() {
    InputControl::OffSets o;
    o.currentOffSet = {0.9f, 0.35f};
    o.slideOffSet = {1.0f, 0.15f};
    o.CoverOffset = o.currentOffSet;
    o.jumpOffset = {0.9f, 0.6f};
    return o;
}

// Head bobbing on the camera rig, on from the start: the mover switches it
// off once the player first settles in cover. It comes after the kit's
// camera control on the rig, so each frame's bob rides on that frame's
// placement.
void AddHeadBobbing(GameObject& rig) {
    CameraHandler& bob = rig.AddComponent<CameraHandler>();
    bob.isBobbing = true;
    bob.bobbingAmount = 0.05f;
    bob.vertical = 1.0f;  // the run along the route is straight ahead
}

int StoredMission(World& world) {
    return world.Prefs().ReadInt(prefkeys::kCurrentMission, prefkeys::kDefaultMission);
}

// The missions' level files, the current mission's own replaced by
// `levelFile` when one is given (a level tried out from the command line).
// The mission is clamped as the controller clamps it, so the file given is
// the one that plays.
std::vector<std::string> LevelFilesToBuild(World& world, const std::string& levelFile) {
    std::vector<std::string> files = MissionLevelFiles();
    if (levelFile.empty() || files.empty()) return files;
    const int mission = PlayedMission(StoredMission(world), static_cast<int>(files.size()));
    files[static_cast<size_t>(mission - 1)] = levelFile;
    return files;
}

// A number written so that two tunings differ in text exactly when they differ.
std::string Key(const std::optional<float>& v) {
    if (!v) return "-,";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g,", static_cast<double>(*v));
    return text;
}
std::string Key(const std::optional<int>& v) {
    return v ? std::to_string(*v) + "," : "-,";
}

// The soldier template of a level: the shipped one, or for a level with a
// tuning of its own a template made on first use and kept for the run
// (templates are content), one per distinct tuning.
const Template& SoldierTemplateFor(const LevelData::EnemyTuning& enemy) {
    if (enemy.Empty()) return EnemySoldierTemplate();
    static std::map<std::string, std::unique_ptr<Template>> made;
    const std::string key = Key(enemy.health) + Key(enemy.fireRate) + Key(enemy.damage) +
                            Key(enemy.ammoSize) + Key(enemy.clipSize) + Key(enemy.reloadTime);
    std::unique_ptr<Template>& slot = made[key];
    if (!slot) {
        slot = std::make_unique<Template>(
            MakeEnemySoldierTemplate(&EnemyRagdollTemplate(), MissionEnemyTuning(enemy)));
    }
    return *slot;
}

// The mission's environment scene, added beside the gameplay scene and
// merged into it by the HUD on start, as a restart adds it. A restart has
// asked for it already (its load waits behind this one); any other start
// (the menu's, a run's straight into a mission) has not.
void AskForEnvironment(World& world, int mission) {
    SceneManager& scenes = world.Scenes();
    const int index = GameController::EnvironmentSceneIndex(mission);
    if (scenes.HasPendingRequests() || index >= scenes.BuildCount()) return;
    scenes.LoadScene(index, LoadMode::Additive);
}

}  // namespace

void BuildGameplayScene(World& world) { BuildGameplaySceneWithLevel(world, std::string()); }

void BuildGameplaySceneWithLevel(World& world, const std::string& levelFile) {
    // The mission's own daylight, so it plays lit with or without an
    // environment scene (whose sun then only adds to the scenery).
    GameObject& sun = world.CreateObject("Sun");
    sun.transform.SetLocalEulerAngles({50.0f, 30.0f, 0.0f});
    sun.AddComponent<DirectionalLight>();

    GameObject& controller = world.CreateObject("GameController");
    GameController& gc = controller.AddComponent<GameController>();
    gc.pathType = PathType::Cover;
    gc.gameType = GameType::TPS;

    GameObject& levels = world.CreateObject("Levels");
    const std::vector<std::string> files = LevelFilesToBuild(world, levelFile);
    const int mission = PlayedMission(StoredMission(world), static_cast<int>(files.size()));
    TemplateRef soldier = &EnemySoldierTemplate();
    for (size_t i = 0; i < files.size(); ++i) {
        // An invalid file is reported and leaves its own mission without a
        // level; the missions after it keep their numbers.
        LevelData data;
        LevelHandler* level = nullptr;
        if (LoadLevelFileOrLog(files[i], data)) {
            const Template& own = SoldierTemplateFor(data.enemy);
            level = &BuildLevel(world, data, &levels.transform, &own);
            if (static_cast<int>(i) == mission - 1) soldier = &own;
        }
        gc.levels.emplace_back(level);
    }

    GameObject& player = BuildPlayer(world, LoadPlayerKit());
    player.AddComponent<InputControl>().offSets = ShoulderOffsets();
    if (KitWeaponInventory* inventory = player.GetComponentInChildren<KitWeaponInventory>(true)) {
        if (KitWeapon* launcher = inventory->WeaponAt(static_cast<int>(WeaponType::RocketLauncher))) {
            launcher->rpgRocket = &RocketTemplate();
        }
        inventory->grenadeEffect = &ExplosionEffectTemplate();
    }
    gc.FPSMAIN = player;
    // The rig registers itself on creation too, but the controller's creation
    // step (which switches the camera mode) runs first.
    for (Transform* child : player.transform.Children()) {
        if (child->Owner().name != "CameraRig") continue;
        gc.mainCamera = child->Owner();
        AddHeadBobbing(child->Owner());
        child->Owner().AddComponent<SmoothMouseLook>().OnUI = true;  // the touch aim's look
    }

    // The air attacks fly to the target points of the level this mission plays
    // (the controller picks the same level, clamping the stored mission alike),
    // and the helicopters bring that level's soldiers.
    std::vector<Handle<GameObject>> targets;
    if (!gc.levels.empty()) {
        if (LevelHandler* level = gc.levels[static_cast<size_t>(mission - 1)].Get()) {
            targets = LevelTargetPoints(*level);
        }
    }
    BuildAirAttack(world, targets, soldier, &BombTemplate());

    BuildGameplayHud(world);
    world.CreateObject("MissionEvents").AddComponent<MissionEventLog>();
    world.CreateObject("Keyboard").AddComponent<KeyboardControls>();
    world.CreateObject("Gamepad").AddComponent<GamepadControls>();
    AskForEnvironment(world, mission);
}

}  // namespace fc
