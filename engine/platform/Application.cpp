/*
 * Checks what the game asks of the platform before acting on it. An address must pass
 * IsAllowedAddress before OpenAddress logs it and hands it to the opener, and a frame rate is
 * stored only when it is in range. The platform code is fixed when the program is compiled.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"

namespace fc {

namespace {

bool SdlOpen(const std::string& address) {
    // SDL starts the desktop's opener program with the address as one argument (no shell).
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    Log::Error("Could not open " + address + ": " + SDL_GetError());
    return false;
}

// Gives the text before the first colon in lower case, or nothing when there is no colon, which
// the caller then refuses.
std::string LowerScheme(std::string_view address) {
    size_t colon = address.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

// An empty opener is replaced here, so OpenAddress can call opener_ without a check.
Application::Application(Opener opener) : opener_(opener ? std::move(opener) : Opener(SdlOpen)) {}

bool Application::IsAllowedAddress(std::string_view address) {
    // Control characters and spaces never belong in an address we hand on.
    for (char c : address) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and every
        // non-ASCII address would be refused.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    std::string scheme = LowerScheme(address);
    // "market:" alone is 7 characters, so at least one must follow the colon.
    if (scheme == "market") return address.size() > 7;
    if (scheme != "http" && scheme != "https") return false;
    // A web address names a host: "http://x".
    std::string_view rest = address.substr(scheme.size() + 1);
    return rest.size() > 2 && rest.substr(0, 2) == "//";
}

bool Application::OpenAddress(const std::string& address) {
    if (!IsAllowedAddress(address)) {
        Log::Error("Refused to open address '" + address +
                   "': only http, https and market addresses are opened");
        return false;
    }
    Log::Line("Opening " + address);
    return opener_(address);
}

void Application::RequestFrameRate(int framesPerSecond) {
    // Zero must stay out, since a stored 0 means that no rate was asked for.
    if (framesPerSecond < 1 || framesPerSecond > FramePacer::kMaxRate) {
        Log::Error("Refused frame rate " + std::to_string(framesPerSecond) + ": not 1 to " +
                   std::to_string(FramePacer::kMaxRate) + " a second");
        return;
    }
    requestedFrameRate_ = framesPerSecond;
}

PlatformCode Application::Platform() {
#if defined(__ANDROID__)
    return PlatformCode::Android;
#elif defined(__APPLE__)
    return PlatformCode::MacDesktop;  // phone builds are not made yet
#elif defined(_WIN32)
    return PlatformCode::WindowsDesktop;
#elif defined(__linux__)
    return PlatformCode::LinuxDesktop;
#else
    return PlatformCode::Unknown;
#endif
}

}  // namespace fc
