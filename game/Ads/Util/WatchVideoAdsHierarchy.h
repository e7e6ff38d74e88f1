#pragma once

#include <optional>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

// A button target that asks the ad manager for a rewarded video or an interstitial and runs
// onFinishWatchVideoEvent once the manager reports the request complete. When the ad runs, and
// whether it runs now, is the ad manager's business.
//
// For a rewarded video it also tells its button whether there is anything to watch: while
// enabled it runs onFailedWatchVideoEvent when no video can be watched (none is ready, or the one
// asked for failed to display) and onAdsAvailableEvent when one can again, once for each change
// and once after each enable. Nothing is run while a video it asked for is on screen.
class WatchVideoAdsHierarchy : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnWatchVideo();

    void OnEnable() override;
    void Update() override;

private:
    // A rewarded video would play (or complete at once, with ads removed) if asked for now.
    static bool IsVideoWatchable();
    void ShowWatchable(bool watchable);

    bool _isRewardVideo = false;
    tarn::CallbackList<> onFinishWatchVideoEvent;
    tarn::CallbackList<> onFailedWatchVideoEvent;
    tarn::CallbackList<> onAdsAvailableEvent;

    // What the two lists last told; none since the last enable.
    std::optional<bool> _shownWatchable;
    bool _isWaitingForVideo = false;
};
