/*
 * Drives the game's ads through the AdMediationSdk service. Start picks the ad unit ids, listens
 * for the SDK's ready signal and asks it to initialise; that signal then sets off the registration
 * of listeners and the first loads. Interstitial and rewarded shows park the caller's callback in
 * a member, and the hook for a close or a failed display takes it out and runs it. Failed loads of
 * those two formats come back through delayed retries. Banner and MREC requests are kept as a wish
 * plus a created flag, so they may come before the SDK is ready.
 */
#include "Ads/Core/AdvertisementsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/ads/AdMediationSdk.h"
#include "engine/analytics/AnalyticsSdk.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

std::string CodeText(const tarn::AdErrorInfo& errorInfo) { return std::string(tarn::AdErrorCodeName(errorInfo.code)); }

// The shortest plain decimal that reads back as the same double ("0.0008", not "8e-04").
std::string RevenueText(double revenue) { return std::isfinite(revenue) ? tarn::ShortestFixedText(revenue) : "0"; }

}  // namespace

// Args is deduced from the handler's own signature, so a const reference parameter stays a
// reference in the wrapper and the strings and ad infos are not copied on the way through.
template <class... Args>
auto AdvertisementsManager::Handler(void (AdvertisementsManager::*handler)(Args...)) {
    // The hook gets a Ref, not a bare this, because the SDK keeps the listener and nothing here
    // removes it when the manager goes away.
    return [self = tarn::Ref<AdvertisementsManager>(this), handler](Args... args) {
        if (AdvertisementsManager* manager = self.get()) (manager->*handler)(args...);
    };
}

tarn::AdMediationSdk* AdvertisementsManager::Sdk() {
    tarn::AdMediationSdk* sdk = runtime().GetService<tarn::AdMediationSdk>();
    if (!sdk && !_sdkMissingReported) {
        _sdkMissingReported = true;
        tarn::Log::Warning("AdvertisementsManager: no AdMediationSdk service; no ads are loaded or shown");
    }
    return sdk;
}

// Handlers raise the counter before calling this, so the waits run 2, 4, 8, 16, 32 and 64 seconds,
// then stay at 64 from the seventh failure in a row because the exponent is capped at 6.
double AdvertisementsManager::RetryDelay(int attempt) { return std::pow(2.0, std::min(6, attempt)); }

// With no PreferenceStore the answer is false, so ads are shown. The once-only flag is mutable
// because this const method has to set it.
bool AdvertisementsManager::IsRemoveAds() const {
    auto* prefs = runtime().GetService<tarn::PreferenceStore>();
    if (!prefs) {
        if (!_prefsMissingReported) {
            _prefsMissingReported = true;
            tarn::Log::Warning("AdvertisementsManager: no PreferenceStore service; \"remove_ads\" reads as 0");
        }
        return false;
    }
    return prefs->GetInt(REMOVE_ADS, 0) > 0;
}

// Looks the service up directly because Sdk() is not const, so a missing SDK gives false without a
// log line. The id is empty until Start has run SetAdUnitId, which also gives false.
bool AdvertisementsManager::IsRewardAdsAvailable() const {
    const tarn::AdMediationSdk* sdk = runtime().GetService<tarn::AdMediationSdk>();
    return sdk && !RewardedAdUnitId.empty() && sdk->IsRewardedAdReady(RewardedAdUnitId);
}

// The ids must be set before Initialise, since the ready listener leads straight to loads that
// pass them. The listener is also added first, so a ready signal sent from within Initialise still
// finds it.
void AdvertisementsManager::Start() {
    SetAdUnitId();
    tarn::AdMediationSdk* sdk = Sdk();
    if (!sdk) return;
    // The sequence runs once even if the SDK reports itself ready again later.
    auto listener = std::make_shared<tarn::CallbackList<const tarn::AdSdkConfiguration&>::ListenerId>();
    *listener = sdk->initialised().AddListener(
        [self = tarn::Ref<AdvertisementsManager>(this), listener](const tarn::AdSdkConfiguration&) {
            AdvertisementsManager* manager = self.get();
            if (!manager) return;
            // The listener's id is known only once AddListener has returned, so the lambda shares
            // a slot that is filled afterwards and read here. Past the removal only the local
            // manager is used, as the captures may be released with the listener.
            if (tarn::AdMediationSdk* ready = manager->Sdk()) ready->initialised().RemoveListener(*listener);
            manager->OnSdkInitialized();
        });
    sdk->Initialise();
}

void AdvertisementsManager::SetAdUnitId() {
    InterstitialAdUnitId = InterstitialAdUnitIdANDROID;
    RewardedAdUnitId = RewardedAdUnitIdANDROID;
    AppOpenAdUnitId = AppOpenAdUnitIdANDROID;
    BannerAdUnitId = BannerAdUnitIdANDROID;
    MRecAdUnitId = MRecAdUnitIdANDROID;
}

// Must run once: a second pass would register the listeners again, doubling retries and
// "ad_impression" events. The Initialize methods add their listeners before their first load or
// create call, so an early answer is not missed.
void AdvertisementsManager::OnSdkInitialized() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    LoadAppOpenAd();
    InitializeBannerAds();
    InitializeMRecAds();
    MeasureAdRevenueListen();
}

// ---- interstitial

void AdvertisementsManager::InitializeInterstitialAds() {
    tarn::AdMediationSdk* sdk = Sdk();
    if (!sdk) return;
    tarn::FullscreenAdHooks& hooks = sdk->interstitialHooks();
    hooks.loaded.AddListener(Handler(&AdvertisementsManager::OnInterstitialLoadedEvent));
    hooks.loadFailed.AddListener(Handler(&AdvertisementsManager::OnInterstitialFailedEvent));
    hooks.displayFailed.AddListener(Handler(&AdvertisementsManager::InterstitialFailedToDisplayEvent));
    hooks.hidden.AddListener(Handler(&AdvertisementsManager::OnInterstitialDismissedEvent));
    hooks.revenuePaid.AddListener(Handler(&AdvertisementsManager::OnInterstitialRevenuePaidEvent));
    LoadInterstitial();
}

void AdvertisementsManager::LoadInterstitial() {
    tarn::Log::Info("Interstitial loaded");
    if (tarn::AdMediationSdk* sdk = Sdk()) sdk->LoadInterstitial(InterstitialAdUnitId);
}

void AdvertisementsManager::ShowInterstitial(CompletedCallBack completedCallBack) {
    if (IsRemoveAds() || _isSkipInterstitialAd) {
        if (completedCallBack) completedCallBack();
        return;
    }
    tarn::AdMediationSdk* sdk = Sdk();
    if (sdk && sdk->IsInterstitialReady(InterstitialAdUnitId)) {
        // Stored before the show call, so a hook fired from inside ShowInterstitial already finds
        // it.
        _InterstitialCompletedAction = std::move(completedCallBack);
        sdk->ShowInterstitial(InterstitialAdUnitId);
        return;
    }
    // An interstitial stands between the player and the next screen: without one the game goes on
    // at once, or a player offline would be held on the screen that asked for it.
    tarn::Log::Info("Ad not ready");
    LoadInterstitial();
    if (completedCallBack) completedCallBack();
}

// The first row whose bounds, both inclusive, hold the level wins. With rows 0 to 10 at 60 seconds
// and 10 to 20 at 40 seconds, level 10 gets 60, level 11 gets 40, and level 21 falls through to
// the default of 20. An empty table returns the default before the level is read.
float AdvertisementsManager::SearchCooldownInterstitial() {
    if (_arrCooldownInterstitialDatas.size() < 1) return Cooldown_Interstitial_Default;
    int level = 0;
    // A missing _lastLevel does not stop the lookup: level stays 0, which a row starting at 0
    // still matches.
    if (IntSaveAndLoadSO* lastLevel = _lastLevel.get()) {
        level = lastLevel->Variable();
    } else if (!_lastLevelMissingReported) {
        _lastLevelMissingReported = true;
        tarn::Log::Warning("AdvertisementsManager: _lastLevel is not set; the cooldown table is read for level 0");
    }
    for (const auto& row : _arrCooldownInterstitialDatas) {
        if (row.minLevel <= level && level <= row.maxLevel) return row.cooldown;
    }
    return Cooldown_Interstitial_Default;
}

void AdvertisementsManager::ActiveWatchInterstitialAds() { _isSkipInterstitialAd = false; }

void AdvertisementsManager::OnInterstitialLoadedEvent(const std::string&, const tarn::AdInfo&) {
    tarn::Log::Info("Interstitial loaded");
    interstitialRetryAttempt = 0;
}

// Failure, delay and reload form a loop that goes on until a load succeeds and
// OnInterstitialLoadedEvent zeroes the counter. The third failure in a row, for example, raises
// the counter to 3 and waits 8 seconds.
void AdvertisementsManager::OnInterstitialFailedEvent(const std::string&, const tarn::AdErrorInfo& errorInfo) {
    interstitialRetryAttempt += 1;
    const double retryDelay = RetryDelay(interstitialRetryAttempt);
    tarn::Log::Warning("Interstitial failed to load with error code: " + CodeText(errorInfo));
    Invoke([this] { LoadInterstitial(); }, static_cast<float>(retryDelay));
}

void AdvertisementsManager::InterstitialFailedToDisplayEvent(const std::string&, const tarn::AdErrorInfo& errorInfo, const tarn::AdInfo&) {
    tarn::Log::Warning("Interstitial failed to display with error code: " + CodeText(errorInfo));
    LoadInterstitial();
    // Nothing was seen, so the gate stays open; the game goes on as if the ad had been closed.
    CompletedCallBack completed = std::move(_InterstitialCompletedAction);
    // A moved-from std::function is left in an unspecified state, so the member is emptied
    // explicitly.
    _InterstitialCompletedAction = nullptr;
    if (completed) completed();
}

void AdvertisementsManager::OnInterstitialDismissedEvent(const std::string&, const tarn::AdInfo&) {
    // Taken out before it runs, so a request made by the callback itself is kept.
    CompletedCallBack completed = std::move(_InterstitialCompletedAction);
    _InterstitialCompletedAction = nullptr;
    // The callback runs before the cooldown is looked up, so if it advances the level,
    // SearchCooldownInterstitial sees the new one.
    if (completed) completed();
    // From here ShowInterstitial completes at once without an ad, until the delayed call below
    // clears the flag. The wait counts scaled game time, so it stretches in real time while the
    // game is slowed.
    _isSkipInterstitialAd = true;
    const float cooldown = SearchCooldownInterstitial();
    Invoke([this] { ActiveWatchInterstitialAds(); }, cooldown);
    // Requested now rather than after the cooldown, so the next ad has that time to load.
    LoadInterstitial();
}

// Only asks for the next ad; the analytics event is sent by OnAdRevenuePaidEvent, which listens to
// the same hook.
void AdvertisementsManager::OnInterstitialRevenuePaidEvent(const std::string&, const tarn::AdInfo&) { LoadInterstitial(); }

// ---- rewarded

void AdvertisementsManager::InitializeRewardedAds() {
    tarn::AdMediationSdk* sdk = Sdk();
    if (!sdk) return;
    tarn::RewardedAdHooks& hooks = sdk->rewardedHooks();
    hooks.loaded.AddListener(Handler(&AdvertisementsManager::OnRewardedAdLoadedEvent));
    hooks.loadFailed.AddListener(Handler(&AdvertisementsManager::OnRewardedAdFailedEvent));
    hooks.displayFailed.AddListener(Handler(&AdvertisementsManager::OnRewardedAdFailedToDisplayEvent));
    hooks.displayed.AddListener(Handler(&AdvertisementsManager::OnRewardedAdDisplayedEvent));
    hooks.clicked.AddListener(Handler(&AdvertisementsManager::OnRewardedAdClickedEvent));
    hooks.hidden.AddListener(Handler(&AdvertisementsManager::OnRewardedAdDismissedEvent));
    hooks.receivedReward.AddListener(Handler(&AdvertisementsManager::OnRewardedAdReceivedRewardEvent));
    hooks.revenuePaid.AddListener(Handler(&AdvertisementsManager::OnRewardedAdRevenuePaidEvent));
    LoadRewardedAd();
}

void AdvertisementsManager::LoadRewardedAd() {
    tarn::Log::Info("LoadRewardedAd");
    if (tarn::AdMediationSdk* sdk = Sdk()) sdk->LoadRewardedAd(RewardedAdUnitId);
}

void AdvertisementsManager::ShowRewardedAd(CompletedCallBack completedCallBack, CompletedCallBack failedCallBack) {
    if (IsRemoveAds()) {
        if (completedCallBack) completedCallBack();
        return;
    }
    // The two are replaced as a pair, even by a null failure callback, so an older request's
    // failure cannot run for this one. They are stored first because the not-ready branch fails
    // the request through these members.
    _RewardedCompletedAction = std::move(completedCallBack);
    _RewardedFailedAction = std::move(failedCallBack);
    tarn::AdMediationSdk* sdk = Sdk();
    if (sdk && sdk->IsRewardedAdReady(RewardedAdUnitId)) {
        sdk->ShowRewardedAd(RewardedAdUnitId);
    } else {
        tarn::Log::Info("Ad not ready");
        LoadRewardedAd();
        // FailRewardedRequest also drops the completion, so it is skipped when no failure callback
        // was given; the completion then waits for OnRewardedAdDismissedEvent.
        if (_RewardedFailedAction) FailRewardedRequest();
    }
}

void AdvertisementsManager::FailRewardedRequest() {
    // Taken out before it runs, so a request made by the callback itself is kept.
    CompletedCallBack failed = std::move(_RewardedFailedAction);
    _RewardedFailedAction = nullptr;
    // Dropped before the callback runs: left in place, it could be run by a later close although
    // its request has failed; cleared afterwards, it would wipe out a request made by the
    // callback.
    _RewardedCompletedAction = nullptr;
    if (failed) failed();
}

void AdvertisementsManager::OnRewardedAdLoadedEvent(const std::string&, const tarn::AdInfo&) {
    tarn::Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void AdvertisementsManager::OnRewardedAdFailedEvent(const std::string&, const tarn::AdErrorInfo& errorInfo) {
    rewardedRetryAttempt += 1;
    const double retryDelay = RetryDelay(rewardedRetryAttempt);
    tarn::Log::Warning("Rewarded ad failed to load with error code: " + CodeText(errorInfo));
    Invoke([this] { LoadRewardedAd(); }, static_cast<float>(retryDelay));
}

void AdvertisementsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const tarn::AdErrorInfo& errorInfo, const tarn::AdInfo&) {
    tarn::Log::Warning("Rewarded ad failed to display with error code: " + CodeText(errorInfo));
    LoadRewardedAd();
    // No close will follow: the player must hear that the video did not play.
    FailRewardedRequest();
}

void AdvertisementsManager::OnRewardedAdDisplayedEvent(const std::string&, const tarn::AdInfo&) {
    tarn::Log::Info("Rewarded ad displayed");
}

void AdvertisementsManager::OnRewardedAdClickedEvent(const std::string&, const tarn::AdInfo&) { tarn::Log::Info("Rewarded ad clicked"); }

// The close ends the request, not the reward hook, which only logs. Both members are emptied
// before the completion runs, so a new request made inside it keeps its own callbacks and a later
// failure cannot reach this finished one.
void AdvertisementsManager::OnRewardedAdDismissedEvent(const std::string&, const tarn::AdInfo&) {
    tarn::Log::Info("Rewarded ad dismissed");
    CompletedCallBack completed = std::move(_RewardedCompletedAction);
    _RewardedCompletedAction = nullptr;
    _RewardedFailedAction = nullptr;
    if (completed) completed();
    LoadRewardedAd();
}

void AdvertisementsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const tarn::AdReward&, const tarn::AdInfo&) {
    tarn::Log::Info("Rewarded ad received reward");
}

void AdvertisementsManager::OnRewardedAdRevenuePaidEvent(const std::string&, const tarn::AdInfo&) {}

// ---- app-open

void AdvertisementsManager::LoadAppOpenAd() {
    if (tarn::AdMediationSdk* sdk = Sdk()) sdk->LoadAppOpenAd(AppOpenAdUnitId);
}

// With nothing ready, this call shows no ad and only asks for a load, so a later call can find
// one. No callback is taken, so the caller is not told which happened.
void AdvertisementsManager::ShowAppOpenAd() {
    // The app-open ad greets every return to the game: a player who paid to remove ads must not get it.
    if (IsRemoveAds()) return;
    tarn::AdMediationSdk* sdk = Sdk();
    if (sdk && sdk->IsAppOpenAdReady(AppOpenAdUnitId)) {
        sdk->ShowAppOpenAd(AppOpenAdUnitId);
        Invoke([this] { LoadAppOpenAd(); }, 1.0f);
    } else {
        LoadAppOpenAd();
    }
}

// ---- banner and MREC

void AdvertisementsManager::InitializeBannerAds() {
    tarn::AdMediationSdk* sdk = Sdk();
    if (!sdk) return;
    tarn::AdViewHooks& hooks = sdk->bannerHooks();
    hooks.loaded.AddListener(Handler(&AdvertisementsManager::OnBannerAdLoadedEvent));
    hooks.loadFailed.AddListener(Handler(&AdvertisementsManager::OnBannerAdFailedEvent));
    hooks.clicked.AddListener(Handler(&AdvertisementsManager::OnBannerAdClickedEvent));
    hooks.revenuePaid.AddListener(Handler(&AdvertisementsManager::OnBannerAdRevenuePaidEvent));
    sdk->CreateBanner(BannerAdUnitId, tarn::BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor(BannerAdUnitId, tarn::Color(0, 0, 0, 1));
    // Set only after CreateBanner, since from now on VisibleBanner passes its wish on to the SDK.
    // A show asked for earlier was only noted in _isBannerWanted and is carried out next.
    _isBannerCreated = true;
    if (_isBannerWanted) ApplyBannerVisibility();
}

void AdvertisementsManager::InitializeMRecAds() {
    tarn::AdMediationSdk* sdk = Sdk();
    if (!sdk) return;
    tarn::AdViewHooks& hooks = sdk->mrecHooks();
    hooks.loaded.AddListener(Handler(&AdvertisementsManager::OnMRecAdLoadedEvent));
    hooks.loadFailed.AddListener(Handler(&AdvertisementsManager::OnMRecAdFailedEvent));
    hooks.clicked.AddListener(Handler(&AdvertisementsManager::OnMRecAdClickedEvent));
    hooks.revenuePaid.AddListener(Handler(&AdvertisementsManager::OnMRecAdRevenuePaidEvent));
    // Centred across the safe area, its bottom edge 25 points above a banner-high strip.
    const tarn::Rect safeArea = sdk->SafeArea();
    // A density of zero or less is replaced by 1, which keeps the divisions below from dividing by
    // zero.
    const float density = sdk->ScreenDensity() > 0 ? sdk->ScreenDensity() : 1.0f;
    const float bannerHeight = sdk->AdaptiveBannerHeight(-1);
    // Dividing by density turns pixels into points, and half the leftover width centres the view.
    // For a safe area of 1080 by 2160 pixels at density 3, a 300 by 250 MREC and a banner height
    // of 50, x is (360 - 300) / 2 = 30 and y is 720 - (50 + 250 + 25) = 395.
    const float x = (safeArea.width / density - tarn::AdMediationSdk::kMRecWidth) * 0.5f;
    const float y = safeArea.height / density - (bannerHeight + tarn::AdMediationSdk::kMRecHeight + 25);
    sdk->CreateMRec(MRecAdUnitId, x, y);
    _isMRecCreated = true;
    if (_isMRecWanted) ApplyMRecVisibility();
}

void AdvertisementsManager::VisibleBanner(bool isBannerShowing) {
    // Removed ads are folded into the wish here and not checked again in ApplyBannerVisibility. If
    // the preference changes while the banner is up, it takes effect with the next call.
    // VisibleMRec works the same way.
    _isBannerWanted = isBannerShowing && !IsRemoveAds();
    tarn::Log::Info(_isBannerWanted ? "Show Banner" : "Hide Banner");
    if (_isBannerCreated) ApplyBannerVisibility();
}

void AdvertisementsManager::VisibleMRec(bool isMRecShowing) {
    _isMRecWanted = isMRecShowing && !IsRemoveAds();
    tarn::Log::Info(_isMRecWanted ? "Show MREC" : "Hide MREC");
    if (_isMRecCreated) ApplyMRecVisibility();
}

void AdvertisementsManager::ApplyBannerVisibility() {
    tarn::AdMediationSdk* sdk = Sdk();
    if (!sdk) return;
    if (_isBannerWanted) {
        sdk->ShowBanner(BannerAdUnitId);
    } else {
        sdk->HideBanner(BannerAdUnitId);
    }
}

void AdvertisementsManager::ApplyMRecVisibility() {
    tarn::AdMediationSdk* sdk = Sdk();
    if (!sdk) return;
    if (_isMRecWanted) {
        sdk->ShowMRec(MRecAdUnitId);
    } else {
        sdk->HideMRec(MRecAdUnitId);
    }
}

void AdvertisementsManager::OnBannerAdLoadedEvent(const std::string&, const tarn::AdInfo&) { tarn::Log::Info("Banner ad loaded"); }

void AdvertisementsManager::OnBannerAdFailedEvent(const std::string&, const tarn::AdErrorInfo& errorInfo) {
    tarn::Log::Warning("Banner ad failed to load with error code: " + CodeText(errorInfo));
}

void AdvertisementsManager::OnBannerAdClickedEvent(const std::string&, const tarn::AdInfo&) { tarn::Log::Info("Banner ad clicked"); }

void AdvertisementsManager::OnBannerAdRevenuePaidEvent(const std::string&, const tarn::AdInfo&) {
    tarn::Log::Info("Banner ad revenue paid");
}

void AdvertisementsManager::OnMRecAdLoadedEvent(const std::string&, const tarn::AdInfo&) { tarn::Log::Info("MRec ad loaded"); }

void AdvertisementsManager::OnMRecAdFailedEvent(const std::string&, const tarn::AdErrorInfo& errorInfo) {
    tarn::Log::Warning("MRec ad failed to load with error code: " + CodeText(errorInfo));
}

void AdvertisementsManager::OnMRecAdClickedEvent(const std::string&, const tarn::AdInfo&) { tarn::Log::Info("MRec ad clicked"); }

void AdvertisementsManager::OnMRecAdRevenuePaidEvent(const std::string&, const tarn::AdInfo&) { tarn::Log::Info("MRec ad revenue paid"); }

// ---- revenue

void AdvertisementsManager::MeasureAdRevenueListen() {
    tarn::AdMediationSdk* sdk = Sdk();
    if (!sdk) return;
    // Adds a second listener beside the per-format revenue handlers, so one paid impression runs
    // both. The shared method gives interstitial, rewarded, banner and MREC the same event shape.
    sdk->interstitialHooks().revenuePaid.AddListener(Handler(&AdvertisementsManager::OnAdRevenuePaidEvent));
    sdk->rewardedHooks().revenuePaid.AddListener(Handler(&AdvertisementsManager::OnAdRevenuePaidEvent));
    sdk->bannerHooks().revenuePaid.AddListener(Handler(&AdvertisementsManager::OnAdRevenuePaidEvent));
    sdk->mrecHooks().revenuePaid.AddListener(Handler(&AdvertisementsManager::OnAdRevenuePaidEvent));
}

// The details are logged before the service is looked up, so they reach the log even when there is
// no AnalyticsSdk.
void AdvertisementsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const tarn::AdInfo& impressionData) {
    tarn::Log::Info("Ad Unit ID: " + adUnitId);
    tarn::Log::Info("Network Name: " + impressionData.networkName);
    tarn::Log::Info("Ad Unit Identifier: " + impressionData.adUnitIdentifier);
    tarn::Log::Info("Ad Format: " + impressionData.adFormat);
    tarn::Log::Info("Revenue: " + RevenueText(impressionData.revenue));
    auto* analytics = runtime().GetService<tarn::AnalyticsSdk>();
    if (!analytics) {
        if (!_analyticsMissingReported) {
            _analyticsMissingReported = true;
            tarn::Log::Warning("AdvertisementsManager: no AnalyticsSdk service; \"ad_impression\" is not sent");
        }
        return;
    }
    try {
        analytics->LogEvent("ad_impression", {
                                                 {"ad_platform", _adPlatform},
                                                 {"ad_source", impressionData.networkName},
                                                 {"ad_unit_name", impressionData.adUnitIdentifier},
                                                 {"ad_format", impressionData.adFormat},
                                                 {"value", impressionData.revenue},
                                                 {"currency", std::string("USD")},
                                             });
    } catch (const std::exception& error) {
        // Reporting must never disturb the game.
        tarn::Log::Error(std::string("AdvertisementsManager: \"ad_impression\" was not sent: ") + error.what());
    }
}

TARN_REFLECT(AdvertisementsManager::CooldownInterstitialData, "CooldownInterstitialData") {
    using Row = AdvertisementsManager::CooldownInterstitialData;
    type.Field("name", &Row::name).Field("cooldown", &Row::cooldown).Field("minLevel", &Row::minLevel).Field("maxLevel", &Row::maxLevel);
}

// Registers the authored settings and three callable operations. The working ids, retry counters,
// callbacks and flags are left out: they are run-time state, and SetAdUnitId fills the ids from
// the registered fields.
TARN_REFLECT(AdvertisementsManager, "AdvertisementsManager") {
    type.Field("InterstitialAdUnitIdIOS", &AdvertisementsManager::InterstitialAdUnitIdIOS)
        .Field("RewardedAdUnitIdIOS", &AdvertisementsManager::RewardedAdUnitIdIOS)
        .Field("AppOpenAdUnitIdIOS", &AdvertisementsManager::AppOpenAdUnitIdIOS)
        .Field("BannerAdUnitIdIOS", &AdvertisementsManager::BannerAdUnitIdIOS)
        .Field("MRecAdUnitIdIOS", &AdvertisementsManager::MRecAdUnitIdIOS)
        .Field("InterstitialAdUnitIdANDROID", &AdvertisementsManager::InterstitialAdUnitIdANDROID)
        .Field("RewardedAdUnitIdANDROID", &AdvertisementsManager::RewardedAdUnitIdANDROID)
        .Field("AppOpenAdUnitIdANDROID", &AdvertisementsManager::AppOpenAdUnitIdANDROID)
        .Field("BannerAdUnitIdANDROID", &AdvertisementsManager::BannerAdUnitIdANDROID)
        .Field("MRecAdUnitIdANDROID", &AdvertisementsManager::MRecAdUnitIdANDROID)
        .Field("_arrCooldownInterstitialDatas", &AdvertisementsManager::_arrCooldownInterstitialDatas)
        .Field("_lastLevel", &AdvertisementsManager::_lastLevel)
        .Field("_adPlatform", &AdvertisementsManager::_adPlatform)
        .Operation("ShowAppOpenAd", &AdvertisementsManager::ShowAppOpenAd)
        .Operation("VisibleBanner", &AdvertisementsManager::VisibleBanner)
        .Operation("VisibleMRec", &AdvertisementsManager::VisibleMRec);
}
