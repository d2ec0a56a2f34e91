#pragma once
// A journal of calls into components whose real behaviour is not built
// yet, so tests can check which calls the game makes, in what order and at
// what game time. Each entry reads "Class.Operation(args)@seconds".

#include <string>
#include <vector>

namespace fc {

class CallRecord {
public:
    static void Note(const std::string& call, double gameTime);
    static const std::vector<std::string>& Calls();
    // Entries without their "@time" suffix.
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace fc
