#pragma once
// The game's own ad service: loads and shows interstitial and rewarded ads
// and a banner, drawn inside the game window with the interface layer on a
// canvas of its own (sortOrder kCanvasSortOrder, kept across scene loads).
// Nothing goes over the network: fills and failures come from the settings.
//
// Threading and timing: one service per World (AdService::Of). It steps
// after the components' OnUpdate by the frame's real time, so a paused game
// (time scale 0) still counts down ads. Every listener callback runs from
// that step, never inside the call that asked for it; a call made inside a
// callback answers at a later step.
//
// Placements: any non-empty text. A placement whose name contains
// "rewarded" (any case) is a rewarded video, every other one an interstitial.
// A load fills the placement; a show uses the fill up (load again to show
// again). One ad shows at a time.
//
// The screens:
//   interstitial  full-window card; its close button appears after
//                 interstitialCloseDelay; closing completes the show
//                 (Completed). Pressing the card is a click.
//   rewarded      full-window video with a countdown; the skip button appears
//                 after rewardedSkipAfter (Skipped); at rewardedLength the
//                 video closes itself (Completed).
//   banner        a strip at the bottom centre (or top centre) of the window.
// Test mode labels every ad "Test ad"; otherwise the label reads "Ad".
//
// Listeners are not owned: a caller that goes away while answers are due
// calls Forget(itself) first.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/ads/AdErrors.h"
#include "engine/ads/AdInitializationListener.h"
#include "engine/ads/AdLoadListener.h"
#include "engine/ads/AdServiceSettings.h"
#include "engine/ads/AdShowListener.h"
#include "engine/core/WorldSystem.h"

namespace fc {

class Button;
class World;

// Banner load answers; either may be empty. `owner` names the caller for
// Forget: the caller's whole object (for a polymorphic class, as
// dynamic_cast<const void*> gives it; `this` of the most derived class).
struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
    const void* owner = nullptr;
};

class AdService : public WorldSystem {
  public:
    static constexpr int kCanvasSortOrder = 30000;

    explicit AdService(World& world);
    ~AdService() override;
    // The world's service, added on first use.
    static AdService& Of(World& world);

    // Settings outside their limits are refused with one log line (false).
    bool SetSettings(const AdServiceSettings& settings);
    const AdServiceSettings& Settings() const;

    // An empty game identifier fails (InvalidArgument). Completion after
    // initializationDelay; loads and shows before then fail NotInitialized.
    void Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener);
    bool IsInitialized() const;
    bool IsTestMode() const;

    // Answers after loadDelay: loaded (by fillRate) or NoFill.
    void Load(const std::string& placement, AdLoadListener* listener);
    bool IsLoaded(const std::string& placement) const;
    // Fails NotInitialized, AlreadyShowing, NotReady (not loaded) or, by
    // showFailureRate, VideoPlayerError (which uses the fill up; AlreadyShowing
    // keeps it).
    void Show(const std::string& placement, AdShowListener* listener);
    void Show(const std::string& placement);

    void SetBannerPosition(BannerPosition position);
    // Answers after loadDelay: loadCallback (by fillRate) or errorCallback.
    void LoadBanner(const std::string& placement, BannerLoadOptions options);
    // Shows the loaded banner of that placement; other placements are ignored.
    void ShowBanner(const std::string& placement);
    // Hides the strip; destroy also drops the loaded banner.
    void HideBanner(bool destroy = false);

    // Silences every answer still due to that listener (through any of its
    // listener interfaces) or banner owner; the loads and fills still land.
    template <class T>
    void Forget(const T* listener) {
        if constexpr (std::is_polymorphic_v<T>) {
            ForgetObject(dynamic_cast<const void*>(listener));
        } else {
            ForgetObject(listener);
        }
    }

    // Told of every ad screen that opens, with its placement, inside the Show
    // that opens it (failed shows open none); for counters and tests. Empty:
    // nobody is told.
    using ShowObserver = std::function<void(const std::string& placement)>;
    void SetShowObserver(ShowObserver observer);

    // --- the screen, for players' pointers and tests ---
    bool IsShowing() const;
    const std::string& ShowingPlacement() const;  // empty when none
    Button* CloseButton() const;                  // the interstitial's, nullptr until it appears
    Button* SkipButton() const;                   // the rewarded video's, nullptr until it appears
    Button* AdButton() const;   // the ad itself (a press is a click), nullptr when none
    float SecondsLeft() const;  // of the rewarded video showing, else 0
    bool IsBannerVisible() const;
    std::string Label() const;      // "Test ad" or "Ad"
    std::string ShownText() const;  // every label of the ad and banner showing, '\n'-joined

    void OnAfterUpdate() override;

  private:
    struct Impl;
    void ForgetObject(const void* object);
    std::unique_ptr<Impl> impl_;
};

}  // namespace fc
