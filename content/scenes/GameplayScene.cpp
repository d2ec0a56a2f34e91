#include "content/scenes/GameplayScene.h"

#include <algorithm>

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

std::vector<std::string> MissionLevelFiles() { return {LevelFilePath("mission01.json")}; }

namespace {

PlayerKitOptions LoadPlayerKit() {
    PlayerKitOptions options;
    options.weapons = WeaponData::LoadOrDefaults(std::string(FC_CONTENT_DIR) + "/data/weapons.json");
    options.fireSound = LoadKitSound("kit_gunshot_rifle");
    options.fireSoundBySlot[static_cast<int>(WeaponType::M1911)] = LoadKitSound("kit_gunshot_pistol");
    options.fireSoundBySlot[static_cast<int>(WeaponType::ShotGun)] = LoadKitSound("kit_gunshot_shotgun");
    options.fireSoundBySlot[static_cast<int>(WeaponType::Sniper)] = LoadKitSound("kit_gunshot_sniper");
    options.reloadSound = LoadKitSound("kit_reload");
    options.emptySound = LoadKitSound("kit_empty_click");
    options.deathSound = LoadKitSound("kit_death");
    options.drownSound = LoadKitSound("kit_death_drown");
    for (const char* step : {"kit_footstep1", "kit_footstep2", "kit_footstep3"}) {
        options.stepClips.push_back(LoadKitSound(step));
    }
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

// The missions' level files, the current mission's own replaced by
// `levelFile` when one is given (a level tried out from the command line).
// The mission is clamped as the controller clamps it, so the file given is
// the one that plays.
std::vector<std::string> LevelFilesToBuild(World& world, const std::string& levelFile) {
    std::vector<std::string> files = MissionLevelFiles();
    if (levelFile.empty() || files.empty()) return files;
    int mission = world.Prefs().ReadInt(prefkeys::kCurrentMission, prefkeys::kDefaultMission);
    int index = std::clamp(mission, 1, static_cast<int>(files.size())) - 1;
    files[static_cast<size_t>(index)] = levelFile;
    return files;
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
    for (const std::string& file : LevelFilesToBuild(world, levelFile)) {
        // An invalid file is reported and leaves its mission without a level.
        if (LevelHandler* level =
                BuildLevelFile(world, file, &levels.transform, &EnemySoldierTemplate())) {
            gc.levels.emplace_back(level);
        }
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
    // (the controller picks the same level, clamping the stored mission alike).
    std::vector<Handle<GameObject>> targets;
    if (!gc.levels.empty()) {
        int mission = world.Prefs().ReadInt(prefkeys::kCurrentMission, prefkeys::kDefaultMission);
        int index = std::clamp(mission, 1, static_cast<int>(gc.levels.size())) - 1;
        if (LevelHandler* level = gc.levels[static_cast<size_t>(index)].Get()) {
            targets = LevelTargetPoints(*level);
        }
    }
    BuildAirAttack(world, targets, &EnemySoldierTemplate(), &BombTemplate());

    BuildGameplayHud(world);
    world.CreateObject("MissionEvents").AddComponent<MissionEventLog>();
    world.CreateObject("Keyboard").AddComponent<KeyboardControls>();
    world.CreateObject("Gamepad").AddComponent<GamepadControls>();
}

}  // namespace fc
