#pragma once
// One entry of the AudioSystem's record of what was played: what tests and
// headless runs read instead of listening.

#include <string>

#include "engine/core/Handle.h"

namespace fc {

class AudioSource;

struct PlayRecord {
    std::string clipName;
    Handle<AudioSource> source;
    std::string objectName;  // the source's object at the time of the play
    float volume = 0.0f;     // effective gain at the start, attenuation included (0..1)
    double startTime = 0.0;  // game time of the play, seconds
    bool oneShot = false;
    bool loop = false;
};

}  // namespace fc
