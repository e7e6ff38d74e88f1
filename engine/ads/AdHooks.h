#pragma once

#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/CallbackList.h"

namespace tarn {

// The hooks of one ad format. Subscribers are run-time listeners (AddListener), run in the order
// they subscribed; every hook passes the ad unit id first.
using AdInfoHook = CallbackList<const std::string&, const AdInfo&>;
using AdErrorHook = CallbackList<const std::string&, const AdErrorInfo&>;
using AdDisplayFailedHook = CallbackList<const std::string&, const AdErrorInfo&, const AdInfo&>;
using AdRewardHook = CallbackList<const std::string&, const AdReward&, const AdInfo&>;

// Interstitial and app-open ads.
struct FullscreenAdHooks {
    AdInfoHook loaded;
    AdErrorHook loadFailed;
    AdInfoHook displayed;
    AdDisplayFailedHook displayFailed;
    AdInfoHook clicked;
    AdInfoHook hidden;
    // One impression that earned revenue; comes right after `displayed`.
    AdInfoHook revenuePaid;
};

struct RewardedAdHooks : FullscreenAdHooks {
    // The video played to its end; comes before `hidden`, or never when the player closed it early.
    AdRewardHook receivedReward;
};

// Banners and MRECs: each shown creative is one impression.
struct AdViewHooks {
    AdInfoHook loaded;
    AdErrorHook loadFailed;
    AdInfoHook clicked;
    AdInfoHook revenuePaid;
};

}  // namespace tarn
