/*
 * Keeps one process-wide list of calls, each stamped with its game time, until Clear empties it.
 */
#include "game/mission/CallRecord.h"

#include <cstdio>

namespace fc {

namespace {
std::vector<std::string>& Entries() {
    static std::vector<std::string> entries;
    return entries;
}
}  // namespace

void CallRecord::Note(const std::string& call, double gameTime) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "@%.2f", gameTime);
    Entries().push_back(call + stamp);
}

const std::vector<std::string>& CallRecord::Calls() { return Entries(); }

std::vector<std::string> CallRecord::Names() {
    std::vector<std::string> names;
    // Cuts at the last '@', which Note's stamp supplies, so an '@' inside the call's own text
    // survives: "A.B(x@y)@1.50" gives "A.B(x@y)".
    for (const std::string& e : Entries()) names.push_back(e.substr(0, e.rfind('@')));
    return names;
}

void CallRecord::Clear() { Entries().clear(); }

}  // namespace fc
