#include <functional>

#include "tests/game/Ads/AdsFixture.h"

using namespace ads_test;

namespace {

class AdvertisementsManagerRetryTest : public AdsFixture {
protected:
    // Gaps between consecutive load requests of `operation`, from request `from` on.
    std::vector<double> Gaps(const std::string& operation, std::size_t from = 0) const {
        std::vector<tarn::AdRequest> loads = Requests(operation);
        std::vector<double> gaps;
        for (std::size_t i = from + 1; i < loads.size(); ++i) gaps.push_back(loads[i].time - loads[i - 1].time);
        return gaps;
    }
};

// Each failure is heard one frame after its request (no latency), and its retry runs in the first
// frame at which the delay has passed: a gap is the delay plus one or two frames.
void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& delays) {
    ASSERT_GE(gaps.size(), delays.size());
    for (std::size_t i = 0; i < delays.size(); ++i) {
        EXPECT_GE(gaps[i], delays[i] + kFrame - 1e-6) << "gap " << i;
        EXPECT_LE(gaps[i], delays[i] + 2 * kFrame + 1e-6) << "gap " << i;
    }
}

}  // namespace

TEST_F(AdvertisementsManagerRetryTest, FailedLoadsBackOffUpTo64SecondsAndASuccessStartsOver) {
    struct Case {
        const char* name;
        tarn::AdFormat format;
        const char* load;
        const char* failureLog;
        // Makes the manager ask for a load again once an ad is loaded.
        std::function<void(AdvertisementsManagerRetryTest&)> useTheAd;
    };
    const std::vector<Case> cases = {
        {"interstitial", tarn::AdFormat::Interstitial, "LoadInterstitial", "Interstitial failed to load with error code: NoFill",
         [](AdvertisementsManagerRetryTest& test) { test.manager->ShowInterstitial(nullptr); }},
        {"rewarded", tarn::AdFormat::Rewarded, "LoadRewardedAd", "Rewarded ad failed to load with error code: NoFill",
         [](AdvertisementsManagerRetryTest& test) {
             test.manager->ShowRewardedAd(nullptr);
             test.CloseAd();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarn::Log::ClearEntries();
        session.Restart();
        written = false;
        config = QuickNetwork();
        config.Format(c.format).fillRate = {0};
        config.Format(c.format).loadLatency = {0};
        Launch();
        Seconds(0.6 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
        ExpectGaps(Gaps(c.load), {2, 4, 8, 16, 32, 64, 64});
        EXPECT_GE(LogCount(c.failureLog), 8);

        network->config().Format(c.format).fillRate = {1};
        Seconds(65);
        network->config().Format(c.format).fillRate = {0};
        const std::size_t before = Requests(c.load).size();
        c.useTheAd(*this);
        Seconds(8);
        ExpectGaps(Gaps(c.load, before), {2, 4});
    }
}

TEST_F(AdvertisementsManagerRetryTest, BannerAndMRecFailuresAreOnlyLogged) {
    config.banner.fillRate = {0};
    config.mrec.fillRate = {0};
    config.banner.refreshInterval = {0};
    config.mrec.refreshInterval = {0};
    Launch();
    Seconds(120);
    EXPECT_EQ(LogCount("Banner ad failed to load with error code: NoFill"), 1);
    EXPECT_EQ(LogCount("MRec ad failed to load with error code: NoFill"), 1);
    EXPECT_EQ(Requests("CreateBanner").size(), 1u);
    EXPECT_EQ(Requests("CreateMRec").size(), 1u);
}
