/*
 * Pays and shows the result of a won mission. OnCreate first raises the stored unlock count, then
 * reads kills, head shots and remaining hit points through the mission controller, has
 * ComputeReward turn them into amounts, and passes these to the HUD's saved totals, the two labels
 * and the stars before it stops game time. Without a controller the counts and hit points are 0,
 * which gives no cash, no gold and no stars.
 */
#include "game/ui/MissionCompleted.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "game/mission/LevelHandler.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/UIController.h"

namespace fc {

namespace {
// Counts reach at most 2^31, so a product of two of them and 50 fits a
// double exactly enough to compare against the 32-bit limit.
int32_t Saturate(double value) {
    const double top = std::numeric_limits<int32_t>::max();
    // The limit is checked before the cast, because converting a double outside the range of
    // int32_t is undefined behaviour.
    return static_cast<int32_t>(value < top ? value : top);
}
}  // namespace

MissionCompleted::Reward MissionCompleted::ComputeReward(int kills, int headShots,
                                                         float hitPoints) {
    const double k = std::max(kills, 0);
    const double h = std::max(headShots, 0);
    Reward r;
    // With 10 kills and 3 head shots: 10 x 3 x 50 = 1500 cash and 15 gold; without head shots 500
    // and 20.
    r.cash = Saturate(k * (h >= 1 ? h : 1) * 50.0);
    r.gold = Saturate(h < 1 ? 2.0 * k : 5.0 * h);
    int base = 2;
    if (hitPoints <= 30.0f) base = 1;
    if (hitPoints > 70.0f) base = 3;
    r.stars = base - (h < 2 ? 1 : 0);
    return r;
}

void MissionCompleted::UnlockNextMission() {
    PreferencesStore& prefs = GetWorld().Prefs();
    currentMission = prefs.ReadInt(prefkeys::kCurrentMission, prefkeys::kDefaultMission);
    unlockedMission = prefs.ReadInt(prefkeys::kUnlockedMission, prefkeys::kDefaultUnlocked);
    // A stored count already at the top of the range stays there instead of wrapping.
    if (currentMission >= unlockedMission &&
        unlockedMission < std::numeric_limits<int32_t>::max()) {
        // Replaying an earlier mission does not get here: current 2 with unlocked 5 leaves 5,
        // current 5 makes it 6.
        ++unlockedMission;
        prefs.WriteInt(prefkeys::kUnlockedMission, unlockedMission);
    }
}

void MissionCompleted::ShowStars(int count) {
    // Negative counts become 0 before the cast, which would otherwise turn them into huge sizes.
    const size_t shown = std::min(static_cast<size_t>(std::max(count, 0)), stars.size());
    for (size_t i = 0; i < shown; ++i) {
        if (UiImage* star = stars[i].Get()) star->GetObject().SetActive(true);
    }
}

void MissionCompleted::OnCreate() {
    UnlockNextMission();
    GameController* gc = GameController::Instance();
    LevelHandler* level = gc != nullptr ? gc->currentLevel.Get() : nullptr;
    KitPlayer* player = gc != nullptr ? gc->fpsPlayer.Get() : nullptr;
    const int kills = level != nullptr ? level->levelKilledEnemies : 0;
    const int headShots = level != nullptr ? level->headShotKilled : 0;
    const float hitPoints = player != nullptr ? player->hitPoints : 0.0f;
    const Reward reward = ComputeReward(kills, headShots, hitPoints);
    cash = reward.cash;
    gold = reward.gold;
    if (UIController* ui = gc != nullptr ? gc->uiController.Get() : nullptr) {
        // SetTotalCash adds to the stored total, so this must run once per win.
        ui->SetTotalCash(cash);
        ui->SetTotalGold(gold);
    }
    if (Text* text = goldText.Get()) text->text = std::to_string(gold);
    if (Text* text = cashText.Get()) text->text = std::to_string(cash);
    ShowStars(reward.stars);
    GetWorld().SetTimeScale(0.0f);
}

void MissionCompleted::OnRestartButtonClick() {
    RestartFromScreen(GetWorld());
}
void MissionCompleted::OnNextButtonClick() {
    HomeFromScreen(GetWorld());
}
void MissionCompleted::OnHomeButtonClick() {
    HomeFromScreen(GetWorld());
}

}  // namespace fc
