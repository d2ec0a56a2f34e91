/*
 * Keeps the lock decision in isLocked, which the pop-up reads once OpenMission hands the tile
 * over.
 */
#include "game/menu/MissionDetail.h"

#include "game/menu/MissionSelection.h"

namespace fc {

void MissionDetail::SetMissionDetail(int32_t unlockedMission) {
    // With 3 unlocked, mission 3 opens and mission 4 locks.
    isLocked = unlockedMission < no;
    if (Text* caption = titleText.Get()) caption->text = isLocked ? kLockedCaption : title;
    if (UiImage* icon = iconImage.Get()) icon->sprite = isLocked ? lockSprite : unlockSprite;
}

void MissionDetail::OpenMission() {
    if (MissionSelection* screen = missionSelection.Get()) screen->ShowPopUp(*this);
}

}  // namespace fc
