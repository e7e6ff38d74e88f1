/*
 * Checks which taps the ad overlay takes and which reach the game beneath, where it reports its
 * rects, that it draws in the UI's frame, and how the network picks its screen size. Taps enter
 * through the input queue; their effect is read from the journal of ad hooks and from a click
 * counter on a button behind the ads. The fixture's helpers bring an ad to a known moment and then
 * empty the journal, so counts start from zero. The last tests use a bare runtime, with or without
 * a Screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/render/NullRenderBackend.h"
#include "tests/engine/ads/AdJournal.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;
using tarn::testing::AdJournal;

namespace {

const std::string kUnit = "0123456789abcdef";
const std::string kBanner = "00000000000000b1";
const std::string kMRec = "00000000000000c1";

// Everything fills a second after it is asked for; the close button works 5 s into an 8 s ad.
SimulatedAdNetworkConfig OverlayConfig() {
    SimulatedAdNetworkConfig config;
    config.seed = 11;
    config.initialisationDelay = {0.5f};
    config.networks = {"Alpha"};
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner, AdFormat::MRec}) {
        SimulatedAdFormatSettings& settings = config.Format(format);
        settings.fillRate = {1};
        settings.loadLatency = {1};
        settings.displayFailureRate = {0};
        settings.duration = {8};
        settings.closeCountdown = {5};
        settings.refreshInterval = {0};
    }
    return config;
}

Vector2 Centre(const Rect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

// The phone profile (notch and gesture bar), a simulated network and the overlay, over a game UI
// that is one button covering the whole screen.
class AdOverlayTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UseProfile(DeviceProfile::Phone());
        network = &SimulatedAdNetwork::Install(runtime, OverlayConfig());
        overlay = &AdOverlay::Install(runtime);
        // Listens before Initialise is called, so the initialised hook is recorded too.
        journal = std::make_unique<AdJournal>(*network, &runtime);
        MakeCanvas();
        // Larger than the screens used here, so a tap the overlay lets through lands on the button
        // and raises gameClicks.
        button = MakeButton("Game", canvas->gameObject().transform(), {}, {4000, 4000});
        button->onClick().AddListener([this] { ++gameClicks; });
        network->Initialise();
        Seconds(0.6);
        ASSERT_TRUE(network->IsInitialised());
    }

    void Seconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }
    // Steps a second frame for the hooks the tap causes; true when the game saw the press.
    bool Tap(Vector2 screenPoint) {
        Input::Of(runtime).QueueTap(screenPoint);
        Step();
        // Read between the steps: the first takes in the queued tap, and the flag belongs to that
        // frame.
        const bool seen = Input::Of(runtime).pointerDown();
        Step();
        return seen;
    }
    // Leaves a new ad on screen one frame after its show call, with the journal empty. The load
    // gets 66 frames against a latency of 60.
    void ShowInterstitial() {
        network->LoadInterstitial(kUnit);
        Seconds(1.1);
        ASSERT_TRUE(network->IsInterstitialReady(kUnit));
        network->ShowInterstitial(kUnit);
        Step();
        ASSERT_NE(network->CurrentFullscreenAd(), nullptr);
        journal->entries.clear();
    }
    // Steps until the countdown is over but does not close the ad. Returns at once when no ad is
    // open.
    void WaitForClose() {
        while (network->CurrentFullscreenAd() && !network->CurrentFullscreenAd()->CanClose()) Step();
    }
    int Count(const std::string& text) const {
        const std::vector<std::string> texts = journal->Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    // Where the close button of this profile is, read once it shows.
    Rect LearnCloseRect() {
        // Plays one ad to the end of its countdown, because the overlay gives no close rect before
        // that. The ad is closed by a direct call, not a tap. If no rect came, the test has
        // already failed and a zero rect is returned.
        ShowInterstitial();
        WaitForClose();
        std::optional<Rect> rect = overlay->CloseButtonPixelRect();
        EXPECT_TRUE(rect.has_value());
        network->CurrentFullscreenAd()->Close();
        Step();
        journal->entries.clear();
        return rect.value_or(Rect{});
    }
    // View rects count y down from the top of the frame, while taps count it up from the bottom,
    // so a view's point must be converted first.
    Vector2 ScreenPointOfFrame(Vector2 frame) { return Screen::Of(runtime).FrameToScreen(frame); }

    SimulatedAdNetwork* network = nullptr;
    AdOverlay* overlay = nullptr;
    std::unique_ptr<AdJournal> journal;
    Button* button = nullptr;
    int gameClicks = 0;
};

TEST_F(AdOverlayTest, FullscreenTapsGoToTheAdAndNeverToTheGame) {
    const Rect close = LearnCloseRect();
    struct Case {
        const char* name;
        double secondsIn;
        bool onClose;
        bool closes;
        bool clicks;
    };
    // Presses at 4.8 s and 5.2 s bracket the 5 s countdown. A press on the button before then is
    // swallowed: it neither closes the ad nor counts as a click on it.
    const Case cases[] = {
        {"close during the countdown", 1, true, false, false},
        {"close a moment before it works", 4.8, true, false, false},
        {"close once it works", 5.2, true, true, false},
        {"the card during the countdown", 1, false, false, true},
        {"the card after the countdown", 6, false, false, true},
    };
    const Vector2 card = Centre({0, 0, 1080, 2400});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowInterstitial();
        // The ad is already a frame old, and Tap takes a frame to deliver the press. So 4.8 s
        // steps 286 frames here and the press lands on frame 288, which is 4.8 * 60.
        Seconds(c.secondsIn - 2.0 / 60);
        EXPECT_FALSE(Tap(c.onClose ? Centre(close) : card)) << "the game does not see the press";
        EXPECT_EQ(Count("interstitial.hidden"), c.closes ? 1 : 0);
        EXPECT_EQ(network->CurrentFullscreenAd() == nullptr, c.closes);
        EXPECT_EQ(Count("interstitial.clicked"), c.clicks ? 1 : 0);
        EXPECT_EQ(gameClicks, 0);
        // Ends the ad in the rows where the tap left it open, so the next row starts without one.
        WaitForClose();
        if (network->CurrentFullscreenAd()) network->CurrentFullscreenAd()->Close();
        Step();
    }
    Tap(card);
    EXPECT_EQ(gameClicks, 1) << "with the ad gone, the same tap reaches the game";
}

TEST_F(AdOverlayTest, APressStartedOnTheAdThatEndsOffItDoesNothing) {
    const Rect close = LearnCloseRect();
    ShowInterstitial();
    WaitForClose();
    Input& input = Input::Of(runtime);
    // First a press on the close button released on the card, then the reverse. Both halves of a
    // pair are queued before one step, and the release must hit what the press hit to count.
    input.QueuePointerDown(Centre(close));
    input.QueuePointerUp({540, 1200});
    Step();
    input.QueuePointerDown({540, 1200});
    input.QueuePointerUp(Centre(close));
    Step();
    Step();
    EXPECT_NE(network->CurrentFullscreenAd(), nullptr);
    EXPECT_TRUE(journal->Texts().empty());
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(AdOverlayTest, TheRectQueriesFollowTheAdAndTheSafeArea) {
    EXPECT_FALSE(overlay->FullscreenPixelRect().has_value());
    EXPECT_FALSE(overlay->CloseButtonPixelRect().has_value());
    ShowInterstitial();
    EXPECT_EQ(overlay->FullscreenPixelRect(), (Rect{0, 0, 1080, 2400}));
    EXPECT_FALSE(overlay->CloseButtonPixelRect().has_value()) << "not while the countdown runs";
    WaitForClose();
    std::optional<Rect> close = overlay->CloseButtonPixelRect();
    ASSERT_TRUE(close.has_value());
    // The safe area here has y going up: the phone's notch takes 96 px, so yMax is 2400 - 96 =
    // 2304 and the button must lie between 2064 and 2304.
    const Rect safe = Screen::Of(runtime).safeArea();
    EXPECT_GE(close->x, 1080 * 0.75f) << "at the right";
    EXPECT_LE(close->xMax(), safe.xMax());
    EXPECT_LE(close->yMax(), safe.yMax()) << "below the notch";
    EXPECT_GE(close->y, safe.yMax() - 240) << "at the top of the safe area";
    EXPECT_GE(close->width, 80);

    // A tap through the normal input path at the rect's centre, as the autoplay driver does.
    Tap(Centre(*close));
    EXPECT_EQ(Count("interstitial.hidden"), 1);
    EXPECT_FALSE(overlay->FullscreenPixelRect().has_value());
    EXPECT_FALSE(overlay->CloseButtonPixelRect().has_value());

    UseProfile(DeviceProfile::Tablet());
    ShowInterstitial();
    WaitForClose();
    close = overlay->CloseButtonPixelRect();
    ASSERT_TRUE(close.has_value());
    EXPECT_EQ(overlay->FullscreenPixelRect(), (Rect{0, 0, 1536, 2048}));
    EXPECT_LE(close->xMax(), 1536);
    EXPECT_GE(close->x, 1536 * 0.75f);
    EXPECT_LE(close->yMax(), 2048);
    EXPECT_GE(close->y, 2048 - 240);
}

TEST_F(AdOverlayTest, ATapOnAShownBannerOrMRecClicksItInsteadOfTheGame) {
    network->CreateBanner(kBanner, BannerPosition::BottomCenter);
    network->CreateMRec(kMRec, 40, 300);
    // Both views load while still hidden, so the first tap below tests visibility and not loading.
    Seconds(1.1);
    struct Case {
        const char* name;
        const std::string& unit;
        const char* clicked;
    };
    const Case cases[] = {{"banner", kBanner, "banner.clicked"}, {"mrec", kMRec, "mrec.clicked"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdView* view = network->FindAdView(c.unit);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->loaded);
        const Rect frame = view->PixelRect(network->ScreenDensity());
        const Vector2 inside = ScreenPointOfFrame(Centre(frame));
        gameClicks = 0;
        journal->entries.clear();

        Tap(inside);
        EXPECT_EQ(Count(c.clicked), 0) << "hidden views take no taps";
        EXPECT_EQ(gameClicks, 1);

        if (c.unit == kBanner) network->ShowBanner(c.unit); else network->ShowMRec(c.unit);
        Step();
        Tap(inside);
        EXPECT_EQ(Count(c.clicked), 1);
        EXPECT_EQ(gameClicks, 1) << "the tap on the view did not reach the game";

        // 10 px above the view's top edge, since y goes down in frame coordinates.
        Tap(ScreenPointOfFrame({frame.x + frame.width / 2, frame.y - 10}));
        EXPECT_EQ(Count(c.clicked), 1);
        EXPECT_EQ(gameClicks, 2) << "just outside the view is the game's";

        if (c.unit == kBanner) network->HideBanner(c.unit); else network->HideMRec(c.unit);
        Step();
    }
}

TEST_F(AdOverlayTest, ViewsUnderAFullscreenAdTakeNoTaps) {
    network->CreateBanner(kBanner, BannerPosition::BottomCenter);
    network->ShowBanner(kBanner);
    Seconds(1.1);
    // Taken while the banner is shown and loaded, so a tap on its spot would click it if the
    // interstitial were not on top.
    const Rect frame = network->FindAdView(kBanner)->PixelRect(network->ScreenDensity());
    ShowInterstitial();
    Tap(ScreenPointOfFrame(Centre(frame)));
    EXPECT_EQ(Count("banner.clicked"), 0);
    EXPECT_EQ(Count("interstitial.clicked"), 1);
}

TEST_F(AdOverlayTest, DrawsOverTheUiInTheUisFrame) {
    auto backend = std::make_unique<NullRenderBackend>();
    // The runtime takes over the backend; the raw pointer stays usable for as long as the runtime
    // keeps that service.
    NullRenderBackend* null = backend.get();
    runtime.SetService<RenderBackend>(std::move(backend));
    Step();
    auto draws = [&] { return null->FrameStats().triangleLists + null->FrameStats().rects + null->FrameStats().quads; };
    const int uiOnly = draws();
    ShowInterstitial();
    Step();
    EXPECT_GT(draws(), uiOnly + 5);
    EXPECT_GE(null->FrameStats().texts, 4) << "badge, network, title, sponsor, countdown, caption";
    // Clips that were pushed have been popped and the frame is closed, so the overlay left nothing
    // behind for the next frame.
    EXPECT_EQ(null->ClipDepth(), 0);
    EXPECT_FALSE(null->InFrame());
}

// Without a Screen the network keeps the screen of its settings; with one, the Screen wins, density included.
TEST(SimulatedAdNetworkDeviceScreenTest, TheSafeAreaAndSizeComeFromTheScreenWhenThereIsOne) {
    SimulatedAdNetworkConfig config = OverlayConfig();
    // Width, height, density, then the top and bottom insets: 2000 - 100 - 40 = 1860 for the safe
    // height below.
    config.screen = {{1000}, {2000}, {2.5f}, {100}, {40}};
    {
        Runtime runtime;
        SimulatedAdNetwork& network = SimulatedAdNetwork::Install(runtime, config);
        EXPECT_EQ(network.SafeArea(), (Rect{0, 100, 1000, 1860})) << "the settings stand in";
        EXPECT_EQ(network.ScreenSizePixels(), (Vector2{1000, 2000}));
        EXPECT_EQ(network.ScreenDensity(), 2.5f);
    }
    struct Case {
        DeviceProfile profile;
        Rect safeArea;  // from the top
        float density;
        float bannerHeight;
    };
    // The wide row by hand: 264 / 160 = 1.65 for the density, 2048 - 30 - 10 = 2008 for the safe
    // width and 1800 - 40 - 20 = 1740 for its height.
    const Case cases[] = {
        {DeviceProfile::Phone(), {0, 96, 1080, 2241}, 2.5f, 50},
        {DeviceProfile::Tablet(), {0, 0, 1536, 2048}, 1.65f, 90},
        {DeviceProfile::PhoneSmall(), {0, 0, 720, 1280}, 2, 50},
        {{"wide", 2048, 1800, 264, 40, 20, 30, 10}, {30, 40, 2008, 1740}, 1.65f, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile.name);
        Runtime runtime;
        Screen::Of(runtime).SetProfile(c.profile);
        SimulatedAdNetwork& network = SimulatedAdNetwork::Install(runtime, config);
        EXPECT_EQ(network.SafeArea(), c.safeArea);
        EXPECT_FLOAT_EQ(network.ScreenDensity(), c.density);
        EXPECT_EQ(network.AdaptiveBannerHeight(), c.bannerHeight);
        network.Initialise();
        network.CreateBanner(kBanner, BannerPosition::BottomCenter);
        network.CreateMRec(kMRec, 0, 0);
        const Rect banner = network.FindAdView(kBanner)->PixelRect(c.density);
        // The banner spans the whole screen and not just the safe width: 2048 in the wide row,
        // where the safe area is 2008.
        EXPECT_NEAR(banner.width, c.profile.width, 1e-2);
        EXPECT_NEAR(banner.yMax(), c.safeArea.yMax(), 1e-2) << "on the bottom edge of the Screen's safe area";
        EXPECT_LE(network.FindAdView(kMRec)->PixelRect(c.density).width, c.profile.width) << "the MREC fits across";
    }
}

TEST(SimulatedAdNetworkDeviceScreenTest, BannersFollowAScreenThatChanges) {
    Runtime runtime;
    Screen::Of(runtime).SetProfile(DeviceProfile::Phone());
    SimulatedAdNetwork& network = SimulatedAdNetwork::Install(runtime, OverlayConfig());
    network.CreateBanner(kBanner, BannerPosition::TopCenter);
    const float density = network.ScreenDensity();
    EXPECT_NEAR(network.FindAdView(kBanner)->PixelRect(density).y, 96, 1e-2);
    Screen::Of(runtime).SetProfile(DeviceProfile::Tablet());
    // One step lets the network pick up the new profile before the rect is read. The density is
    // then asked for again, as it goes from 2.5 to 1.65.
    runtime.Step(1.0 / 60);
    const Rect banner = network.FindAdView(kBanner)->PixelRect(network.ScreenDensity());
    EXPECT_NEAR(banner.y, 0, 1e-2);
    EXPECT_NEAR(banner.width, 1536, 1e-2);
}

}  // namespace
