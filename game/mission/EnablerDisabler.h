#pragma once
// Switches a set of other objects on and off together with its own object.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace fc {

class EnablerDisabler : public Component {
public:
    std::vector<Handle<GameObject>> otherObjects;  // set in the scene

protected:
    void OnEnable() override { SetAll(true); }
    void OnDisable() override { SetAll(false); }

private:
    void SetAll(bool active) {
        for (const Handle<GameObject>& h : otherObjects) {
            if (GameObject* o = h.Get()) o->SetActive(active);
        }
    }
};

}  // namespace fc
