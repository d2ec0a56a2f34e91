#pragma once
// On each pooled one-shot sound object: takes the effects level when
// enabled, and switches the object off once its clip has played.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace fc {

class AudioSource;

class TempAudioTimer : public Component {
public:
    Handle<AudioSource> aSource;  // the object's source; found on first enable if unset
    Handle<GameObject> obj;       // its own object

    // Waits the length of the clip on aSource, then deactivates obj.
    Routine DeactivateTimer();

protected:
    void OnCreate() override { obj = GetObject(); }
    void OnEnable() override;
};

}  // namespace fc
