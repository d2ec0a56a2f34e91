#pragma once
// One enemy position of a cover point's wave manager; it joins the current
// manager's list when enabled.

#include "engine/core/Component.h"

namespace fc {

class Kestrion_WavesPoint : public Component {
public:
    bool isUsed = false;  // a soldier holds or is heading for this position

protected:
    void OnEnable() override;
};

}  // namespace fc
