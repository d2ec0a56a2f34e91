#pragma once
// One mission tile of the mission selection: shows the lock or the open
// picture and caption for its mission, and reports a tap to the screen.
//
// Fields set in the scene: no (the mission, counted from 1), bgSprite (the
// pop-up's background for this mission), iconImage and titleText (both
// optional), lockSprite, unlockSprite, title (the open mission's caption),
// missionSelection.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace fc {

class MissionSelection;

class MissionDetail : public Component {
  public:
    static constexpr const char* kLockedCaption = "Locked";

    int32_t no = 0;
    std::shared_ptr<const Image> bgSprite;
    Handle<UiImage> iconImage;
    std::shared_ptr<const Image> lockSprite;
    std::shared_ptr<const Image> unlockSprite;
    Handle<Text> titleText;
    std::string title;
    bool isLocked = false;  // set by SetMissionDetail
    Handle<MissionSelection> missionSelection;

    // Locks the tile when `unlockedMission` < no, else opens it.
    void SetMissionDetail(int32_t unlockedMission);
    // The tile's tap: opens the screen's pop-up for this mission.
    void OpenMission();
};

}  // namespace fc
