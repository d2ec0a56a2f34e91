#include "game/ui/ScreenActions.h"

#include "engine/core/World.h"
#include "game/ads/AdsManager.h"
#include "game/mission/GameController.h"
#include "game/ui/UIController.h"

namespace fc {

void RestartFromScreen(World& world) {
    // Before the reload, so the loading screen and the old scene's last
    // frames run at normal speed instead of frozen.
    world.SetTimeScale(1.0f);
    if (GameController* gc = GameController::Instance()) gc->OnLoadLevelAditive();
    RequestInterstitial();
}

void HomeFromScreen(World& world) {
    world.SetTimeScale(1.0f);
    GameController* gc = GameController::Instance();
    UIController* ui = gc != nullptr ? gc->uiController.Get() : nullptr;
    if (ui != nullptr) ui->LoadingLevel(0);
    RequestInterstitial();
}

void RequestInterstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

}  // namespace fc
