#pragma once
// The weapons store (menu screen 3): a carousel of weapon cards, one shown
// at a time, with buying (cash when it suffices, else gold, else the
// not-enough panel), selecting the weapon carried into missions ("CurrentGun"
// = item + 2) and play, which records every bought weapon under "Guns" + item
// (value item + 2, written once) and opens the mission selection. Store item
// i is the kit's weapon slot i + 2.
//
// Store start (the first time the screen is active): the stored "CurrentGun"
// marks its item selected, then the store opens on item 0, sliding in while
// the last item slides out. A stored gun that is no item of the store selects
// nothing (one log line); a stored "Guns" key holding no slot of the kit's
// weapon order is reported (one line each) and left as it is.
//
// Page turns: the shown card moves from startPos to mainPos (next) or from
// endPos to mainPos (previous) while the card before it leaves towards endPos
// (next) or startPos (previous). The turn's clock gains the world's fixed
// physics step times `speed` every rendered frame and ends at 1. A card still
// leaving when a new turn begins is put at the end of its way at once, so no
// card is left standing on screen.
//
// Positions are RectTransform anchored positions (canvas units); the cards
// and the three markers share one parent and the same anchors.
//
// Fields set in the scene: weapons, menuPlayer, buyButton, selectButton,
// notEnoughPanel, mainPos, startPos, endPos, speed (default 2) [Limit: > 0].
// Money goes through MainMenuController::Instance(); without one nothing is
// bought and play opens nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace fc {

class MenuPlayer;
class RectTransform;
class WeaponDetail;

class WeaponsStore : public Component {
  public:
    std::vector<Handle<WeaponDetail>> weapons;
    int32_t currentIndex = 0;
    int32_t previousIndex = 0;
    Handle<MenuPlayer> menuPlayer;
    Handle<GameObject> buyButton;
    Handle<GameObject> selectButton;
    Handle<GameObject> notEnoughPanel;
    Handle<RectTransform> mainPos;
    Handle<RectTransform> startPos;
    Handle<RectTransform> endPos;
    float speed = 2.0f;
    float tempSpeed = 0.0f;
    bool isNextLerp = false;
    bool isPrevLerp = false;

    void OnNextButtonClick();
    void OnPrevButtonClick();
    void OnBuyButtonClick();
    void OnSelectButtonClick();
    void PlayButton();
    void OnWatchVideoButtonClick() {}
    void SetBuyAndSelectButton();

    // The card of store item `index`; nullptr outside the list or for an empty entry.
    WeaponDetail* Card(int index) const;
    int Count() const { return static_cast<int>(weapons.size()); }

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    void MarkStoredSelection();
    void ReportBadGunKeys() const;
    void SettleLeavingCard();
    void TurnTo(int index);
    // One frame of a page turn; true when it has arrived.
    bool Step(bool next);
};

}  // namespace fc
