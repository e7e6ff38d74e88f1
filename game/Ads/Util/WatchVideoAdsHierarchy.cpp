#include "Ads/Util/WatchVideoAdsHierarchy.h"

#include "Ads/Core/AdvertisementsManager.h"

void WatchVideoAdsHierarchy::OnWatchVideo() {
    AdvertisementsManager* manager = AdvertisementsManager::Instance();
    if (!manager) return;
    // The manager may call back after this component is gone.
    auto callback = [self = tarn::Ref<WatchVideoAdsHierarchy>(this)] {
        if (WatchVideoAdsHierarchy* live = self.get()) live->onFinishWatchVideoEvent.Invoke();
    };
    if (_isRewardVideo) {
        manager->ShowRewardedAd(callback);
    } else {
        manager->ShowInterstitial(callback);
    }
}

TARN_REFLECT(WatchVideoAdsHierarchy, "WatchVideoAdsHierarchy") {
    type.Field("_isRewardVideo", &WatchVideoAdsHierarchy::_isRewardVideo)
        .Field("onFinishWatchVideoEvent", &WatchVideoAdsHierarchy::onFinishWatchVideoEvent)
        .Field("onFailedWatchVideoEvent", &WatchVideoAdsHierarchy::onFailedWatchVideoEvent)
        .Field("onAdsAvailableEvent", &WatchVideoAdsHierarchy::onAdsAvailableEvent)
        .Operation("OnWatchVideo", &WatchVideoAdsHierarchy::OnWatchVideo);
}
