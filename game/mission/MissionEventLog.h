#pragma once
// Writes one log line for each mission event it sees, for headless runs and
// whoever watches the terminal: the mission's start, each cover point
// reached, completion and failure. It only watches; it changes nothing.
//
// Lines: "Mission N started", "Cover point K reached" (K from 1),
// "Mission complete", "Mission failed".

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace fc {

class MissionEventLog : public Component {
public:
    int startedMission = 0;  // the mission whose start was written, 0 before
    int coverReached = 0;    // cover points reached so far
    bool completeSeen = false;
    bool failedSeen = false;

    // Called by the mission controller when its screens are due.
    void NoteComplete();
    void NoteFailed();

protected:
    void OnUpdate() override;
};

}  // namespace fc
