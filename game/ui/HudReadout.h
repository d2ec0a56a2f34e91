#pragma once
// The HUD's live figures, refreshed every frame from the mission: the
// player's health as a filled bar and a number (hitPoints of the kit's
// player, the bar hitPoints / maximumHitPoints), the rounds of the selected
// weapon ("clip / reserve"), and the soldiers killed in this mission.
// Any reference left empty is skipped; with no player or level the figures
// stay as they are.
//
// Fields set in the scene: healthBar, healthText, ammoText, killText.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace fc {

class Text;
class UiImage;

class HudReadout : public Component {
  public:
    Handle<UiImage> healthBar;  // filled image: 0 empty .. 1 full health
    Handle<Text> healthText;
    Handle<Text> ammoText;
    Handle<Text> killText;

    // The kills so far: those of the cover points left behind and those of
    // the current one. 0 without a level.
    static int KillsSoFar();

  protected:
    void OnLateUpdate() override;

  private:
    void ShowHealth();
    void ShowAmmo();
    static void SetText(const Handle<Text>& text, const std::string& value);
};

}  // namespace fc
