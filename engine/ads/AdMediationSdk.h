#pragma once

#include <string>

#include "engine/ads/AdHooks.h"
#include "engine/ads/AdTypes.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

// The ad-mediation platform the game shows ads through; the game reaches it as the runtime's
// service (runtime.GetService<AdMediationSdk>()).
//
// Every operation returns at once; what it leads to (initialised, loaded, failed, displayed,
// hidden, rewarded, revenue paid) comes later through the hooks. Hooks are delivered on the main
// thread, inside a frame step, never inside the call that caused them, so a handler may call any
// operation again (a reload from a failure hook, a show from a loaded hook).
//
// Ad unit ids are 16 lowercase hexadecimal digits. Positions and sizes are in density-independent
// points; ScreenDensity converts them to pixels.
class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    // Runs once initialisation has finished (and again for a later Initialise call).
    CallbackList<const AdSdkConfiguration&>& initialised() { return _initialised; }
    FullscreenAdHooks& interstitialHooks() { return _interstitial; }
    RewardedAdHooks& rewardedHooks() { return _rewarded; }
    FullscreenAdHooks& appOpenHooks() { return _appOpen; }
    AdViewHooks& bannerHooks() { return _banner; }
    AdViewHooks& mrecHooks() { return _mrec; }

    virtual void Initialise() = 0;
    virtual bool IsInitialised() const = 0;

    // A load while one is under way, or while a loaded ad waits for its show, does nothing.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    // Shows a loaded ad full screen and uses it up. Without one, displayFailed follows.
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                  const std::string& customData = {}) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {},
                               const std::string& customData = {}) = 0;

    // Creates and loads a banner across the full screen width; it stays hidden until shown.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Creates and loads a 300 × 250 MREC with its top-left corner at (x, y); hidden until shown.
    virtual void CreateMRec(const std::string& adUnitId, float x, float y) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;

    // Pixels per density-independent point.
    virtual float ScreenDensity() const = 0;
    // Height in points of an adaptive banner `width` points wide; -1 means the full screen width.
    virtual float AdaptiveBannerHeight(float width = -1) const = 0;
    // The screen's safe area in pixels, origin at the top left: the part ads may be placed in.
    virtual Rect SafeArea() const = 0;

    static constexpr float kMRecWidth = 300;
    static constexpr float kMRecHeight = 250;

private:
    CallbackList<const AdSdkConfiguration&> _initialised;
    FullscreenAdHooks _interstitial;
    RewardedAdHooks _rewarded;
    FullscreenAdHooks _appOpen;
    AdViewHooks _banner;
    AdViewHooks _mrec;
};

}  // namespace tarn
