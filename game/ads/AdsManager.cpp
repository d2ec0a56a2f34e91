#include "game/ads/AdsManager.h"

namespace fc {

void AdsManager::OnCreate() {
    instance.Set(this);
}

// TODO(ads): the gates, queues and schedule; until then no advertisement is shown.
void AdsManager::ShowInterstitial() {}

}  // namespace fc
