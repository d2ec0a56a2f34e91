/*
 * Sets up one mission from stored preferences and carries it to its end screen. Creation settles
 * the mission number and gun slot, activates the level and places the player; start then flags the
 * granted guns, equips one and, a second later, launches the route and first wave if the path is
 * Cover. OnNextCover moves the player and the level's waves forward together. An outcome plays its
 * sound at once, then a delayed routine notes it in the event log and shows the screen.
 */
#include "game/mission/GameController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/MissionEventLog.h"
#include "game/player/InputControl.h"
#include "game/ui/UIController.h"

namespace fc {

namespace {
KitWeaponInventory* InventoryOf(const Handle<KitPlayer>& player) {
    KitPlayer* p = player.Get();
    return p != nullptr ? p->PlayerWeaponsComponent.Get() : nullptr;
}
void PlayEffect(SoundType type) {
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance())
        sound->PlaySound(type);
}
}  // namespace

int GameController::ReadMission() {
    int stored = GetWorld().Prefs().ReadInt(prefkeys::kCurrentMission, prefkeys::kDefaultMission);
    int count = static_cast<int>(levels.size());
    // With no levels in the scene there is nothing to clamp to, so the stored number is returned
    // unchecked and callers must still test it before indexing.
    if (count == 0 || (stored >= 1 && stored <= count)) return stored;
    // A stored mission without a level (an older save, a hand-edited file)
    // plays the nearest level instead of reading past the list.
    int clamped = stored < 1 ? 1 : count;
    Log::Line("Stored mission " + std::to_string(stored) + " has no level; playing mission " +
              std::to_string(clamped));
    return clamped;
}

WeaponType GameController::ReadGun() {
    int stored = GetWorld().Prefs().ReadInt(prefkeys::kCurrentGun, prefkeys::kDefaultGun);
    // Only the range 0 to 13 is tested here. A stored 14 falls back to slot 2, while 0 passes and
    // is judged against the real inventory in OnStart.
    if (stored >= 0 && stored < kWeaponSlotCount) return static_cast<WeaponType>(stored);
    Log::Line("Stored gun " + std::to_string(stored) + " is not a weapon slot; carrying slot " +
              std::to_string(prefkeys::kDefaultGun));
    return static_cast<WeaponType>(prefkeys::kDefaultGun);
}

void GameController::OnCreate() {
    if (gameType == GameType::TPS) {
        GameObject* cam = mainCamera.Get();
        KitCameraControl* control =
            cam != nullptr ? cam->GetComponentInChildren<KitCameraControl>(true) : nullptr;
        if (control != nullptr) control->thirdPersonActive = true;
    }
    level = ReadMission();
    weaponType = ReadGun();
    // Missions count from 1 and the list from 0, so mission 3 takes levels[2]. The range test
    // covers the empty list, for which ReadMission returns any number; currentLevel then stays as
    // it was.
    if (level >= 1 && level <= static_cast<int>(levels.size())) {
        currentLevel = levels[static_cast<size_t>(level - 1)];
    }
    if (LevelHandler* lvl = currentLevel.Get()) {
        lvl->GetObject().SetActive(true);
        GameObject* player = FPSMAIN.Get();
        GameObject* start = lvl->playerStartPos.Get();
        // Only a Cover mission moves the player to the level's start; on a Free path the player
        // stays where the scene put it.
        if (player != nullptr && start != nullptr && pathType == PathType::Cover) {
            player->transform.SetPosition(start->transform.Position());
            player->transform.SetLocalRotation(start->transform.LocalRotation());
        }
    }
}

WeaponType GameController::GunInWeaponOrder(const KitWeaponInventory& inventory) const {
    int slot = static_cast<int>(weaponType);
    if (inventory.WeaponAt(slot) != nullptr) return weaponType;
    // A slot number with no weapon behind it (the empty slots, a text value
    // read as 0) would leave the player unarmed for the whole mission.
    Log::Line("Stored gun " + std::to_string(slot) +
              " has no weapon in the weapon order; carrying slot " +
              std::to_string(prefkeys::kDefaultGun));
    return static_cast<WeaponType>(prefkeys::kDefaultGun);
}

void GameController::OnStart() {
    // Granted guns are flagged before the weapon change below, so the inventory already counts
    // them as owned when it switches.
    UnlockPurchaseGuns();
    if (KitWeaponInventory* inventory = InventoryOf(fpsPlayer)) {
        weaponType = GunInWeaponOrder(*inventory);
        inventory->ChangeWeapon(static_cast<int>(weaponType));
    }
    CallAfter(1.0f, [this] { OnGameStart(); });
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        sound->PlayMusic(SoundType::GamePlay);
    }
}

void GameController::UnlockPurchaseGuns() {
    const PreferencesStore& prefs = GetWorld().Prefs();
    KitWeaponInventory* inventory = InventoryOf(fpsPlayer);
    // Reads Guns0 to Guns5. The value stored under a key, not its number n, names the slot: Guns1
    // holding 3 unlocks slot 3.
    for (int n = 0; n < prefkeys::kGrantedGunKeys; ++n) {
        std::string key = prefkeys::kGunsPrefix + std::to_string(n);
        if (!prefs.HasKey(key)) continue;
        int slot = prefs.ReadInt(key);
        Log::Line("Purchase Gun :" + key + ":" + std::to_string(slot));
        // A slot outside the weapon order, or one without a weapon, is skipped.
        KitWeapon* weapon = inventory != nullptr ? inventory->WeaponAt(slot) : nullptr;
        if (weapon == nullptr) continue;
        weapon->haveWeapon = true;
        weapon->addsToTotalWeaps = true;
    }
}

void GameController::OnGameStart() {
    if (pathType != PathType::Cover) return;
    // The route starts before the level brings out its first wave; OnNextCover keeps the same
    // order, player first and waves second.
    if (InputControl* input = inputControl.Get()) input->StartPath();
    if (LevelHandler* lvl = currentLevel.Get()) lvl->OnLevelStart();
}

void GameController::OnNextCover() {
    if (InputControl* input = inputControl.Get()) input->NextDestination();
    if (LevelHandler* lvl = currentLevel.Get()) lvl->MoveToNextPoint();
}

void GameController::OnMissionComplete() {
    PlayEffect(SoundType::LevelComplete);
    // A repeated call drops the pending routine and starts the delay afresh, so the completion
    // screen is not opened once per call.
    StopRoutine(completeRoutine_);
    completeRoutine_ = StartRoutine(MissionComplete());
}

void GameController::OnMissionFailed() {
    PlayEffect(SoundType::LevelFail);
    StopRoutine(failRoutine_);
    failRoutine_ = StartRoutine(MissionFail());
}

Routine GameController::MissionComplete() {
    // The two halves add up to the whole delay: at the default 2 seconds, 1 and 1.
    co_await WaitSeconds{missionCompleteDelay * 0.5f};
    co_await WaitSeconds{missionCompleteDelay * 0.5f};
    if (MissionEventLog* events = GetWorld().FindFirst<MissionEventLog>()) events->NoteComplete();
    if (UIController* ui = uiController.Get()) ui->OnMissionComplete();
}

Routine GameController::MissionFail() {
    co_await WaitSeconds{missionFailDelay * 0.5f};
    co_await WaitSeconds{missionFailDelay * 0.5f};
    if (MissionEventLog* events = GetWorld().FindFirst<MissionEventLog>()) events->NoteFailed();
    if (UIController* ui = uiController.Get()) ui->OnMissionFailed();
}

void GameController::OnLoadLevelAditive() {
    Log::Line("Level No." + std::to_string(level));
    if (UIController* ui = uiController.Get()) ui->LoadingLevel(1);
    // Additive loading keeps the gameplay scene, and this controller with it, while the
    // environment joins it. Mission 10 loads scene 2, mission 11 scene 3.
    GetWorld().Scenes().LoadScene(EnvironmentSceneIndex(level), LoadMode::Additive);
}

}  // namespace fc
