#include "game/ui/UIController.h"

#include <string>

#include "engine/core/Time.h"
#include "game/mission/CallRecord.h"
#include "game/mission/GameController.h"

namespace fc {

void UIController::OnCreate() {
    if (GameController* gc = GameController::Instance()) gc->uiController = this;
}

void UIController::SetCoverButton(bool isActive) {
    CallRecord::Note(std::string("UIController.SetCoverButton(") + (isActive ? "true" : "false") +
                         ")",
                     GetTime().gameTime);
}

void UIController::OnMissionComplete() {
    CallRecord::Note("UIController.OnMissionComplete()", GetTime().gameTime);
}

void UIController::OnMissionFailed() {
    CallRecord::Note("UIController.OnMissionFailed()", GetTime().gameTime);
}

void UIController::LoadingLevel(int index) {
    CallRecord::Note("UIController.LoadingLevel(" + std::to_string(index) + ")",
                     GetTime().gameTime);
}

void UIController::ChangeWeaponIcon(WeaponType type) {
    CallRecord::Note("UIController.ChangeWeaponIcon(" +
                         std::to_string(static_cast<int>(type)) + ")",
                     GetTime().gameTime);
}

}  // namespace fc
