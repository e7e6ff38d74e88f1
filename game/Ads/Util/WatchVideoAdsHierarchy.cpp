/*
 * Sends a watch request to the ad manager and turns its callbacks into authored events. For
 * rewarded videos, Update also polls availability and reports it through ShowWatchable, which
 * remembers the last report so that only changes are told. A pending request pauses that polling
 * until one of its callbacks or a new enable clears the flag.
 */
#include "Ads/Util/WatchVideoAdsHierarchy.h"

#include "Ads/Core/AdvertisementsManager.h"

void WatchVideoAdsHierarchy::OnWatchVideo() {
    AdvertisementsManager* manager = AdvertisementsManager::Instance();
    if (!manager) return;
    // The manager may call back after this component is gone.
    auto callback = [self = tarn::Ref<WatchVideoAdsHierarchy>(this)] {
        if (WatchVideoAdsHierarchy* live = self.get()) {
            live->_isWaitingForVideo = false;
            live->onFinishWatchVideoEvent.Invoke();
        }
    };
    // An interstitial leaves the waiting flag alone, because Update does nothing for it anyway.
    if (!_isRewardVideo) {
        manager->ShowInterstitial(callback);
        return;
    }
    auto failed = [self = tarn::Ref<WatchVideoAdsHierarchy>(this)] {
        if (WatchVideoAdsHierarchy* live = self.get()) {
            live->_isWaitingForVideo = false;
            live->ShowWatchable(false);
        }
    };
    // Set before the request: a callback that came at once would otherwise clear the flag too
    // early and leave it stuck on.
    _isWaitingForVideo = true;
    manager->ShowRewardedAd(callback, failed);
}

void WatchVideoAdsHierarchy::OnEnable() {
    _shownWatchable.reset();
    _isWaitingForVideo = false;
}

void WatchVideoAdsHierarchy::Update() {
    if (!_isRewardVideo || _isWaitingForVideo) return;
    const bool watchable = IsVideoWatchable();
    // An empty optional equals neither true nor false, so the first check after an enable reports
    // either state.
    if (_shownWatchable != watchable) ShowWatchable(watchable);
}

bool WatchVideoAdsHierarchy::IsVideoWatchable() {
    AdvertisementsManager* manager = AdvertisementsManager::Instance();
    return manager && (manager->IsRemoveAds() || manager->IsRewardAdsAvailable());
}

void WatchVideoAdsHierarchy::ShowWatchable(bool watchable) {
    _shownWatchable = watchable;
    if (watchable) {
        onAdsAvailableEvent.Invoke();
    } else {
        onFailedWatchVideoEvent.Invoke();
    }
}

TARN_REFLECT(WatchVideoAdsHierarchy, "WatchVideoAdsHierarchy") {
    type.Field("_isRewardVideo", &WatchVideoAdsHierarchy::_isRewardVideo)
        .Field("onFinishWatchVideoEvent", &WatchVideoAdsHierarchy::onFinishWatchVideoEvent)
        .Field("onFailedWatchVideoEvent", &WatchVideoAdsHierarchy::onFailedWatchVideoEvent)
        .Field("onAdsAvailableEvent", &WatchVideoAdsHierarchy::onAdsAvailableEvent)
        .Operation("OnWatchVideo", &WatchVideoAdsHierarchy::OnWatchVideo);
}
