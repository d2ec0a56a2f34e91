/*
 * Runs an ad service inside the world, drawing its ads and banner as interface objects and
 * settling fill and failure by random draws. Initialize, Load, Show and LoadBanner queue their
 * answers through Later; OnAfterUpdate advances the clock, lets Dispatch deliver what is due, then
 * moves the open ad on with StepScreen. A placement must be loaded after initialization before it
 * can be shown, and showing uses the load up. All state sits in Impl, where a live screen root
 * means that an ad is open and holds the game's time still.
 */
#include "engine/ads/AdService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace fc {

namespace {

const Vec4 kBackdrop{0.05f, 0.05f, 0.08f, 0.92f};
const Vec4 kCard{0.93f, 0.93f, 0.96f, 1.0f};
const Vec4 kInk{0.1f, 0.1f, 0.12f, 1.0f};
const Vec4 kAccent{0.95f, 0.65f, 0.1f, 1.0f};
const Vec2 kBannerSize{728.0f, 90.0f};

// Whole seconds left, rounded up, so the count reads 0 only at the end.
std::string SecondsText(double seconds) {
    return std::to_string(static_cast<int>(std::ceil(seconds))) + " s";
}

// The name alone decides which kind of ad opens, whatever its case: "Level_REWARDED" gives a
// rewarded ad, "reward" an interstitial.
bool IsRewardedName(const std::string& placement) {
    std::string lower(placement);
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which bytes above 127 become where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("rewarded") != std::string::npos;
}

GameObject& Element(World& world, GameObject& parent, const char* name) {
    GameObject& o = world.CreateObject(name, &parent.transform);
    o.AddComponent<RectTransform>();
    return o;
}

GameObject& Panel(World& world, GameObject& parent, const char* name, Vec4 color) {
    GameObject& o = Element(world, parent, name);
    o.AddComponent<UiImage>().color = color;
    return o;
}

Text& AddLabel(World& world, GameObject& parent, const char* name, std::string text, float size) {
    GameObject& o = Element(world, parent, name);
    o.GetComponent<RectTransform>()->Stretch();
    Text& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = kInk;
    return t;
}

// A button with a label, hidden until the service shows it.
Button& HiddenButton(World& world, GameObject& parent, const char* name, const char* text,
                     Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject& o = Panel(world, parent, name, kAccent);
    o.GetComponent<RectTransform>()->SetFixed(anchor, size, position);
    AddLabel(world, o, "Label", text, 36.0f);
    Button& b = o.AddComponent<Button>();
    // Stays inactive until StepScreen turns it on; until then IfActive also makes CloseButton or
    // SkipButton return null.
    o.SetActive(false);
    return b;
}

}  // namespace

struct AdService::Impl {
    // One answer waiting for its moment. The call is always run when due and learns from `tell`
    // whether the listener may still be spoken to.
    struct Pending {
        // In seconds on the `now` clock, an absolute time and not a delay.
        double due = 0.0;
        // Only compared with the address given to ForgetObject, never followed.
        const void* listener = nullptr;
        bool forgotten = false;  // the state change still happens, unheard
        std::function<void(bool tell)> call;
    };
    // The ad now open. Assigning a fresh Screen ends it as far as the service is concerned,
    // because the empty root is what Show and IsShowing test.
    struct Screen {
        std::string placement;
        AdShowListener* listener = nullptr;
        bool rewarded = false;
        // True only while CloseScreen takes the ad down, so a nested call returns at once.
        bool finished = false;
        double elapsed = 0.0;
        Handle<GameObject> root;
        // An interstitial fills `ad` and `close`; a rewarded ad fills `ad`, `skip`, `countdown`
        // and `progress`. The others stay empty, so their use must follow the `rewarded` flag.
        Handle<Button> ad, close, skip;
        Handle<Text> countdown;
        Handle<UiImage> progress;
        // The game's time scale to give back when the ad closes.
        float heldTimeScale = 1.0f;
    };

    explicit Impl(World& w) : world(w) {}

    World& world;
    AdServiceSettings settings;
    Random random;
    // Sum of unscaled frame times, so answers still fall due while an open ad holds the time scale
    // at 0.
    double now = 0.0;
    std::vector<Pending> pending;
    bool initializeCalled = false, initialized = false, testMode = false;
    // Placements ready to show; a set, so loading one twice still allows a single show.
    std::set<std::string> loaded;
    Screen screen;
    Handle<GameObject> canvas;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    // The placement of the last banner that loaded, empty when there is none.
    std::string bannerLoaded;
    Handle<GameObject> banner;
    ShowObserver showObserver;

    // A listener's whole object, so that Forget finds it through any interface.
    template <class T>
    static const void* Key(const T* listener) {
        // One object may implement several listener interfaces, each at a different address within
        // it; dynamic_cast to void gives the start of the whole object for all of them. The
        // listener must be alive here.
        return listener != nullptr ? dynamic_cast<const void*>(listener) : nullptr;
    }
    // For a banner's owner, which comes as a bare address and is kept as given, so ForgetObject
    // must receive the same address.
    static const void* Key(const void* owner) { return owner; }
    template <class T>
    void Later(double delay, const T* listener, std::function<void(bool)> call) {
        // A delay of 0 falls due at the next Dispatch, or at the one after if asked for by an
        // answer now running.
        pending.push_back({now + delay, Key(listener), false, std::move(call)});
    }
    // The ends of the range are settled without a random number, so 0 and 1 are certain and do not
    // advance the sequence.
    bool Draw(float chance) {
        if (chance <= 0.0f) return false;
        if (chance >= 1.0f) return true;
        return random.Value() < chance;
    }
    std::string Label() const { return testMode ? "Test ad" : "Ad"; }

    void Dispatch();
    void FailShow(const std::string& placement, AdShowListener* listener, AdShowError error,
                  const char* message);
    GameObject& CanvasObject();
    void OpenScreen(const std::string& placement, AdShowListener* listener);
    void BuildInterstitial(GameObject& root);
    void BuildRewarded(GameObject& root);
    void HoldGameTime();
    void StepScreen(float dt);
    void CloseScreen(AdShowCompletion state);
    void Click();
    void BuildBanner();
};

// Answers due now run in the order they were asked; answers asked for while
// they run wait for the next step, so no callback nests inside another.
void AdService::Impl::Dispatch() {
    std::vector<Pending> due;
    // Entries still waiting move to the front and due ones to the back, both keeping their order.
    // With now at 1.0 and due times 0.5, 2.0 and 1.0, the queue keeps 2.0 while 0.5 and 1.0 run.
    auto split = std::stable_partition(pending.begin(), pending.end(),
                                       [this](const Pending& p) { return p.due > now; });
    std::move(split, pending.end(), std::back_inserter(due));
    // The due entries leave the queue before any of them runs, because a call may add to `pending`
    // and invalidate iterators into it.
    pending.erase(split, pending.end());
    for (Pending& p : due) p.call(!p.forgotten);
}

void AdService::Impl::FailShow(const std::string& placement, AdShowListener* listener,
                               AdShowError error, const char* message) {
    if (listener == nullptr) return;
    // The placement is copied, but `message` is held as a bare pointer until the next step, so
    // callers must pass text that lasts, as Show does with literals.
    Later(0.0, listener, [listener, placement, error, message](bool tell) {
        if (tell) listener->OnShowFailure(placement, error, message);
    });
}

GameObject& AdService::Impl::CanvasObject() {
    // The canvas is made on first need, and again if the object behind the handle is gone.
    if (GameObject* c = canvas.Get()) return *c;
    GameObject& c = world.CreateObject("AdService");
    c.AddComponent<RectTransform>();
    c.AddComponent<fc::Canvas>().sortOrder = kCanvasSortOrder;
    // Lets an open ad or banner survive a change of scene.
    world.KeepAcrossLoads(c);
    canvas = c;
    return c;
}

void AdService::Impl::OpenScreen(const std::string& placement, AdShowListener* listener) {
    screen = Screen{};
    screen.placement = placement;
    screen.listener = listener;
    screen.rewarded = IsRewardedName(placement);
    // A game already standing still (pause or result screen) stays so after.
    screen.heldTimeScale = world.GetTime().timeScale;
    // HoldGameTime returns without storing anything when the scale is already 0. The value saved
    // just before keeps that 0; otherwise the default of 1 would be given back and start a paused
    // game.
    HoldGameTime();
    GameObject& root = Panel(world, CanvasObject(), "Ad", kBackdrop);
    root.GetComponent<RectTransform>()->Stretch();
    screen.root = root;
    if (screen.rewarded) {
        BuildRewarded(root);
    } else {
        BuildInterstitial(root);
    }
    // The observer hears of the ad at once, inside Show, while the listener's OnShowStart waits
    // for the next Dispatch.
    if (showObserver) showObserver(placement);
    if (listener != nullptr) {
        Later(0.0, listener, [listener, placement](bool tell) {
            if (tell) listener->OnShowStart(placement);
        });
    }
}

void AdService::Impl::BuildInterstitial(GameObject& root) {
    GameObject& card = Panel(world, root, "Card", kCard);
    card.GetComponent<RectTransform>()->Stretch(160.0f, 120.0f, 160.0f, 120.0f);
    AddLabel(world, card, "Text", Label() + "\n" + screen.placement, 64.0f);
    screen.ad = card.AddComponent<Button>();
    screen.ad->onClick.AddListener([this] { Click(); });
    Button& close =
        HiddenButton(world, root, "Close", "X", Vec2(1.0f), Vec2(96.0f), Vec2(-40.0f, -40.0f));
    // An interstitial has no skipped ending: closing it by its button counts as completed.
    close.onClick.AddListener([this] { CloseScreen(AdShowCompletion::Completed); });
    screen.close = close;
}

void AdService::Impl::BuildRewarded(GameObject& root) {
    GameObject& video = Panel(world, root, "Video", kCard);
    video.GetComponent<RectTransform>()->Stretch(0.0f, 24.0f, 0.0f, 0.0f);
    AddLabel(world, video, "Text", Label() + "\n" + screen.placement, 64.0f);
    screen.ad = video.AddComponent<Button>();
    screen.ad->onClick.AddListener([this] { Click(); });
    GameObject& bar = Panel(world, root, "Progress", kAccent);
    // The margins leave a strip along one edge: on a canvas 1080 units high, 1080 - 1056 = 24, the
    // height the video panel keeps free.
    bar.GetComponent<RectTransform>()->Stretch(0.0f, 0.0f, 0.0f, 1056.0f);
    UiImage& fill = *bar.GetComponent<UiImage>();
    fill.type = ImageType::Filled;
    fill.fillAmount = 0.0f;
    screen.progress = fill;
    GameObject& corner = Element(world, root, "Countdown");
    corner.GetComponent<RectTransform>()->SetFixed(Vec2(0.0f, 1.0f), Vec2(320.0f, 80.0f),
                                                   Vec2(40.0f, -40.0f));
    screen.countdown = AddLabel(world, corner, "Text", SecondsText(settings.rewardedLength), 40.0f);
    Button& skip = HiddenButton(world, root, "Skip", "Skip", Vec2(1.0f, 0.0f), Vec2(200.0f, 80.0f),
                                Vec2(-40.0f, 64.0f));
    skip.onClick.AddListener([this] { CloseScreen(AdShowCompletion::Skipped); });
    screen.skip = skip;
}

// A full-window ad takes the phone's foreground: the game under it stands
// still, as it would in the background, so no soldier fires at a player who
// cannot see. A scale set while the ad shows (a scene that starts under it)
// is the one given back.
void AdService::Impl::HoldGameTime() {
    // Called on opening and again on every step, so a scale set by other code is caught within a
    // frame. If the ad opened at 0.5 and a new scene sets 1, the 1 is stored and time stops again.
    const float scale = world.GetTime().timeScale;
    if (scale == 0.0f) return;
    screen.heldTimeScale = scale;
    world.SetTimeScale(0.0f);
}

void AdService::Impl::StepScreen(float dt) {
    if (!screen.root || screen.finished) return;
    HoldGameTime();
    screen.elapsed += dt;
    // An interstitial never ends by itself; its close button appears once the delay has passed,
    // and the ad then waits for a press.
    if (!screen.rewarded) {
        if (screen.elapsed >= settings.interstitialCloseDelay)
            screen.close->GetObject().SetActive(true);
        return;
    }
    const double length = settings.rewardedLength;
    if (screen.elapsed >= length) {
        // CloseScreen empties the handles used below, so the step must end here.
        CloseScreen(AdShowCompletion::Completed);
        return;
    }
    const double left = length - screen.elapsed;
    screen.countdown->text = SecondsText(left);
    // The length is greater than the elapsed time here, or the test above would have returned, so
    // the division is not by zero and the bar does not pass full.
    screen.progress->fillAmount = static_cast<float>(screen.elapsed / length);
    // A skip time at or beyond the length turns skipping off. With a length of 15 and a skip time
    // of 5 the button appears at 5 seconds; with 15 it never does.
    const bool canSkip = settings.rewardedSkipAfter < settings.rewardedLength &&
                         screen.elapsed >= settings.rewardedSkipAfter;
    if (canSkip) screen.skip->GetObject().SetActive(true);
}

// Buttons call this while the interface routes pointers; the listener still
// hears of it from the step.
void AdService::Impl::CloseScreen(AdShowCompletion state) {
    if (!screen.root || screen.finished) return;
    screen.finished = true;
    world.Destroy(*screen.root);
    world.SetTimeScale(screen.heldTimeScale);
    // Listener and placement are copied out first, because the reset below clears them and the
    // queued answer needs both.
    AdShowListener* listener = screen.listener;
    const std::string placement = screen.placement;
    // From here Show accepts another ad, even before the listener has heard that this one ended.
    screen = Screen{};
    if (listener == nullptr) return;
    Later(0.0, listener, [listener, placement, state](bool tell) {
        if (tell) listener->OnShowComplete(placement, state);
    });
}

// A press leaves the ad open and only queues OnShowClick, once for each press.
void AdService::Impl::Click() {
    AdShowListener* listener = screen.listener;
    if (listener == nullptr) return;
    const std::string placement = screen.placement;
    Later(0.0, listener, [listener, placement](bool tell) {
        if (tell) listener->OnShowClick(placement);
    });
}

void AdService::Impl::BuildBanner() {
    // The strip is always built anew, so it picks up the current placement and position;
    // SetBannerPosition therefore shows its effect at the next ShowBanner.
    if (GameObject* old = banner.Get()) world.Destroy(*old);
    const bool top = bannerPosition == BannerPosition::TopCenter;
    GameObject& strip = Panel(world, CanvasObject(), "Banner", kCard);
    strip.GetComponent<RectTransform>()->SetFixed(Vec2(0.5f, top ? 1.0f : 0.0f), kBannerSize);
    AddLabel(world, strip, "Text", Label() + " - " + bannerLoaded, 32.0f);
    banner = strip;
}

AdService::AdService(World& world) : impl_(std::make_unique<Impl>(world)) {
    impl_->random.Seed(impl_->settings.seed);
}

// Defined here, where Impl is complete, because the unique_ptr has to delete it.
AdService::~AdService() = default;

// Gives each world one service, added the first time it is asked for.
AdService& AdService::Of(World& world) {
    if (AdService* s = world.GetSystem<AdService>()) return *s;
    return world.AddSystem<AdService>(world);
}

// All or nothing: settings that fail their check are logged and the old ones stay. Answers already
// queued keep their due time, but the fill rate is read when they run, so a new rate applies to
// them.
bool AdService::SetSettings(const AdServiceSettings& settings) {
    const std::string problem = settings.Check();
    if (!problem.empty()) {
        Log::Error(problem);
        return false;
    }
    impl_->settings = settings;
    // Reseeding restarts the random sequence, even when the seed is unchanged.
    impl_->random.Seed(settings.seed);
    return true;
}

const AdServiceSettings& AdService::Settings() const {
    return impl_->settings;
}

void AdService::Initialize(const std::string& gameId, bool testMode,
                           AdInitializationListener* listener) {
    Impl& s = *impl_;
    const bool valid = !gameId.empty();
    // An empty identifier changes no state; its failure is reported after the same delay as a
    // success would be.
    if (valid) {
        s.initializeCalled = true;
        s.testMode = testMode;
    }
    s.Later(s.settings.initializationDelay, listener, [&s, listener, valid](bool tell) {
        // Set before the listener is told, so OnInitializationComplete may call Load straight
        // away.
        if (valid) s.initialized = true;
        if (!tell || listener == nullptr) return;
        if (valid) {
            listener->OnInitializationComplete();
        } else {
            listener->OnInitializationFailed(AdInitializationError::InvalidArgument,
                                             "empty game identifier");
        }
    });
}

bool AdService::IsInitialized() const {
    return impl_->initialized;
}
bool AdService::IsTestMode() const {
    return impl_->testMode;
}

void AdService::Load(const std::string& placement, AdLoadListener* listener) {
    Impl& s = *impl_;
    AdLoadError error = AdLoadError::NoFill;
    bool failed = false;
    // Checked when Load is called, not when the answer is delivered: a load asked for too early
    // fails even if initialization finishes in the meantime.
    if (!s.initialized) {
        error = AdLoadError::NotInitialized;
        failed = true;
    } else if (placement.empty()) {
        error = AdLoadError::InvalidArgument;
        failed = true;
    }
    const double delay = failed ? 0.0 : s.settings.loadDelay;
    s.Later(delay, listener, [&s, listener, placement, error, failed](bool tell) {
        // A refused load draws no random number, as `failed` is tested first.
        const bool filled = !failed && s.Draw(s.settings.fillRate);
        // Recorded before the listener is told, so OnAdLoaded can call Show directly. It is
        // recorded for a forgotten listener too.
        if (filled) s.loaded.insert(placement);
        if (!tell || listener == nullptr) return;
        if (filled) {
            listener->OnAdLoaded(placement);
        } else {
            listener->OnAdFailedToLoad(placement, error, failed ? AdErrorName(error) : "no fill");
        }
    });
}

bool AdService::IsLoaded(const std::string& placement) const {
    return impl_->loaded.count(placement) != 0;
}

void AdService::Show(const std::string& placement, AdShowListener* listener) {
    Impl& s = *impl_;
    if (!s.initialized)
        return s.FailShow(placement, listener, AdShowError::NotInitialized, "not initialized");
    // Tested before the load is used up, so a placement refused because another ad is open can
    // still be shown later.
    if (s.screen.root)
        return s.FailShow(placement, listener, AdShowError::AlreadyShowing, "an ad is showing");
    // The erase both tests for the load and consumes it. If the player then fails by the draw
    // below, the placement has to be loaded again.
    if (s.loaded.erase(placement) == 0) {
        return s.FailShow(placement, listener, AdShowError::NotReady, "placement not loaded");
    }
    if (s.Draw(s.settings.showFailureRate)) {
        return s.FailShow(placement, listener, AdShowError::VideoPlayerError, "player failed");
    }
    s.OpenScreen(placement, listener);
}

void AdService::Show(const std::string& placement) {
    Show(placement, nullptr);
}

void AdService::SetShowObserver(ShowObserver observer) {
    impl_->showObserver = std::move(observer);
}

void AdService::SetBannerPosition(BannerPosition position) {
    impl_->bannerPosition = position;
}

void AdService::LoadBanner(const std::string& placement, BannerLoadOptions options) {
    Impl& s = *impl_;
    const bool ready = s.initialized && !placement.empty();
    const double delay = ready ? s.settings.loadDelay : 0.0;
    s.Later(delay, options.owner, [&s, placement, options, ready](bool tell) {
        if (ready && s.Draw(s.settings.fillRate)) {
            // Replaces any earlier banner placement; a failed load leaves the earlier one in
            // place.
            s.bannerLoaded = placement;
            if (tell && options.loadCallback) options.loadCallback();
        } else if (tell && options.errorCallback) {
            options.errorCallback(!s.initialized      ? "not initialized"
                                  : placement.empty() ? "empty placement"
                                                      : "no fill");
        }
    });
}

void AdService::ShowBanner(const std::string& placement) {
    Impl& s = *impl_;
    // The test for an empty name matters because `bannerLoaded` is empty when nothing is loaded,
    // and the two would compare equal.
    if (placement.empty() || placement != s.bannerLoaded) return;
    s.BuildBanner();
}

void AdService::HideBanner(bool destroy) {
    Impl& s = *impl_;
    if (GameObject* strip = s.banner.Get()) {
        // Hidden first, so the strip stops counting as visible without relying on when Destroy
        // takes effect. Without `destroy` the placement stays loaded and ShowBanner can bring it
        // back.
        strip->SetActive(false);
        if (destroy) s.world.Destroy(*strip);
    }
    if (destroy) s.bannerLoaded.clear();
}

void AdService::ForgetObject(const void* listener) {
    // Answers queued without a listener hold a null key, which a null argument would otherwise
    // match.
    if (listener == nullptr) return;
    for (Impl::Pending& p : impl_->pending) {
        if (p.listener == listener) p.forgotten = true;
    }
    // The open ad runs on unheard. Key inspects the listener object itself, so an open ad's
    // listener must still exist when this is called.
    if (Impl::Key(impl_->screen.listener) == listener) impl_->screen.listener = nullptr;
}

bool AdService::IsShowing() const {
    return static_cast<bool>(impl_->screen.root);
}
const std::string& AdService::ShowingPlacement() const {
    return impl_->screen.placement;
}

namespace {
// Gives null both for a button that is gone or was never made and for one not yet shown, so
// callers see only what a player could press.
Button* IfActive(const Handle<Button>& b) {
    Button* button = b.Get();
    return button != nullptr && button->GetObject().ActiveSelf() ? button : nullptr;
}
}  // namespace

Button* AdService::CloseButton() const {
    return IfActive(impl_->screen.close);
}
Button* AdService::SkipButton() const {
    return IfActive(impl_->screen.skip);
}
Button* AdService::AdButton() const {
    return impl_->screen.ad.Get();
}

float AdService::SecondsLeft() const {
    const Impl::Screen& sc = impl_->screen;
    if (!sc.root || !sc.rewarded) return 0.0f;
    // The length is read from the current settings, so one shortened during an ad can fall below
    // the elapsed time: 10 - 12 would give -2, and the result is held at 0.
    return static_cast<float>(std::max(0.0, impl_->settings.rewardedLength - sc.elapsed));
}

bool AdService::IsBannerVisible() const {
    GameObject* strip = impl_->banner.Get();
    return strip != nullptr && strip->ActiveSelf();
}

std::string AdService::Label() const {
    return impl_->Label();
}

std::string AdService::ShownText() const {
    std::string out;
    std::vector<Text*> texts;
    if (GameObject* root = impl_->screen.root.Get()) root->GetComponentsInChildren(texts);
    if (IsBannerVisible()) impl_->banner->GetComponentsInChildren(texts);
    // Texts of the ad come first, then those of the banner, one below the other, with no line
    // break at the start.
    for (Text* t : texts) out += (out.empty() ? "" : "\n") + t->text;
    return out;
}

void AdService::OnAfterUpdate() {
    Impl& s = *impl_;
    const float dt = s.world.GetTime().unscaledFrameTime;
    s.now += dt;
    // Delivery comes before the ad's own step, so an ad that ends in StepScreen is reported one
    // step later. An ad opened by a callback in Dispatch already counts this frame's time.
    s.Dispatch();
    s.StepScreen(dt);
}

}  // namespace fc
