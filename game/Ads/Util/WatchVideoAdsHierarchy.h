#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

// A button target that asks the ad manager for a rewarded video or an interstitial and runs
// onFinishWatchVideoEvent once the manager reports the request complete. When the ad runs, and
// whether it runs now, is the ad manager's business.
class WatchVideoAdsHierarchy : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnWatchVideo();

private:
    bool _isRewardVideo = false;
    tarn::CallbackList<> onFinishWatchVideoEvent;
    // Kept for authored scenes; nothing runs them.
    tarn::CallbackList<> onFailedWatchVideoEvent;
    tarn::CallbackList<> onAdsAvailableEvent;
};
