#pragma once
// The application services the game asks for: opening an address in the
// browser or the store application, quitting, a frame-rate cap chosen while
// running, and which platform it runs on.
// Added to the World as a system and found with World::GetSystem<Application>().
//
// Only http, https and market addresses are ever opened (scheme compared
// without regard to case); anything else (file:, javascript:, intent:, ...)
// is refused with an error line. Addresses go to the platform's opener
// directly, never through a shell.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/WorldSystem.h"

namespace fc {

// The platform code, one value per platform. Codes 0 and 7 are the desktop
// development runs, where a rewarded video pays without an ad; no build of
// ours is one, so an unknown platform is kept off them.
enum class PlatformCode : int {
    Unknown = -1,
    LinuxDesktop = 1,
    WindowsDesktop = 2,
    MacDesktop = 3,
    Android = 11,
    IPhone = 8,
};

class Application : public WorldSystem {
  public:
    // Hands an accepted address to the platform; true when it was opened.
    using Opener = std::function<bool(const std::string& address)>;

    // With no opener, addresses go to SDL_OpenURL.
    explicit Application(Opener opener = nullptr);

    // Opens `address` when its scheme is allowed; false (and an error line) otherwise.
    bool OpenAddress(const std::string& address);
    static bool IsAllowedAddress(std::string_view address);

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // A frame-rate cap the game asks for while running (a settings change),
    // 1 to FramePacer::kMaxRate frames a second; the app's loop reads it
    // before each frame and paces at it from then on. Anything outside is
    // refused with an error line and leaves the request as it was.
    void RequestFrameRate(int framesPerSecond);
    // The cap asked for last; 0 while none was. [frames per second]
    int RequestedFrameRate() const { return requestedFrameRate_; }

    static PlatformCode Platform();

  private:
    Opener opener_;
    bool quitRequested_ = false;
    int requestedFrameRate_ = 0;
};

}  // namespace fc
