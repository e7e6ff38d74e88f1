/*
 * Renders simulated ads over a plain UI and compares the picture with a stored PNG. Setup fixes
 * the chance and timing settings, so a test can step a known number of frames, check that the ad
 * is in the wanted state and then capture one frame. The capture goes through a temporary file,
 * since the comparison takes two paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/render/SdlRenderBackend.h"
#include "support/TempFolder.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/GoldenImage.h"

using namespace tarn;
using namespace tarn::test;

namespace {

const std::filesystem::path kGoldenDir = std::filesystem::path(TARN_SOURCE_DIR) / "tests/fixtures/golden";
const std::string kUnit = "0123456789abcdef";
const std::string kBanner = "00000000000000b1";
const std::string kMRec = "00000000000000c1";

// The overlay over a plain game screen (a light background with a header strip), drawn offscreen
// at the phone profile's full size. Only the captured frame is drawn, as the app's headless
// captures do: a software-rendered phone frame is slow.
class AdOverlayGoldenTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UseProfile(DeviceProfile::Phone());
        backend = SdlRenderBackend::CreateOffscreen(1080, 2400);
        ASSERT_NE(backend, nullptr);

        SimulatedAdNetworkConfig config;
        // A fixed seed, a single network name and no latency jitter keep the picture the same from
        // run to run.
        config.seed = 5;
        config.initialisationDelay = {0.5f};
        config.networks = {"Sim Exchange"};
        for (AdFormat format : {AdFormat::Interstitial, AdFormat::Banner, AdFormat::MRec}) {
            config.Format(format).fillRate = {1};
            config.Format(format).loadLatency = {0.5f};
            config.Format(format).loadLatencyJitter = {0};
            config.Format(format).displayFailureRate = {0};
            config.Format(format).refreshInterval = {0};
        }
        // An ad that lasts 8 s and can be closed after 5 leaves a window of 3 s in which the close
        // button works.
        config.interstitial.duration = {8};
        config.interstitial.closeCountdown = {5};
        network = &SimulatedAdNetwork::Install(runtime, config);
        AdOverlay::Install(runtime);

        MakeCanvas();
        MakeImage("Background", canvas->gameObject().transform(), {}, {4000, 4000})->SetColor(Color{0.93f, 0.95f, 0.97f, 1});
        MakeImage("Header", canvas->gameObject().transform(), {0, 980}, {1242, 160})->SetColor(Color{0.36f, 0.55f, 0.85f, 1});
        network->Initialise();
        Seconds(0.6);
    }

    // Rounds to the nearest frame at 60 a second, so a product just under a whole number does not
    // lose a frame.
    void Seconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

    void ExpectGolden(const std::string& name) {
        UiSystem::Of(runtime).Draw(*backend);
        std::optional<Image> frame = backend->ReadFrame();
        // A failed ASSERT here leaves just this helper; the test that called it goes on.
        ASSERT_TRUE(frame.has_value());
        tarn::testing::TempFolder folder;
        const std::string actual = (folder / name).string();
        ASSERT_TRUE(frame->SavePng(actual));
        GoldenResult result = CompareWithGolden(actual, (kGoldenDir / name).string());
        EXPECT_TRUE(result.passed) << result.message;
    }

    std::unique_ptr<SdlRenderBackend> backend;
    SimulatedAdNetwork* network = nullptr;
};

TEST_F(AdOverlayGoldenTest, AnInterstitialWithItsCloseButton) {
    network->LoadInterstitial(kUnit);
    Seconds(0.6);
    network->ShowInterstitial(kUnit);
    // 6 s lies between the 5 s countdown and the 8 s end.
    Seconds(6);
    ASSERT_NE(network->CurrentFullscreenAd(), nullptr);
    ASSERT_TRUE(network->CurrentFullscreenAd()->CanClose());
    ExpectGolden("ads_interstitial_close_phone.png");
}

TEST_F(AdOverlayGoldenTest, ABannerAndAnMRecOverTheGame) {
    network->CreateBanner(kBanner, BannerPosition::BottomCenter);
    // The position is in density-independent units: at density 2.5 the screen is 1080 / 2.5 = 432
    // wide, so a 300 wide view starts at (432 - 300) / 2 = 66.
    network->CreateMRec(kMRec, (1080 / network->ScreenDensity() - 300) / 2, 300);
    network->ShowBanner(kBanner);
    network->ShowMRec(kMRec);
    Seconds(0.6);
    ASSERT_TRUE(network->FindAdView(kBanner)->loaded);
    ASSERT_TRUE(network->FindAdView(kMRec)->loaded);
    ExpectGolden("ads_banner_mrec_phone.png");
}

}  // namespace
