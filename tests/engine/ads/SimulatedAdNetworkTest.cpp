/*
 * Exercises the network's whole behaviour: initialising, loading, showing, closing, rewards,
 * banner and MREC views, seeds, and screen measures. Most tests install the network on a Runtime
 * and move time by stepping 1/60 s frames; others build it free-standing and call Advance. An
 * operation records its request at once, but its hooks arrive in a later step, so tests act, step,
 * and then compare what an AdJournal has written down. Take empties the journal while Texts leaves
 * it as it is. Loads count only after initialisation, so tests wait out that delay first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/ads/AdJournal.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Engine.h"

using namespace tarn;
using tarn::testing::AdJournal;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const std::string kUnit = "0123456789abcdef";
const std::string kOtherUnit = "fedcba9876543210";

// Padding to 16 hex digits makes a valid ad unit id, and 17 chars leave room for the terminator.
// UnitId(0) is "0000000000000001", so no id is all zeros for the indices used here.
std::string UnitId(int index) {
    char text[17];
    std::snprintf(text, sizeof text, "%016x", index + 1);
    return text;
}

// Quick and certain: everything fills after one second and nothing fails to display.
SimulatedAdNetworkConfig QuickConfig() {
    SimulatedAdNetworkConfig config;
    config.seed = 7;
    config.initialisationDelay = {0.5f};
    config.networks = {"Alpha"};
    // In order: width and height in pixels, density, then the top and bottom insets of the safe
    // area.
    config.screen = {{1080}, {2340}, {2.75f}, {96}, {48}};
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner, AdFormat::MRec}) {
        SimulatedAdFormatSettings& settings = config.Format(format);
        settings.fillRate = {1};
        settings.loadLatency = {1};
        settings.loadLatencyJitter = {0};
        settings.displayFailureRate = {0};
        settings.duration = {5};
        settings.closeCountdown = {5};
        settings.refreshInterval = {30};
    }
    return config;
}

// Install has to come first, because the other helpers use the network and the journal. The usual
// order is then Install, Ready, and the calls under test.
class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    void Install(const SimulatedAdNetworkConfig& config = QuickConfig()) {
        network = &SimulatedAdNetwork::Install(runtime, config);
        journal = std::make_unique<AdJournal>(*network, &runtime);
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
    }
    // Rounds to the nearest frame, so a product just under a whole number does not lose a frame:
    // 0.5 s gives 30 steps.
    void Seconds(double seconds) { Steps(static_cast<int>(std::lround(seconds * 60))); }
    // Initialised, with the journal emptied.
    void Ready() {
        network->Initialise();
        Seconds(network->config().initialisationDelay.value);
        ASSERT_TRUE(network->IsInitialised());
        journal->entries.clear();
    }
    // A loaded interstitial for kUnit, shown; the journal emptied.
    void ShowLoadedInterstitial() {
        network->LoadInterstitial(kUnit);
        Seconds(network->config().interstitial.loadLatency.value);
        ASSERT_TRUE(network->IsInterstitialReady(kUnit));
        // The journal is cleared without a step after the show, so the displayed and revenuePaid
        // hooks are still to come and land in the caller's next step.
        network->ShowInterstitial(kUnit);
        journal->entries.clear();
    }

    // Members are destroyed in reverse order, so the journal, which was given both the network and
    // the runtime, goes before the runtime does.
    Runtime runtime;
    SimulatedAdNetwork* network = nullptr;
    std::unique_ptr<AdJournal> journal;
};

}  // namespace

TEST_F(SimulatedAdNetworkTest, InitialisesAfterItsDelayAndRefusesLoadsBefore) {
    Install();
    network->LoadInterstitial(kUnit);
    network->Initialise();
    // The repeated call must neither restart the delay nor bring a second hook: a single
    // "initialised" is expected, at frame 30.
    network->Initialise();
    EXPECT_TRUE(journal->entries.empty());
    Steps(1);
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"interstitial.loadFailed NotInitialised"}));
    // With the step above this makes 29 frames, one short of the 0.5 s delay, so the next step is
    // the one that completes it.
    Steps(28);
    EXPECT_FALSE(network->IsInitialised());
    EXPECT_TRUE(journal->entries.empty());
    Steps(1);
    EXPECT_TRUE(network->IsInitialised());
    ASSERT_EQ(journal->Texts(), (std::vector<std::string>{"initialised"}));
    EXPECT_EQ(journal->entries[0].frame, 30);
}

TEST_F(SimulatedAdNetworkTest, LoadOutcomeComesInTheFirstFrameItsLatencyHasPassed) {
    struct Case {
        float latency;
        int frames;
    };
    // Even a latency of 0 needs one frame, since an outcome is not delivered inside the load call.
    // At 60 frames a second, 0.5 s takes 30 frames and 2 s takes 120.
    for (Case c : {Case{0, 1}, Case{0.5f, 30}, Case{2, 120}}) {
        SCOPED_TRACE("latency " + std::to_string(c.latency));
        Runtime fresh;
        SimulatedAdNetworkConfig config = QuickConfig();
        config.interstitial.loadLatency = {c.latency};
        SimulatedAdNetwork& sdk = SimulatedAdNetwork::Install(fresh, config);
        AdJournal hooks(sdk, &fresh);
        sdk.Initialise();
        for (int i = 0; i < 30; ++i) fresh.Step(kFrame);
        hooks.entries.clear();
        const long requested = fresh.time().frameCount;
        sdk.LoadInterstitial(kUnit);
        // Starts at 1 to stop one frame before the outcome is due, so the checks on both sides of
        // the last step pin the exact frame.
        for (int i = 1; i < c.frames; ++i) fresh.Step(kFrame);
        EXPECT_FALSE(sdk.IsInterstitialReady(kUnit));
        EXPECT_TRUE(hooks.entries.empty());
        fresh.Step(kFrame);
        EXPECT_TRUE(sdk.IsInterstitialReady(kUnit));
        ASSERT_EQ(hooks.Texts(), (std::vector<std::string>{"interstitial.loaded"}));
        EXPECT_EQ(hooks.entries[0].frame - requested, c.frames);
        EXPECT_EQ(hooks.entries[0].info.networkName, "Alpha");
        EXPECT_EQ(hooks.entries[0].info.adFormat, "INTER");
    }
}

TEST_F(SimulatedAdNetworkTest, EachFormatFollowsItsOwnSettings) {
    const AdFormat formats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner, AdFormat::MRec};
    const char* names[] = {"interstitial", "rewarded", "appOpen", "banner", "mrec"};
    // Each round starves one format and lets the other four fill, which shows that no format reads
    // another's fill rate.
    for (int empty = 0; empty < 5; ++empty) {
        SCOPED_TRACE(names[empty]);
        Runtime fresh;
        SimulatedAdNetworkConfig config = QuickConfig();
        config.Format(formats[empty]).fillRate = {0};
        SimulatedAdNetwork& sdk = SimulatedAdNetwork::Install(fresh, config);
        AdJournal hooks(sdk, &fresh);
        sdk.Initialise();
        for (int i = 0; i < 30; ++i) fresh.Step(kFrame);
        hooks.entries.clear();
        sdk.LoadInterstitial(UnitId(0));
        sdk.LoadRewardedAd(UnitId(1));
        sdk.LoadAppOpenAd(UnitId(2));
        // Creating a banner or an MREC starts its load, so neither needs a load call.
        sdk.CreateBanner(UnitId(3), BannerPosition::BottomCenter);
        sdk.CreateMRec(UnitId(4), 10, 20);
        for (int i = 0; i < 60; ++i) fresh.Step(kFrame);
        std::vector<std::string> expected;
        // All five share a 1 s latency and so finish in the same frame; the hooks are then
        // expected in the order of the calls.
        for (int f = 0; f < 5; ++f) expected.push_back(std::string(names[f]) + (f == empty ? ".loadFailed NoFill" : ".loaded"));
        EXPECT_EQ(hooks.Texts(), expected);
    }
}

namespace {

// Loads 40 units at once on a free-standing network and writes down each outcome and its time.
std::vector<std::string> LoadOutcomes(std::uint32_t seed) {
    SimulatedAdNetworkConfig config = QuickConfig();
    config.networks = {"Alpha", "Beta", "Gamma"};
    config.interstitial.fillRate = {0.5f};
    config.interstitial.loadLatency = {0.5f};
    config.interstitial.loadLatencyJitter = {2};
    SimulatedAdNetwork sdk(config, seed);
    AdJournal hooks(sdk);
    sdk.Initialise();
    sdk.Advance(1);
    hooks.entries.clear();
    for (int i = 0; i < 40; ++i) sdk.LoadInterstitial(UnitId(i));
    std::vector<std::string> outcomes;
    for (int step = 0; step < 30; ++step) {
        sdk.Advance(0.1);
        for (const auto& entry : hooks.entries) {
            // The time is kept in whole tenths of a second, because adding 0.1 again and again
            // builds up small floating-point errors.
            outcomes.push_back(entry.adUnitId + " " + entry.text + " " + entry.info.networkName + " at " +
                               std::to_string(std::lround(sdk.clock() * 10)));
        }
        hooks.entries.clear();
    }
    return outcomes;
}

}  // namespace

TEST(SimulatedAdNetworkSeedTest, TheSameSeedRepeatsFillLatencyAndNetworkAndAnotherDoesNot) {
    std::vector<std::string> first = LoadOutcomes(11);
    // Makes sure that every load had an outcome, so the comparisons below cannot pass on empty or
    // cut-off lists.
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(LoadOutcomes(11), first);
    EXPECT_NE(LoadOutcomes(12), first);
}

TEST(SimulatedAdNetworkSeedTest, ANegativeSeedTakesOneFromTheRuntime) {
    // Returns the network names of eight loads joined into one string. Eight choices for each of
    // eight loads give 16,777,216 possible strings, so two different seeds are unlikely to agree
    // by chance.
    auto firstLoadedNetwork = [](std::uint32_t runtimeSeed) {
        Runtime runtime(runtimeSeed);
        SimulatedAdNetworkConfig config = QuickConfig();
        config.seed = -1;
        config.networks = {"A", "B", "C", "D", "E", "F", "G", "H"};
        SimulatedAdNetwork& sdk = SimulatedAdNetwork::Install(runtime, config);
        AdJournal hooks(sdk, &runtime);
        sdk.Initialise();
        for (int i = 0; i < 30; ++i) runtime.Step(kFrame);
        for (int i = 0; i < 8; ++i) sdk.LoadInterstitial(UnitId(i));
        for (int i = 0; i < 60; ++i) runtime.Step(kFrame);
        std::string networks;
        for (const auto& entry : hooks.entries) networks += entry.info.networkName;
        return networks;
    };
    EXPECT_EQ(firstLoadedNetwork(3), firstLoadedNetwork(3));
    EXPECT_NE(firstLoadedNetwork(3), firstLoadedNetwork(4));
}

TEST(SimulatedAdNetworkFillTest, FillRateDecidesHowManyLoadsFind) {
    struct Case {
        float fillRate;
        int atLeast;
        int atMost;
    };
    // A rate of 0.25 over 400 loads should fill about 100. The bounds of 70 and 130 leave room for
    // the random spread, while the rates 0 and 1 must be exact.
    for (Case c : {Case{0, 0, 0}, Case{1, 400, 400}, Case{0.25f, 70, 130}}) {
        SCOPED_TRACE("fill rate " + std::to_string(c.fillRate));
        SimulatedAdNetworkConfig config = QuickConfig();
        config.interstitial.fillRate = {c.fillRate};
        SimulatedAdNetwork sdk(config, 5);
        AdJournal hooks(sdk);
        sdk.Initialise();
        sdk.Advance(1);
        for (int i = 0; i < 400; ++i) sdk.LoadInterstitial(UnitId(i));
        sdk.Advance(1);
        int filled = 0, noFill = 0;
        for (const auto& entry : hooks.entries) {
            // Each comparison adds 0 or 1. The journal still holds the initialised hook, which
            // counts towards neither sum.
            filled += entry.text == "interstitial.loaded";
            noFill += entry.text == "interstitial.loadFailed NoFill";
        }
        EXPECT_GE(filled, c.atLeast);
        EXPECT_LE(filled, c.atMost);
        EXPECT_EQ(filled + noFill, 400);
    }
}

TEST_F(SimulatedAdNetworkTest, ALoadWhileLoadingOrLoadedDoesNothingAndABadUnitIdFails) {
    Install();
    Ready();
    network->LoadInterstitial(kUnit);
    // The repeats come at 0.5 s, while loading, and at 1 s, once loaded. Had either started a load
    // of its own, a second loaded hook would have come within the final 2 s.
    Seconds(0.5);
    network->LoadInterstitial(kUnit);
    Seconds(0.5);
    network->LoadInterstitial(kUnit);
    network->LoadInterstitial("NOT-A-UNIT");
    Seconds(2);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"interstitial.loaded", "interstitial.loadFailed InvalidAdUnitId"}));
}

TEST_F(SimulatedAdNetworkTest, DisplayFailureRateDecidesWhetherAShownAdAppears) {
    struct Case {
        float rate;
        std::vector<std::string> hooks;
        bool showing;
    };
    const std::vector<Case> cases = {
        {0, {"interstitial.displayed", "interstitial.revenuePaid"}, true},
        {1, {"interstitial.displayFailed FullscreenAdDisplayFailed"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("display failure rate " + std::to_string(c.rate));
        Runtime fresh;
        SimulatedAdNetworkConfig config = QuickConfig();
        config.interstitial.displayFailureRate = {c.rate};
        SimulatedAdNetwork& sdk = SimulatedAdNetwork::Install(fresh, config);
        AdJournal hooks(sdk, &fresh);
        sdk.Initialise();
        for (int i = 0; i < 30; ++i) fresh.Step(kFrame);
        sdk.LoadInterstitial(kUnit);
        for (int i = 0; i < 60; ++i) fresh.Step(kFrame);
        hooks.entries.clear();
        sdk.ShowInterstitial(kUnit, "level_end");
        EXPECT_FALSE(sdk.IsInterstitialReady(kUnit)) << "a show uses the loaded ad up";
        // The outcome of a show is already settled when the call returns, although its hook waits
        // for the next frame.
        EXPECT_EQ(sdk.CurrentFullscreenAd() != nullptr, c.showing);
        fresh.Step(kFrame);
        EXPECT_EQ(hooks.Texts(), c.hooks);
        EXPECT_EQ(hooks.entries.back().info.placement, "level_end");
    }
}

TEST_F(SimulatedAdNetworkTest, ShowingWithoutALoadedAdOrOverAnotherAdFails) {
    Install();
    Ready();
    // Nothing is loaded yet. Whatever this show reports is cleared by ShowLoadedInterstitial, so
    // the request record is what gets checked for it below.
    network->ShowRewardedAd(kUnit);
    network->LoadRewardedAd(kUnit);
    // Waiting 1 s for the interstitial also lets the rewarded ad finish loading, so the next show
    // is refused only because another ad is on screen.
    ShowLoadedInterstitial();
    network->ShowRewardedAd(kUnit);
    Steps(1);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"interstitial.displayed", "interstitial.revenuePaid",
                                                          "rewarded.displayFailed FullscreenAdAlreadyShowing"}));
    EXPECT_EQ(network->CurrentFullscreenAd()->format(), AdFormat::Interstitial);
    EXPECT_TRUE(network->IsRewardedAdReady(kUnit)) << "the refused ad stays loaded";
    ASSERT_GE(network->requests().size(), 2u);
    // Entry 0 is the Initialise call made by Ready; entry 1 is the first show, made when the 0.5 s
    // delay had just passed.
    const AdRequest& refused = network->requests()[1];
    EXPECT_EQ(refused.operation, "ShowRewardedAd");
    EXPECT_EQ(refused.adUnitId, kUnit);
    EXPECT_NEAR(refused.time, 0.5, 1e-6);
}

TEST_F(SimulatedAdNetworkTest, CloseButtonWorksOnceTheCountdownHasRunOut) {
    Install();
    Ready();
    ShowLoadedInterstitial();
    FullscreenAd* ad = network->CurrentFullscreenAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->format(), AdFormat::Interstitial);
    EXPECT_EQ(ad->adUnitId(), kUnit);
    EXPECT_DOUBLE_EQ(ad->RemainingCountdown(), 5);
    Seconds(2);
    EXPECT_NEAR(ad->RemainingCountdown(), 3, 1e-6);
    EXPECT_FALSE(ad->CanClose());
    // A refused Close returns false and leaves the same ad on screen.
    EXPECT_FALSE(ad->Close());
    ASSERT_EQ(network->CurrentFullscreenAd(), ad);
    ad->Click();
    Seconds(3);
    EXPECT_TRUE(ad->CanClose());
    // Compared exactly: 2 s and 3 s use up the countdown of 5 s, and what remains must be 0, not a
    // small leftover.
    EXPECT_EQ(ad->RemainingCountdown(), 0);
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"interstitial.displayed", "interstitial.revenuePaid", "interstitial.clicked"}));
    EXPECT_TRUE(ad->Close());
    EXPECT_EQ(network->CurrentFullscreenAd(), nullptr);
    EXPECT_TRUE(journal->entries.empty()) << "hidden waits for the next frame";
    Steps(1);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"interstitial.hidden"}));
}

TEST_F(SimulatedAdNetworkTest, RewardComesOnlyWhenTheVideoPlayedToItsEnd) {
    struct Case {
        float closeCountdown;
        std::vector<std::string> hooks;
    };
    // The video lasts 5 s. Closing at 5 s comes after its end and earns the reward, which is
    // delivered before hidden; closing at 2 s skips the reward.
    const std::vector<Case> cases = {
        {5, {"rewarded.displayed", "rewarded.revenuePaid", "rewarded.receivedReward second_chance 2", "rewarded.hidden"}},
        {2, {"rewarded.displayed", "rewarded.revenuePaid", "rewarded.hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("close countdown " + std::to_string(c.closeCountdown));
        Runtime fresh;
        SimulatedAdNetworkConfig config = QuickConfig();
        config.rewarded.closeCountdown = {c.closeCountdown};
        config.rewardLabel = "second_chance";
        config.rewardAmount = 2;
        SimulatedAdNetwork& sdk = SimulatedAdNetwork::Install(fresh, config);
        AdJournal hooks(sdk, &fresh);
        sdk.Initialise();
        // Comes before initialisation has finished, so it cannot fill. The same call after 30
        // frames is the one that loads the ad, which shows that the early failure does not block
        // the unit.
        sdk.LoadRewardedAd(kUnit);
        for (int i = 0; i < 30; ++i) fresh.Step(kFrame);
        sdk.LoadRewardedAd(kUnit);
        for (int i = 0; i < 60; ++i) fresh.Step(kFrame);
        hooks.entries.clear();
        sdk.ShowRewardedAd(kUnit);
        for (int i = 0; i < std::lround(c.closeCountdown * 60); ++i) fresh.Step(kFrame);
        ASSERT_TRUE(sdk.CurrentFullscreenAd()->Close());
        fresh.Step(kFrame);
        EXPECT_EQ(hooks.Texts(), c.hooks);
    }
}

TEST_F(SimulatedAdNetworkTest, AutoCloseEndsTheAdWithoutAnOverlay) {
    SimulatedAdNetworkConfig config = QuickConfig();
    config.interstitial.closeCountdown = {1};
    config.interstitial.autoClose = true;
    config.interstitial.autoCloseAfter = {0.5f};
    Install(config);
    Ready();
    ShowLoadedInterstitial();
    const long shown = runtime.time().frameCount;
    Seconds(2);
    EXPECT_EQ(network->CurrentFullscreenAd(), nullptr);
    const AdJournal::Entry* hidden = journal->Find("interstitial.hidden");
    ASSERT_NE(hidden, nullptr);
    // The wait before closing starts when the countdown ends: 1 s plus 0.5 s is 1.5 s, or 90
    // frames.
    EXPECT_EQ(hidden->frame - shown, 90);
}

TEST_F(SimulatedAdNetworkTest, HooksRunInsideFrameStepsAndNeverInsideTheCallingOperation) {
    SimulatedAdNetworkConfig config = QuickConfig();
    config.interstitial.fillRate = {0};
    config.interstitial.loadLatency = {0};
    Install(config);
    Ready();
    // A handler that asks again at once must not make the network spin within one frame.
    int failures = 0;
    // Asking again from inside the handler queues the next failure for the following frame, so
    // there is one failure per step: 1 after the first and 6 after five more.
    network->interstitialHooks().loadFailed.AddListener([&](const std::string& id, const AdErrorInfo&) {
        ++failures;
        network->LoadInterstitial(id);
    });
    network->LoadInterstitial(kUnit);
    EXPECT_EQ(failures, 0);
    Steps(1);
    EXPECT_EQ(failures, 1);
    Steps(5);
    EXPECT_EQ(failures, 6);
    network->ShowInterstitial(kUnit);
    network->CreateBanner(kOtherUnit, BannerPosition::TopCenter);
    network->ShowBanner(kOtherUnit);
    Steps(1);
    ASSERT_FALSE(journal->entries.empty());
    // Covers the failures from the loop above as well as whatever the last step delivered.
    for (const auto& entry : journal->entries) EXPECT_TRUE(entry.inFrame) << entry.text;
}

TEST_F(SimulatedAdNetworkTest, ABannerCountsOneImpressionPerCreativeWhileShown) {
    SimulatedAdNetworkConfig config = QuickConfig();
    config.banner.refreshInterval = {10};
    config.banner.revenuePerImpression = {0.002f};
    Install(config);
    Ready();
    network->CreateBanner(kUnit, BannerPosition::BottomCenter);
    network->SetBannerBackgroundColor(kUnit, Color::Black());
    // The view is found as soon as it is created, before its ad has loaded. The same pointer is
    // read again after later steps and must show the changes.
    const AdView* view = network->FindAdView(kUnit);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->showing);
    EXPECT_EQ(view->backgroundColor, Color::Black());
    EXPECT_NEAR(view->size.x, 1080 / 2.75f, 1e-3);
    EXPECT_FLOAT_EQ(view->size.y, 50);
    // Positions and sizes are pixels divided by density: (2340 - 48) / 2.75 is about 833.45, and
    // taking off the height of 50 puts the top at about 783.45.
    EXPECT_NEAR(view->topLeft.y, (2340 - 48) / 2.75f - 50, 1e-3) << "on the bottom edge of the safe area";
    Seconds(1);
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"banner.loaded"})) << "hidden: no impression";
    EXPECT_TRUE(view->loaded);

    network->ShowBanner(kUnit);
    // Hiding and showing again within one frame keeps the same creative, so only one impression
    // may be paid.
    network->HideBanner(kUnit);
    network->ShowBanner(kUnit);
    Steps(1);
    ASSERT_EQ(journal->Texts(), (std::vector<std::string>{"banner.revenuePaid"}));
    // Widening 0.002f to double gives about 0.0020000001, so this exact comparison fails if the
    // float is merely converted.
    EXPECT_EQ(journal->entries[0].info.revenue, 0.002) << "the authored decimal, not the float next to it";
    EXPECT_EQ(journal->entries[0].info.adFormat, "BANNER");
    journal->entries.clear();
    EXPECT_TRUE(view->showing);
    EXPECT_EQ(view->impressions, 1);

    // The next creative is asked for 10 s after the last one came, and takes its 1 s latency.
    Seconds(11);
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"banner.loaded", "banner.revenuePaid"})) << "refreshed while shown";
    EXPECT_EQ(view->impressions, 2);
    network->ClickAdView(kUnit);
    network->HideBanner(kUnit);
    // Long enough for two full cycles of 10 s plus 1 s latency, so a refresh that went on while
    // hidden would show up.
    Seconds(30);
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"banner.clicked"})) << "no refresh while hidden";
    EXPECT_EQ(view->impressions, 2);
}

TEST_F(SimulatedAdNetworkTest, AnMRecSitsWhereItWasCreatedAndRetriesAFailedLoad) {
    SimulatedAdNetworkConfig config = QuickConfig();
    config.mrec.fillRate = {0};
    config.mrec.refreshInterval = {5};
    Install(config);
    Ready();
    network->CreateMRec(kUnit, 36.5f, 420);
    const AdView* view = network->FindAdView(kUnit);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->format, AdFormat::MRec);
    EXPECT_EQ(view->topLeft, (Vector2{36.5f, 420}));
    EXPECT_EQ(view->size, (Vector2{300, 250}));
    // PixelRect scales position and size alike by the density, for example 300 * 2.75 = 825 pixels
    // wide.
    EXPECT_EQ(view->PixelRect(2.75f), (Rect{36.5f * 2.75f, 420 * 2.75f, 300 * 2.75f, 250 * 2.75f}));
    // A failed load is retried after the refresh interval of 5 s and takes 1 s of latency, hence a
    // failure every 6 s after the first.
    Seconds(13);
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"mrec.loadFailed NoFill", "mrec.loadFailed NoFill", "mrec.loadFailed NoFill"}))
        << "failures at 1, 7 and 13 s";
    // Changes the live config of the installed network. At 13 s the next request is still 5 s
    // away, so the load that ends at 19 s runs wholly under the new rate.
    network->config().mrec.fillRate = {1};
    Seconds(6);
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"mrec.loaded"}));
    network->ShowMRec(kUnit);
    Steps(1);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"mrec.revenuePaid"}));
    EXPECT_EQ(network->AdViews(), (std::vector<const AdView*>{view}));
}

TEST_F(SimulatedAdNetworkTest, ViewCallsForUnknownUnitsAreLoggedAndIgnored) {
    Install();
    Ready();
    // Clears earlier messages so that the ones found below come from these three calls.
    Log::ClearEntries();
    network->ShowMRec(kUnit);
    network->HideBanner(kUnit);
    network->SetBannerBackgroundColor(kUnit, Color::Black());
    Steps(1);
    EXPECT_TRUE(journal->entries.empty());
    EXPECT_TRUE(Log::Contains("ShowMRec for ad unit '0123456789abcdef', which has no MREC"));
    EXPECT_TRUE(Log::Contains("HideBanner for ad unit '0123456789abcdef', which has no banner"));
    EXPECT_TRUE(Log::Contains("SetBannerBackgroundColor for ad unit '0123456789abcdef', which has no banner"));
    // A call for an unknown unit must not create a view for it.
    EXPECT_TRUE(network->AdViews().empty());
}

TEST(SimulatedAdNetworkScreenTest, AdaptiveBannerHeightFollowsTheScreenWidth) {
    struct Case {
        float widthPixels;
        float density;
        float width;
        float height;
    };
    // A width of -1 stands for the full screen: 1080 / 2.75 is about 393 units and gives 50, while
    // 2048 / 2 = 1024 gives 90. An explicit width takes precedence, so 320 gives 50 even on a
    // screen 1080 units wide.
    for (Case c : {Case{1080, 2.75f, -1, 50}, Case{2048, 2, -1, 90}, Case{1080, 2.75f, 800, 90}, Case{1080, 1, 320, 50}}) {
        SimulatedAdNetworkConfig config = QuickConfig();
        config.screen.widthPixels = {c.widthPixels};
        config.screen.density = {c.density};
        SimulatedAdNetwork sdk(config, 1);
        EXPECT_EQ(sdk.AdaptiveBannerHeight(c.width), c.height) << c.widthPixels << " px at " << c.density << ", width " << c.width;
        EXPECT_EQ(sdk.ScreenDensity(), c.density);
    }
    SimulatedAdNetwork sdk(QuickConfig(), 1);
    // The safe area is in pixels, unlike the banner sizes: it starts at 96 and is 2340 - 96 - 48 =
    // 2196 high.
    EXPECT_EQ(sdk.SafeArea(), (Rect{0, 96, 1080, 2340 - 96 - 48}));
}

// The refused ids each break one rule: uppercase letters, 15 digits, 17 digits, a letter beyond f,
// and no text at all.
TEST(SimulatedAdNetworkIdTest, AdUnitIdsAreSixteenLowercaseHexDigits) {
    EXPECT_TRUE(SimulatedAdNetwork::IsValidAdUnitId("0123456789abcdef"));
    EXPECT_FALSE(SimulatedAdNetwork::IsValidAdUnitId("0123456789ABCDEF"));
    EXPECT_FALSE(SimulatedAdNetwork::IsValidAdUnitId("0123456789abcde"));
    EXPECT_FALSE(SimulatedAdNetwork::IsValidAdUnitId("0123456789abcdefa"));
    EXPECT_FALSE(SimulatedAdNetwork::IsValidAdUnitId("0123456789abcdeg"));
    EXPECT_FALSE(SimulatedAdNetwork::IsValidAdUnitId(""));
}
