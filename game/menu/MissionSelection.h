#pragma once
// The mission selection screen (menu screen 2): one MissionDetail tile per
// mission, locked beyond the stored "UnlockedMission", and a pop-up that
// grows out of a tapped tile, naming the mission ("MISSION :5") with a play
// button, or saying "LOCKED" without one. Play stores the mission under
// "CurrentMission" and asks the main menu to start it, then asks for an
// interstitial.
//
// The pop-up grows over 1 / speed seconds of game time from the tile's
// position at scale 0 to its rest position at scale 1, and the growth ends
// there (t = 1), also for a tile lying at the rest position.
//
// The stored progress is read once, on the screen's first activation; the
// menu scene is loaded anew after every mission.
//
// Fields set in the scene: missions (entries may be empty), missionPopUp.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/menu/MissionDetail.h"
#include "game/menu/MissionPopUp.h"

namespace fc {

class MissionSelection : public Component {
  public:
    static constexpr const char* kLockedTitle = "LOCKED";
    static constexpr const char* kMissionTitle = "MISSION :";  // followed by the number

    std::vector<Handle<MissionDetail>> missions;
    MissionPopUp missionPopUp;
    int32_t currentMission = 0;   // the mission of the last tapped tile
    int32_t unlockedMission = 0;  // read on the first activation
    float lerpTime = 0.0f;        // the pop-up growth's clock [0..1 shows; s x speed]

    // Opens the pop-up for `detail` and grows it from the tile.
    void ShowPopUp(MissionDetail& detail);
    // Starts the growth, ending a run still in progress first.
    void PlayPopUpAnimation();
    void OnPlayButtonClick();

    // Whether the growth routine runs now.
    bool IsPopUpGrowing() const { return popUpRoutine_.IsRunning(); }

  protected:
    void OnCreate() override;

  private:
    Routine PopUpAnimation();
    // One step of the growth; true once the panel rests at its end at full size.
    bool StepPopUp();
    void TakeEndPosition();

    RoutineHandle popUpRoutine_;
    bool endPositionTaken_ = false;
};

}  // namespace fc
