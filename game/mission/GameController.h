#pragma once
// The gameplay scene's controller: the registry through which its
// components find each other, and the life of one mission from set-up to
// the mission-complete or mission-failed screen.
//
// Fields set in the scene: FPSMAIN, mainCamera, gameType, pathType, levels,
// missionCompleteDelay, missionFailDelay.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/InstanceCache.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

class InputControl;
class KitPlayer;
class KitPlayerBody;
class KitWeaponInventory;
class CameraHandler;
class LevelHandler;
class UI_Aim;
class UIController;

class GameController : public Component {
  public:
    static GameController* Instance() { return instance.Get(); }

    Handle<GameObject> FPSMAIN;     // the player's root object
    Handle<GameObject> playerHead;  // registered by the kit's player body
    Handle<InputControl> inputControl;
    Handle<KitPlayer> fpsPlayer;
    Handle<KitPlayerBody> playerCharacter;
    Handle<CameraHandler> cameraHandler;
    Handle<GameObject> mainCamera;  // the camera rig
    GameType gameType = GameType::TPS;
    PathType pathType = PathType::Free;
    WeaponType weaponType = WeaponType::None;
    Handle<LevelHandler> currentLevel;
    Handle<UI_Aim> uiAim;
    std::vector<Handle<LevelHandler>> levels;  // entry k is mission k + 1
    int level = 1;
    Handle<UIController> uiController;
    float missionCompleteDelay = 2.0f;  // seconds
    float missionFailDelay = 1.0f;      // seconds

    // Build index of mission `mission`'s environment scene: 2, the desert
    // town, for missions up to 10; 3, the snow base, from 11.
    static int EnvironmentSceneIndex(int mission) { return mission > 10 ? 3 : 2; }

    void OnGameStart();
    void OnNextCover();
    void OnMissionComplete();
    void OnMissionFailed();
    void UnlockPurchaseGuns();
    void OnLoadLevelAditive();

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    Routine MissionComplete();
    Routine MissionFail();
    int ReadMission();
    // The stored gun: a slot number, or slot 2 (one log line) for a value
    // outside the slots.
    WeaponType ReadGun();
    // weaponType when its slot holds a weapon in `inventory`'s weapon order,
    // else slot 2 (one log line). The kit's player registers after this
    // controller's creation, so the check is made on start.
    WeaponType GunInWeaponOrder(const KitWeaponInventory& inventory) const;

    static inline InstanceCache<GameController> instance;
    RoutineHandle completeRoutine_;
    RoutineHandle failRoutine_;
};

}  // namespace fc
