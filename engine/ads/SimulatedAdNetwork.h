#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ads/AdMediationSdk.h"
#include "engine/ads/AdView.h"
#include "engine/ads/FullscreenAd.h"
#include "engine/ads/SimulatedAdNetworkConfig.h"
#include "engine/core/Random.h"

namespace tarn {

class ContentLibrary;
class Runtime;
class Screen;

// One call the game made on the SDK, with the network clock at that moment.
struct AdRequest {
    double time = 0;
    std::string operation;  // the AdMediationSdk operation ("LoadInterstitial", "ShowMRec", ...)
    std::string adUnitId;

    bool operator==(const AdRequest&) const = default;
};

// The ad-mediation SDK of this build: a simulated platform with seeded fill, latency and display
// failures, configured by SimulatedAdNetworkConfig.
//
// Time. The network has its own clock of real (unscaled) seconds. Install hooks it into the runtime:
// in the Input phase of every frame (step 2, before Start and Update) it advances by the frame's real
// delta, and there every hook is delivered. Hooks that calls cause (a failure at once, `displayed`
// after a show) are queued and delivered in the next frame's Input phase; outcomes that take time (a
// load's latency, the initialisation delay) are delivered in the first frame at which their time has
// passed. A hook is therefore never run inside the call that caused it, and never outside a frame.
// Hooks queued by a handler wait for the next frame, so a handler that reloads at once cannot spin.
//
// Randomness. Each load draws its fill, its latency jitter and its demand network, each show of a
// loaded full-screen ad draws its display failure, all from the network's own Random, in call order:
// the same calls with the same seed give the same outcomes.
//
// Full-screen ads. A show that succeeds makes CurrentFullscreenAd() non-null at once and queues
// `displayed` then `revenuePaid` (the impression). The close button works once closeCountdown has
// passed; a rewarded video grants its reward (`receivedReward`) once duration has passed; closing
// queues `hidden`. Without an overlay to press close, autoClose closes it after autoCloseAfter more.
// AdOverlay draws and taps them over the game from CurrentFullscreenAd() and AdViews().
//
// Screen. Installed in a runtime, the network places its ads on the runtime's Screen service (its
// size, safe area and density: dpi over 160) whenever there is one, so the ads sit where the game
// is drawn at the same physical size on every device; the screen of the config stands in without one.
//
// Banners and MRECs. Create makes the view (hidden) and loads a creative. Each creative counts one
// impression (`revenuePaid`) the first time it is visible. While shown, a new creative is loaded
// every refreshInterval; a failed load is retried after the same time whether shown or not.
class SimulatedAdNetwork final : public AdMediationSdk {
public:
    static constexpr std::string_view kSettingsPath = "ads/simulated_network";
    static constexpr std::size_t kKeptRequests = 1024;

    // Makes a network the runtime's AdMediationSdk service (replacing any) and advances it in the
    // Input phase of every frame. A negative config seed takes one from the runtime's Random.
    // Its screen follows the runtime's Screen service from then on, when there is one.
    static SimulatedAdNetwork& Install(Runtime& runtime, const SimulatedAdNetworkConfig& config);
    // The same with the SimulatedAdNetworkSettings asset at `path`. Its content errors are written to
    // the engine log as "FILE:POINTER: message" and a field (or format record) with a faulty value
    // keeps its defaults; a missing asset is logged and the defaults are used.
    static SimulatedAdNetwork& InstallFromContent(Runtime& runtime, ContentLibrary& library,
                                                  std::string_view path = kSettingsPath);
    // The runtime's network, or nullptr when its SDK is another one (or none).
    static SimulatedAdNetwork* Of(const Runtime& runtime);

    // A free-standing network; Advance drives it.
    SimulatedAdNetwork(const SimulatedAdNetworkConfig& config, std::uint32_t seed);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // Moves the clock on by `realSeconds`, turns what has come due into hooks and delivers the hooks
    // queued so far, in the order they were queued.
    void Advance(double realSeconds);

    void Initialise() override;
    bool IsInitialised() const override { return _initialised; }

    void LoadInterstitial(const std::string& adUnitId) override { Load(AdFormat::Interstitial, adUnitId, "LoadInterstitial"); }
    bool IsInterstitialReady(const std::string& adUnitId) const override { return IsReady(AdFormat::Interstitial, adUnitId); }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                          const std::string& customData = {}) override;

    void LoadRewardedAd(const std::string& adUnitId) override { Load(AdFormat::Rewarded, adUnitId, "LoadRewardedAd"); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override { return IsReady(AdFormat::Rewarded, adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                        const std::string& customData = {}) override;

    void LoadAppOpenAd(const std::string& adUnitId) override { Load(AdFormat::AppOpen, adUnitId, "LoadAppOpenAd"); }
    bool IsAppOpenAdReady(const std::string& adUnitId) const override { return IsReady(AdFormat::AppOpen, adUnitId); }
    void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {},
                       const std::string& customData = {}) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override { SetViewShowing(AdFormat::Banner, adUnitId, true, "ShowBanner"); }
    void HideBanner(const std::string& adUnitId) override { SetViewShowing(AdFormat::Banner, adUnitId, false, "HideBanner"); }

    void CreateMRec(const std::string& adUnitId, float x, float y) override;
    void ShowMRec(const std::string& adUnitId) override { SetViewShowing(AdFormat::MRec, adUnitId, true, "ShowMRec"); }
    void HideMRec(const std::string& adUnitId) override { SetViewShowing(AdFormat::MRec, adUnitId, false, "HideMRec"); }

    // Pixels per point: the runtime's Screen's (its dpi over 160), else the config's.
    float ScreenDensity() const override;
    float AdaptiveBannerHeight(float width = -1) const override;
    Rect SafeArea() const override;
    // The screen ads are placed on, in pixels: the runtime's Screen, else the config's.
    Vector2 ScreenSizePixels() const;

    // The full-screen ad being shown, or nullptr.
    FullscreenAd* CurrentFullscreenAd() { return _current ? &*_current : nullptr; }
    const FullscreenAd* CurrentFullscreenAd() const { return _current ? &*_current : nullptr; }
    // Banners and MRECs in the order they were created.
    std::vector<const AdView*> AdViews() const;
    const AdView* FindAdView(std::string_view adUnitId) const;
    // A tap on a shown banner or MREC (`clicked` follows); anything else does nothing.
    void ClickAdView(const std::string& adUnitId);

    // What the network simulates; changes apply to loads and shows from then on.
    SimulatedAdNetworkConfig& config() { return _config; }
    double clock() const { return _clock; }
    // The most recent calls, oldest first (at most kKeptRequests).
    const std::deque<AdRequest>& requests() const { return _requests; }
    std::size_t queuedHookCount() const { return _queue.size(); }

    // Sees every call the game makes (`operation`, as in requests()) and every hook as it is
    // delivered (`hook`, as the SDK names it: "OnAdLoadedEvent", "OnAdHiddenEvent", ...), with the
    // format's label ("REWARDED"); the label is empty for the SDK's own calls and hooks.
    using Observer = std::function<void(std::string_view operation, std::string_view hook, std::string_view format)>;
    void SetObserver(Observer observer) { _observer = std::move(observer); }

    // 16 lowercase hexadecimal digits.
    static bool IsValidAdUnitId(std::string_view adUnitId);

private:
    friend class FullscreenAd;

    enum class UnitState { Idle, Loading, Ready };
    struct FullscreenUnit {
        UnitState state = UnitState::Idle;
        AdInfo info;
    };
    struct ViewSlot {
        AdView view;
        bool loading = false;
        bool impressed = false;
        AdInfo creative;
        std::optional<double> nextLoadAt;
    };
    struct PendingLoad {
        std::uint64_t order;
        double due;
        AdFormat format;
        std::string adUnitId;
        AdErrorCode failure;  // Unspecified: filled
        std::string networkName;
    };
    using UnitKey = std::pair<AdFormat, std::string>;

    void Record(std::string_view operation, const std::string& adUnitId, std::optional<AdFormat> format);
    void Load(AdFormat format, const std::string& adUnitId, std::string_view operation);
    void StartLoad(AdFormat format, const std::string& adUnitId);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
    void ResolveLoad(const PendingLoad& load);
    void AdvanceFullscreenAd();
    void AdvanceViews();
    bool CloseFullscreenAd();
    void ClickFullscreenAd();
    void SetViewShowing(AdFormat format, const std::string& adUnitId, bool showing, std::string_view operation);
    ViewSlot* FindSlot(AdFormat format, const std::string& adUnitId);
    ViewSlot& CreateView(AdFormat format, const std::string& adUnitId, std::string_view operation);
    void CountImpression(ViewSlot& slot);
    void PlaceBanner(AdView& view) const;
    const Screen* DeviceScreen() const;
    AdInfo MakeInfo(AdFormat format, const std::string& adUnitId, const std::string& networkName) const;
    FullscreenAdHooks& FullscreenHooks(AdFormat format);
    AdViewHooks& ViewHooks(AdFormat format);
    struct QueuedHook {
        std::string_view name;
        std::optional<AdFormat> format;
        std::function<void()> deliver;
    };
    void Queue(std::string_view name, std::optional<AdFormat> format, std::function<void()> hook) {
        _queue.push_back({name, format, std::move(hook)});
    }
    void QueueLoadFailed(AdFormat format, const std::string& adUnitId, AdErrorCode code);
    void QueueDisplayFailed(AdFormat format, const std::string& adUnitId, AdErrorCode code, const AdInfo& info);

    SimulatedAdNetworkConfig _config;
    // Set by Install: where the Screen service is looked up.
    const Runtime* _runtime = nullptr;
    Random _random;
    double _clock = 0;
    bool _initialising = false;
    bool _initialised = false;
    double _initialisedAt = 0;
    std::map<UnitKey, FullscreenUnit> _units;
    std::deque<ViewSlot> _views;  // a deque keeps the views in place for AdViews()
    std::vector<PendingLoad> _pendingLoads;
    std::uint64_t _nextLoadOrder = 0;
    std::optional<FullscreenAd> _current;
    std::vector<QueuedHook> _queue;
    Observer _observer;
    std::deque<AdRequest> _requests;
    // Lets the frame handler of Install notice that this network is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tarn
