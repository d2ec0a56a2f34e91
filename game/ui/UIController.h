#pragma once
// The gameplay HUD: buttons to input flags, the weapon icon, the result,
// pause and loading screens, the lean buttons, and the cash and gold totals.

#include "engine/core/Component.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

// TODO(ui): buttons, screens and icons; for now the calls are only recorded.
class UIController : public Component {
public:
    void SetCoverButton(bool isActive);
    void OnMissionComplete();
    void OnMissionFailed();
    void LoadingLevel(int index);
    void ChangeWeaponIcon(WeaponType type);

protected:
    void OnCreate() override;
};

}  // namespace fc
