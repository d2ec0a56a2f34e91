#pragma once
// Engine-internal: the Recast build context. Keeps the build's error lines so
// the mesh builder can report why a build failed; no timers (no clock reads).

#include <string>

#include <Recast.h>

namespace fc {

class NavBuildContext final : public rcContext {
public:
    NavBuildContext() : rcContext(true) { enableTimer(false); }
    // The first error Recast reported, or empty.
    const std::string& FirstError() const { return firstError_; }

protected:
    void doResetLog() override { firstError_.clear(); }
    void doLog(const rcLogCategory category, const char* msg, const int len) override;

private:
    std::string firstError_;
};

}  // namespace fc
