/*
 * Copies health, ammunition and kills from the mission's objects into the HUD's widgets.
 * OnLateUpdate runs the three readouts in turn, each starting from the GameController instance and
 * following its handles to the player, the weapon or the level. They keep no state of their own,
 * and all text goes through SetText.
 */
#include "game/ui/HudReadout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"

namespace fc {

namespace {
// Green above 70, amber down to 30, red below: the borders of the mission's star rating.
Vec4 HealthColour(float hitPoints) {
    // The colour follows raw hit points while the bar shows a fraction: 60 of 200 fills 30% of the
    // bar yet is amber.
    if (hitPoints > 70.0f) return {0.3f, 0.85f, 0.35f, 1.0f};
    if (hitPoints > 30.0f) return {0.95f, 0.75f, 0.2f, 1.0f};
    return {0.9f, 0.2f, 0.15f, 1.0f};
}
}  // namespace

int HudReadout::KillsSoFar() {
    GameController* gc = GameController::Instance();
    const LevelHandler* level = gc != nullptr ? gc->currentLevel.Get() : nullptr;
    if (level == nullptr) return 0;
    int kills = level->levelKilledEnemies;
    // The current manager's kills join the level's count only when it is left.
    const WavesManager* current = level->currentWaveManager.Get();
    // With 12 kills in the level and 3 in an active manager the result is 15; an inactive manager
    // adds nothing.
    if (current != nullptr && current->GetObject().ActiveInHierarchy()) {
        kills += current->totalKilledEnemy;
    }
    return kills;
}

void HudReadout::OnLateUpdate() {
    ShowHealth();
    ShowAmmo();
    if (GameController::Instance() != nullptr) SetText(killText, std::to_string(KillsSoFar()));
}

// Hit points are capped at a million before the cast, since converting a float beyond the range of
// int is undefined.
void HudReadout::ShowHealth() {
    GameController* gc = GameController::Instance();
    const KitPlayer* player = gc != nullptr ? gc->fpsPlayer.Get() : nullptr;
    if (player == nullptr) return;
    float hp = std::max(player->hitPoints, 0.0f);
    if (UiImage* bar = healthBar.Get()) {
        // A maximum of zero or less cannot be divided by, so 100 stands in for it.
        float full = player->maximumHitPoints > 0.0f ? player->maximumHitPoints : 100.0f;
        bar->fillAmount = std::clamp(hp / full, 0.0f, 1.0f);
        bar->color = HealthColour(hp);
    }
    // Rounded up: a player with half a point left is alive and must not read 0.
    SetText(healthText, std::to_string(static_cast<int>(std::ceil(std::min(hp, 1.0e6f)))));
}

void HudReadout::ShowAmmo() {
    GameController* gc = GameController::Instance();
    const KitPlayer* player = gc != nullptr ? gc->fpsPlayer.Get() : nullptr;
    const KitWeaponInventory* inventory =
        player != nullptr ? player->PlayerWeaponsComponent.Get() : nullptr;
    const KitWeapon* weapon = inventory != nullptr ? inventory->CurrentWeapon() : nullptr;
    if (weapon == nullptr) return;
    SetText(ammoText, std::to_string(weapon->bulletsLeft) + " / " + std::to_string(weapon->ammo));
}

// Text is assigned only when it differs, so a steady figure causes no write each frame.
void HudReadout::SetText(const Handle<Text>& text, const std::string& value) {
    Text* t = text.Get();
    if (t != nullptr && t->text != value) t->text = value;
}

}  // namespace fc
