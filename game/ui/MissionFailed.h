#pragma once
// The mission-failed screen: stops game time on its first activation (once
// per scene load); nothing is paid or stored. Its buttons restart the
// mission or go to the start-up scene.

#include "engine/core/Component.h"

namespace fc {

class MissionFailed : public Component {
  public:
    void OnRestartButtonClick();
    void OnHomeButtonClick();

  protected:
    void OnCreate() override;
};

}  // namespace fc
