#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "Utility/SingletonComponent/SingletonComponent.h"

namespace tarn {
class AdMediationSdk;
}

// The one owner of advertising: initialises the ad-mediation SDK (the runtime's AdMediationSdk
// service) when first started, keeps interstitial, rewarded and app-open ads loaded (retrying with
// back-off), shows them on request and reports back through a completion callback, shows and hides
// the banner and the MREC, holds interstitials back for a level-dependent cooldown, and reports
// every paid impression to analytics as "ad_impression".
//
// Created from "Prefab/AdvertisementsManager" right after the first scene load (see
// AdvertisementsManagerInitializeOnLoad) and kept for the run. SDK hooks run on the main thread
// inside a frame (the SDK's promise); load retries and the cooldown are delayed calls of this
// component, counted in scaled game time, and end with it.
class AdvertisementsManager : public SingletonComponent<AdvertisementsManager> {
    TARN_REFLECTABLE;

public:
    using CompletedCallBack = std::function<void()>;

    // One authored row of the interstitial cooldown table.
    struct CooldownInterstitialData {
        std::string name;
        float cooldown = 0;
        int minLevel = 0;
        int maxLevel = 0;
    };

    static constexpr const char* REMOVE_ADS = "remove_ads";
    static constexpr float Cooldown_Interstitial_Default = 20.0f;

    // "remove_ads" in the PreferenceStore is greater than 0 (absent reads 0).
    bool IsRemoveAds() const;
    // The SDK has a rewarded video loaded for RewardedAdUnitId, so ShowRewardedAd would show one now.
    bool IsRewardAdsAvailable() const;

    // Completes when the interstitial is closed, or at once when none is shown: ads removed, the
    // cooldown running, no interstitial ready, or the one shown failed to display.
    void ShowInterstitial(CompletedCallBack completedCallBack);
    // With a failedCallBack, the request ends in exactly one of the two: the completion when the
    // video is closed (or at once with ads removed), the failure when no video is ready or it
    // cannot be displayed. Without one, a request with no video ready keeps its completion for the
    // next close. A video that fails to display always ends its request.
    void ShowRewardedAd(CompletedCallBack completedCallBack, CompletedCallBack failedCallBack = nullptr);
    // Shows the loaded app-open ad, if there is one and ads are not removed.
    void ShowAppOpenAd();
    // The wish is kept: asked before the SDK is ready, it is applied once the view exists. With
    // ads removed a show request hides the view instead.
    void VisibleBanner(bool isBannerShowing);
    void VisibleMRec(bool isMRecShowing);

    void Start() override;

private:
    void SetAdUnitId();
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void LoadInterstitial();
    float SearchCooldownInterstitial();
    void ActiveWatchInterstitialAds();
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void LoadAppOpenAd();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void MeasureAdRevenueListen();
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const tarn::AdInfo& impressionData);

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const tarn::AdErrorInfo& errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const tarn::AdErrorInfo& errorInfo, const tarn::AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);
    void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const tarn::AdErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const tarn::AdErrorInfo& errorInfo, const tarn::AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const tarn::AdReward& reward, const tarn::AdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);

    void OnBannerAdLoadedEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const tarn::AdErrorInfo& errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);
    void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);

    void OnMRecAdLoadedEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);
    void OnMRecAdFailedEvent(const std::string& adUnitId, const tarn::AdErrorInfo& errorInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);
    void OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const tarn::AdInfo& adInfo);

    // Ends the rewarded request that waits, through its failure callback if it has one.
    void FailRewardedRequest();
    // Puts the banner or MREC in the state last asked for, once the SDK has created it.
    void ApplyBannerVisibility();
    void ApplyMRecVisibility();

    // The runtime's SDK, or nullptr (logged once): looked up on each use, as services can be replaced.
    tarn::AdMediationSdk* Sdk();
    // Binds a handler of this manager to an SDK hook; a handler outliving the manager does nothing.
    template <class... Args>
    auto Handler(void (AdvertisementsManager::*handler)(Args...));
    // 2^min(6, attempt) seconds.
    static double RetryDelay(int attempt);

    std::string InterstitialAdUnitIdIOS = "3f9a6c21d07be458";
    std::string RewardedAdUnitIdIOS = "b84e1f6a92c3d705";
    std::string AppOpenAdUnitIdIOS = "5d20c7e9a4f1b836";
    std::string BannerAdUnitIdIOS = "e61b9d3f0a7c2548";
    std::string MRecAdUnitIdIOS = "0c7f48a2e5d9b163";
    std::string InterstitialAdUnitIdANDROID = "9e2d5b7c14a0f386";
    std::string RewardedAdUnitIdANDROID = "47c1e0f9b3a6d258";
    std::string AppOpenAdUnitIdANDROID = "d3a86f02c5e94b71";
    std::string BannerAdUnitIdANDROID = "1b5e9c7d40f2a683";
    std::string MRecAdUnitIdANDROID = "a06d3e8f7b1c5924";
    std::vector<CooldownInterstitialData> _arrCooldownInterstitialDatas;
    tarn::Ref<IntSaveAndLoadSO> _lastLevel;
    // The mediation platform's name as "ad_impression" reports it.
    std::string _adPlatform = "Tarn Mediation";

    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string AppOpenAdUnitId;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;
    CompletedCallBack _InterstitialCompletedAction;
    CompletedCallBack _RewardedCompletedAction;
    CompletedCallBack _RewardedFailedAction;
    bool _isSkipInterstitialAd = false;
    // The banner and MREC visibility last asked for, and whether the SDK has created each view.
    bool _isBannerWanted = false;
    bool _isMRecWanted = false;
    bool _isBannerCreated = false;
    bool _isMRecCreated = false;

    bool _sdkMissingReported = false;
    mutable bool _prefsMissingReported = false;
    bool _analyticsMissingReported = false;
    bool _lastLevelMissingReported = false;
};
