#pragma once
// How far an agent's path gets toward its destination.

namespace fc {

enum class NavPathStatus {
    Complete,  // the path ends at the destination
    Partial,   // the path ends at the reachable point nearest to the destination
    Invalid,   // no path: no mesh, the agent is off the mesh, or nothing is reachable
};

inline const char* NavPathStatusName(NavPathStatus status) {
    switch (status) {
        case NavPathStatus::Complete: return "Complete";
        case NavPathStatus::Partial: return "Partial";
        case NavPathStatus::Invalid: return "Invalid";
    }
    return "?";
}

}  // namespace fc
