/*
 * Chooses which ad network adapter loads and shows banners, interstitials and rewarded videos.
 * Start-up reads the dates, fills in default adapter lists, initialises each network class once
 * and sends the first requests. A list is tried from its front: a failure report moves on to the
 * next idle adapter, and a ready report puts an interstitial or rewarded adapter into a queue that
 * the show calls consume. AllGatesOpen guards banner requests and the showing of banners,
 * rectangles and interstitials; rewarded videos do not ask it.
 */
#include "game/ads/AdsManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

// Each Kind bundles the member functions that tell whether a load is under way or done with the
// one that starts it, so one request and one failure walk serve all three lists.
const AdsManager::Kind AdsManager::kBanner{
    &AdsImplement::IsBannerRequested, &AdsImplement::IsBannerLoaded, &AdsImplement::RequestBanner};
const AdsManager::Kind AdsManager::kInterstitial{&AdsImplement::IsInterstitialRequested,
                                                 &AdsImplement::IsInterstitialLoaded,
                                                 &AdsImplement::RequestInterstitial};
const AdsManager::Kind AdsManager::kRewarded{&AdsImplement::IsRewardedRequested,
                                             &AdsImplement::IsRewardedLoaded,
                                             &AdsImplement::RequestRewarded};

// --- creation and start ---

void AdsManager::OnCreate() {
    // The manager already in place wins: a second one in the same world removes its own object.
    AdsManager* current = instance.Get();
    // A manager of another world (a test's second world) is no rival.
    if (current == nullptr || current == this || &current->GetWorld() != &GetWorld()) {
        instance.Set(this);
    } else {
        GetWorld().Destroy(GetObject());  // removed at the end of this frame
    }
    GetWorld().KeepAcrossLoads(GetObject());
}

void AdsManager::OnStart() {
    canAdsShowOnRemote = true;
    TakeDates();
    (void)StartRoutine(Initialization());
}

// The clock check can only lower dateValid_: a date such as 31 February fails first, and a missing
// clock then clears the flag whatever the date.
void AdsManager::TakeDates() {
    menualDate = LocalDateTime{years, month, days, 0, 0, 0};
    dateValid_ = menualDate.IsValidDate();
    if (!dateValid_) {
        Log::Error("AdsManager: days " + std::to_string(days) + ", month " + std::to_string(month) +
                   ", years " + std::to_string(years) +
                   " do not form a calendar date; ads held back");
    }
    if (localClock) {
        currentDateTime = localClock();
    } else {
        // Without a clock the first day can never be known to have come.
        dateValid_ = false;
        Log::Line("AdsManager: no local clock given; ads held back");
    }
}

Routine AdsManager::Initialization() {
    co_await WaitRealSeconds{0.5f};
    NetworkStart();
}

void AdsManager::NetworkStart() {
    // The adapter on this object stands for the network's own adapter class.
    AdsImplement* own = GetObject().GetComponent<AdsImplement>();
    // Only lists never set get a default: one set to empty stays empty, and banners default to no
    // adapter at all.
    auto defaultList = [own] { return own != nullptr ? AdapterList{own} : AdapterList{}; };
    if (!bannerImplements) bannerImplements.emplace();
    if (!interstitialImplements) interstitialImplements = defaultList();
    if (!rewardedImplements) rewardedImplements = defaultList();

    std::vector<AdsImplement*> networks;
    // The same network may appear in several lists, so repeats are dropped by class and the first
    // adapter found is the one initialised.
    auto addOnce = [&networks](AdsImplement* adapter) {
        if (adapter == nullptr) return;
        for (AdsImplement* n : networks) {
            if (AdsImplement::SameNetwork(n, adapter)) return;
        }
        networks.push_back(adapter);
    };
    for (const Handle<AdsImplement>& a : *bannerImplements) addOnce(a.Get());
    addOnce(rectangleImplement.Get());
    for (const Handle<AdsImplement>& a : *interstitialImplements) addOnce(a.Get());
    for (const Handle<AdsImplement>& a : *rewardedImplements) addOnce(a.Get());
    for (AdsImplement* n : networks) n->InitializeAdNetwork();

    (void)StartRoutine(StartUpRequests());
}

Routine AdsManager::StartUpRequests() {
    co_await WaitRealSeconds{1.0f};
    if (AllGatesOpen()) {
        if (AdsImplement* rect = rectangleImplement.Get()) rect->RequestRectangle();
        RequestBanner();
        RequestInterstitial();
    }
    // Rewarded videos need only the date here, so a closed gate above does not stop them.
    if (IsAdsDate()) RequestRewarded();
}

// --- gates ---

bool AdsManager::showAds() const {
    // A missing preference reads as 1, so ads stay on until 0 is written; a value other than 1
    // counts as off.
    return GetWorld().Prefs().ReadInt(prefkeys::kShowAds, 1) == 1;
}

void AdsManager::SetShowAds(bool on) {
    GetWorld().Prefs().WriteInt(prefkeys::kShowAds, on ? 1 : 0);
}

// --- requesting, failures and ready reports ---

bool AdsManager::IsIdle(AdsImplement* adapter, const Kind& kind) {
    return adapter != nullptr && !(adapter->*kind.requested)() && !(adapter->*kind.loaded)();
}

// Starts over at the front of the list. The index returns to 0 even when the first adapter is
// busy, so a ready report still due from it will match.
void AdsManager::RequestKind(const std::optional<AdapterList>& list, int32_t& index,
                             const Kind& kind) {
    if (!list || list->empty()) return;
    index = 0;
    AdsImplement* first = list->front().Get();
    if (IsIdle(first, kind)) (first->*kind.request)();
}

// With idle adapters A and B, a failure of A raises the index from 0 to 1 and requests B. If B
// fails too, the index becomes 2, past the end, and nothing more is requested until RequestKind
// starts over.
void AdsManager::WalkOnAfterFailure(const std::optional<AdapterList>& list, int32_t& index,
                                    const Kind& kind) {
    ++index;
    if (!list || index < 0) return;
    // The stored index names the network after the failed one, even when the
    // walk below skips busy adapters: a later ready report is matched to it.
    for (size_t i = static_cast<size_t>(index); i < list->size(); ++i) {
        AdsImplement* adapter = (*list)[i].Get();
        if (IsIdle(adapter, kind)) {
            (adapter->*kind.request)();
            return;
        }
    }
}

// Accepts a report only from the network the index names; an index past the end drops it. The
// list's first network goes to the front of the queue and others to the back: with B waiting, a
// report from first network A gives A, B.
void AdsManager::QueueReady(const std::optional<AdapterList>& list, int32_t index,
                            AdapterList& queue, AdsImplement* adapter) {
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return;
    if (!AdsImplement::SameNetwork(adapter, (*list)[static_cast<size_t>(index)].Get())) return;
    if (AdsImplement::SameNetwork(adapter, list->front().Get())) {
        queue.insert(queue.begin(), adapter);
    } else {
        queue.emplace_back(adapter);
    }
}

void AdsManager::RequestBanner() {
    if (!AllGatesOpen()) return;
    RequestKind(bannerImplements, bannerIndex, kBanner);
}

void AdsManager::RequestInterstitial() {
    RequestKind(interstitialImplements, interstitialIndex, kInterstitial);
}

void AdsManager::RequestRewarded() {
    RequestKind(rewardedImplements, rewardedIndex, kRewarded);
}

void AdsManager::BannerLoadFailed(AdsImplement* /*adapter*/) {
    WalkOnAfterFailure(bannerImplements, bannerIndex, kBanner);
}

void AdsManager::InterstitialLoadFailed(AdsImplement* /*adapter*/) {
    WalkOnAfterFailure(interstitialImplements, interstitialIndex, kInterstitial);
}

void AdsManager::RewardedFailed(AdsImplement* /*adapter*/) {
    WalkOnAfterFailure(rewardedImplements, rewardedIndex, kRewarded);
}

void AdsManager::InterstitialLoaded(AdsImplement* adapter) {
    QueueReady(interstitialImplements, interstitialIndex, interstitialQueue, adapter);
}

void AdsManager::RewardedLoaded(AdsImplement* adapter) {
    QueueReady(rewardedImplements, rewardedIndex, rewardedQueue, adapter);
}

void AdsManager::RewardedCompleted(AdsImplement* /*adapter*/) {
    // Requested before the callback runs, so the next load is already asked for if the callback
    // shows another video.
    RequestRewarded();
    if (onRewardedCompleted) {
        // Cleared before running: the callback may start a new rewarded show.
        AdsAction completed = std::move(onRewardedCompleted);
        onRewardedCompleted = nullptr;
        completed();
    }
}

void AdsManager::RewardedClosed(AdsImplement* /*adapter*/) {
    RequestRewarded();
}

// --- interstitial ---

bool AdsManager::InterstitialIntervalHolds() const {
    // Negative means no interstitial has been shown yet, so the first has no wait. The tolerance
    // below lets a gap that misses the interval by a rounding error count as complete.
    if (timeInterstitialShown < 0.0) return false;
    const double since = GetTime().gameTime - timeInterstitialShown;
    return since + kTimeTolerance < kInterstitialInterval;
}

// Never waits for a load: with an empty queue this call only requests, and a later call can show.
// While the interval holds, the queue is left untouched, so the ready ad is kept.
void AdsManager::ShowInterstitial() {
    if (interstitialQueue.empty()) {
        RequestInterstitial();
        return;
    }
    if (InterstitialIntervalHolds()) return;
    ShowInterstitialWorker();
}

void AdsManager::ShowInterstitialWorker() {
    if (!AllGatesOpen()) return;
    // A queued adapter removed since its report is skipped, not shown.
    while (!interstitialQueue.empty()) {
        AdsImplement* adapter = interstitialQueue.front().Get();
        interstitialQueue.erase(interstitialQueue.begin());
        if (adapter == nullptr) continue;
        adapter->ShowInterstitial();
        // Stamped only after a real show, so skipped adapters do not start the interval.
        timeInterstitialShown = GetTime().gameTime;
        return;
    }
}

// --- rewarded ---

void AdsManager::ShowRewarded(AdsAction rewardedCompleted, AdsAction rewardedNotAvailable) {
    onRewardedCompleted = std::move(rewardedCompleted);
    onRewardedNotAvailable = std::move(rewardedNotAvailable);
    // On these two platform codes the completed callback runs at once and no adapter is involved.
    if (platformCode == kDevelopmentPlatformA || platformCode == kDevelopmentPlatformB) {
        if (onRewardedCompleted) onRewardedCompleted();
        return;
    }
    while (!rewardedQueue.empty()) {
        AdsImplement* adapter = rewardedQueue.front().Get();
        rewardedQueue.erase(rewardedQueue.begin());
        if (adapter == nullptr) continue;
        adapter->ShowRewarded();
        return;
    }
    RequestRewarded();
    if (onRewardedNotAvailable) onRewardedNotAvailable();
}

// --- banner and rectangle ---

void AdsManager::ShowBanner() {
    // Banner and rectangle each hide the other first, even when a closed gate or a missing adapter
    // then leaves nothing to show.
    HideRectangle();
    AdsImplement* ready = bannerReadyImplement.Get();
    if (ready != nullptr && AllGatesOpen()) {
        ready->ShowBanner();
    } else {
        RequestBanner();
    }
}

void AdsManager::HideBanner() {
    if (AdsImplement* ready = bannerReadyImplement.Get()) ready->HideBanner();
}

void AdsManager::DestroyBanner() {
    if (AdsImplement* ready = bannerReadyImplement.Get()) ready->DestroyBanner();
}

void AdsManager::ShowRectangle() {
    HideBanner();
    AdsImplement* rect = rectangleImplement.Get();
    if (rect != nullptr && AllGatesOpen()) rect->ShowRectangle();
}

void AdsManager::HideRectangle() {
    if (AdsImplement* rect = rectangleImplement.Get()) rect->HideRectangle();
}

void AdsManager::DestroyRectangle() {
    if (AdsImplement* rect = rectangleImplement.Get()) rect->DestroyRectangle();
}

void AdsManager::OnRemoveAdsPurchased() {
    // The choice is stored before the banner and rectangle are taken down; either may be absent.
    SetShowAds(false);
    DestroyBanner();
    DestroyRectangle();
}

}  // namespace fc
