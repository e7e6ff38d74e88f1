/*
 * Simulates an ad SDK on a clock that moves only in Advance. Requests are recorded at once, loads
 * wait in a pending list until they are due, and outcomes are queued as hooks. Advance finishes
 * initialisation, resolves due loads, updates the full-screen ad and the views, then delivers the
 * queue, so handlers run from there rather than inside a request. Full-screen units are keyed by
 * format and id with one ad displayed at a time, while banners and MRECs keep slots that refresh
 * themselves. A single seeded generator serves both loads and shows, so the order of calls affects
 * the draws.
 */
#include "engine/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>

#include "engine/ads/SimulatedAdNetworkSettings.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"

namespace tarn {

namespace {

// Clocks are sums of frame deltas: 60 steps of 1/60 s must count as one second.
constexpr double kEpsilon = 1e-6;

// Due times are tested through this tolerance: a clock of 0.9999999 has reached 1.
bool Reached(double clock, double due) { return clock + kEpsilon >= due; }

std::string_view FormatLabel(std::optional<AdFormat> format) { return format ? AdFormatLabel(*format) : std::string_view(); }

// Joins the lower-cased network name and format label with no separator: "Ad Net" with Banner
// gives "ad_netbanner". The unsigned char cast matters because tolower is undefined for negative
// char values.
std::string PlacementName(const std::string& networkName, AdFormat format) {
    std::string name;
    for (char c : networkName) name += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char c : AdFormatLabel(format)) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The double closest to the float's shortest decimal text: 0.012f reports 0.012, not 0.0120000001.
double DecimalOf(float value) { return ParseDecimal(ShortestText(value)).value_or(value); }

}  // namespace

// Read from the network's clock, so the value holds still between two Advance calls.
double FullscreenAd::Elapsed() const { return _network->_clock - _shownAt; }

double FullscreenAd::RemainingCountdown() const {
    double remaining = _closeCountdown - Elapsed();
    // Uses the same tolerance as Reached, so the button starts working on the very step that an
    // automatic close with no extra wait would fire.
    return remaining > kEpsilon ? remaining : 0;
}

// A successful close destroys this object inside the call, so no member may be touched after it
// returns.
bool FullscreenAd::Close() { return _network->CloseFullscreenAd(); }

void FullscreenAd::Click() { _network->ClickFullscreenAd(); }

SimulatedAdNetwork& SimulatedAdNetwork::Install(Runtime& runtime, const SimulatedAdNetworkConfig& config) {
    // A seed of 0 or more is used as given and repeats the same draws for the same calls; a
    // negative one takes a fresh seed from the runtime's generator.
    std::uint32_t seed = config.seed >= 0 ? static_cast<std::uint32_t>(config.seed)
                                          : static_cast<std::uint32_t>(runtime.random().Range(0, INT_MAX));
    auto& network = static_cast<SimulatedAdNetwork&>(
        runtime.SetService<AdMediationSdk>(std::make_unique<SimulatedAdNetwork>(config, seed)));
    network._runtime = &runtime;
    // The frame handler stays registered with the runtime and may outlive the network, so it holds
    // only a weak token of the network's life.
    std::weak_ptr<bool> alive = network._alive;
    SimulatedAdNetwork* target = &network;
    // Follows the runtime's real clock (a double) rather than summing the float frame deltas.
    // The runtime runs a copy of the handler, so the last reading is shared.
    auto last = std::make_shared<double>(runtime.time().realtimeSinceStartup);
    runtime.AddPhaseHandler(FramePhase::Input, [alive, target, &runtime, last] {
        // Must come before any use of `target`, which dangles once the network is destroyed.
        if (alive.expired()) return;
        const double now = runtime.time().realtimeSinceStartup;
        // Only the time since the last reading is passed on: installed at 12.0 s, a frame at 12.5
        // s advances the network by 0.5, not by 12.5.
        target->Advance(now - *last);
        *last = now;
    });
    return network;
}

SimulatedAdNetwork& SimulatedAdNetwork::InstallFromContent(Runtime& runtime, ContentLibrary& library,
                                                           std::string_view path) {
    DataAsset* loaded = library.LoadAsset(path);
    // The cast gives null both for an asset that did not load and for one of another type, so
    // either case logs the error and installs the defaults.
    auto* settings = dynamic_cast<SimulatedAdNetworkSettings*>(loaded);
    if (!settings) {
        Log::Error("SimulatedAdNetwork: no SimulatedAdNetworkSettings asset at '" + std::string(path) +
                   "'; the simulated network runs with its defaults");
        return Install(runtime, SimulatedAdNetworkConfig());
    }
    return Install(runtime, settings->config());
}

SimulatedAdNetwork* SimulatedAdNetwork::Of(const Runtime& runtime) {
    // Null when the installed mediation service is some other implementation.
    return dynamic_cast<SimulatedAdNetwork*>(runtime.GetService<AdMediationSdk>());
}

SimulatedAdNetwork::SimulatedAdNetwork(const SimulatedAdNetworkConfig& config, std::uint32_t seed)
    : _config(config), _random(seed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Accepts exactly 16 lower-case hex digits; an upper-case A to F makes the id invalid.
bool SimulatedAdNetwork::IsValidAdUnitId(std::string_view adUnitId) {
    if (adUnitId.size() != 16) return false;
    return std::all_of(adUnitId.begin(), adUnitId.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void SimulatedAdNetwork::Record(std::string_view operation, const std::string& adUnitId, std::optional<AdFormat> format) {
    // The observer gets the operation with an empty hook name here, and the reverse when Advance
    // delivers a hook; that is how it tells the two apart.
    if (_observer) _observer(operation, {}, FormatLabel(format));
    _requests.push_back({_clock, std::string(operation), adUnitId});
    // Keeps the newest kKeptRequests entries by dropping the oldest.
    if (_requests.size() > kKeptRequests) _requests.pop_front();
}

void SimulatedAdNetwork::Advance(double realSeconds) {
    // A zero or negative step leaves the clock alone, but the rest still runs, so queued hooks are
    // delivered even then.
    if (realSeconds > 0) _clock += realSeconds;

    if (_initialising && Reached(_clock, _initialisedAt)) {
        _initialising = false;
        // Set before the hook is delivered, so a load started from an initialisation handler is
        // already accepted.
        _initialised = true;
        AdSdkConfiguration configuration{true, _config.countryCode};
        Queue("OnSdkInitializedEvent", std::nullopt, [this, configuration] { initialised().Invoke(configuration); });
    }

    std::vector<PendingLoad> due;
    // Due loads leave the pending list before any is resolved, so resolving never works on a list
    // that is being filtered.
    std::erase_if(_pendingLoads, [&](PendingLoad& load) {
        if (!Reached(_clock, load.due)) return false;
        due.push_back(std::move(load));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const PendingLoad& a, const PendingLoad& b) {
        // A long frame can make several loads due together. They resolve in the order of their due
        // times, and equal times fall back to the order of the requests, as std::sort does not
        // keep it.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const auto& load : due) ResolveLoad(load);

    AdvanceFullscreenAd();
    AdvanceViews();

    // Handlers may call back into the network and queue more hooks. Taking the whole queue first
    // keeps this loop's container unchanged, and the new hooks wait for the next Advance.
    auto hooks = std::move(_queue);
    // A moved-from container has unspecified contents, so it is emptied explicitly.
    _queue.clear();
    for (auto& hook : hooks) {
        if (_observer) _observer({}, hook.name, FormatLabel(hook.format));
        // Each delivery is guarded on its own, so a throwing handler costs neither the remaining
        // hooks nor the frame.
        try {
            hook.deliver();
        } catch (const std::exception& error) {
            Log::Error(std::string("SimulatedAdNetwork: exception in a hook handler: ") + error.what());
        } catch (...) {
            Log::Error("SimulatedAdNetwork: exception in a hook handler");
        }
    }
}

void SimulatedAdNetwork::Initialise() {
    Record("Initialise", {}, std::nullopt);
    // Calling again after success announces the success again, while a call during the delay is
    // recorded and otherwise ignored, so the original due time stands.
    if (_initialised) {
        AdSdkConfiguration configuration{true, _config.countryCode};
        Queue("OnSdkInitializedEvent", std::nullopt, [this, configuration] { initialised().Invoke(configuration); });
        return;
    }
    if (_initialising) return;
    _initialising = true;
    _initialisedAt = _clock + _config.initialisationDelay.value;
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& adUnitId, std::string_view operation) {
    Record(operation, adUnitId, format);
    // The key holds the format too, so one id used for two formats gives two independent units.
    FullscreenUnit& unit = _units[{format, adUnitId}];
    // A unit that is loading or holds a loaded ad ignores the request, and no hook follows for it.
    if (unit.state != UnitState::Idle) return;
    unit.state = UnitState::Loading;
    StartLoad(format, adUnitId);
}

// Decides the outcome now and only delays its report. A load begun before initialisation therefore
// fails even if initialisation completes before it resolves. The two failures known up front are
// due immediately, draw no random values and are reported by a following Advance.
void SimulatedAdNetwork::StartLoad(AdFormat format, const std::string& adUnitId) {
    PendingLoad load{_nextLoadOrder++, _clock, format, adUnitId, AdErrorCode::Unspecified, {}};
    if (!_initialised) {
        load.failure = AdErrorCode::NotInitialised;
    } else if (!IsValidAdUnitId(adUnitId)) {
        load.failure = AdErrorCode::InvalidAdUnitId;
    } else {
        const SimulatedAdFormatSettings& settings = _config.Format(format);
        // Every load draws the same three values, so one setting never shifts the others' draws.
        bool filled = _random.Value() < settings.fillRate.value;
        float jitter = _random.Value() * settings.loadLatencyJitter.value;
        int network = _random.Range(0, static_cast<int>(_config.networks.size()));
        // With a latency of 0.5, a jitter of 0.2 and a draw of 0.5, the load is due 0.6 s from
        // now. A load without fill waits just as long.
        load.due = _clock + settings.loadLatency.value + jitter;
        if (!filled) load.failure = AdErrorCode::NoFill;
        load.networkName = _config.networks.empty() ? "Simulated" : _config.networks[static_cast<std::size_t>(network)];
    }
    _pendingLoads.push_back(std::move(load));
}

// Applies a due load to its unit or view slot and queues the hook. A failed full-screen load
// returns the unit to Idle, without which Load would ignore every later request.
void SimulatedAdNetwork::ResolveLoad(const PendingLoad& load) {
    const bool filled = load.failure == AdErrorCode::Unspecified;
    if (IsFullscreenFormat(load.format)) {
        FullscreenUnit& unit = _units[{load.format, load.adUnitId}];
        if (filled) {
            unit.state = UnitState::Ready;
            unit.info = MakeInfo(load.format, load.adUnitId, load.networkName);
            AdInfo info = unit.info;
            AdFormat format = load.format;
            std::string id = load.adUnitId;
            // The hook captures copies, because by delivery the unit may have been shown and its
            // info cleared.
            Queue("OnAdLoadedEvent", format, [this, format, id, info] { FullscreenHooks(format).loaded.Invoke(id, info); });
        } else {
            unit.state = UnitState::Idle;
            QueueLoadFailed(load.format, load.adUnitId, load.failure);
        }
        return;
    }
    ViewSlot* slot = FindSlot(load.format, load.adUnitId);
    if (!slot) return;
    slot->loading = false;
    // The next load is scheduled before the outcome is looked at, so a failure is retried after
    // the same interval. With an interval of 0 the view gets neither a refresh nor a retry.
    const float refresh = _config.Format(load.format).refreshInterval.value;
    if (refresh > 0) {
        slot->nextLoadAt = _clock + refresh;
    } else {
        slot->nextLoadAt.reset();
    }
    // A failed refresh leaves the previous creative and its loaded flag in place, so a shown view
    // keeps showing it.
    if (!filled) {
        QueueLoadFailed(load.format, load.adUnitId, load.failure);
        return;
    }
    slot->creative = MakeInfo(load.format, load.adUnitId, load.networkName);
    // Every new creative earns its own impression, so the mark is cleared with each fill.
    slot->impressed = false;
    slot->view.loaded = true;
    slot->view.networkName = load.networkName;
    AdInfo info = slot->creative;
    AdFormat format = load.format;
    std::string id = load.adUnitId;
    Queue("OnAdLoadedEvent", format, [this, format, id, info] { ViewHooks(format).loaded.Invoke(id, info); });
    // Covers a view shown before its creative arrived, and a refresh of a visible one. Coming
    // after the loaded hook, it keeps the revenue hook behind it.
    if (slot->view.showing) CountImpression(*slot);
}

bool SimulatedAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
    auto found = _units.find({format, adUnitId});
    return found != _units.end() && found->second.state == UnitState::Ready;
}

void SimulatedAdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&) {
    Record("ShowInterstitial", adUnitId, AdFormat::Interstitial);
    Show(AdFormat::Interstitial, adUnitId, placement);
}

void SimulatedAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string&) {
    Record("ShowRewardedAd", adUnitId, AdFormat::Rewarded);
    Show(AdFormat::Rewarded, adUnitId, placement);
}

void SimulatedAdNetwork::ShowAppOpenAd(const std::string& adUnitId, const std::string& placement, const std::string&) {
    Record("ShowAppOpenAd", adUnitId, AdFormat::AppOpen);
    Show(AdFormat::AppOpen, adUnitId, placement);
}

// Checks readiness first, so an empty unit reports FullscreenAdNotReady even while another ad is
// up. Past both checks the loaded ad is used up, whether or not it then displays.
void SimulatedAdNetwork::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    auto found = _units.find({format, adUnitId});
    if (found == _units.end() || found->second.state != UnitState::Ready) {
        QueueDisplayFailed(format, adUnitId, AdErrorCode::FullscreenAdNotReady, MakeInfo(format, adUnitId, {}));
        return;
    }
    FullscreenUnit& unit = found->second;
    if (_current) {
        // The loaded ad stays loaded for a later show.
        QueueDisplayFailed(format, adUnitId, AdErrorCode::FullscreenAdAlreadyShowing, unit.info);
        return;
    }
    AdInfo info = unit.info;
    info.placement = placement;
    // Freed before the ad appears, so the next ad for this unit can load while this one is
    // showing.
    unit.state = UnitState::Idle;
    unit.info = {};
    const SimulatedAdFormatSettings& settings = _config.Format(format);
    // A rate of 0.1 fails a draw of 0.05 and lets 0.5 through. The draw is made only for a ready
    // ad with no other showing.
    if (_random.Value() < settings.displayFailureRate.value) {
        QueueDisplayFailed(format, adUnitId, AdErrorCode::FullscreenAdDisplayFailed, info);
        return;
    }
    _current = FullscreenAd(*this, format, info, _clock, settings.duration.value, settings.closeCountdown.value);
    Queue("OnAdDisplayedEvent", format, [this, format, adUnitId, info] { FullscreenHooks(format).displayed.Invoke(adUnitId, info); });
    Queue("OnAdRevenuePaidEvent", format, [this, format, adUnitId, info] { FullscreenHooks(format).revenuePaid.Invoke(adUnitId, info); });
}

void SimulatedAdNetwork::AdvanceFullscreenAd() {
    if (!_current) return;
    FullscreenAd& ad = *_current;
    // The flag keeps the reward to one per ad. Since this runs before the automatic close, a
    // reward due in the same step is queued ahead of the hidden hook.
    if (ad._format == AdFormat::Rewarded && !ad._rewardGranted && Reached(ad.Elapsed(), ad._duration)) {
        ad._rewardGranted = true;
        AdReward reward{_config.rewardLabel, _config.rewardAmount};
        std::string id = ad.adUnitId();
        AdInfo info = ad._info;
        Queue("OnAdReceivedRewardEvent", AdFormat::Rewarded, [this, id, reward, info] { rewardedHooks().receivedReward.Invoke(id, reward, info); });
    }
    const SimulatedAdFormatSettings& settings = _config.Format(ad._format);
    // The wait is added to the countdown: a countdown of 5 and a wait of 2 close the ad 7 s after
    // display. This has to stay last, because closing destroys the ad that `ad` refers to.
    if (settings.autoClose && Reached(ad.Elapsed(), ad._closeCountdown + settings.autoCloseAfter.value)) CloseFullscreenAd();
}

bool SimulatedAdNetwork::CloseFullscreenAd() {
    if (!_current || !_current->CanClose()) return false;
    AdFormat format = _current->_format;
    // Copied before the reset, which destroys the ad holding it; the hidden hook needs the info
    // later.
    AdInfo info = _current->_info;
    _current.reset();
    Queue("OnAdHiddenEvent", format, [this, format, info] { FullscreenHooks(format).hidden.Invoke(info.adUnitIdentifier, info); });
    return true;
}

void SimulatedAdNetwork::ClickFullscreenAd() {
    if (!_current) return;
    AdFormat format = _current->_format;
    AdInfo info = _current->_info;
    Queue("OnAdClickedEvent", format, [this, format, info] { FullscreenHooks(format).clicked.Invoke(info.adUnitIdentifier, info); });
}

SimulatedAdNetwork::ViewSlot* SimulatedAdNetwork::FindSlot(AdFormat format, const std::string& adUnitId) {
    for (auto& slot : _views) {
        if (slot.view.format == format && slot.view.adUnitId == adUnitId) return &slot;
    }
    return nullptr;
}

SimulatedAdNetwork::ViewSlot& SimulatedAdNetwork::CreateView(AdFormat format, const std::string& adUnitId, std::string_view operation) {
    Record(operation, adUnitId, format);
    // Creating a view twice returns the existing one without another load, so the callers'
    // settings after this simply move it.
    if (ViewSlot* existing = FindSlot(format, adUnitId)) return *existing;
    ViewSlot& slot = _views.emplace_back();
    slot.view.adUnitId = adUnitId;
    slot.view.format = format;
    // Keeps AdvanceViews from starting a second load while this one is pending.
    slot.loading = true;
    StartLoad(format, adUnitId);
    return slot;
}

void SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    ViewSlot& slot = CreateView(AdFormat::Banner, adUnitId, "CreateBanner");
    slot.view.position = position;
    PlaceBanner(slot.view);
}

// Works in points from the top left. At density 2, a 1440 pixel wide screen gives a banner of 720
// by 50; with the safe area ending at pixel 2800, a bottom banner starts at 1400 - 50 = 1350. The
// width spans the whole screen, and only the vertical place respects the safe area.
void SimulatedAdNetwork::PlaceBanner(AdView& view) const {
    const float density = ScreenDensity();
    const Rect safe = SafeArea();
    view.size = {ScreenSizePixels().x / density, AdaptiveBannerHeight()};
    const float top = view.position == BannerPosition::TopCenter ? safe.y / density : safe.yMax() / density - view.size.y;
    view.topLeft = {0, top};
}

void SimulatedAdNetwork::CreateMRec(const std::string& adUnitId, float x, float y) {
    ViewSlot& slot = CreateView(AdFormat::MRec, adUnitId, "CreateMRec");
    // The position is taken in points as given and, unlike a banner's, is not recomputed when the
    // screen changes.
    slot.view.topLeft = {x, y};
    slot.view.size = {kMRecWidth, kMRecHeight};
}

void SimulatedAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    Record("SetBannerBackgroundColor", adUnitId, AdFormat::Banner);
    if (ViewSlot* slot = FindSlot(AdFormat::Banner, adUnitId)) {
        slot->view.backgroundColor = color;
    } else {
        Log::Warning("SimulatedAdNetwork: SetBannerBackgroundColor for ad unit '" + adUnitId + "', which has no banner");
    }
}

void SimulatedAdNetwork::SetViewShowing(AdFormat format, const std::string& adUnitId, bool showing, std::string_view operation) {
    Record(operation, adUnitId, format);
    ViewSlot* slot = FindSlot(format, adUnitId);
    if (!slot) {
        Log::Warning("SimulatedAdNetwork: " + std::string(operation) + " for ad unit '" + adUnitId + "', which has no " +
                     (format == AdFormat::Banner ? "banner" : "MREC"));
        return;
    }
    slot->view.showing = showing;
    // Hiding and showing the same creative again counts nothing more. A view without a creative is
    // counted in ResolveLoad once one arrives.
    if (showing && slot->view.loaded && !slot->impressed) CountImpression(*slot);
}

void SimulatedAdNetwork::CountImpression(ViewSlot& slot) {
    // This mark belongs to the creative, while the view's count runs on: show, hide, show gives 1,
    // and a refresh while shown makes it 2.
    slot.impressed = true;
    slot.view.impressions += 1;
    AdFormat format = slot.view.format;
    AdInfo info = slot.creative;
    Queue("OnAdRevenuePaidEvent", format, [this, format, info] { ViewHooks(format).revenuePaid.Invoke(info.adUnitIdentifier, info); });
}

void SimulatedAdNetwork::AdvanceViews() {
    for (auto& slot : _views) {
        // The screen may have changed (a resized window, another profile).
        if (slot.view.format == AdFormat::Banner) PlaceBanner(slot.view);
        // The time stays set while a loaded view is hidden, so one shown again after it has passed
        // refreshes on the next Advance.
        if (slot.loading || !slot.nextLoadAt || !Reached(_clock, *slot.nextLoadAt)) continue;
        // A shown view refreshes; a hidden one only retries until it has a creative.
        if (slot.view.loaded && !slot.view.showing) continue;
        slot.loading = true;
        slot.nextLoadAt.reset();
        // Due loads were already resolved in this Advance, so even one with no latency resolves in
        // a later call.
        StartLoad(slot.view.format, slot.view.adUnitId);
    }
}

void SimulatedAdNetwork::ClickAdView(const std::string& adUnitId) {
    for (auto& slot : _views) {
        // Matching is by id alone, so a banner and an MREC sharing one are both clicked; hidden or
        // empty views ignore the tap.
        if (slot.view.adUnitId != adUnitId || !slot.view.showing || !slot.view.loaded) continue;
        AdFormat format = slot.view.format;
        AdInfo info = slot.creative;
        Queue("OnAdClickedEvent", format, [this, format, info] { ViewHooks(format).clicked.Invoke(info.adUnitIdentifier, info); });
    }
}

// Returns pointers to the network's own views, in creation order, so their contents change as it
// advances.
std::vector<const AdView*> SimulatedAdNetwork::AdViews() const {
    std::vector<const AdView*> views;
    for (const auto& slot : _views) views.push_back(&slot.view);
    return views;
}

const AdView* SimulatedAdNetwork::FindAdView(std::string_view adUnitId) const {
    for (const auto& slot : _views) {
        if (slot.view.adUnitId == adUnitId) return &slot.view;
    }
    return nullptr;
}

float SimulatedAdNetwork::AdaptiveBannerHeight(float width) const {
    // A negative width stands for the screen's own: 1456 pixels at density 2 are 728 points, which
    // gives 90, while 727 gives 50.
    const float points = width < 0 ? ScreenSizePixels().x / ScreenDensity() : width;
    // Tablet-wide screens get the leaderboard height.
    return points >= 728 ? 90.0f : 50.0f;
}

// Looked up on every call, so a replaced Screen is picked up; on null the callers use the
// configured screen.
const Screen* SimulatedAdNetwork::DeviceScreen() const { return _runtime ? _runtime->GetService<Screen>() : nullptr; }

float SimulatedAdNetwork::ScreenDensity() const {
    // A point is a 160 dpi pixel, so an ad has the same physical size on every device.
    if (const Screen* screen = DeviceScreen(); screen && screen->dpi() > 0) return screen->dpi() / 160.0f;
    return _config.screen.density.value;
}

Vector2 SimulatedAdNetwork::ScreenSizePixels() const {
    if (const Screen* screen = DeviceScreen()) return screen->size();
    return {_config.screen.widthPixels.value, _config.screen.heightPixels.value};
}

Rect SimulatedAdNetwork::SafeArea() const {
    if (const Screen* device = DeviceScreen()) {
        // The Screen's safe area has its origin at the bottom; ads measure from the top.
        const Rect safe = device->safeArea();
        // On a 2400 pixel high screen, a safe area from 60 up to 2300 has its top edge 100 pixels
        // below the screen's top.
        return {safe.x, static_cast<float>(device->height()) - safe.yMax(), safe.width, safe.height};
    }
    const SimulatedAdScreen& screen = _config.screen;
    // Insets larger than the screen give a height of 0 rather than a negative one.
    const float height = std::max(0.0f, screen.heightPixels.value - screen.safeAreaTop.value - screen.safeAreaBottom.value);
    return {0, screen.safeAreaTop.value, screen.widthPixels.value, height};
}

AdInfo SimulatedAdNetwork::MakeInfo(AdFormat format, const std::string& adUnitId, const std::string& networkName) const {
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = std::string(AdFormatLabel(format));
    info.networkName = networkName;
    // Without a network there is no creative to describe, so the placement stays empty and the
    // revenue 0, as in the info for a show that was not ready.
    if (!networkName.empty()) {
        info.networkPlacement = PlacementName(networkName, format);
        info.revenue = DecimalOf(_config.Format(format).revenuePerImpression.value);
    }
    return info;
}

// Any other format falls through to the interstitial hooks, so banners and MRECs must go to
// ViewHooks instead.
FullscreenAdHooks& SimulatedAdNetwork::FullscreenHooks(AdFormat format) {
    if (format == AdFormat::Rewarded) return rewardedHooks();
    if (format == AdFormat::AppOpen) return appOpenHooks();
    return interstitialHooks();
}

AdViewHooks& SimulatedAdNetwork::ViewHooks(AdFormat format) { return format == AdFormat::MRec ? mrecHooks() : bannerHooks(); }

void SimulatedAdNetwork::QueueLoadFailed(AdFormat format, const std::string& adUnitId, AdErrorCode code) {
    // The message is just the code's name, such as "NoFill".
    AdErrorInfo error{code, std::string(AdErrorCodeName(code))};
    if (IsFullscreenFormat(format)) {
        Queue("OnAdLoadFailedEvent", format, [this, format, adUnitId, error] { FullscreenHooks(format).loadFailed.Invoke(adUnitId, error); });
    } else {
        Queue("OnAdLoadFailedEvent", format, [this, format, adUnitId, error] { ViewHooks(format).loadFailed.Invoke(adUnitId, error); });
    }
}

void SimulatedAdNetwork::QueueDisplayFailed(AdFormat format, const std::string& adUnitId, AdErrorCode code, const AdInfo& info) {
    AdErrorInfo error{code, std::string(AdErrorCodeName(code))};
    // The info is captured by value, since the caller's may be a temporary or belong to a unit
    // that changes before delivery.
    Queue("OnAdDisplayFailedEvent", format, [this, format, adUnitId, error, info] { FullscreenHooks(format).displayFailed.Invoke(adUnitId, error, info); });
}

}  // namespace tarn
